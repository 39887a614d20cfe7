#include "CsvReader.h"

CsvReader::CsvReader(QByteArrayView bytes) : m_b(bytes) {
    if (m_b.startsWith("\xEF\xBB\xBF"))
        m_pos = 3;
}

bool CsvReader::fail(int line, const QString &text) {
    m_error = text;
    m_errorLine = line;
    m_pos = m_b.size();
    return false;
}

bool CsvReader::next(QList<QByteArray> &fields, int &line) {
    fields.clear();
    const qsizetype size = m_b.size();
    if (m_pos >= size || failed())
        return false;
    line = m_line;
    QByteArray field;
    for (;;) {
        field.clear();
        if (m_pos < size && m_b[m_pos] == '"') {
            const int opened = m_line;
            ++m_pos;
            for (;;) {
                if (m_pos >= size)
                    return fail(opened, QStringLiteral("a quoted field is not closed"));
                const qsizetype quote = m_b.indexOf('"', m_pos);
                const qsizetype stop = quote < 0 ? size : quote;
                const QByteArrayView part = m_b.sliced(m_pos, stop - m_pos);
                m_line += static_cast<int>(part.count('\n'));
                field.append(part);
                m_pos = stop;
                if (quote < 0)
                    continue;
                if (quote + 1 < size && m_b[quote + 1] == '"') {
                    field.append('"');
                    m_pos = quote + 2;
                    continue;
                }
                m_pos = quote + 1;
                break;
            }
            if (m_pos < size && m_b[m_pos] != ',' && m_b[m_pos] != '\r' && m_b[m_pos] != '\n')
                return fail(m_line, QStringLiteral("text after the closing quote of a field"));
        } else {
            const qsizetype start = m_pos;
            while (m_pos < size && m_b[m_pos] != ',' && m_b[m_pos] != '\r' && m_b[m_pos] != '\n')
                ++m_pos;
            field = m_b.sliced(start, m_pos - start).toByteArray();
        }
        fields.append(field);
        if (m_pos < size && m_b[m_pos] == ',') {
            ++m_pos;
            continue;
        }
        // The end of the record: CR LF, LF, a lone CR or the end of the text.
        if (m_pos < size && m_b[m_pos] == '\r')
            ++m_pos;
        if (m_pos < size && m_b[m_pos] == '\n')
            ++m_pos;
        ++m_line;
        return true;
    }
}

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

int lineOfOffset(QByteArrayView bytes, qsizetype offset) {
    return 1 + static_cast<int>(bytes.first(qMin(offset, bytes.size())).count('\n'));
}
