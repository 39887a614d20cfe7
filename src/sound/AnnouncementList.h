#pragma once
// The announcement list of a route ("<route>tp.csv"): rows of text to speak,
// with a flag that steps the fare display and a flag that picks the sound
// played before the row.

#include <QByteArray>
#include <QList>
#include <QString>

struct AnnouncementRow {
    QString Text;
    qint16 AdvanceFlag = 0;
    qint16 SoundFlag = 0;
};

// Rows are kept compactly: only rows that hold something are stored, their
// texts as the file's bytes in one buffer, so that a list of empty lines costs
// next to nothing and a long one little more than its file.
struct AnnouncementList {
    qint32 rowCount = 0;
    qint32 currentRow = 0; // 0 right after loading, else 1 .. rowCount

    // The row by number (1-based); an empty row outside 1 .. rowCount.
    AnnouncementRow row(qint32 number) const;

    // Rows 1 .. count, all empty.
    void resetRows(qint32 count);
    // Stores row `number`, which must come after every row stored so far;
    // `text` is its code page 932 form.
    void storeRow(qint32 number, const QByteArray &text, qint16 advance, qint16 sound);
    // Rows that hold something (for measurements).
    qsizetype storedRows() const { return m_rows.size(); }

private:
    struct Stored {
        qint32 number;
        quint32 textEnd; // the text runs from the previous row's end to here
        qint16 advance;
        qint16 sound;
    };
    QList<Stored> m_rows;
    QByteArray m_text;
};

enum class ListLoad {
    Loaded,
    NotOpened, // nothing changed
    Failed,    // what was read before the fault stays
};

// Reads the list from the file's bytes into `list`, by the file's rules:
// the row count is the number of lines, then records of three fields are
// read one after another (a comma or a line end ends a field). A flag that
// is not a whole number from -32768 to 32767, more records than lines, an
// incomplete last record or an empty file fail the load.
ListLoad readAnnouncementList(const QByteArray &bytes, AnnouncementList &list);

// The list file of `route` in `folder` (a separator is added when missing):
// the exact name, else a case-insensitive match in that folder. Empty when
// neither exists.
QString announcementListPath(const QString &folder, const QString &route);

// The readings table of the announcements in `folder`, beside the lists:
// "readings.txt" (UTF-8, one "word reading" a line).
QString readingsFilePath(const QString &folder);

// The largest list file read; a list is a few kilobytes.
constexpr qint64 kAnnouncementListCap = 16 * 1024 * 1024;

// Opens and reads the route's list file into `list`: a regular file only
// (anything else is not opened, without waiting on it), and at most
// kAnnouncementListCap bytes of it, counted as they are read.
ListLoad loadAnnouncementListFile(const QString &folder, const QString &route,
                                  AnnouncementList &list);
