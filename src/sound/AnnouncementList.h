#pragma once
// The announcement list of a route ("<route>tp.csv"): rows of text to speak,
// with a flag that steps the fare display and a flag that picks the sound
// played before the row.

#include <QByteArray>
#include <QString>
#include <QVector>

struct AnnouncementRow {
    QString Text;
    qint16 AdvanceFlag = 0;
    qint16 SoundFlag = 0;
};

struct AnnouncementList {
    QVector<AnnouncementRow> rows; // rows[0] is row 1
    qint32 rowCount = 0;
    qint32 currentRow = 0; // 0 right after loading, else 1 .. rowCount

    // The row by number (1-based); an empty row outside 1 .. rowCount.
    AnnouncementRow row(qint32 number) const;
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

// Opens and reads the route's list file into `list`.
ListLoad loadAnnouncementListFile(const QString &folder, const QString &route,
                                  AnnouncementList &list);
