/*
 * Text is turned into katakana in layers. toKana() normalises it, cuts out the words found in the
 * readings trie, and passes the stretches between them to dictionaryKana(), which asks MeCab or,
 * without a tagger, only spells out the digits. The tagger is loaded on first need, either fresh
 * or taken from a process-wide holder that preload() fills under a mutex. A tagger has one owner
 * at a time, which destroys it.
 */
#include "audio/Pronunciation.h"

#include "base/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <mutex>
#include <utility>

#include <mecab.h>

namespace {

// Tried in this order; the first folder that holds a sys.dic is used.
const char *const kDicFolders[] = {"/var/lib/mecab/dic/debian", "/var/lib/mecab/dic/ipadic-utf8",
                                   "/usr/lib/x86_64-linux-gnu/mecab/dic/ipadic-utf8",
                                   "/usr/lib/mecab/dic/ipadic-utf8", "/usr/share/mecab/dic/ipadic"};

// Indexed by the digit's value. Zero is empty so that fourDigits() adds nothing for it;
// numberToKana() has to say ゼロ itself.
const char16_t *const kDigit[] = {u"",   u"イチ", u"ニ",   u"サン", u"ヨン",
                                  u"ゴ", u"ロク", u"ナナ", u"ハチ", u"キュウ"};

// 0..9999 in katakana, with the sound changes of 300, 600, 800, 3000, 8000.
QString fourDigits(int n) {
    QString out;
    // 3608 splits into 3, 6, 0 and 8 and gives サンゼンロッピャクハチ. Above 9999 the thousands would index
    // past the digit table.
    const int th = n / 1000, hu = n / 100 % 10, te = n / 10 % 10, on = n % 10;
    if (th == 1)
        out += u"セン";
    else if (th == 3)
        out += u"サンゼン";
    else if (th == 8)
        out += u"ハッセン";
    else if (th)
        out += QString::fromUtf16(kDigit[th]) + QString::fromUtf16(u"セン");
    if (hu == 1)
        out += u"ヒャク";
    else if (hu == 3)
        out += u"サンビャク";
    else if (hu == 6)
        out += u"ロッピャク";
    else if (hu == 8)
        out += u"ハッピャク";
    else if (hu)
        out += QString::fromUtf16(kDigit[hu]) + QString::fromUtf16(u"ヒャク");
    if (te == 1)
        out += u"ジュウ";
    else if (te)
        out += QString::fromUtf16(kDigit[te]) + QString::fromUtf16(u"ジュウ");
    out += QString::fromUtf16(kDigit[on]);
    return out;
}

// ASCII digits only: toKana() has already folded full-width ones to these.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

QString spellNumbers(const QString &text) {
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        if (!isDigit(text[i])) {
            out += text[i++];
            continue;
        }
        qsizetype j = i;
        while (j < text.size() && isDigit(text[j]))
            ++j;
        // The whole run goes over at once, since a digit's reading depends on its place.
        out += numberToKana(text.mid(i, j - i));
        i = j;
    }
    return out;
}

// 1,000 and 12,345,678 are numbers: the separators go before reading.
QString dropThousandsSeparators(const QString &text) {
    // The checks on both sides keep a match from starting or ending inside a longer run: 1,000 is
    // joined, but 1,2345 and 1000,000 stay as written. Left in place, the comma would split 1,000
    // into two numbers.
    static const QRegularExpression grouped(
        QStringLiteral("(?<![0-9,])[0-9]{1,3}(?:,[0-9]{3})+(?![0-9])"));
    QString out;
    qsizetype from = 0;
    for (auto it = grouped.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        out += m.captured().remove(u',');
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

// Words of bus announcements the dictionary reads otherwise (お降り is
// not rain here). The user's table comes before these.
const Reading kBuiltInReadings[] = {{QStringLiteral("お降り"), QStringLiteral("オオリ")}};

// A readings file is a short list; anything larger is not one.
constexpr qint64 kReadingsFileCap = 1 << 20;

} // namespace

QList<Reading> readReadingsFile(const QString &path) {
    QList<Reading> out;
    QFile f;
    bool tooLarge = false;
    if (RegularFile::open(f, path) != 0)
        return out;
    const QString text = QString::fromUtf8(RegularFile::readCapped(f, kReadingsFileCap, &tooLarge));
    if (tooLarge)
        return out;
    static const QRegularExpression blanks(QStringLiteral("[ \\t\u3000]+"));
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'\uFEFF'))
            line.remove(0, 1);
        // Tested after the byte order mark is gone, so a comment behind the mark is still skipped.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(blanks, Qt::SkipEmptyParts);
        if (parts.size() < 2)
            continue;
        // The word ends at the first blank, so it cannot contain one. Blanks inside the reading
        // are dropped: "駅 エ キ" gives エキ.
        out.append({parts[0], parts.mid(1).join(QString())});
    }
    return out;
}

QString numberToKana(const QString &digits) {
    QString d = digits;
    // One digit is always left, so 007 becomes 7 and 000 becomes 0. The length test below counts
    // what remains.
    while (d.size() > 1 && d.startsWith(u'0'))
        d.remove(0, 1);
    if (d.isEmpty())
        return {};
    // Four groups of four digits are all the units below can name; a 17th digit would be lost from
    // the top group.
    if (d.size() > 16) {
        QString out;
        for (QChar c : d)
            out +=
                c == u'0' ? QStringLiteral("ゼロ") : QString::fromUtf16(kDigit[c.unicode() - '0']);
        return out;
    }
    if (d == QLatin1String("0"))
        return QStringLiteral("ゼロ");
    // 120034000 splits into 1 オク, 2003 マン and 4000, read as イチオクニセンサンマンヨンセン. A group of zero is
    // left out together with its unit.
    const qint64 v = d.toLongLong();
    const int cho = int(v / 1000000000000LL % 10000), oku = int(v / 100000000 % 10000),
              man = int(v / 10000 % 10000), one = int(v % 10000);
    QString out;
    if (cho)
        out += fourDigits(cho) + QString::fromUtf16(u"チョウ");
    if (oku)
        out += fourDigits(oku) + QString::fromUtf16(u"オク");
    if (man)
        out += fourDigits(man) + QString::fromUtf16(u"マン");
    out += fourDigits(one);
    return out;
}

Pronouncer::Pronouncer() {
    // Even an empty table sets up the trie's root and the built-in words.
    setReadings({});
}

Pronouncer::~Pronouncer() {
    if (m_tagger)
        mecab_destroy(m_tagger);
}

QString Pronouncer::dictionaryFolder() {
    for (const char *dir : kDicFolders)
        if (QFileInfo::exists(QString::fromLatin1(dir) + QLatin1String("/sys.dic")))
            return QString::fromLatin1(dir);
    return {};
}

bool Pronouncer::dictionaryPresent() {
    return !dictionaryFolder().isEmpty();
}

namespace {

// Null when no dictionary is found or MeCab fails to open it; otherwise the caller must destroy
// the result.
mecab_t *newTagger() {
    const QString dir = Pronouncer::dictionaryFolder();
    if (dir.isEmpty())
        return nullptr;
    // The folder is one of our fixed paths, never user input.
    const QByteArray arg = "-d " + QFile::encodeName(dir);
    return mecab_new2(arg.constData());
}

// A dictionary loaded ahead, waiting for the first Pronouncer to take it.
struct Preloaded {
    std::mutex lock;
    bool tried = false;
    mecab_t *tagger = nullptr;
    // Frees a dictionary that no Pronouncer ever took.
    ~Preloaded() {
        if (tagger)
            mecab_destroy(tagger);
    }
};

Preloaded &preloaded() {
    static Preloaded p;
    return p;
}

} // namespace

void Pronouncer::preload() {
    Preloaded &p = preloaded();
    // Held through the whole loading, so a load() that comes in meanwhile waits and takes this
    // dictionary instead of loading a second.
    std::lock_guard<std::mutex> l(p.lock);
    if (p.tried)
        return;
    // Stays set after the dictionary is taken or has failed to load, so later calls do nothing.
    p.tried = true;
    p.tagger = newTagger();
}

bool Pronouncer::preloadWaiting() {
    Preloaded &p = preloaded();
    std::lock_guard<std::mutex> l(p.lock);
    return p.tagger != nullptr;
}

bool Pronouncer::load() {
    if (m_tagger || m_tried)
        return m_tagger != nullptr;
    // Set before the attempt: a missing dictionary is looked for once per Pronouncer, not again
    // for each text.
    m_tried = true;
    {
        Preloaded &p = preloaded();
        std::lock_guard<std::mutex> l(p.lock);
        // Clearing the holder in the same locked step gives the tagger to one Pronouncer only; two
        // owners would destroy it twice.
        m_tagger = std::exchange(p.tagger, nullptr);
    }
    if (!m_tagger)
        m_tagger = newTagger();
    return m_tagger != nullptr;
}

void Pronouncer::addReading(const QString &word, const QString &reading) {
    qint32 node = 0;
    for (QChar c : word) {
        // The low 16 bits hold the UTF-16 unit and the bits above hold the node: node 5 reading
        // "A" (65) has key 5 * 65536 + 65 = 327745. A character outside the basic plane takes two
        // edges.
        const quint64 key = quint64(node) << 16 | c.unicode();
        auto it = m_edges.constFind(key);
        if (it == m_edges.constEnd()) {
            // The new node's number is the size of m_readingOf before it grows, so the edge must
            // be inserted before the push below.
            it = m_edges.insert(key, qint32(m_readingOf.size()));
            m_readingOf.push_back(-1);
        }
        node = *it;
    }
    // A word already in the trie keeps its first reading, which is why the order of adding decides
    // who wins.
    if (m_readingOf[size_t(node)] < 0) {
        m_readingOf[size_t(node)] = qint32(m_readingTexts.size());
        m_readingTexts.append(reading);
    }
}

void Pronouncer::setReadings(const QList<Reading> &readings) {
    m_edges.clear();
    // Node 0, the root, has no reading and must exist before the first word is added, or that
    // word's first node would be numbered 0.
    m_readingOf.assign(1, -1);
    m_readingTexts.clear();
    for (const Reading &r : readings) {
        // A coarse limit on the raw text, so that a huge entry is not normalised at all. The exact
        // limit follows on the normalised word, whose length can differ.
        if (r.first.size() > 4 * MaxReadingWord || r.second.size() > MaxReading)
            continue;
        // Normalised in the same form as the text in toKana(); otherwise a word written with
        // full-width letters could never match.
        const QString word = r.first.normalized(QString::NormalizationForm_KC);
        if (!word.isEmpty() && word.size() <= MaxReadingWord && !r.second.isEmpty())
            addReading(word, r.second);
    }
    for (const Reading &r : kBuiltInReadings)
        addReading(r.first, r.second);
}

QString Pronouncer::toKana(const QString &text) {
    const QString norm = text.normalized(QString::NormalizationForm_KC);
    // `pending` gathers characters outside the table, so MeCab gets a whole stretch with its
    // context, not single characters.
    QString out, pending;
    m_matchSteps = 0;
    for (qsizetype i = 0; i < norm.size();) {
        // The longest word of the table that starts here.
        qint32 node = 0, reading = -1;
        qsizetype length = 0;
        for (qsizetype k = i; k < norm.size(); ++k) {
            ++m_matchSteps;
            const auto it = m_edges.constFind(quint64(node) << 16 | norm[k].unicode());
            if (it == m_edges.constEnd())
                break;
            node = *it;
            // The walk goes on after a hit, looking for a longer word. With "ab" and "abcd" in the
            // table, "abcx" records "ab", passes "c" without a reading and stops at "x"; "ab" is
            // taken and the scan resumes at "c".
            if (m_readingOf[size_t(node)] >= 0) {
                reading = m_readingOf[size_t(node)];
                length = k + 1 - i;
            }
        }
        if (reading < 0) {
            pending += norm[i++];
            continue;
        }
        // The stretch before the word is read first, which keeps the output in the order of the
        // text.
        out += dictionaryKana(pending) + m_readingTexts[reading];
        pending.clear();
        i += length;
    }
    return out + dictionaryKana(pending);
}

QString Pronouncer::dictionaryKana(const QString &norm) {
    if (norm.isEmpty())
        return {};
    const QString plain = dropThousandsSeparators(norm);
    if (!load())
        return spellNumbers(plain);
    // MeCab's nodes point into these bytes, so they must live until the walk over the nodes is
    // done.
    const QByteArray utf8 = plain.toUtf8();
    QString out;
    QString previous;
    const mecab_node_t *node =
        mecab_sparse_tonode2(m_tagger, utf8.constData(), size_t(utf8.size()));
    for (; node; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE)
            continue;
        // The surface is not null-terminated; only its length in bytes marks the end.
        const QString surface = QString::fromUtf8(node->surface, node->length);
        // Blanks between words are kept: they are pauses for the voice.
        if (node->rlength > node->length)
            out += QString::fromUtf8(node->surface - (node->rlength - node->length),
                                     node->rlength - node->length);
        // Unknown words can have fewer fields, so the count is checked before field 8 is read, and
        // value(0) copes with a missing one.
        const QStringList f = QString::fromUtf8(node->feature).split(u',');
        // Feature 8 is the pronunciation; unknown words and symbols keep
        // what was written. 方 after の is a person (お降りの方), not a
        // direction: the dictionary reads it ホー.
        if (surface == u"方" && previous == u"の" && f.value(0) == u"名詞")
            out += u"カタ";
        else if (f.size() > 8 && f[8] != u"*" && !f[0].startsWith(u"記号"))
            out += f[8];
        else
            out += spellNumbers(surface);
        previous = surface;
    }
    return out;
}
