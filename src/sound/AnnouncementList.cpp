#include "sound/AnnouncementList.h"

#include "base/ByteString.h"
#include "base/Paths.h"
#include "base/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

AnnouncementRow AnnouncementList::row(qint32 number) const {
    if (number < 1 || number > rowCount)
        return {};
    const auto it = std::lower_bound(m_rows.cbegin(), m_rows.cend(), number,
                                     [](const Stored &s, qint32 n) { return s.number < n; });
    if (it == m_rows.cend() || it->number != number)
        return {};
    const quint32 start = it == m_rows.cbegin() ? 0 : std::prev(it)->textEnd;
    AnnouncementRow r;
    r.Text = Cp932::decode(m_text.mid(start, it->textEnd - start));
    r.AdvanceFlag = it->advance;
    r.SoundFlag = it->sound;
    return r;
}

void AnnouncementList::resetRows(qint32 count) {
    rowCount = count;
    m_rows.clear();
    m_rows.squeeze();
    m_text.clear();
    m_text.squeeze();
}

void AnnouncementList::storeRow(qint32 number, const QByteArray &text, qint16 advance,
                                qint16 sound) {
    if (text.isEmpty() && advance == 0 && sound == 0)
        return; // an empty row is what row() gives for a row not stored
    m_text += text;
    m_rows.append({number, quint32(m_text.size()), advance, sound});
}

namespace {

// Lines as a line reader counts them: CR LF, a lone CR or a lone LF ends a
// line; text after the last line end is one more line.
qint32 countLines(const QByteArray &b) {
    qint32 n = 0;
    qsizetype i = 0;
    const qsizetype size = b.size();
    while (i < size) {
        while (i < size && b[i] != '\r' && b[i] != '\n')
            ++i;
        ++n;
        if (i < size && b[i] == '\r')
            ++i;
        if (i < size && b[i] == '\n')
            ++i;
    }
    return n;
}

// One field after another: a quoted field runs to its closing quote (and
// whatever follows up to the delimiter is dropped); an unquoted one runs to
// the next comma or line end and loses its surrounding blanks.
class FieldReader {
public:
    explicit FieldReader(const QByteArray &b) : m_b(b), m_blankTail(blankTailStart(b)) {}

    // False at the end of the input.
    bool next(QByteArray &field, bool &quoted) {
        if (m_atLineStart)
            skipBlanksAndEmptyLinesAtEnd();
        if (m_pos >= m_b.size())
            return false;
        while (m_pos < m_b.size() && (m_b[m_pos] == ' ' || m_b[m_pos] == '\t'))
            ++m_pos;
        field.clear();
        quoted = m_pos < m_b.size() && m_b[m_pos] == '"';
        if (quoted) {
            const qsizetype end = m_b.indexOf('"', m_pos + 1);
            const qsizetype stop = end < 0 ? m_b.size() : end;
            field = m_b.mid(m_pos + 1, stop - m_pos - 1);
            m_pos = end < 0 ? m_b.size() : end + 1;
            while (m_pos < m_b.size() && !isDelimiter(m_b[m_pos]))
                ++m_pos;
        } else {
            const qsizetype start = m_pos;
            while (m_pos < m_b.size() && !isDelimiter(m_b[m_pos]))
                ++m_pos;
            field = m_b.mid(start, m_pos - start).trimmed();
        }
        // Consume the delimiter: a comma, or one line end.
        m_atLineStart = !(m_pos < m_b.size() && m_b[m_pos] == ',');
        if (!m_atLineStart) {
            ++m_pos;
        } else {
            if (m_pos < m_b.size() && m_b[m_pos] == '\r')
                ++m_pos;
            if (m_pos < m_b.size() && m_b[m_pos] == '\n')
                ++m_pos;
        }
        return true;
    }

private:
    static bool isDelimiter(char c) { return c == ',' || c == '\r' || c == '\n'; }
    static bool isBlank(char c) {
        return c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\x1a';
    }
    // Where the run of blanks and line ends that closes the file begins.
    static qsizetype blankTailStart(const QByteArray &b) {
        qsizetype p = b.size();
        while (p > 0 && isBlank(b[p - 1]))
            --p;
        return p;
    }
    // Blank lines at the very end of the file hold no field. Found once, so
    // that a line start never scans ahead (which made blank lines quadratic).
    void skipBlanksAndEmptyLinesAtEnd() {
        if (m_pos >= m_blankTail)
            m_pos = m_b.size();
    }

    const QByteArray &m_b;
    const qsizetype m_blankTail;
    qsizetype m_pos = 0;
    bool m_atLineStart = true;
};

std::optional<qint16> parseFlag(const QByteArray &field) {
    if (field.isEmpty())
        return qint16(0); // an empty number field reads as 0
    bool ok = false;
    const int v = field.toInt(&ok);
    if (!ok || v < -32768 || v > 32767)
        return std::nullopt;
    return qint16(v);
}

} // namespace

ListLoad readAnnouncementList(const QByteArray &bytes, AnnouncementList &list) {
    const qint32 lines = countLines(bytes);
    list.resetRows(lines);
    list.currentRow = 0;
    if (lines == 0)
        return ListLoad::Failed; // an empty file has no rows to make

    FieldReader reader(bytes);
    QByteArray text, advance, sound;
    bool quoted = false;
    for (qint32 number = 1;; ++number) {
        if (!reader.next(text, quoted))
            break;
        if (number > lines)
            return ListLoad::Failed; // more records than lines
        // What was read of a row before a fault stays.
        if (!reader.next(advance, quoted) || !reader.next(sound, quoted)) {
            list.storeRow(number, text, 0, 0);
            return ListLoad::Failed; // the file ends inside a record
        }
        const auto a = parseFlag(advance);
        const auto s = a ? parseFlag(sound) : std::nullopt;
        list.storeRow(number, text, a.value_or(0), s.value_or(0));
        if (!a || !s)
            return ListLoad::Failed;
    }
    list.currentRow = 0;
    return ListLoad::Loaded;
}

QString announcementListPath(const QString &folder, const QString &route) {
    // The same folder and route rules as the fare data; the route is read as
    // a number, so the name can never leave the folder.
    const QString exact = Paths::routeFilePath(folder, route, QStringLiteral("tp.csv"));
    const QFileInfo info(exact);
    if (info.isFile())
        return exact;
    const QString name = info.fileName();
    const QDir dir = info.dir();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return QDir::toNativeSeparators(dir.filePath(e));
    return {};
}

QString readingsFilePath(const QString &folder) {
    // The folder exactly as a list in it is found.
    const QFileInfo list(
        Paths::routeFilePath(folder, QStringLiteral("1"), QStringLiteral("tp.csv")));
    return QDir::toNativeSeparators(list.dir().filePath(QStringLiteral("readings.txt")));
}

ListLoad loadAnnouncementListFile(const QString &folder, const QString &route,
                                  AnnouncementList &list) {
    const QString path = announcementListPath(folder, route);
    if (path.isEmpty())
        return ListLoad::NotOpened;
    QFile f;
    if (RegularFile::open(f, path) != 0)
        return ListLoad::NotOpened;
    bool tooLarge = false;
    const QByteArray bytes = RegularFile::readCapped(f, kAnnouncementListCap, &tooLarge);
    f.close();
    if (tooLarge)
        return ListLoad::NotOpened;
    return readAnnouncementList(bytes, list);
}
