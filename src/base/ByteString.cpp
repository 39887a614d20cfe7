#include "base/ByteString.h"

#include <QStringDecoder>
#include <QStringEncoder>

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

// One character's bytes decoded alone; the codec marks a bad unit with a
// substitute control character, which we turn into the replacement character.
QString decodeUnit(const QByteArray &unit) {
    QStringDecoder decoder(kCodecName, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(unit);
    if (decoder.hasError() || text.isEmpty() || (text.contains(QChar(0x1a)) && unit != "\x1a"))
        return QString(QChar::ReplacementCharacter);
    return text;
}

} // namespace

QString decode(const QByteArray &bytes) {
    QStringDecoder decoder(kCodecName, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    QString fast = decoder.decode(bytes);
    if (!decoder.hasError() && !fast.contains(QChar(0x1a)))
        return fast;
    QString text;
    const auto size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const auto b = static_cast<uchar>(bytes[i]);
        if (isLeadByte(b)) {
            if (i + 1 < size && isTrailByte(static_cast<uchar>(bytes[i + 1]))) {
                text += decodeUnit(bytes.mid(i, 2));
                i += 2;
            } else {
                text += QChar::ReplacementCharacter;
                i += 1;
            }
        } else {
            text += decodeUnit(bytes.mid(i, 1));
            i += 1;
        }
    }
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
    QStringDecoder decoder(kCodecName, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return false;
    const QString text = decoder.decode(bytes);
    return !decoder.hasError() && !text.contains(QChar::ReplacementCharacter);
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
