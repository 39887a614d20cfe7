// The built-in artwork as drawn at build time (tools/panelart), embedded in
// the program as raw RGB32 rows.
#include "display/PanelArt.h"

#include "display/PanelLayout.h"

#include <QtMath>

// The bytes lie between the labels name and nameEnd, so their distance is the picture's size. The
// last directive goes back to the section in use before, without which whatever the compiler emits
// next would land in .rodata.
#define MT_INCBIN(name, file)                                                                      \
    asm(".section .rodata\n"                                                                       \
        ".balign 64\n"                                                                             \
        ".globl " #name "\n" #name ":\n"                                                           \
        ".incbin \"" file "\"\n"                                                                   \
        ".globl " #name "End\n" #name "End:\n"                                                     \
        ".previous\n")

MT_INCBIN(mt_panelArt1x, MT_PANEL_ART_1X);
MT_INCBIN(mt_panelArt2x, MT_PANEL_ART_2X);

extern "C" {
// C linkage keeps these names unmangled, so that they match the labels set in the assembly.
extern const uchar mt_panelArt1x[], mt_panelArt1xEnd[];
extern const uchar mt_panelArt2x[], mt_panelArt2xEnd[];
}

namespace PanelArt {

QImage image(qreal devicePixelRatio) {
    const uchar *data = nullptr, *end = nullptr;
    if (devicePixelRatio == 1.0) {
        data = mt_panelArt1x;
        end = mt_panelArt1xEnd;
    } else if (devicePixelRatio == 2.0) {
        data = mt_panelArt2x;
        end = mt_panelArt2xEnd;
    } else {
        return render(devicePixelRatio);
    }
    const int w = qCeil(PanelLayout::ArtWidth * devicePixelRatio);
    const int h = qCeil(PanelLayout::ArtHeight * devicePixelRatio);
    // At 1x this expects 528 * 282 * 4 = 595584 bytes. Embedded data of another length is not
    // wrapped, since the image would have the wrong rows or read past the end; the picture is
    // drawn instead.
    if (end - data != qsizetype(w) * h * 4)
        return render(devicePixelRatio);
    // This constructor neither copies nor frees the bytes, which last as long as the program; a
    // later write to the image detaches it first.
    QImage art(data, w, h, w * 4, QImage::Format_RGB32);
    art.setDevicePixelRatio(devicePixelRatio);
    return art;
}

} // namespace PanelArt
