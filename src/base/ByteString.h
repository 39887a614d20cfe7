#pragma once
// Code page 932 (Shift-JIS as Windows writes it) at every file and library
// boundary. Texts are QString inside the program; lengths in files count bytes.

#include <QByteArray>
#include <QString>

namespace Cp932 {

// Bytes to text, in time linear in their length. Each byte sequence that is
// not valid code page 932 becomes one replacement character; nothing is
// dropped silently. `*valid` tells whether there was none.
QString decode(const QByteArray &bytes, bool *valid = nullptr);

// Text to bytes. Characters without a code page 932 form become '?'.
QByteArray encode(const QString &text);

// True when every character of the text has a code page 932 form.
bool canEncode(const QString &text);

// True when the bytes are valid code page 932 throughout.
bool isValid(const QByteArray &bytes);

} // namespace Cp932

// Byte length of the text in code page 932.
int LenB_ASCII(const QString &text);

// `length` bytes of the text's code page 932 form from the 1-based byte
// `start`, decoded back. A slice that cuts a double-byte character keeps its
// single byte (decoded as the replacement character).
QString MidB_ASCII(const QString &text, int start, int length);

// The same slice on bytes, for callers that keep the encoded form.
QByteArray MidB_Bytes(const QByteArray &bytes, int start, int length);
