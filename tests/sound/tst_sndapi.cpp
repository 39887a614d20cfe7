#include "sound/mdlSndAPI.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The player's command texts, recorded instead of played.
class TestSndApi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void commands_data();
    void commands();
    void japaneseFileNameTravelsAsCp932();
    void closeAllSoundsClosesFourChannelsInOrder();
    void syncWaitsTheDelayAfterPlaying();

private:
    QTemporaryDir m_dir;
    QStringList m_sent;
    QList<int> m_sleeps;
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

void TestSndApi::initTestCase() {
    QVERIFY(m_dir.isValid());
    for (const char *name : {"a.wav", "b.WAV", "c.Wav", "d.mid", "e.mp3", "f.wav ", "音.wav"}) {
        QFile f(path(QString::fromUtf8(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    mdlSndAPI::setBaseName(QStringLiteral("MT-12"));
    mdlSndAPI::setCommandSink([this](const QByteArray &c) {
        m_sent << QString::fromLatin1(c); // the tests' names are ASCII but one
        return 0;
    });
    mdlSndAPI::setSleeper([this](int ms) { m_sleeps << ms; });
}

void TestSndApi::cleanup() {
    m_sent.clear();
    m_sleeps.clear();
}

void TestSndApi::commands_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("sync");
    QTest::addColumn<QStringList>("expected");
    const QString d = m_dir.path() + u'/';
    auto openWave = [&](const QString &f, const QString &alias) {
        return QStringLiteral("open \"%1\" type waveaudio alias %2 wait").arg(d + f, alias);
    };
    const QStringList syncTail{QStringLiteral("play MT-12S1 from 0 wait")};
    const QStringList asyncTail{QStringLiteral("stop MT-12S1"),
                                QStringLiteral("play MT-12S1 from 0")};
    const QString close = QStringLiteral("close MT-12S1");

    QTest::newRow("wav sync") << d + "a.wav" << 1
                              << (QStringList{close, openWave("a.wav", "MT-12S1")} + syncTail);
    QTest::newRow("WAV async") << d + "b.WAV" << 0
                               << (QStringList{close, openWave("b.WAV", "MT-12S1")} + asyncTail);
    QTest::newRow("Wav sync (any non-zero)")
        << d + "c.Wav" << -1 << (QStringList{close, openWave("c.Wav", "MT-12S1")} + syncTail);
    QTest::newRow("mid async")
        << d + "d.mid" << 0
        << (QStringList{
                close,
                QStringLiteral("open \"%1d.mid\" type sequencer alias MT-12S1 wait").arg(d)} +
            asyncTail);
    QTest::newRow("mp3 closes only") << d + "e.mp3" << 1 << QStringList{close};
    // The ending is taken before trimming: "av" is no known kind.
    QTest::newRow("trailing blank") << d + "f.wav " << 0 << QStringList{close};
    QTest::newRow("missing file sends nothing") << d + "none.wav" << 1 << QStringList{};
    QTest::newRow("empty name sends nothing") << QString() << 0 << QStringList{};
    QTest::newRow("folder sends nothing") << m_dir.path() << 0 << QStringList{};
}

void TestSndApi::commands() {
    QFETCH(QString, file);
    QFETCH(int, sync);
    QFETCH(QStringList, expected);
    mdlSndAPI::PlaySoundFile(file, QStringLiteral("S1"), short(sync), 0);
    QCOMPARE(m_sent, expected);
    if (!expected.isEmpty() && expected.size() > 1)
        QCOMPARE(m_sleeps, QList<int>{0}); // Sleep(delay) or Sleep(0), once
}

void TestSndApi::japaneseFileNameTravelsAsCp932() {
    QByteArray raw;
    mdlSndAPI::setCommandSink([&](const QByteArray &c) {
        if (c.startsWith("open"))
            raw = c;
        return 0;
    });
    mdlSndAPI::PlaySoundFile(path(QStringLiteral("音.wav")), QStringLiteral("S3"), 0, 0);
    QVERIFY(raw.contains("\x89\xb9.wav\"")); // 音 in code page 932
    QVERIFY(raw.endsWith(" type waveaudio alias MT-12S3 wait"));
    initTestCase();
}

void TestSndApi::closeAllSoundsClosesFourChannelsInOrder() {
    mdlSndAPI::CloseAllSounds();
    QCOMPARE(m_sent,
             (QStringList{"close MT-12S1", "close MT-12S2", "close MT-12S3", "close MT-12S4"}));
    QCOMPARE(mdlSndAPI::SoundAlias(QStringLiteral("S4")), QStringLiteral("MT-12S4"));
}

void TestSndApi::syncWaitsTheDelayAfterPlaying() {
    mdlSndAPI::PlaySoundFile(path(QStringLiteral("a.wav")), QStringLiteral("S2"), 1, 250);
    QCOMPARE(m_sent.last(), QStringLiteral("play MT-12S2 from 0 wait"));
    QCOMPARE(m_sleeps, QList<int>{250});
}

QTEST_GUILESS_MAIN(TestSndApi)
#include "tst_sndapi.moc"
