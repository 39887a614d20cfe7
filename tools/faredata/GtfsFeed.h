#pragma once
// A GTFS feed as a zip archive or a folder: its files by name, each read in
// pieces up to a size cap, and read as tables of named columns one record at
// a time (the caps of a field and a record are CsvReader's).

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

    // One file's bytes in order; a read throws GtfsError when the file
    // cannot be read or grows past MaxFileSize.
    class Stream {
    public:
        virtual ~Stream() = default;
        // Up to `size` bytes into `buffer`; 0 at the end.
        virtual qsizetype read(char *buffer, qsizetype size) = 0;
    };
    // Throws GtfsError when the file is missing or cannot be opened.
    virtual std::unique_ptr<Stream> openFile(const QString &name) const = 0;
};

struct GtfsColumn {
    QString name;
    bool required = true;
};

// Reads a table of the feed: checks the header for the columns (a missing
// required column is an error on line 1), then calls `row` for every
// non-empty record with the values of the columns in the order asked
// (trimmed; empty for a missing optional column). Text that is not UTF-8 is
// refused on its line. Throws GtfsError.
void readGtfsTable(const GtfsFeed &feed, const QString &name, const QList<GtfsColumn> &columns,
                   const std::function<void(int line, const QStringList &values)> &row);
