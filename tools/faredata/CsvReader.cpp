/*
 * Splits CSV text into records while holding one piece of the input at a time, and offers two
 * helpers for checking UTF-8 and finding line numbers. Each look at a byte in next() goes through
 * available(), which fetches the next piece once the current one is used up, so a field, a doubled
 * quote or a CR LF may lie across two pieces. Bytes reach a field through append(), which enforces
 * the size caps. The first fault ends the reading for good.
 */
#include "CsvReader.h"

namespace {
constexpr qsizetype kChunk = 256 * 1024;

bool endsField(char c) {
    return c == ',' || c == '\r' || c == '\n';
}
} // namespace

CsvReader::CsvReader(QByteArrayView bytes) : m_b(bytes) {}

CsvReader::CsvReader(Source source) : m_source(std::move(source)) {}

// Dropping the source and the view makes available() false from here on. The result is false so
// that callers can return it directly.
bool CsvReader::fail(int line, const QString &text) {
    m_error = text;
    m_errorLine = line;
    m_source = nullptr;
    m_b = {};
    m_pos = 0;
    return false;
}

bool CsvReader::available() {
    if (m_pos < m_b.size())
        return true;
    if (!m_source)
        return false;
    // The buffer is overwritten here, which is allowed only because the current piece is used up
    // and append() has copied what the fields need.
    m_chunk.resize(kChunk);
    qsizetype n = 0;
    // The first piece holds at least the byte-order mark when the text has one.
    do {
        const qsizetype got = m_source(m_chunk.data() + n, m_chunk.size() - n);
        if (got <= 0)
            break;
        n += got;
    } while (!m_started && n < 3);
    m_b = QByteArrayView(m_chunk.constData(), n);
    m_pos = 0;
    if (n == 0) {
        m_source = nullptr;
        return false;
    }
    return true;
}

bool CsvReader::append(QByteArray &field, QByteArrayView part, int fieldLine,
                       qsizetype &recordBytes, int recordLine) {
    // The size is checked before the bytes are copied, so a field never grows past its cap.
    // Exactly MaxFieldBytes still passes.
    if (field.size() + part.size() > MaxFieldBytes)
        return fail(
            fieldLine,
            QStringLiteral("a field is longer than %1 MiB").arg(MaxFieldBytes / (1024 * 1024)));
    recordBytes += part.size();
    if (recordBytes > MaxRecordBytes)
        return fail(
            recordLine,
            QStringLiteral("a record is longer than %1 MiB").arg(MaxRecordBytes / (1024 * 1024)));
    field.append(part);
    return true;
}

bool CsvReader::next(QList<QByteArray> &fields, int &line) {
    // The fields' buffers are kept from record to record.
    qsizetype n = 0;
    const auto done = [&](bool result) {
        fields.resize(result ? n : 0);
        return result;
    };
    if (failed())
        return done(false);
    if (!m_started) {
        // This call has to come before m_started is set, because only then does available() keep
        // reading until three bytes are there for the mark.
        const bool any = available();
        m_started = true;
        if (any && m_b.sliced(m_pos).startsWith("\xEF\xBB\xBF"))
            m_pos += 3;
    }
    if (!available())
        return done(false);
    line = m_line;
    qsizetype recordBytes = 0;
    for (;;) {
        if (n >= MaxFields)
            return done(
                fail(line, QStringLiteral("a record has more than %1 fields").arg(MaxFields)));
        if (n == fields.size())
            fields.emplace_back();
        QByteArray &field = fields[n];
        field.truncate(0);
        if (available() && m_b[m_pos] == '"') {
            const int opened = m_line;
            ++m_pos;
            for (;;) {
                if (!available())
                    return done(fail(opened, QStringLiteral("a quoted field is not closed")));
                const qsizetype quote = m_b.indexOf('"', m_pos);
                const qsizetype stop = quote < 0 ? m_b.size() : quote;
                const QByteArrayView part = m_b.sliced(m_pos, stop - m_pos);
                m_line += static_cast<int>(part.count('\n'));
                if (!append(field, part, opened, recordBytes, line))
                    return done(false);
                m_pos = stop;
                // Without a quote in this piece the field goes on in the next one. If there is
                // none, available() reports the field as not closed, on the line where it opened.
                if (quote < 0)
                    continue;
                ++m_pos;
                // A second quote straight after the first stands for one quote character, so
                // "a""b" gives a"b. Otherwise the first one closed the field.
                if (available() && m_b[m_pos] == '"') {
                    if (!append(field, "\"", opened, recordBytes, line))
                        return done(false);
                    ++m_pos;
                    continue;
                }
                break;
            }
            if (available() && !endsField(m_b[m_pos]))
                return done(
                    fail(m_line, QStringLiteral("text after the closing quote of a field")));
        } else {
            while (available()) {
                const qsizetype start = m_pos;
                const qsizetype size = m_b.size();
                while (m_pos < size && !endsField(m_b[m_pos]))
                    ++m_pos;
                if (!append(field, m_b.sliced(start, m_pos - start), m_line, recordBytes, line))
                    return done(false);
                if (m_pos < size)
                    break;
            }
        }
        // A comma after the field starts another, even at the end of the text: "a," gives two
        // fields, the second empty.
        ++n;
        if (available() && m_b[m_pos] == ',') {
            ++m_pos;
            if (++recordBytes > MaxRecordBytes)
                return done(fail(line, QStringLiteral("a record is longer than %1 MiB")
                                           .arg(MaxRecordBytes / (1024 * 1024))));
            continue;
        }
        // The end of the record: CR LF, LF, a lone CR or the end of the text.
        if (available() && m_b[m_pos] == '\r')
            ++m_pos;
        if (available() && m_b[m_pos] == '\n')
            ++m_pos;
        ++m_line;
        return done(true);
    }
}

// The lead byte sets the number of following bytes and the smallest value allowed for that length.
// C0 80 decodes to 0, below 0x80, and is rejected as overlong; ED A0 80 gives the surrogate D800
// and is rejected too. A sequence cut off by the end is reported at its lead byte.
qsizetype firstInvalidUtf8(QByteArrayView bytes) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        unsigned int min = 0, cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return i;
        }
        if (i + extra >= n)
            return i;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char t = p[i + k];
            if ((t & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (t & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += extra + 1;
    }
    return -1;
}

// Only line feeds before the offset count, so a line feed belongs to the line it ends. Offsets
// past the end are cut to the size.
int lineOfOffset(QByteArrayView bytes, qsizetype offset) {
    return 1 + static_cast<int>(bytes.first(qMin(offset, bytes.size())).count('\n'));
}
