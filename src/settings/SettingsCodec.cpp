#include "settings/SettingsCodec.h"

#include "settings/FieldStream.h"

#include <QBuffer>

namespace SettingsCodec {

namespace {

// Every field in file order, for both directions: `io` is a FieldReader or a
// FieldWriter, `f` the record, const or not.
template <typename IO, typename F> void fields(IO &io, F &f) {
    auto &o = f.options;
    // Section 1: data folders
    io.text(o.FareDataFolder);
    io.text(o.BroadcastDataFolder);

    // Section 2: panel and ticket numbers
    io.i16(o.AutoTicketNumbers);
    for (auto &c : o.TicketNumberColors)
        io.colour(c);
    io.i16(o.TicketNumberStyle);
    io.i16(o.TicketNumberZeroPad);
    io.radio(o.PanelAssign);
    for (auto &p : o.PanelSources)
        io.radio(p);
    for (auto &t : o.PanelImagePaths)
        io.text(t);

    // Section 3: digit colours and information numbers
    io.colour(o.DigitBackColor);
    io.colour(o.DigitUnlitColor);
    io.colour(o.DigitLitColor);
    io.i16(o.StopOrderShown);
    io.i16(o.StopOrderCellIndex);
    io.i16(o.StopOrderFromZero);
    io.i16(o.TicketNumberShown);
    io.i16(o.TicketNumberCellIndex);
    io.i16(o.RouteNumberShown);
    io.i16(o.RouteNumberCellIndex);
    io.i16(o.DataValueShown);
    io.i16(o.DataValueColumnIndex);
    io.i16(o.DataValueCellIndex);

    // Section 4: stop-name strip
    io.colour(o.StopNameBackColor);
    io.colour(o.StopNameForeColor);
    io.i16(o.StopNameFontMode);
    io.i16(o.StopNameBold);
    io.i16(o.TsugiwaMode);
    io.colour(o.TsugiwaColor);
    io.i16(o.TsugiwaFontMode);
    io.i16(o.TsugiwaBold);

    // Section 5: sounds
    io.text(o.RouteSetSound);
    io.text(o.ResetSound);
    io.radio(o.StepRule);
    io.radio(o.StepSync);
    io.text(o.StepAlwaysFile);
    io.i16(o.StepColumnIndex);
    for (auto &t : o.StepValueFiles)
        io.text(t);
    io.radio(o.PreBroadcastRule);
    io.radio(o.PreBroadcastSync);
    io.text(o.PreBroadcastAlwaysFile);
    for (auto &t : o.PreBroadcastFlagFiles)
        io.text(t);

    // Section 6: numbered-ticket preview
    io.i16(o.UseTicketPreview);
    io.text(o.TicketPluginPath);
    for (auto &r : o.TicketDate)
        io.i16(r);
    io.text(o.TicketFixedDate);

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
