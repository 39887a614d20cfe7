#!/usr/bin/env python3
"""Prints the fields of a settings file as name=value lines, one per field,
in file order: a second reading of the layout, independent of the program's."""
import struct
import sys

TEXT, I16, I32 = "text", "i16", "i32"


def layout():
    yield from [("FareDataFolder", TEXT), ("BroadcastDataFolder", TEXT),
                ("AutoTicketNumbers", I16)]
    yield from ((f"TicketNumberColors{i}", I32) for i in range(3))
    yield from [("TicketNumberStyle", I16), ("TicketNumberZeroPad", I16)]
    yield from ((f"Option3_{i}", I16) for i in (0, 1, 7, 6, 3, 2, 4, 5))
    yield from ((f"PanelImagePaths{i}", TEXT) for i in range(3))
    yield from [("DigitBackColor", I32), ("DigitUnlitColor", I32), ("DigitLitColor", I32)]
    yield from ((name, I16) for name in (
        "StopOrderShown", "StopOrderCellIndex", "StopOrderFromZero", "TicketNumberShown",
        "TicketNumberCellIndex", "RouteNumberShown", "RouteNumberCellIndex", "DataValueShown",
        "DataValueColumnIndex", "DataValueCellIndex"))
    yield from [("StopNameBackColor", I32), ("StopNameForeColor", I32),
                ("StopNameFontMode", I16), ("StopNameBold", I16), ("TsugiwaMode", I16),
                ("TsugiwaColor", I32), ("TsugiwaFontMode", I16), ("TsugiwaBold", I16),
                ("RouteSetSound", TEXT), ("ResetSound", TEXT),
                ("Option2_0", I16), ("Option2_1", I16), ("Option6_0", I16), ("Option6_1", I16),
                ("StepAlwaysFile", TEXT), ("StepColumnIndex", I16)]
    yield from ((f"StepValueFiles{i}", TEXT) for i in range(3))
    yield from [("Option2_2", I16), ("Option2_3", I16), ("Option7_0", I16), ("Option7_1", I16),
                ("PreBroadcastAlwaysFile", TEXT)]
    yield from ((f"PreBroadcastFlagFiles{i}", TEXT) for i in range(3))
    yield from [("UseTicketPreview", I16), ("TicketPluginPath", TEXT),
                ("Option4_0", I16), ("Option4_1", I16), ("Option4_2", I16),
                ("TicketFixedDate", TEXT),
                ("HiddenEntryFrame", I16), ("ScrollSpeed", I32), ("ScrollInterval", I32),
                ("LateNightFare", I16), ("PreviewOpen", I16), ("ConsoleLeft", I32),
                ("ConsoleTop", I32), ("PanelLeft", I32), ("PanelTop", I32)]
    yield from ((f"CustomColours{i}", I32) for i in range(17))
    yield ("CellCount", I16)
    for k in range(1, 13):
        yield from ((f"Degit{k}.{name}", I16) for name in ("Shift", "ZeroMode", "FillZero"))


def main(path):
    data = open(path, "rb").read()
    pos = 0
    for name, kind in layout():
        if kind == TEXT:
            (n,) = struct.unpack_from("<H", data, pos)
            value = data[pos + 2:pos + 2 + n].decode("cp932")
            pos += 2 + n
        elif kind == I16:
            (value,) = struct.unpack_from("<h", data, pos)
            pos += 2
        else:
            (value,) = struct.unpack_from("<i", data, pos)
            pos += 4
        print(f"{name}={value}")
    if pos != len(data):
        sys.exit(f"{len(data) - pos} bytes past the layout")


if __name__ == "__main__":
    main(sys.argv[1])
