#include "base/ByteString.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

namespace {
constexpr const char *kCodecName = "windows-31j";
}

namespace Cp932 {

namespace {

bool isLeadByte(uchar b) {
    return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc);
}
bool isTrailByte(uchar b) {
    return (b >= 0x40 && b <= 0x7e) || (b >= 0x80 && b <= 0xfc);
}

// What each unit of code page 932 decodes to, worked out once with the codec:
// every single byte and every lead byte + trail byte pair. Decoding by this
// table is linear in the bytes, whatever they hold.
struct DecodeTable {
    char16_t single[256]{};
    char16_t pair[256][256]{}; // [lead][trail], filled for lead and trail bytes

    DecodeTable() {
        // Every unit in one call each for the single bytes and for the pairs,
        // each unit followed by a line feed, which is no trail byte: the text
        // splits back into one piece per unit. (A decoder per unit costs
        // tens of milliseconds for the table.)
        QByteArray singles;
        for (int b = 0; b < 256; ++b)
            if (!isLeadByte(uchar(b)) && b != '\n')
                singles += char(b), singles += '\n';
        QStringDecoder one(kCodecName, QStringConverter::Flag::Stateless);
        const QStringList alone = QString(one.decode(singles)).split(QLatin1Char('\n'));
        qsizetype i = 0;
        for (int b = 0; b < 256; ++b) {
            if (isLeadByte(uchar(b))) {
                single[b] = char16_t(QChar::ReplacementCharacter); // a lead byte alone
            } else if (b == '\n') {
                single[b] = u'\n';
            } else {
                const QString piece = i < alone.size() ? alone[i] : QString();
                ++i;
                // The codec marks a bad byte with the substitute character,
                // which is also the byte 0x1A's own character.
                const bool bad = piece.size() != 1 || (piece[0] == QChar(0x1a) && b != 0x1a);
                single[b] = bad ? char16_t(QChar::ReplacementCharacter) : piece[0].unicode();
            }
        }
        // The pairs in one call, each followed by a line feed, which is no
        // trail byte: the text splits back into one piece per pair.
        QByteArray units;
        for (int lead = 0; lead < 256; ++lead)
            for (int trail = 0; trail < 256; ++trail)
                if (isLeadByte(uchar(lead)) && isTrailByte(uchar(trail)))
                    units += char(lead), units += char(trail), units += '\n';
        QStringDecoder decoder(kCodecName, QStringConverter::Flag::Stateless);
        const QStringList pieces = QString(decoder.decode(units)).split(QLatin1Char('\n'));
        qsizetype k = 0;
        for (int lead = 0; lead < 256; ++lead)
            for (int trail = 0; trail < 256; ++trail)
                if (isLeadByte(uchar(lead)) && isTrailByte(uchar(trail))) {
                    const QString piece = k < pieces.size() ? pieces[k] : QString();
                    ++k;
                    const bool bad = piece.size() != 1 || piece[0] == QChar(0x1a);
                    pair[lead][trail] =
                        bad ? char16_t(QChar::ReplacementCharacter) : piece[0].unicode();
                }
    }
};

const DecodeTable &decodeTable() {
    static const DecodeTable table;
    return table;
}

} // namespace

QString decode(const QByteArray &bytes, bool *valid) {
    const DecodeTable &t = decodeTable();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    qsizetype n = 0;
    bool good = true;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const uchar b = p[i];
        char16_t c;
        if (isLeadByte(b) && i + 1 < size && isTrailByte(p[i + 1])) {
            c = t.pair[b][p[i + 1]];
            i += 2;
        } else {
            c = t.single[b];
            i += 1;
        }
        good = good && c != char16_t(QChar::ReplacementCharacter);
        out[n++] = c;
    }
    text.truncate(n);
    if (valid)
        *valid = good;
    return text;
}

QByteArray encode(const QString &text) {
    QStringEncoder encoder(kCodecName, QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return text.toLatin1();
    QByteArray fast = encoder.encode(text);
    if (!encoder.hasError())
        return fast;
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder one(kCodecName, QStringConverter::Flag::Stateless);
        const QByteArray piece = one.encode(QStringView(text).mid(i, len));
        bytes += one.hasError() ? QByteArray("?") : piece;
        i += len;
    }
    return bytes;
}

bool canEncode(const QString &text) {
    QStringEncoder encoder(kCodecName, QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return false;
    // Encode each character alone so that one unmappable character is seen
    // even where the codec would substitute silently.
    for (int i = 0; i < text.size();) {
        const int len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString piece = text.mid(i, len);
        QStringEncoder one(kCodecName, QStringConverter::Flag::Stateless);
        const QByteArray bytes = one.encode(piece);
        if (one.hasError() || decode(bytes) != piece)
            return false;
        i += len;
    }
    return true;
}

bool isValid(const QByteArray &bytes) {
    bool valid = false;
    (void)decode(bytes, &valid);
    return valid;
}

} // namespace Cp932

int LenB_ASCII(const QString &text) {
    return static_cast<int>(Cp932::encode(text).size());
}

QByteArray MidB_Bytes(const QByteArray &bytes, int start, int length) {
    if (start < 1 || length <= 0 || start > bytes.size())
        return {};
    return bytes.mid(start - 1, length);
}

QString MidB_ASCII(const QString &text, int start, int length) {
    return Cp932::decode(MidB_Bytes(Cp932::encode(text), start, length));
}
