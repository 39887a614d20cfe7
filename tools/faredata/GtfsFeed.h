#pragma once
// A GTFS feed as a zip archive or a folder: its files by name, each read
// whole up to a size cap, and read as tables of named columns.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// A fault of the feed, with the file and the line it was found on (0 when
// it concerns the whole file).
struct GtfsError {
    QString file;
    int line = 0;
    QString text;
    QString where() const;
};

class GtfsFeed {
public:
    // Bytes of one file of the feed; larger files are refused.
    static constexpr qint64 MaxFileSize = 512LL * 1024 * 1024;

    virtual ~GtfsFeed() = default;
    // A zip archive or a folder; throws GtfsError when neither opens.
    static std::unique_ptr<GtfsFeed> open(const QString &path);

    virtual bool has(const QString &name) const = 0;
    // The file's bytes; throws GtfsError when it is missing or unreadable.
    virtual QByteArray read(const QString &name) const = 0;
};

struct GtfsColumn {
    QString name;
    bool required = true;
};

// Reads a table of the feed: checks the header for the columns (a missing
// required column is an error on line 1), then calls `row` for every
// non-empty record with the values of the columns in the order asked
// (trimmed; empty for a missing optional column). Throws GtfsError.
void readGtfsTable(const GtfsFeed &feed, const QString &name, const QList<GtfsColumn> &columns,
                   const std::function<void(int line, const QStringList &values)> &row);
