#pragma once
// Comma-separated text as RFC 4180 has it: fields split by commas, records
// ended by CR LF or LF, a field in double quotes may hold commas, line breaks
// and doubled quotes. A UTF-8 byte-order mark at the start is skipped.
//
// The text is read in pieces from a source, so a file of any size costs the
// memory of one record: a field holds at most MaxFieldBytes, a record at most
// MaxRecordBytes in at most MaxFields fields; past a cap the reader stops
// with a fault on the record's line.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

class CsvReader {
public:
    static constexpr qsizetype MaxFieldBytes = 1024 * 1024;
    static constexpr qsizetype MaxRecordBytes = 4 * 1024 * 1024;
    static constexpr qsizetype MaxFields = 4096;

    // Fills the buffer with up to `size` bytes and returns how many; 0 at
    // the end. Its own faults it throws.
    using Source = std::function<qsizetype(char *buffer, qsizetype size)>;

    explicit CsvReader(QByteArrayView bytes);
    explicit CsvReader(Source source);

    // The next record into `fields` (its raw bytes, quotes taken off), with
    // the line it starts on. False at the end of the text or at a fault;
    // failed() tells which.
    bool next(QList<QByteArray> &fields, int &line);

    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    int errorLine() const { return m_errorLine; }

private:
    bool fail(int line, const QString &text);
    // True when a byte is at m_pos, reading the next piece when needed.
    bool available();
    bool append(QByteArray &field, QByteArrayView part, int fieldLine, qsizetype &recordBytes,
                int recordLine);

    Source m_source;
    QByteArray m_chunk;
    QByteArrayView m_b;
    qsizetype m_pos = 0;
    bool m_started = false;
    int m_line = 1;
    QString m_error;
    int m_errorLine = 0;
};

// The first byte offset at which `bytes` stops being valid UTF-8, or -1.
qsizetype firstInvalidUtf8(QByteArrayView bytes);

// The 1-based line of a byte offset (LF ends a line).
int lineOfOffset(QByteArrayView bytes, qsizetype offset);
