#pragma once
// The settings file's bytes: sections 1 to 11 one after the other, every
// number little-endian, every text a 16-bit byte count and its code page 932
// bytes, no header, no gaps. A file with every text empty is 320 bytes.

#include "settings/SettingsRecord.h"

#include <QByteArray>

class QIODevice;

namespace SettingsCodec {

// The length of a file whose texts are all empty.
constexpr int EmptyTextsSize = 320;

// Reads sections 1 to 11 from the device's current position. A file that
// ends inside the layout raises error 62 and yields nothing; bytes after the
// layout are left unread. A device error raises 57.
SettingsFile read(QIODevice &device);

// Writes sections 1 to 11, the cell count always as 12. Texts without a code
// page 932 form are written as "?"; a text longer than 65535 bytes raises
// error 6 and a device that stops taking bytes raises 57.
void write(QIODevice &device, const SettingsFile &file);

// The same over bytes in memory.
SettingsFile fromBytes(const QByteArray &bytes);
QByteArray toBytes(const SettingsFile &file);

} // namespace SettingsCodec
