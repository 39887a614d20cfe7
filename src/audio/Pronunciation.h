#pragma once
// Japanese text to the katakana that the voice reads: MeCab with the IPA
// dictionary gives each word its pronunciation (次は -> ツギワ), numbers are
// spelled out, and what the dictionary does not know is kept as written.

#include <QString>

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

private:
    mecab_t *m_tagger = nullptr;
    bool m_tried = false;
};

// A whole number in katakana (1234 -> センニヒャクサンジュウヨン); digits
// one by one past 16 digits.
QString numberToKana(const QString &digits);
