// The options' share of the settings file: copied out of the Options model
// and applied back in the dialog's order, with the damaged-file rules.
#include "ErrorOf.h"
#include "GoldenFiles.h"

#include "base/AppError.h"
#include "settings/OptionInfo.h"
#include "settings/SettingsCodec.h"

#include <QFile>
#include <QTest>

namespace {

const GoldenFolder golden{"settings"};

// Decodes the whole settings file but keeps its options record alone, so every expected record
// below has also passed through SettingsCodec.
OptionRecord goldenOptions(const char *name) {
    return SettingsCodec::fromBytes(golden(name)).options;
}

// A fixed day rather than today's, because the first start writes it into TicketFixedDate and the
// tests compare that text, 2026/12/20.
Options firstStart() {
    return Options::defaults(QDate(2026, 12, 20));
}

} // namespace

// Each test works on the record and the model directly, without windows. What the dialog would do
// in the middle of an apply is stood in for by the ApplySteps callbacks.
class TestOptionInfo : public QObject {
    Q_OBJECT
private slots:
    void firstStartIsTheDefaultsFile();
    void everyFieldComesBack();
    void stepsRunInTheDialogsOrder();
    void laterSelectedButtonWins();
    void rejectedValueStopsTheApply_data();
    void rejectedValueStopsTheApply();
};

void TestOptionInfo::firstStartIsTheDefaultsFile() {
    Options options = firstStart();
    QCOMPARE(OptionInfo::get(options).values.TicketFixedDate, QStringLiteral("2026/12/20"));
    // The defaults file holds an empty ticket date, so the text filled in at the first start has
    // to go before whole records can match.
    options.TicketFixedDate.clear();
    QVERIFY(OptionInfo::get(options) == goldenOptions("defaults.in4"));
}

void TestOptionInfo::everyFieldComesBack() {
    // Every field of the file moves the model away from its first start, and
    // reading the model again gives the same record.
    const OptionRecord full = goldenOptions("full.in4");
    Options options = firstStart();
    OptionInfo::set(full, options);
    // The round trip alone would pass if get and set made the same mistake in opposite directions,
    // for example two buttons swapped in both. The named fields below tie the model itself to
    // known values.
    QVERIFY(OptionInfo::get(options) == full);
    QCOMPARE(options.PanelAssign, PanelAssignMode::Individual);
    QCOMPARE(options.StepSound.Rule, StepSoundRule::ByColumn);
    QVERIFY(options.StepSound.Sync);
    QVERIFY(!options.PreBroadcastSound.Sync);
    QCOMPARE(options.TicketDate, TicketDateMode::FixedDate);
    QCOMPARE(options.FareDataFolder, QStringLiteral("/data/運賃"));

    // And back to the defaults file.
    OptionInfo::set(goldenOptions("defaults.in4"), options);
    // The model still holds the full file's values when the defaults are applied, so a field that
    // set leaves alone would keep its old value and show up in this comparison.
    Options expected = firstStart();
    expected.TicketFixedDate.clear();
    QVERIFY(OptionInfo::get(options) == OptionInfo::get(expected));
}

void TestOptionInfo::stepsRunInTheDialogsOrder() {
    QStringList log;
    Options options = firstStart();
    OptionInfo::ApplySteps steps;
    // The callbacks run inside set and see a half-applied model, which is how the test pins the
    // order of the assignments as well as that of the calls.
    steps.panelOptionsApplied = [&] {
        // The panel options are in place, the digit colours are not yet.
        log << QStringLiteral("Option4_Click %1").arg(int(options.PanelAssign));
        // A failing QCOMPARE here leaves only the lambda: the test is marked failed, but set
        // carries on and the log still fills.
        QCOMPARE(options.DigitLitColor, firstStart().DigitLitColor);
    };
    steps.digitColoursApplied = [&] {
        log << QStringLiteral("preview %1").arg(options.DigitLitColor, 0, 16);
    };
    steps.setPlugin = [&](const QString &path) {
        log << QStringLiteral("SetPlgin ") + path;
        // The date from the file must already be in the model when the plug-in path is handed
        // over; before that it would read 2026/12/20.
        QCOMPARE(options.TicketFixedDate, QStringLiteral("2024/02/29"));
    };
    OptionInfo::set(goldenOptions("full.in4"), options, steps);
    QCOMPARE(log, (QStringList{QStringLiteral("Option4_Click 1"), QStringLiteral("preview ff"),
                               QStringLiteral("SetPlgin /plug/券.4SP")}));
}

void TestOptionInfo::laterSelectedButtonWins() {
    OptionRecord record = goldenOptions("defaults.in4");
    record.PanelAssign = {RadioOn, RadioOn};          // both selected
    record.PanelSources[1] = {RadioOn, 1};            // any nonzero selects
    record.TicketDate = {RadioOn, RadioOff, RadioOn}; // first and last
    record.StepSync = {RadioOff, RadioOff};           // neither: unchanged
    Options options = firstStart();
    // Set by hand so that the outcome of a pair with no button selected is known: set must leave
    // this true alone.
    options.StepSound.Sync = true;
    OptionInfo::set(record, options);
    QCOMPARE(options.PanelAssign, PanelAssignMode::Individual);
    QCOMPARE(options.PanelSources[1], PanelSource::User);
    QCOMPARE(options.TicketDate, TicketDateMode::FixedDate);
    QVERIFY(options.StepSound.Sync);
    // Read back, each group has exactly one button selected.
    const OptionRecord back = OptionInfo::get(options);
    QVERIFY(back.PanelAssign == (RadioPair{RadioOff, RadioOn}));
    // The record that went in had neither button selected. get builds the pair from the model,
    // where Sync is true, and so selects the first button.
    QVERIFY(back.StepSync == (RadioPair{RadioOn, RadioOff}));
}

void TestOptionInfo::rejectedValueStopsTheApply_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    // Places the rejected field in the order of the apply: 0 means before the panel step, 1
    // between it and the digit colours, 2 after the colours but before the plug-in. A row's number
    // changes if its field moves across a callback.
    QTest::addColumn<int>("stepsRun"); // of panel, digit colours, plug-in
    QTest::newRow("style index 200") << "TicketNumberStyle" << 200 << 0;
    QTest::newRow("style index -2") << "TicketNumberStyle" << -2 << 0;
    QTest::newRow("cell index 12") << "TicketNumberCellIndex" << 12 << 1;
    QTest::newRow("check state 3") << "StopNameBold" << 3 << 2;
    QTest::newRow("column index 150") << "StepColumnIndex" << 150 << 2;
    QTest::newRow("font mode 5") << "StopNameFontMode" << 5 << 2;
    QTest::newRow("preview check -1") << "UseTicketPreview" << -1 << 2;
}

void TestOptionInfo::rejectedValueStopsTheApply() {
    QFETCH(QString, field);
    QFETCH(int, value);
    QFETCH(int, stepsRun);
    OptionRecord record = goldenOptions("full.in4");
    // Points into the record, so the bad value is in place before set runs. A new row needs a
    // branch of its own, since a name not listed here ends up changing UseTicketPreview.
    qint16 *slot = nullptr;
    if (field == QLatin1String("TicketNumberStyle"))
        slot = &record.values.TicketNumberStyle;
    else if (field == QLatin1String("TicketNumberCellIndex"))
        slot = &record.values.InfoDigits.TicketNumber.CellIndex;
    else if (field == QLatin1String("StopNameBold"))
        slot = &record.values.StopNameBold;
    else if (field == QLatin1String("StepColumnIndex"))
        slot = &record.values.StepSound.ColumnIndex;
    else if (field == QLatin1String("StopNameFontMode"))
        slot = &record.values.StopNameFontMode;
    else
        slot = &record.values.UseTicketPreview;
    *slot = qint16(value);

    int run = 0;
    OptionInfo::ApplySteps steps;
    steps.panelOptionsApplied = [&] { ++run; };
    steps.digitColoursApplied = [&] { ++run; };
    steps.setPlugin = [&](const QString &) { ++run; };
    Options options = firstStart();
    // One error code serves every row, so the number of steps run is what tells where the apply
    // stopped.
    QCOMPARE(errorOf([&] { OptionInfo::set(record, options, steps); }),
             OptionInfo::InvalidPropertyValue);
    QCOMPARE(run, stepsRun);
    // What came before stays applied; the plug-in path, last, never arrives.
    QCOMPARE(options.FareDataFolder, QStringLiteral("/data/運賃"));
    // The folders and these colours come before TicketNumberStyle, the earliest field rejected, so
    // they hold the file's values in every row.
    QCOMPARE(options.TicketNumberColors[2], Colour(0x8000FF));
    QVERIFY(options.TicketPluginPath.isEmpty());
    // The date is applied after UseTicketPreview, the last field rejected, so the file's
    // 2024/02/29 must not appear in any row.
    QCOMPARE(options.TicketFixedDate, QStringLiteral("2026/12/20"));
}

// No widget is created, so the test runs without a display.
QTEST_GUILESS_MAIN(TestOptionInfo)
#include "tst_optioninfo.moc"
