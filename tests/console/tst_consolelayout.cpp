// The console places every group itself, at the places of its layout.
#include "console/BacklightGroup.h"
#include "console/ConsoleLayout.h"
#include "console/TapeGroup.h"
#include "console/frmCtl.h"
#include "model/Options.h"

#include <QFrame>
#include <QPushButton>
#include <QTest>

// Builds a whole console for each check and compares the geometry of its child widgets, found by
// object name, with the rectangles of ConsoleLayout. A table of names and places feeds one test,
// which runs once per row with a fresh console. The other tests check limits instead of exact
// places: what must fit in the narrow console, and what must lie beyond its right edge.
class TestConsoleLayout : public QObject {
    Q_OBJECT
private slots:
    void groupsAtTheirPlaces_data();
    void groupsAtTheirPlaces();
    void everythingInsideTheNarrowConsole();
    void previewAreaLiesRightOfTheNarrowConsole();
};

namespace {
struct Silence : SoundPort {
    void PlaySoundFile(const QString &, const QString &, bool, int) override {}
};

// A console with no sound and the default options.
struct Console {
    // Members are built in the order declared, so the sound and options exist before the window
    // that takes them, and outlive it on destruction.
    Silence sound;
    Options options = Options::defaults(QDate(2026, 12, 20));
    frmCtl window{sound, options};
};
} // namespace

void TestConsoleLayout::groupsAtTheirPlaces_data() {
    using namespace ConsoleLayout;
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::newRow("Frame1(0)") << "Frame1_0" << EntryFrame;
    QTest::newRow("Frame1(1)") << "Frame1_1" << EntryFrame;
    QTest::newRow("Check1") << "Check1" << DisplayClear;
    QTest::newRow("Command2(0)") << "Command2_0" << StepButton[0];
    QTest::newRow("Command2(1)") << "Command2_1" << StepButton[1];
    QTest::newRow("Frame6") << "Frame6" << Frame6;
    QTest::newRow("Check2") << "Check2" << LateNight;
    QTest::newRow("Command4") << "Command4" << Settings;
    QTest::newRow("Command8") << "Command8" << Version;
    QTest::newRow("Check4") << "Check4" << PreviewToggle;
    QTest::newRow("picSeirikenPrev") << "picSeirikenPrev" << PreviewPicture;
    QTest::newRow("Combo1") << "Combo1" << CompanyList;
    QTest::newRow("HScroll1(0)") << "HScroll1_0" << ScrollBar[0];
    QTest::newRow("Label1(1)") << "Label1_1" << ScrollDisplay[1];
    // The layout gives only the top left corner here, so the size is added to make a full
    // rectangle.
    QTest::newRow("tape") << "grpK_Tape" << QRect(TapePlace, QSize(86, 85));
    QTest::newRow("backlight") << "grpBacklight"
                               << QRect(BacklightPlace,
                                        QSize(BacklightGroup::Width, BacklightGroup::Height));
    QTest::newRow("key 0") << "CommandButton1_0" << QRect(21, 121, 30, 27);
    QTest::newRow("key 9") << "CommandButton1_9" << QRect(81, 43, 30, 26);
    QTest::newRow("List3(2)") << "List3_2" << QRect(55, 100, 25, 24);
}

void TestConsoleLayout::groupsAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    Console c;
    // The search goes down through nested children, and the geometry is relative to the widget's
    // own parent. A missing name gives null, which ends the row before it is dereferenced.
    auto *w = c.window.findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), place);
}

void TestConsoleLayout::everythingInsideTheNarrowConsole() {
    Console c;
    frmCtl &console = c.window;
    QCOMPARE(console.size(), QSize(353, 173));
    QCOMPARE(console.backlightGroup()->parentWidget(), &console);
    QCOMPARE(console.tapeGroup()->parentWidget(), &console);
    // Allows four pixels above the client area; the extra height cancels the offset, so the last
    // row allowed is still ClientHeight - 1.
    const QRect client(0, -4, ConsoleLayout::ClientWidth, ConsoleLayout::ClientHeight + 4);
    // The preview area is seen only when the console is wide.
    const QStringList previewArea{QStringLiteral("lblSeirikenPrev"),
                                  QStringLiteral("picSeirikenPrev"), QStringLiteral("Combo1")};
    // Only direct children share the console's coordinates; a child that is a window of its own is
    // placed on the screen, so it is skipped.
    for (QWidget *w : console.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && !previewArea.contains(w->objectName()))
            QVERIFY2(client.contains(w->geometry()), qPrintable(w->objectName()));
}

void TestConsoleLayout::previewAreaLiesRightOfTheNarrowConsole() {
    using namespace ConsoleLayout;
    for (const QRect &r : {PreviewPicture, CompanyList}) {
        QVERIFY(r.left() >= ClientWidth);
        // QRect::right() is left + width - 1, so "less than" allows a rectangle that ends exactly
        // at the edge: left 10, width 5 gives 14, which fits a width of 15.
        QVERIFY(r.right() < WideOuterWidth);
    }
    QVERIFY(PreviewToggle.right() < ClientWidth);
}

QTEST_MAIN(TestConsoleLayout)
#include "tst_consolelayout.moc"
