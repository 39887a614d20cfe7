// Draws the board's built-in artwork with its renderer and writes the pixels
// (RGB32, rows without padding) for each pixel ratio, so that the program maps
// the finished pictures in instead of drawing them at start-up.
// Usage: panelart_render <1x file> <2x file>
#include "display/PanelArt.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {
bool write(const QImage &image, const char *path) {
    QSaveFile out(QString::fromLocal8Bit(path));
    if (image.format() != QImage::Format_RGB32 || image.bytesPerLine() != image.width() * 4 ||
        !out.open(QIODevice::WriteOnly))
        return false;
    out.write(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
    return out.commit();
}
} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: panelart_render <1x file> <2x file>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A build has no desktop session, and Qt warns on every run that
    // XDG_RUNTIME_DIR is not set; nothing is kept there, so a private folder
    // for this run stands in.
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    QGuiApplication app(argc, argv);
    if (!write(PanelArt::render(1.0), argv[1]) || !write(PanelArt::render(2.0), argv[2])) {
        std::fprintf(stderr, "panelart_render: cannot write the artwork\n");
        return 1;
    }
    return 0;
}
