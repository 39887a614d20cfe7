#pragma once
// Comma-separated text as RFC 4180 has it: fields split by commas, records
// ended by CR LF or LF, a field in double quotes may hold commas, line breaks
// and doubled quotes. A UTF-8 byte-order mark at the start is skipped.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class CsvReader {
public:
    explicit CsvReader(QByteArrayView bytes);

    // The next record into `fields` (its raw bytes, quotes taken off), with
    // the line it starts on. False at the end of the text or at a fault;
    // failed() tells which.
    bool next(QList<QByteArray> &fields, int &line);

    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    int errorLine() const { return m_errorLine; }

private:
    bool fail(int line, const QString &text);

    QByteArrayView m_b;
    qsizetype m_pos = 0;
    int m_line = 1;
    QString m_error;
    int m_errorLine = 0;
};

// The first byte offset at which `bytes` stops being valid UTF-8, or -1.
qsizetype firstInvalidUtf8(QByteArrayView bytes);

// The 1-based line of a byte offset (LF ends a line).
int lineOfOffset(QByteArrayView bytes, qsizetype offset);
