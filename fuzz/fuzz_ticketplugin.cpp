// Any bytes as a ticket plug-in: the reader either refuses them or returns a
// plug-in within its caps, which then draws without harm. Seeds: the sample
// plug-ins under data/plugins.
#include "preview/TicketPlugin.h"
#include "preview/TicketRenderer.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir *g_folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // A plug-in folder with one small picture, so image elements can succeed.
    g_folder = new QTemporaryDir;
    QDir().mkpath(g_folder->filePath(QStringLiteral("images")));
    QImage logo(6, 6, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    logo.save(g_folder->filePath(QStringLiteral("images/bus.png")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<TicketPlugin> plugin = TicketPluginReader::parse(bytes, g_folder->path());
    if (!plugin)
        return 0;
    if (plugin->info.PreviewWidth < 1 ||
        plugin->info.PreviewWidth > TicketPluginCaps::MaxPreviewSide ||
        plugin->elements.size() > size_t(TicketPluginCaps::MaxElements))
        std::abort();
    QImage image(plugin->info.PreviewWidth, plugin->info.PreviewHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const TicketFields fields{QStringLiteral("停留所"),
                              QStringLiteral("03-05-2008"),
                              QStringLiteral("12:34:56"),
                              123,
                              45,
                              6,
                              1};
    TicketRenderer::draw(painter, *plugin, fields);
    return 0;
}
