#pragma once
// Japanese text to the katakana that the voice reads: MeCab with the IPA
// dictionary gives each word its pronunciation (次は -> ツギワ), numbers are
// spelled out (thousands separators and all: 1,000 -> セン), 方 after の is
// the person (カタ), and what the dictionary does not know is kept as
// written. A readings table (word -> reading) is checked before MeCab.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// One entry of the readings table: the word as written, and its reading.
using Reading = std::pair<QString, QString>;

// Reads a readings file (UTF-8, one "word<blank or tab>reading" a line; a
// line starting with # and blank lines are skipped, as is a line without a
// reading). A missing, unreadable or oversized file gives no entries.
QList<Reading> readReadingsFile(const QString &path);

struct mecab_t;

class Pronouncer {
public:
    Pronouncer();
    ~Pronouncer();
    Pronouncer(const Pronouncer &) = delete;
    Pronouncer &operator=(const Pronouncer &) = delete;

    // Loads the dictionary (once); false when it cannot be found. A
    // dictionary preloaded and not yet taken is taken instead of loading.
    bool load();
    // Loads the dictionary ahead of the first Pronouncer that needs it (any
    // thread; once a process); the first load() takes it.
    static void preload();
    // True while a preloaded dictionary waits to be taken (tests).
    static bool preloadWaiting();
    bool loaded() const { return m_tagger != nullptr; }
    // The folder of the system dictionary used.
    static QString dictionaryFolder();
    // True when a dictionary is installed (does not load it).
    static bool dictionaryPresent();

    // The reading of `text`; without a dictionary, the text with numbers
    // spelled out.
    QString toKana(const QString &text);

    // The readings table: where a word of it occurs in the text, its reading
    // is taken as it stands (the longest word wins; of the same word twice,
    // the first). Words of more than MaxReadingWord characters and readings
    // of more than MaxReading are left out: finding the words then costs at
    // most MaxReadingWord steps a character of the text, whatever the table.
    void setReadings(const QList<Reading> &readings);
    static constexpr int MaxReadingWord = 64;
    static constexpr int MaxReading = 256;
    // Steps the last toKana took to find the table's words (tests).
    qint64 lastMatchSteps() const { return m_matchSteps; }

private:
    QString dictionaryKana(const QString &text);
    void addReading(const QString &word, const QString &reading);

    // The words as a trie: node 0 is the root; an edge is keyed by its node
    // and the character it reads.
    QHash<quint64, qint32> m_edges;
    std::vector<qint32> m_readingOf; // per node: index into m_readingTexts, or -1
    QStringList m_readingTexts;
    qint64 m_matchSteps = 0;
    mecab_t *m_tagger = nullptr;
    bool m_tried = false;
};

// A whole number in katakana (1234 -> センニヒャクサンジュウヨン); digits
// one by one past 16 digits.
QString numberToKana(const QString &digits);
