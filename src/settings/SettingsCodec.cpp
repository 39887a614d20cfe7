#include "settings/SettingsCodec.h"

#include "settings/FieldStream.h"
#include "settings/OptionFields.h"

#include <QBuffer>

namespace SettingsCodec {

namespace {

// One field of the options' sections; `io` is a FieldReader or a FieldWriter.
// The writer only reads through the references.
template <typename IO>
void optionField(IO &io, OptionRecord &record, const OptionFields::Field &field) {
    using OptionFields::Kind;
    switch (field.kind) {
    case Kind::Text:
        io.text(field.text(record.values));
        break;
    case Kind::Colour:
        io.colour(field.colour(record.values));
        break;
    case Kind::Check:
    case Kind::List:
        io.i16(field.number(record.values));
        break;
    case Kind::Radio:
        io.i16(field.button(record));
        break;
    }
}

// Every field in file order, for both directions: `io` is a FieldReader or a
// FieldWriter, `f` the record, const or not.
template <typename IO, typename F> void fields(IO &io, F &f) {
    // Sections 1 to 6: the options.
    auto &options = const_cast<OptionRecord &>(f.options);
    for (const std::span<const OptionFields::Field> section : OptionFields::Sections)
        for (const OptionFields::Field &field : section)
            optionField(io, options, field);

    // Section 7: the console
    auto &c = f.controlPanel;
    io.i16(c.HiddenEntryFrame);
    io.i32(c.ScrollSpeed);
    io.i32(c.ScrollInterval);
    io.i16(c.LateNightFare);
    io.i16(c.PreviewOpen);
    io.i32(c.Left);
    io.i32(c.Top);

    // Section 8: the board
    io.i32(f.panelWindow.Left);
    io.i32(f.panelWindow.Top);

    // Section 9: custom colours
    for (auto &colour : f.customColours)
        io.colour(colour);

    // Section 10: the cell count; section 11: the cells
    io.i16(f.cellCount);
    for (auto &cell : f.cells) {
        io.i16(cell.Shift);
        io.i16(cell.ZeroMode);
        io.i16(cell.FillZero);
    }
}

} // namespace

SettingsFile read(QIODevice &device) {
    FieldReader reader(device);
    SettingsFile file;
    fields(reader, file);
    return file;
}

void write(QIODevice &device, const SettingsFile &file) {
    SettingsFile copy = file;
    copy.cellCount = SettingsFile::CellCount;
    FieldWriter writer(device);
    fields(writer, std::as_const(copy));
}

SettingsFile fromBytes(const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer);
}

QByteArray toBytes(const SettingsFile &file) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(buffer, file);
    return buffer.data();
}

} // namespace SettingsCodec
