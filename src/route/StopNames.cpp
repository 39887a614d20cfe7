/*
 * Holds stop names per row and language, reads and writes them as CSV, and builds the English
 * sentence from them. Loading runs from path to capped bytes, decoded text, lines and fields, and
 * a record is added only after its checks pass. The first bad line discards everything gathered so
 * far, so a caller gets a complete table or an error. loadStopNames turns that error into a thrown
 * AppError, while a missing file gives an empty table. Rows sit in a sorted map and each row's
 * languages in a list in the order added.
 */
#include "route/StopNames.h"

#include "base/AppError.h"
#include "base/Paths.h"
#include "base/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

// An unknown row gives an empty list through value(), which inserts nothing. Tags are compared
// exactly, so "EN" does not find "en".
QString StopNames::name(int row, const QString &lang) const {
    for (const StopName &n : m_rows.value(row))
        if (n.lang == lang)
            return n.name;
    return {};
}

// The map runs by row number, so first seen means the lowest row, not the earliest line: ko on row
// 5 followed in the file by en on row 1 gives en, ko.
QStringList StopNames::languages() const {
    QStringList out;
    QSet<QString> seen;
    for (const QList<StopName> &names : m_rows)
        for (const StopName &n : names)
            if (!seen.contains(n.lang)) {
                seen.insert(n.lang);
                out.append(n.lang);
            }
    return out;
}

// The outer loop runs over langs, so the caller's list sets the order; a language the row lacks is
// skipped without a placeholder.
QList<StopName> StopNames::rowIn(int row, const QStringList &langs) const {
    const QList<StopName> names = m_rows.value(row);
    QList<StopName> out;
    for (const QString &lang : langs)
        for (const StopName &n : names)
            if (n.lang == lang) {
                out.append(n);
                break;
            }
    return out;
}

bool StopNames::add(int row, const QString &lang, const QString &name) {
    // operator[] creates a missing row, but a new row has no name to clash with, so it receives
    // this one and a refusal never leaves an empty row behind.
    QList<StopName> &names = m_rows[row];
    // A row holds a handful of languages (the reader refuses more than
    // MaxLanguagesPerRow), so this look-up stays short.
    for (const StopName &n : names)
        if (n.lang == lang)
            return false;
    names.append({lang, name});
    return true;
}

bool isLanguageTag(const QString &tag) {
    const QStringList parts = tag.split(QLatin1Char('-'));
    if (parts.size() > 8)
        return false;
    // The lower length bound also refuses empty parts, as in "", "en-" or "en--US". Letters and
    // digits are compared as ASCII ranges, so full-width forms fail.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &p = parts[i];
        const qsizetype lo = i == 0 ? 2 : 1, hi = i == 0 ? 3 : 8;
        if (p.size() < lo || p.size() > hi)
            return false;
        for (const QChar c : p) {
            const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                                (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
            const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
            if (!(letter || (i > 0 && digit)))
                return false;
        }
    }
    return true;
}

namespace {

// One line cut into fields; false on a broken quote.
bool splitLine(const QString &line, QStringList &fields) {
    fields.clear();
    QString field;
    qsizetype i = 0;
    const qsizetype n = line.size();
    // Each turn reads one field. The end test follows the append, so after a trailing comma one
    // more turn adds an empty field: 1,en, gives three fields, the last one empty.
    for (;;) {
        field.clear();
        if (i < n && line[i] == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= n)
                    return false; // no closing quote
                if (line[i] == QLatin1Char('"')) {
                    // A doubled quote must be tested before a closing one, or "a""b" would end
                    // after a instead of giving a"b.
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            // Even a blank between the closing quote and the comma is refused.
            if (i < n && line[i] != QLatin1Char(','))
                return false; // text after the closing quote
        } else {
            while (i < n && line[i] != QLatin1Char(',')) {
                if (line[i] == QLatin1Char('"'))
                    return false;
                field += line[i++];
            }
        }
        fields.append(field);
        if (i >= n)
            return true;
        ++i; // the comma
    }
}

bool hasControl(const QString &s) {
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

} // namespace

StopNamesReading readStopNames(const QByteArray &bytes) {
    StopNamesReading out;
    // Drops the names already added, so a refused reading never carries part of a table, and sets
    // the line number that makes ok() false.
    auto refuse = [&out](int line, const QString &what) {
        out.names.clear();
        out.errorLine = line;
        out.error = what;
        return out;
    };
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder converts when its result is assigned to a QString, so hasError() tells something
    // only after this line.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return refuse(1, QStringLiteral("UTF-8 ではない文字があります"));
    // A mark left in place would stick to the first header field, and "row" would no longer match.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    QSet<QString> seen;
    QStringList fields;
    int lineNo = 0;
    bool header = true;
    qsizetype pos = 0;
    while (pos <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0)
            end = text.size();
        QString line = text.mid(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Blank lines are allowed only after the header. They still count in lineNo, so a reported
        // line matches the file.
        if (line.trimmed().isEmpty()) {
            if (header)
                return refuse(lineNo, QStringLiteral("見出し行 row,lang,name がありません"));
            continue;
        }
        if (!splitLine(line, fields))
            return refuse(lineNo, QStringLiteral("引用符が閉じていません"));
        if (header) {
            if (fields.size() != 3 ||
                fields[0].trimmed().compare(QLatin1String("row"), Qt::CaseInsensitive) != 0 ||
                fields[1].trimmed().compare(QLatin1String("lang"), Qt::CaseInsensitive) != 0 ||
                fields[2].trimmed().compare(QLatin1String("name"), Qt::CaseInsensitive) != 0)
                return refuse(lineNo, QStringLiteral("見出し行 row,lang,name がありません"));
            header = false;
            continue;
        }
        if (fields.size() != 3)
            return refuse(lineNo, QStringLiteral("欄が 3 つではありません"));
        bool isNumber = false;
        const QString rowText = fields[0].trimmed();
        const int row = rowText.toInt(&isNumber);
        // toInt() accepts a leading plus, so "+5" would otherwise pass as row 5.
        if (!isNumber || row < 1 || row > StopNames::MaxRow || rowText.startsWith(QLatin1Char('+')))
            return refuse(lineNo, QStringLiteral("行番号が 1 から 32767 の数ではありません"));
        const QString lang = fields[1].trimmed();
        if (!isLanguageTag(lang))
            return refuse(lineNo, QStringLiteral("言語タグ「%1」が読めません").arg(lang.left(20)));
        // Trimming comes before the checks: a tab at either end is dropped, while one inside the
        // name is refused.
        const QString name = fields[2].trimmed();
        if (name.isEmpty() || hasControl(name) || name.size() > StopNames::MaxNameChars)
            return refuse(lineNo, QStringLiteral("名前が空か、長すぎるか、制御文字を含みます"));
        // Neither a number nor a valid tag contains a blank, so keys such as "12 en" cannot
        // collide.
        const QString key = QString::number(row) + QLatin1Char(' ') + lang;
        if (seen.contains(key))
            return refuse(lineNo, QStringLiteral("同じ行と言語が二度あります"));
        seen.insert(key);
        // Tested before adding, so a row may hold 16 languages and the 17th refuses the file.
        if (out.names.row(row).size() >= StopNames::MaxLanguagesPerRow)
            return refuse(lineNo, QStringLiteral("一つの行に言語が多すぎます"));
        // The result can be ignored because the set has already ruled out a duplicate.
        out.names.add(row, lang, name);
    }
    if (header)
        return refuse(1, QStringLiteral("見出し行 row,lang,name がありません"));
    return out;
}

namespace {
QByteArray field(const QString &s) {
    const bool quote = s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) ||
                       (!s.isEmpty() && (s.front().isSpace() || s.back().isSpace()));
    QByteArray b = s.toUtf8();
    if (!quote)
        return b;
    // Inner quotes are doubled before the outer pair is put on, or that pair would be doubled too:
    // A "B" becomes "A ""B""".
    b.replace('"', "\"\"");
    return '"' + b + '"';
}
} // namespace

QByteArray encodeStopNames(const StopNames &names) {
    QByteArray out = "row,lang,name\n";
    for (auto it = names.rows().cbegin(); it != names.rows().cend(); ++it)
        for (const StopName &n : it.value())
            out += QByteArray::number(it.key()) + ',' + field(n.lang) + ',' + field(n.name) + '\n';
    return out;
}

// Row 1 announces the destination instead of its own stop. With 20 rows, row 1 uses the name of
// row 20 and row 2 its own; a route of one row has no destination and gives an empty text.
QString englishAnnouncement(const StopNames &names, int row, int rowCount) {
    const QString en = QStringLiteral("en");
    if (row == 1) {
        const QString last = rowCount > 1 ? names.name(rowCount, en) : QString();
        return last.isEmpty() ? QString() : QStringLiteral("This bus is bound for %1.").arg(last);
    }
    const QString name = names.name(row, en);
    return name.isEmpty() ? QString() : QStringLiteral("The next stop is %1.").arg(name);
}

QString stopNamesPath(const QString &folder, const QString &routeNumber) {
    return Paths::routeFilePath(folder, routeNumber, QStringLiteral("names.csv"));
}

StopNames loadStopNames(const QString &path) {
    QFile f;
    const int opened = RegularFile::open(f, path);
    // Messages carry only the file name, not the folder.
    const QString file = QFileInfo(path).fileName();
    // Only these two results mean that the route has no names file; another failure means one is
    // there but unusable, and throws.
    if (opened == ErrNo::FileNotFound || opened == ErrNo::PathNotFound)
        return {};
    if (opened != 0)
        throw AppError(StopNames::DamagedError,
                       QStringLiteral("停留所名の他言語ファイル %1 が開けません。").arg(file));
    bool tooLarge = false;
    const QByteArray bytes = RegularFile::readCapped(f, StopNames::MaxFileBytes, &tooLarge);
    // Taken before close(), which can reset the error state.
    const bool readError = f.error() != QFileDevice::NoError;
    f.close();
    if (tooLarge || readError)
        throw AppError(
            StopNames::DamagedError,
            QStringLiteral("停留所名の他言語ファイル %1 が大きすぎるか、読めません。").arg(file));
    StopNamesReading reading = readStopNames(bytes);
    if (!reading.ok())
        throw AppError(StopNames::DamagedError,
                       QStringLiteral("停留所名の他言語ファイル %1 の %2 行目: %3。")
                           .arg(file)
                           .arg(reading.errorLine)
                           .arg(reading.error));
    // A member of a local object is not moved implicitly on return, so without std::move it would
    // be copied.
    return std::move(reading.names);
}
