// The whole program in other languages: a reset of a route with a names
// file shows the Japanese name, then each chosen language in turn, then the
// Japanese again; our settings live beside the settings file and leave its
// bytes alone.

#include "RouteFixture.h"
#include "base/ByteString.h"
#include "console/TapeGroup.h"
#include "controls/ChimeiCtl_DX.h"
#include "display/ChimeiOtherLayout.h"
#include "options/frmOption.h"
#include "panel/Form1.h"
#include "sound/mdlK_Tape.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QTest>

namespace {

struct YesPrompts : RecordingPrompts {
    bool askYesNo(QWidget *, const QString &, const QString &) override { return true; }
};

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray bytesOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Program : RecordedServices {
    QTemporaryDir dir;
    YesPrompts yes;
    std::unique_ptr<Simulator> sim;
    QStringList spoken;
    bool realTape = false;

    QString path(const QString &name) const { return dir.filePath(name); }
    void start() {
        SimulatorServices s = services(QStringLiteral("X"));
        s.prompts = &yes;
        s.programFolder = dir.path();
        s.settingsFallbackFolder = dir.filePath(QStringLiteral("config"));
        if (realTape) {
            s.announcements = nullptr;
            s.speechEngine = [this] {
                return std::unique_ptr<SpeechEngine>(std::make_unique<ListeningEngine>(&spoken));
            };
        }
        sim = std::make_unique<Simulator>(s);
        sim->start();
        sim->options().FareDataFolder = dir.path();
        sim->options().BroadcastDataFolder = dir.path();
    }
    void writeRoute() {
        QList<FareRow> rows(3);
        const QStringList names{QStringLiteral("市役所前"), QStringLiteral("駅前"),
                                QStringLiteral("緑が丘")};
        for (int r = 0; r < 3; ++r) {
            rows[r].StopName = names[r];
            rows[r].TicketNumber = static_cast<qint16>(r + 1);
        }
        writeFile(path(QStringLiteral("5.hy3")), DataIo::encodeFareFile(rows));
    }
    ChimeiCtl_DX *strip() const { return sim->panel()->ChimeiCtl(); }
    // Time passes on the program's clock and its timers run.
    void after(int ms) {
        clock.step(ms);
        QTest::qWait(60);
    }
    QImage other(const QString &lang, const QString &prefix, const QString &name) const {
        ChimeiStyle style;
        style.backColor = strip()->BackColor();
        style.foreColor = strip()->ForeColor();
        style.fontMode = strip()->FontMode();
        style.fontBold = strip()->FontBold();
        style.tsugiwaColor = strip()->TsugiwaColor();
        style.tsugiwaBold = strip()->TsugiwaBold();
        return drawChimeiOther(style, lang, prefix, name);
    }
};

} // namespace

class TestBoardLanguages : public QObject {
    Q_OBJECT
private slots:
    void japaneseThenEachLanguageThenJapanese();
    void withoutNamesFileOrLanguageAsToday();
    void plateSaysThePrefixByDefault();
    void settingsBesideTheSettingsFile();
    void englishAfterTheJapaneseAnnouncement();
};

void TestBoardLanguages::japaneseThenEachLanguageThenJapanese() {
    Program p;
    writeFile(p.path(QStringLiteral("X.ini")), "[Languages]\nStrip=ko en\nStandSeconds=2\n");
    p.start();
    p.writeRoute();
    writeFile(p.path(QStringLiteral("5names.csv")),
              "row,lang,name\n1,en,Shiyakusho-mae\n1,ko,시청앞\n"
              "1,zh-Hans,市政府前\n2,en,Ekimae\n");
    p.sim->options().TsugiwaMode = 1;
    p.sim->routeOperation()->reset(QStringLiteral("5"), QStringLiteral("1"));
    QVERIFY2(p.prompts.texts.isEmpty() && p.yes.texts.isEmpty(),
             qPrintable(p.yes.texts.join(QLatin1Char('|'))));
    const QImage japanese = p.strip()->stripImage();
    QCOMPARE(p.strip()->stripWidth(), 432);

    // The Japanese stands its two seconds, then English (first stop: no
    // prefix), then Korean, then the Japanese once more.
    p.after(1900);
    QCOMPARE(p.strip()->stripImage(), japanese);
    p.after(100);
    QCOMPARE(p.strip()->stripImage(),
             p.other(QStringLiteral("en"), QString(), QStringLiteral("Shiyakusho-mae")));
    p.after(2000);
    QCOMPARE(p.strip()->stripImage(),
             p.other(QStringLiteral("ko"), QString(), QStringLiteral("시청앞")));
    p.after(2000);
    QCOMPARE(p.strip()->stripImage(), japanese);
    p.after(2000);
    QCOMPARE(p.strip()->stripImage(),
             p.other(QStringLiteral("en"), QString(), QStringLiteral("Shiyakusho-mae")));

    // The next stop starts afresh, with the prefix of each language.
    p.sim->routeOperation()->step(StepDirection::Forward);
    const QImage ekimae = p.strip()->stripImage();
    QVERIFY(ekimae != japanese);
    p.after(2000);
    QCOMPARE(p.strip()->stripImage(),
             p.other(QStringLiteral("en"), QStringLiteral("Next"), QStringLiteral("Ekimae")));
    p.after(2000); // no Korean name for this stop
    QCOMPARE(p.strip()->stripImage(), ekimae);

    // A stop without names stays Japanese; the display clear ends the round.
    p.sim->routeOperation()->step(StepDirection::Forward);
    const QImage last = p.strip()->stripImage();
    p.after(5000);
    QCOMPARE(p.strip()->stripImage(), last);
    p.sim->routeOperation()->step(StepDirection::Back);
    p.sim->routeOperation()->setDisplayCleared(true);
    const QImage blank = p.strip()->stripImage();
    p.after(5000);
    QCOMPARE(p.strip()->stripImage(), blank);
}

void TestBoardLanguages::withoutNamesFileOrLanguageAsToday() {
    // Languages chosen, no names file: the strip is the Japanese name only.
    Program p;
    writeFile(p.path(QStringLiteral("X.ini")), "[Languages]\nStrip=en\nStandSeconds=1\n");
    p.start();
    p.writeRoute();
    p.sim->routeOperation()->reset(QStringLiteral("5"), QStringLiteral("1"));
    const QImage japanese = p.strip()->stripImage();
    p.after(3000);
    QCOMPARE(p.strip()->stripImage(), japanese);

    // A names file, no language chosen: the same.
    Program q;
    q.start();
    q.writeRoute();
    writeFile(q.path(QStringLiteral("5names.csv")), "row,lang,name\n1,en,Shiyakusho-mae\n");
    q.sim->routeOperation()->reset(QStringLiteral("5"), QStringLiteral("1"));
    q.after(5000);
    QCOMPARE(q.strip()->stripImage(), japanese);
}

void TestBoardLanguages::plateSaysThePrefixByDefault() {
    // The options as they come: "次は" on the picture's plate, none on the
    // strip. The plate says each language's prefix in its turn, nothing on
    // the first stop, "次は" with the Japanese.
    Program p;
    writeFile(p.path(QStringLiteral("X.ini")), "[Languages]\nStrip=en ko\nStandSeconds=2\n");
    p.start();
    p.writeRoute();
    writeFile(p.path(QStringLiteral("5names.csv")),
              "row,lang,name\n1,en,Shiyakusho-mae\n2,en,Ekimae\n2,ko,역앞\n");
    Form1 *board = p.sim->panel();
    const QImage picture = board->surface();
    p.sim->routeOperation()->reset(QStringLiteral("5"), QStringLiteral("1"));
    QCOMPARE(board->platePrefix(), std::nullopt);
    p.after(2000);
    QCOMPARE(p.strip()->stripImage(),
             p.other(QStringLiteral("en"), QString(), QStringLiteral("Shiyakusho-mae")));
    QCOMPARE(board->platePrefix(), std::optional<QString>(QString()));
    p.after(2000);
    QCOMPARE(board->platePrefix(), std::nullopt);

    p.sim->routeOperation()->step(StepDirection::Forward);
    p.after(2000);
    QCOMPARE(p.strip()->stripImage(),
             p.other(QStringLiteral("en"), QString(), QStringLiteral("Ekimae")));
    QCOMPARE(board->platePrefix(), std::optional<QString>(QStringLiteral("Next")));
    QVERIFY(board->surface() != picture);
    p.after(2000);
    QCOMPARE(board->platePrefix(), std::optional<QString>(QStringLiteral("다음은")));
    p.after(2000);
    QCOMPARE(board->platePrefix(), std::nullopt);
    QCOMPARE(board->surface(), picture);

    // The display clear in a language's turn brings "次は" back.
    p.after(2000);
    QVERIFY(board->platePrefix());
    p.sim->routeOperation()->setDisplayCleared(true);
    QCOMPARE(board->platePrefix(), std::nullopt);
}

void TestBoardLanguages::settingsBesideTheSettingsFile() {
    // One program left as it is, one with every language chosen on the
    // options page: the settings files they write are the same bytes.
    Program plain;
    plain.start();
    plain.sim->options().FareDataFolder = QStringLiteral("data");
    plain.sim->options().BroadcastDataFolder = QStringLiteral("data");
    QVERIFY(plain.sim->shutdown());
    const QByteArray in4 = bytesOf(plain.path(QStringLiteral("X.in4")));
    QVERIFY(!in4.isEmpty());

    Program chosen;
    chosen.start();
    chosen.sim->options().FareDataFolder = QStringLiteral("data");
    chosen.sim->options().BroadcastDataFolder = QStringLiteral("data");
    chosen.sim->optionsDialog()->buildPages();
    QWidget *page = chosen.sim->optionsDialog()->page(3);
    for (const char *lang : {"en", "zh-Hans", "zh-Hant", "ko"}) {
        auto *box = page->findChild<QCheckBox *>(QStringLiteral("chkLang_") + QLatin1String(lang));
        QVERIFY(box);
        box->setChecked(true);
    }
    page->findChild<QSpinBox *>(QStringLiteral("spnLangSeconds"))->setValue(5);
    page->findChild<QCheckBox *>(QStringLiteral("chkEnglishAnnouncement"))->setChecked(true);
    QVERIFY(chosen.sim->shutdown());
    QCOMPARE(bytesOf(chosen.path(QStringLiteral("X.in4"))), in4);
    QCOMPARE(bytesOf(chosen.path(QStringLiteral("X.ini"))),
             QByteArray("[Languages]\nStrip=en zh-Hans zh-Hant ko\nStandSeconds=5\n"
                        "EnglishAnnouncement=true\n"));

    // Read back at the next start, into the page's controls.
    Program again;
    QVERIFY(QFile::copy(chosen.path(QStringLiteral("X.ini")), again.path(QStringLiteral("X.ini"))));
    again.start();
    again.sim->optionsDialog()->buildPages();
    page = again.sim->optionsDialog()->page(3);
    QVERIFY(page->findChild<QCheckBox *>(QStringLiteral("chkLang_zh-Hant"))->isChecked());
    QCOMPARE(page->findChild<QSpinBox *>(QStringLiteral("spnLangSeconds"))->value(), 5);
    QVERIFY(page->findChild<QCheckBox *>(QStringLiteral("chkEnglishAnnouncement"))->isChecked());
}

void TestBoardLanguages::englishAfterTheJapaneseAnnouncement() {
    Program p;
    p.realTape = true;
    writeFile(p.path(QStringLiteral("X.ini")), "[Languages]\nEnglishAnnouncement=true\n");
    p.start();
    p.writeRoute();
    writeFile(p.path(QStringLiteral("5names.csv")),
              "row,lang,name\n1,en,Shiyakusho-mae\n2,en,Ekimae\n3,en,Midorigaoka\n");
    writeFile(p.path(QStringLiteral("5tp.csv")),
              Cp932::encode(QStringLiteral("このバスは緑が丘行きです。,0,0\r\n"
                                           "次は、駅前です。,1,0\r\n"
                                           "次は、緑が丘です。,1,0\r\n")));
    p.sim->routeOperation()->reset(QStringLiteral("5"), QStringLiteral("1"));
    KTape &tape = p.sim->tapeGroup()->tape();
    QVERIFY(tape.SpeechAvailable());
    tape.TapeForward(); // on the first stop: where the bus is bound for
    tape.TapeForward(); // steps to row 2, whose name follows
    QCOMPARE(p.sim->route().CurrentRow, qint16(2));
    QCOMPARE(p.spoken,
             (QStringList{
                 QStringLiteral("このバスは緑が丘行きです。 | This bus is bound for Midorigaoka."),
                 QStringLiteral("次は、駅前です。 | The next stop is Ekimae.")}));

    // Without the option the tape speaks Japanese only.
    Program q;
    q.realTape = true;
    q.start();
    q.writeRoute();
    QVERIFY(
        QFile::copy(p.path(QStringLiteral("5names.csv")), q.path(QStringLiteral("5names.csv"))));
    QVERIFY(QFile::copy(p.path(QStringLiteral("5tp.csv")), q.path(QStringLiteral("5tp.csv"))));
    q.sim->routeOperation()->reset(QStringLiteral("5"), QStringLiteral("1"));
    q.sim->tapeGroup()->tape().TapeForward();
    QCOMPARE(q.spoken, QStringList{QStringLiteral("このバスは緑が丘行きです。")});
}

QTEST_MAIN(TestBoardLanguages)
#include "tst_boardlanguages.moc"
