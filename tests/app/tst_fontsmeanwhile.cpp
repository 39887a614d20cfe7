// The installed fonts are read on a thread of their own while the windows are
// built: the windows must come out as if they had been read first, and a
// family given out on trust that is not installed must be mended.
#include "app/AppSetup.h"
#include "app/Simulator.h"
#include "base/Clock.h"
#include "base/Fonts.h"
#include "console/frmCtl.h"
#include "panel/Form1.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

std::unique_ptr<Simulator> startSimulator(SteppedClock &clock) {
    SimulatorServices s;
    s.modelNumber = QStringLiteral("X");
    s.screenRect = [] { return QRect(0, 0, 1280, 800); };
    s.endProgram = [] {};
    s.clock = &clock;
    auto sim = std::make_unique<Simulator>(s);
    sim->start();
    return sim;
}

QStringList groupTitles(const QWidget &window) {
    QStringList titles;
    for (const QGroupBox *box : window.findChildren<QGroupBox *>())
        titles << box->objectName() + QLatin1Char('=') + box->title();
    titles.sort();
    return titles;
}

// Family names compare without case (the substitution table keeps them folded).
QString family(const QFont &font) {
    return font.families().join(QLatin1Char(',')).toCaseFolded();
}

} // namespace

class TestFontsMeanwhile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // First, while the font database of this process is still unread.
    void windowsBuiltMeanwhileLookAsBuiltAfter();
    void familyGivenOnTrustIsMendedWhereItIsNotInstalled();
    void whatMeasuresTextWaitsForTheFonts();
};

void TestFontsMeanwhile::initTestCase() {
#ifdef MT_FIRST_SUBSTITUTES_MISSING
    // A face that is not installed put first for both faces of the windows:
    // every family given out while the fonts are read is wrong and mended.
    QFont::insertSubstitution(QString::fromUtf16(kGothicFamily), QStringLiteral("No Such Gothic"));
    QFont::insertSubstitution(QString::fromUtf16(kPGothicFamily),
                              QStringLiteral("No Such PGothic"));
#endif
}

void TestFontsMeanwhile::windowsBuiltMeanwhileLookAsBuiltAfter() {
    SteppedClock clock{QDateTime(QDate(2026, 12, 20), QTime(9, 0))};
    std::unique_ptr<Simulator> meanwhile;
    {
        const std::jthread fonts = readFontsMeanwhile();
        prepareApplication();
        meanwhile = startSimulator(clock);
    }
    // The application's font is the installed face of "ＭＳ ゴシック", as
    // without reading meanwhile.
    QCOMPARE(family(QApplication::font()), QStringLiteral("ipagothic"));
    const QImage consoleMeanwhile = meanwhile->console()->grab().toImage();
    const QImage boardMeanwhile = meanwhile->panel()->grab().toImage();
    const QStringList titlesMeanwhile = groupTitles(*meanwhile->console());
    meanwhile.reset();

    const std::unique_ptr<Simulator> after = startSimulator(clock);
    QVERIFY(titlesMeanwhile.contains(QStringLiteral("grpBacklight=バックライト")));
    QCOMPARE(titlesMeanwhile, groupTitles(*after->console()));
    QCOMPARE(consoleMeanwhile, after->console()->grab().toImage());
    QCOMPARE(boardMeanwhile, after->panel()->grab().toImage());
}

void TestFontsMeanwhile::familyGivenOnTrustIsMendedWhereItIsNotInstalled() {
    const QString face = QStringLiteral("試験ゴシック");
    const QString kept = QStringLiteral("試験明朝");
    QFont::insertSubstitutions(face, {QStringLiteral("No Such Face"), QStringLiteral("IPAGothic")});
    QFont::insertSubstitutions(kept, {QStringLiteral("IPAMincho")});

    QWidget window;
    auto *mended = new QLabel(QStringLiteral("運賃"), &window);
    auto *right = new QLabel(QStringLiteral("整理券"), &window);
    auto *inherits = new QLabel(QStringLiteral("次は"), &window);
    {
        const std::jthread fonts = readFontsMeanwhile();
        QCOMPARE(installedFamily(face).toCaseFolded(), QStringLiteral("no such face"));
        QFont given(installedFamily(face));
        given.setBold(true);
        mended->setFont(given);
        window.setFont(QFont(installedFamily(face)));
        QFont sized;
        sized.setPixelSize(15); // the size its own, the family the window's
        inherits->setFont(sized);
        right->setFont(QFont(installedFamily(kept)));
        settleExpectedFonts();
    }
    const QString gothic = QStringLiteral("ipagothic");
    QCOMPARE(family(mended->font()), gothic);
    QVERIFY(mended->font().bold());
    QCOMPARE(family(window.font()), gothic);
    QCOMPARE(family(inherits->font()), gothic);
    QCOMPARE(inherits->font().pixelSize(), 15);
    QCOMPARE(family(right->font()), QStringLiteral("ipamincho"));
    // Asked again, the installed family is answered.
    QCOMPARE(installedFamily(face).toCaseFolded(), gothic);
}

void TestFontsMeanwhile::whatMeasuresTextWaitsForTheFonts() {
    QGroupBox box;
    auto gone = std::make_unique<QObject>();
    int ranForGone = 0;
    {
        const std::jthread fonts = readFontsMeanwhile();
        whenFontsKnown(&box, [&box] { box.setTitle(QStringLiteral("テープ")); });
        whenFontsKnown(gone.get(), [&ranForGone] { ++ranForGone; });
        QVERIFY(box.title().isEmpty());
        gone.reset();
        settleExpectedFonts();
    }
    QCOMPARE(box.title(), QStringLiteral("テープ"));
    QCOMPARE(ranForGone, 0);
    // Once settled, at once.
    whenFontsKnown(&box, [&box] { box.setTitle(QStringLiteral("戻し")); });
    QCOMPARE(box.title(), QStringLiteral("戻し"));
}

QTEST_MAIN(TestFontsMeanwhile)
#include "tst_fontsmeanwhile.moc"
