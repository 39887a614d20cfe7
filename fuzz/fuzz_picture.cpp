// A user's panel picture on any bytes: a picture, or the error the backlight
// box reports, never a crash or an unbounded allocation.
#include "FuzzFiles.h"

#include "base/AppError.h"
#include "display/PanelPicture.h"

#include <QImageReader>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    QImageReader::setAllocationLimit(64); // MB, as the program's default keeps it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = fuzzFile(QStringLiteral("panel.bmp"), data, size);
    try {
        const QImage image = loadPanelPicture(path);
        FUZZ_CHECK(!image.isNull());
    } catch (const AppError &e) {
        FUZZ_CHECK(!backlightErrorText(e.number()).isEmpty());
    }
    return 0;
}
