// The fare display update of the whole program on sample route 1, with the
// ticket preview off and on (the sample plug-in with an NW-7 bar code), and
// the ticket drawing alone: of the sample, and of a plug-in of 200 squeezed
// stop-name texts on names of a few and of 32766 characters.
#include "app/Simulator.h"
#include "console/ConsolePreview.h"
#include "console/frmCtl.h"
#include "preview/TicketPluginHost.h"
#include "preview/TicketRenderer.h"
#include "reslib/Prompts.h"
#include "route/RouteOperation.h"
#include "route/RoutePorts.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct NoWait : LampTestWait {
    void wait(int) override {}
};
struct Silent : SoundPort {
    void PlaySoundFile(const QString &, const QString &, bool, int) override {}
};
struct NoList : AnnouncementPort {
    void LoadAnnouncementList(const QString &, const QString &) override {}
};

const QString BarcodePlugin = QStringLiteral(MT_SAMPLE_DATA "/plugins/barcode.4SP");

struct Bench {
    NoWait wait;
    Silent sound;
    NoList announcements;
    Prompts prompts;
    std::unique_ptr<Simulator> sim;

    Bench() {
        SimulatorServices s;
        s.prompts = &prompts;
        s.modelNumber = QStringLiteral("MT-12");
        s.screenRect = [] { return QRect(0, 0, 1280, 1024); };
        s.endProgram = [] {};
        s.sound = &sound;
        s.announcements = &announcements;
        s.lampTestWait = &wait;
        sim = std::make_unique<Simulator>(s);
        sim->start();
        sim->options().FareDataFolder = QStringLiteral(MT_SAMPLE_DATA);
        sim->options().TicketPluginPath = BarcodePlugin;
        sim->console()->preview()->setPreviewOpen(true);
        sim->routeOperation()->reset(QStringLiteral("1"), QStringLiteral("1"));
    }
};

// Made once and kept to the end: the windows must not outlive QApplication's
// destructor, which runs before that of a static.
Bench &bench() {
    static Bench *b = new Bench;
    return *b;
}

void BM_DispData(benchmark::State &state) {
    Bench &b = bench();
    b.sim->options().UseTicketPreview = static_cast<qint16>(state.range(0));
    const int rows = b.sim->route().RowCount;
    int row = 1;
    for (auto _ : state) {
        b.sim->routeOperation()->DispData(row);
        row = row % rows + 1;
    }
    state.SetLabel(state.range(0) ? "preview on (NW-7 plug-in)" : "preview off");
}
BENCHMARK(BM_DispData)->Arg(0)->Arg(1);

void BM_DrawTicket(benchmark::State &state) {
    QImage image(220, 93, QImage::Format_RGB32);
    qint16 ticket = 1;
    TicketPluginHost host;
    TicketFields fields{QStringLiteral("市民病院"),
                        QStringLiteral("03-05-2008"),
                        QStringLiteral("12:34:56"),
                        123,
                        0,
                        0,
                        -1};
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        fields.ticket = fields.order = ticket;
        host.Zk4_DrawSeiriken(BarcodePlugin, p, fields);
        ticket = static_cast<qint16>(ticket % 999 + 1);
    }
}
BENCHMARK(BM_DrawTicket);

// 200 stop-name texts in one box, squeezed to its width (or, vertical, to its
// height).
QByteArray longNamesPlugin(bool vertical) {
    QByteArray elements;
    for (int i = 0; i < 200; ++i)
        elements +=
            QByteArray(i ? "," : "") + R"({"type": "text", "x": 4, "y": 4, )" +
            (vertical ? R"("w": 20, "h": 85, "vertical": true, )" : R"("w": 200, "h": 20, )") +
            R"("text": "{stop}", "fit": true})";
    return QByteArray(R"({"format": "MT-12 ticket plug-in", "version": 2, )"
                      R"("info": {"previewWidth": 220, "previewHeight": 93}, "elements": [)") +
           elements + "]}";
}

void BM_DrawTicketLongNames(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.4SP"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return state.SkipWithError("cannot write the plug-in");
    file.write(longNamesPlugin(false));
    file.close();
    QImage image(220, 93, QImage::Format_RGB32);
    TicketPluginHost host;
    TicketFields fields;
    fields.stopName = QString(static_cast<qsizetype>(state.range(0)), QChar(u'駅'));
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        host.Zk4_DrawSeiriken(path, p, fields);
    }
    state.SetLabel(
        QStringLiteral("200 fit texts, names of %1 characters").arg(state.range(0)).toStdString());
}
BENCHMARK(BM_DrawTicketLongNames)->Arg(8)->Arg(32766)->Unit(benchmark::kMillisecond);

// The drawing alone, each text laid out once a ticket or every text drawn
// anew by QPainter::drawText; across or along the box.
void BM_DrawTicketTexts(benchmark::State &state) {
    const bool vertical = state.range(1) != 0;
    const bool once = state.range(2) != 0;
    const auto plugin = TicketPluginReader::parse(longNamesPlugin(vertical), QString());
    if (!plugin)
        return state.SkipWithError("the plug-in is refused");
    QImage image(220, 93, QImage::Format_RGB32);
    TicketFields fields;
    fields.stopName = QString(static_cast<qsizetype>(state.range(0)), QChar(u'駅'));
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        TicketRenderer::draw(p, *plugin, fields, nullptr, once);
    }
    state.SetLabel(QStringLiteral("200 %1 fit texts, names of %2 characters, %3")
                       .arg(vertical ? QStringLiteral("vertical") : QStringLiteral("across"))
                       .arg(state.range(0))
                       .arg(once ? QStringLiteral("laid out once") : QStringLiteral("each anew"))
                       .toStdString());
}
BENCHMARK(BM_DrawTicketTexts)
    ->ArgsProduct({{8, 32766}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
