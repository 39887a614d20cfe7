#pragma once
// A route's stop names in other languages: <route>names.csv beside the fare
// file. The fare file keeps its one Japanese name a row; this file adds, per
// row, a name for each language tag.
//
// UTF-8 text (a byte-order mark is skipped), CR LF or LF, a header line
// `row,lang,name`, then one line a row and language:
//   1,en,Shiyakusho-mae
//   1,zh-Hans,市役所前
// A field may be quoted with '"' ("" inside stands for one quote); a record
// never spans lines. Rows count from 1 as in the fare file.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

struct StopName {
    QString lang; // BCP 47 tag: en, zh-Hans, zh-Hant, ko, ...
    QString name;
    friend bool operator==(const StopName &, const StopName &) = default;
};

class StopNames {
public:
    // The most bytes read: far above 301 rows in a handful of languages.
    static constexpr qint64 MaxFileBytes = 1 << 20;
    static constexpr int MaxRow = 32767;
    static constexpr int MaxNameChars = 256;
    static constexpr int MaxLanguagesPerRow = 16;
    // Error number of a names file that is there but cannot be used.
    static constexpr int DamagedError = 1101;

    bool isEmpty() const { return m_rows.isEmpty(); }
    void clear() { m_rows.clear(); }
    // The names of row `row` in the order the file gives them.
    QList<StopName> row(int row) const { return m_rows.value(row); }
    // The name of `row` in `lang`, empty when there is none.
    QString name(int row, const QString &lang) const;
    // Every language that has a name, in first-seen order.
    QStringList languages() const;
    // A row's names in the given languages' order (those it has).
    QList<StopName> rowIn(int row, const QStringList &langs) const;
    const QMap<int, QList<StopName>> &rows() const { return m_rows; }

    // Adds a name; false when the row already has one in that language.
    bool add(int row, const QString &lang, const QString &name);

private:
    QMap<int, QList<StopName>> m_rows;
};

struct StopNamesReading {
    StopNames names;
    int errorLine = 0; // 0: read whole; otherwise the 1-based line refused
    QString error;     // what is wrong there
    bool ok() const { return errorLine == 0; }
};

// `tag` looks like a BCP 47 language tag: a 2-3 letter language, then
// subtags of 1-8 letters or digits, joined by '-'.
bool isLanguageTag(const QString &tag);

// Reads the file's bytes (at most MaxFileBytes of them are expected) in one
// pass; any damage refuses the whole file.
StopNamesReading readStopNames(const QByteArray &bytes);

// The file's bytes for `names`: the header, then rows in order, each row's
// languages in its own order. Fields with a comma, a quote or blanks at an
// end are quoted.
QByteArray encodeStopNames(const StopNames &names);

// The English sentence after the announcement of board row `row` of a
// route of `rowCount` rows: "The next stop is <name>." for a row with an
// English name; on the first row "This bus is bound for <last row's name>.";
// empty when that name is missing.
QString englishAnnouncement(const StopNames &names, int row, int rowCount);

// <folder><route stem>names.csv.
QString stopNamesPath(const QString &folder, const QString &routeNumber);

// The names file of a reset: missing (no such file or folder) is no names,
// silently; a file that is there but is not a regular file, cannot be read,
// is larger than MaxFileBytes or is damaged throws AppError DamagedError
// with a description that names the file (and the line).
StopNames loadStopNames(const QString &path);
