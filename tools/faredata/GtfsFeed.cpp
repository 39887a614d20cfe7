/*
 * Gives one way to read the tables of a transit feed, be it a folder or a zip archive.
 * GtfsFeed::open picks the kind, the feed opens a file by name as a stream, and readGtfsTable runs
 * that stream through CsvReader and hands each record to a callback with the wanted columns in the
 * caller's order. Faults are thrown as GtfsError with file and line, so no function here returns
 * an error code. The size cap sits in the shared stream base and holds for both kinds.
 */
#include "GtfsFeed.h"

#include "CsvReader.h"

#include "base/AppError.h"
#include "base/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <zip.h>

QString GtfsError::where() const {
    return line > 0 ? file + QLatin1Char(':') + QString::number(line) : file;
}

namespace {

// Declared as not returning, so the code after a failed check can count on the check having held.
[[noreturn]] void fail(const QString &file, int line, const QString &text) {
    throw GtfsError{file, line, text};
}

QString tooLarge() {
    return QStringLiteral("larger than %1 MiB").arg(GtfsFeed::MaxFileSize / (1024 * 1024));
}

// Counts what a file yields against the cap.
class CappedStream : public GtfsFeed::Stream {
public:
    // Subclasses supply readSome; read is final so that none of them can get round the count. The
    // total runs over the stream's whole life: a file of exactly MaxFileSize passes, and the first
    // read that goes beyond it throws.
    explicit CappedStream(const QString &name) : m_name(name) {}
    qsizetype read(char *buffer, qsizetype size) final {
        const qsizetype n = readSome(buffer, size);
        m_total += n;
        if (m_total > GtfsFeed::MaxFileSize)
            fail(m_name, 0, tooLarge());
        return n;
    }

protected:
    virtual qsizetype readSome(char *buffer, qsizetype size) = 0;
    QString m_name;

private:
    qint64 m_total = 0;
};

// The file is opened in the constructor, so a stream that exists is ready to read.
class FolderStream : public CappedStream {
public:
    FolderStream(const QString &name, const QString &path) : CappedStream(name) {
        if (const int error = RegularFile::open(m_file, path))
            fail(name, 0, QStringLiteral("cannot open: ") + AppError::describe(error));
    }

protected:
    qsizetype readSome(char *buffer, qsizetype size) override {
        const qint64 n = m_file.read(buffer, size);
        if (n < 0)
            fail(m_name, 0, QStringLiteral("cannot read: ") + m_file.errorString());
        return static_cast<qsizetype>(n);
    }

private:
    QFile m_file;
};

class FolderFeed : public GtfsFeed {
public:
    explicit FolderFeed(const QString &path) : m_dir(path) {}

    bool has(const QString &name) const override {
        return QFileInfo(m_dir.filePath(name)).isFile();
    }

    std::unique_ptr<Stream> openFile(const QString &name) const override {
        const QString path = m_dir.filePath(name);
        // Asked first so that a missing table gets its own message rather than a general opening
        // error.
        if (!QFileInfo::exists(path))
            fail(name, 0, QStringLiteral("the feed has no such file"));
        return std::make_unique<FolderStream>(name, path);
    }

private:
    QDir m_dir;
};

// The size the archive states is not trusted: the cap holds on the bytes
// actually inflated.
class ZipStream : public CappedStream {
public:
    // Reads through the archive handle of the feed, which does not belong to the stream: the
    // stream has to be destroyed before its ZipFeed.
    ZipStream(const QString &name, zip_t *zip, zip_uint64_t index) : CappedStream(name) {
        m_file = zip_fopen_index(zip, index, 0);
        // Throwing from the constructor means the destructor does not run, so zip_fclose never
        // sees the null handle.
        if (!m_file)
            fail(name, 0,
                 QStringLiteral("cannot open in the archive: ") +
                     QString::fromLocal8Bit(zip_strerror(zip)));
    }
    ~ZipStream() override { zip_fclose(m_file); }

protected:
    qsizetype readSome(char *buffer, qsizetype size) override {
        const zip_int64_t n = zip_fread(m_file, buffer, static_cast<zip_uint64_t>(size));
        if (n < 0)
            fail(m_name, 0,
                 QStringLiteral("cannot read from the archive: ") +
                     QString::fromLocal8Bit(zip_file_strerror(m_file)));
        return static_cast<qsizetype>(n);
    }

private:
    zip_file_t *m_file = nullptr;
};

class ZipFeed : public GtfsFeed {
public:
    explicit ZipFeed(const QString &path) {
        int code = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
        if (!m_zip) {
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            // Copied before zip_error_fini, which releases the text the error holds.
            const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
            zip_error_fini(&error);
            fail(path, 0, QStringLiteral("not a readable zip archive: ") + text);
        }
        // Files at the top of the archive, or in the one folder that holds
        // the feed when it was zipped with its folder.
        const zip_int64_t count = zip_get_num_entries(m_zip, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char *raw = zip_get_name(m_zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
            if (!raw)
                continue;
            // With the encoding guessed, libzip returns the name as UTF-8 whatever the archive
            // stored.
            const QString entry = QString::fromUtf8(raw);
            const qsizetype slash = entry.lastIndexOf(QLatin1Char('/'));
            const QString base = entry.mid(slash + 1);
            // Skips folder entries, whose name ends in a slash, and anything deeper than one
            // folder: feed/stops.txt is taken, feed/old/stops.txt is not.
            if (base.isEmpty() || entry.count(QLatin1Char('/')) > 1)
                continue;
            // A file at the top wins over one of the same name in a folder, whichever comes first
            // in the archive. Between two in folders the first stays.
            if (slash < 0 || !m_entries.contains(base))
                m_entries.insert(base, static_cast<zip_uint64_t>(i));
        }
    }
    // Closes the archive without writing anything back.
    ~ZipFeed() override { zip_discard(m_zip); }

    bool has(const QString &name) const override { return m_entries.contains(name); }

    std::unique_ptr<Stream> openFile(const QString &name) const override {
        const auto it = m_entries.constFind(name);
        if (it == m_entries.constEnd())
            fail(name, 0, QStringLiteral("the feed has no such file"));
        return std::make_unique<ZipStream>(name, m_zip, *it);
    }

private:
    zip_t *m_zip = nullptr;
    QHash<QString, zip_uint64_t> m_entries;
};

} // namespace

// Never returns null: a path that cannot serve as a feed throws, with the path itself as the
// error's file.
std::unique_ptr<GtfsFeed> GtfsFeed::open(const QString &path) {
    const QFileInfo info(path);
    if (info.isDir())
        return std::make_unique<FolderFeed>(path);
    if (!info.exists())
        fail(path, 0, QStringLiteral("no such file or folder"));
    if (!info.isFile())
        fail(path, 0, QStringLiteral("neither a zip archive nor a folder"));
    return std::make_unique<ZipFeed>(path);
}

namespace {

// Every field valid UTF-8, or the line of the first byte that is not.
void checkUtf8(const QString &name, int line, const QList<QByteArray> &fields) {
    for (const QByteArray &f : fields) {
        const qsizetype bad = firstInvalidUtf8(f);
        if (bad >= 0)
            fail(name, line + lineOfOffset(f, bad) - 1, QStringLiteral("the text is not UTF-8"));
        if (f.size() > 1 && f.contains('\n'))
            line += static_cast<int>(f.count('\n'));
    }
}

} // namespace

// Rows reach the callback as they are read, so a fault further down throws after earlier rows were
// delivered; the table is complete only once this returns.
void readGtfsTable(const GtfsFeed &feed, const QString &name, const QList<GtfsColumn> &columns,
                   const std::function<void(int line, const QStringList &values)> &row) {
    const std::unique_ptr<GtfsFeed::Stream> stream = feed.openFile(name);
    CsvReader reader([&](char *buffer, qsizetype size) { return stream->read(buffer, size); });
    QList<QByteArray> fields;
    int line = 0;
    // next gives false both at the end and on a fault, so failed has to be asked before the file
    // is called empty.
    if (!reader.next(fields, line)) {
        if (reader.failed())
            fail(name, reader.errorLine(), reader.error());
        fail(name, 0, QStringLiteral("the file is empty"));
    }
    checkUtf8(name, line, fields);
    QStringList header;
    for (const QByteArray &f : fields)
        header << QString::fromUtf8(f).trimmed();
    QList<qsizetype> index;
    // Holds the place of each wanted column in the file, -1 for an optional one that is absent.
    // For stop_id and stop_name under the header stop_name,stop_id it is 1, 0. If a name stands
    // twice in the header, the first counts.
    for (const GtfsColumn &c : columns) {
        const qsizetype i = header.indexOf(c.name);
        if (i < 0 && c.required)
            fail(name, line, QStringLiteral("no column ") + c.name);
        index << i;
    }

    QStringList values;
    while (reader.next(fields, line)) {
        if (fields.size() == 1 && fields.first().trimmed().isEmpty())
            continue; // a blank line
        checkUtf8(name, line, fields);
        // A record with too many fields is refused, while a shorter one is accepted and its
        // missing values are empty.
        if (fields.size() > header.size())
            fail(name, line,
                 QStringLiteral("%1 fields where the header names %2")
                     .arg(fields.size())
                     .arg(header.size()));
        // The same list serves each record, so a callback must copy what it wants to keep.
        values.clear();
        for (qsizetype i : index)
            values << (i >= 0 && i < fields.size() ? QString::fromUtf8(fields[i]).trimmed()
                                                   : QString());
        row(line, values);
    }
    // The loop also ends on a reading fault; without this test a table cut off in the middle would
    // pass as complete.
    if (reader.failed())
        fail(name, reader.errorLine(), reader.error());
}
