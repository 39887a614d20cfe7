// Any bytes as a ticket plug-in file: the reader either refuses it or
// returns a plug-in within its caps, which then draws without harm. The
// plug-in's folder holds one small picture, so image elements can succeed.
#include "FuzzFiles.h"

#include "preview/TicketPlugin.h"
#include "preview/TicketRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // text drawing needs the font database
    QDir folder = fuzzFolder();
    folder.mkpath(QStringLiteral("images"));
    QImage logo(6, 6, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    logo.save(folder.filePath(QStringLiteral("images/bus.png")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = fuzzFile(QStringLiteral("ticket.4SP"), data, size);
    const std::optional<TicketPlugin> plugin = TicketPluginReader::read(path);
    if (!plugin)
        return 0;
    FUZZ_CHECK(size <= size_t(TicketPluginCaps::MaxFileBytes));
    FUZZ_CHECK(plugin->info.PreviewWidth >= 1 &&
               plugin->info.PreviewWidth <= TicketPluginCaps::MaxPreviewSide);
    FUZZ_CHECK(plugin->info.PreviewHeight >= 1 &&
               plugin->info.PreviewHeight <= TicketPluginCaps::MaxPreviewSide);
    FUZZ_CHECK(plugin->elements.size() <= size_t(TicketPluginCaps::MaxElements));
    FUZZ_CHECK(plugin->companies.size() <= TicketPluginCaps::MaxCompanies);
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
