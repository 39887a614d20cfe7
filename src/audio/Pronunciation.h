#pragma once
// Japanese text to the katakana that the voice reads: MeCab with the IPA
// dictionary gives each word its pronunciation (次は -> ツギワ), numbers are
// spelled out (thousands separators and all: 1,000 -> セン), 方 after の is
// the person (カタ), and what the dictionary does not know is kept as
// written. A readings table (word -> reading) is checked before MeCab.

#include <QList>
#include <QString>

#include <utility>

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

    // Loads the dictionary (once); false when it cannot be found.
    bool load();
    bool loaded() const { return m_tagger != nullptr; }
    // The folder of the system dictionary used.
    static QString dictionaryFolder();
    // True when a dictionary is installed (does not load it).
    static bool dictionaryPresent();

    // The reading of `text`; without a dictionary, the text with numbers
    // spelled out.
    QString toKana(const QString &text);

    // The readings table: where a word of it occurs in the text, its reading
    // is taken as it stands (the longest word wins).
    void setReadings(const QList<Reading> &readings);

private:
    QString dictionaryKana(const QString &text);

    QList<Reading> m_readings; // normalised, longest word first
    mecab_t *m_tagger = nullptr;
    bool m_tried = false;
};

// A whole number in katakana (1234 -> センニヒャクサンジュウヨン); digits
// one by one past 16 digits.
QString numberToKana(const QString &digits);
