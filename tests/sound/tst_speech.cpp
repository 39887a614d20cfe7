/*
 * Checks the Japanese voice from written text to rendered samples. A Pronouncer turns a sentence
 * into katakana, with a table of readings taking precedence over its dictionary, and
 * JapaneseSpeechEngine speaks the result into a Mixer. The engine works on a thread of its own, so
 * most tests call waitIdle before they read lastReading or render a whole announcement. An
 * OfflineOutput then pulls the samples out of the mixer on demand, which needs no sound card and
 * no real time. Without the voice or the dictionary the whole suite is skipped.
 */
#include "audio/AudioOutput.h"
#include "audio/JapaneseSpeechEngine.h"
#include "audio/MciEngine.h"
#include "audio/Mixer.h"
#include "audio/Pronunciation.h"
#include "sound/AnnouncementList.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include <cmath>

using namespace Audio;

class TestSpeech : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void reading_data();
    void reading();
    void preloadedDictionaryIsTakenOnce();
    void numbers_data();
    void numbers();
    void busAnnouncements_data();
    void busAnnouncements();
    void everySampleRowIsReadRight();
    void readingsTableComesFirst();
    void engineReadsTheTableBesideTheLists();
    void speechProducesPcmAndStopSilencesIt();
    void emptyTextSpeaksNothing();
    void englishFollowsOnTheSameChannel();
    void withoutSoundCardNothingWaits();
    void settingsAreKeptInTheEnginesOwnFile();
    void unknownVoiceInTheFileStillSpeaks();

private:
    // Holds the engines' settings files. Tests that speak with the default settings share
    // speech.ini; those that change or prepare settings use a file of their own, so nothing leaks
    // from one test into another.
    QTemporaryDir m_dir;
};

void TestSpeech::initTestCase() {
    QVERIFY(m_dir.isValid());
    // A skip in initTestCase skips every test of the class, also those that need no voice.
    if (!JapaneseSpeechEngine::canSpeak())
        QSKIP("the Japanese voice or the dictionary is not installed");
}

void TestSpeech::reading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kana");
    // The は after 次 is a particle and is therefore written as it is spoken, ワ and not ハ.
    QTest::newRow("particle wa") << QStringLiteral("次は市役所前です")
                                 << QStringLiteral("ツギワシヤクショマエデス");
    // Long vowels come out as a bar: ありがとう ends in トー, not トウ.
    QTest::newRow("kanji as Japanese") << QStringLiteral("ご乗車ありがとうございます")
                                       << QStringLiteral("ゴジョーシャアリガトーゴザイマス");
    QTest::newRow("punctuation kept")
        << QStringLiteral("次は、終点です。") << QStringLiteral("ツギワ、シューテンデス。");
    QTest::newRow("numbers spelled")
        << QStringLiteral("3番目の停留所") << QStringLiteral("サンバンメノテイリュージョ");
    QTest::newRow("full-width digits")
        << QStringLiteral("１２系統") << QStringLiteral("ジュウニケイトー");
}

void TestSpeech::reading() {
    QFETCH(QString, text);
    QFETCH(QString, kana);
    // A new Pronouncer for each row, without a readings table, so the dictionary and the built-in
    // rules alone give the result.
    Pronouncer p;
    QVERIFY(p.load());
    QCOMPARE(p.toKana(text), kana);
}

void TestSpeech::preloadedDictionaryIsTakenOnce() {
    // Loaded ahead on another thread, then taken by the first Pronouncer
    // that loads; the next one loads a dictionary of its own.
    std::thread([] { Pronouncer::preload(); }).join();
    // The join above has ended the loading thread, so this check does not depend on timing. It
    // does depend on no earlier test having preloaded a dictionary and used it up, since
    // preloading works once a process.
    QVERIFY(Pronouncer::preloadWaiting());
    Pronouncer first;
    QVERIFY(first.load());
    QVERIFY(!Pronouncer::preloadWaiting());
    Pronouncer second;
    QVERIFY(second.load());
    const QString text = QStringLiteral("次は、終点です。");
    QCOMPARE(first.toKana(text), QStringLiteral("ツギワ、シューテンデス。"));
    // The dictionary loaded the ordinary way must read the same as the preloaded one.
    QCOMPARE(second.toKana(text), first.toKana(text));
    Pronouncer::preload(); // once a process: nothing more is loaded
    QVERIFY(!Pronouncer::preloadWaiting());
}

void TestSpeech::numbers_data() {
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("kana");
    QTest::newRow("0") << "0" << QStringLiteral("ゼロ");
    QTest::newRow("10") << "10" << QStringLiteral("ジュウ");
    // Sounds change where digit and unit meet: 300 is サンビャク, 600 ロッピャク and 8000 ハッセン, not the
    // plain digit followed by the plain unit.
    QTest::newRow("300") << "300" << QStringLiteral("サンビャク");
    QTest::newRow("680") << "680" << QStringLiteral("ロッピャクハチジュウ");
    QTest::newRow("8000") << "8000" << QStringLiteral("ハッセン");
    // Read as 1 man, 2 sen, 3 hyaku, 4 juu, 5. The one is spoken before man, イチマン, but not before
    // juu, as the row for 10 shows.
    QTest::newRow("12345") << "12345" << QStringLiteral("イチマンニセンサンビャクヨンジュウゴ");
    QTest::newRow("leading zeros") << "007" << QStringLiteral("ナナ");
}

void TestSpeech::numbers() {
    QFETCH(QString, digits);
    QFETCH(QString, kana);
    QCOMPARE(numberToKana(digits), kana);
}

void TestSpeech::busAnnouncements_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kana");
    // 方 has two readings: カタ for a person, as here and in the next row, and ホー for a direction or
    // a choice.
    QTest::newRow("person alighting")
        << QStringLiteral("お降りの方は") << QStringLiteral("オオリノカタワ");
    QTest::newRow("person holding a ticket")
        << QStringLiteral("整理券をお持ちの方は") << QStringLiteral("セイリケンヲオモチノカタワ");
    QTest::newRow("direction stays ho")
        << QStringLiteral("この方が早い") << QStringLiteral("コノホーガハヤイ");
    QTest::newRow("thousands separator")
        << QStringLiteral("1,000円です") << QStringLiteral("センエンデス");
    // The commas are dropped and the digits grouped by four, not three: 1,234,567 is read as 123
    // man 4567.
    QTest::newRow("two separators")
        << QStringLiteral("1,234,567円")
        << QStringLiteral("ヒャクニジュウサンマンヨンセンゴヒャクロクジュウナナエン");
    QTest::newRow("full-width separator")
        << QStringLiteral("２，５００円") << QStringLiteral("ニセンゴヒャクエン");
    // Only one digit follows the comma, so it separates two numbers: the comma stays and 1 and 2
    // are read apart.
    QTest::newRow("a list is not a number")
        << QStringLiteral("1,2番") << QStringLiteral("イチ,ニバン");
}

void TestSpeech::busAnnouncements() {
    QFETCH(QString, text);
    QFETCH(QString, kana);
    Pronouncer p;
    QVERIFY(p.load());
    QCOMPARE(p.toKana(text), kana);
}

void TestSpeech::everySampleRowIsReadRight() {
    // Every row of the sample lists, as the voice is given it (with the
    // readings table shipped beside them).
    const auto n = [](int v) { return numberToKana(QString::number(v)); };
    const QString stop = QStringLiteral("ツギワ、%1バンメノテイリュージョデス。");
    const QString fare =
        QStringLiteral("セイリケンヲオモチノカタワ、ウンチンヒョーデオタシカメクダサイ。");
    const QString alight = QStringLiteral("オオリノカタワ、オチカクノボタンデオシラセクダサイ。");
    Pronouncer p;
    QVERIFY(p.load());
    p.setReadings(readReadingsFile(QStringLiteral(MT_SOURCE_DATA "/readings.txt")));
    for (int route : {1, 2}) {
        AnnouncementList list;
        QCOMPARE(
            loadAnnouncementListFile(QStringLiteral(MT_SOURCE_DATA), QString::number(route), list),
            ListLoad::Loaded);
        // 27 rows are 2 for the departure, 23 for the stops 2 to 24, and 2 for the terminus and
        // the farewell. The check also keeps the loop below inside the list of expected readings.
        QCOMPARE(list.rowCount, 27);
        QStringList want{
            QStringLiteral("ゴジョーシャアリガトーゴザイマス。コノバスワ%1ケイトーデス。")
                .arg(n(route)),
            QStringLiteral("ハッシャシマス。ゴチューイクダサイ。")};
        // Every third stop has a second sentence: 6, 12, 18 and 24 ask passengers to press the
        // button, while 3, 9, 15 and 21 ask ticket holders to check the fare table.
        for (int s = 2; s <= 24; ++s)
            want << stop.arg(n(s)) + (s % 3 == 0 ? (s % 6 == 0 ? alight : fare) : QString());
        want << QStringLiteral(
                    "ツギワ、シューテンデス。オワスレモノノナイヨー、ゴチューイクダサイ。")
             << QStringLiteral("ホンジツモゴリヨーイタダキ、アリガトーゴザイマシタ。");
        // The list counts its rows from 1 and the expected readings count from 0.
        for (int r = 1; r <= list.rowCount; ++r)
            QCOMPARE(p.toKana(list.row(r).Text), want[r - 1]);
    }
}

void TestSpeech::readingsTableComesFirst() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("readings.txt"));
    {
        // The inner block closes the file, so its text has been written out before
        // readReadingsFile opens it.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Covers a byte order mark, a comment, an empty line, both line endings, and a tab, a
        // blank and a full-width blank as separators. The last line has no reading and is dropped,
        // which leaves three entries.
        f.write("\xEF\xBB\xBF# comment\n"
                "\n"
                "上町\tカミマチ\n"
                "上町前 カミマチマエ\r\n"
                "ＡＢＣ　エービーシー\n"
                "読みのない行\n");
    }
    const QList<Reading> table = readReadingsFile(file);
    QCOMPARE(table.size(), 3);
    Pronouncer p;
    QVERIFY(p.load());
    // Read once without the table, to show that the dictionary alone says ウエマチ and that the change
    // below comes from setReadings.
    QCOMPARE(p.toKana(QStringLiteral("次は上町です")), QStringLiteral("ツギワウエマチデス"));
    p.setReadings(table);
    QCOMPARE(p.toKana(QStringLiteral("次は上町です")), QStringLiteral("ツギワカミマチデス"));
    // The longest word wins; the word is matched as normalised text.
    QCOMPARE(p.toKana(QStringLiteral("上町前、ABC")), QStringLiteral("カミマチマエ、エービーシー"));
    // A file that is not there gives an empty table, so a folder without one needs no special
    // case.
    QVERIFY(readReadingsFile(dir.filePath(QStringLiteral("none.txt"))).isEmpty());
}

void TestSpeech::engineReadsTheTableBesideTheLists() {
    QTemporaryDir dir;
    {
        QFile f(readingsFilePath(dir.path()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("発車 ハッシャー\n");
    }
    QCOMPARE(QFileInfo(readingsFilePath(dir.path())).fileName(), QStringLiteral("readings.txt"));
    Mixer mixer;
    // With no output given, the engine speaks into the mixer whether or not the machine has a
    // sound card.
    JapaneseSpeechEngine engine(mixer, nullptr, m_dir.filePath(QStringLiteral("speech.ini")));
    engine.setReadingsFile(readingsFilePath(dir.path()));
    QVERIFY(engine.speak(QStringLiteral("発車します")));
    // The reading is made on the worker, so lastReading may be asked only after this.
    engine.waitIdle();
    QCOMPARE(engine.lastReading(), QStringLiteral("ハッシャーシマス"));
    // Naming a file that does not exist drops the earlier table: the second reading is the
    // dictionary's ハッシャ again, not ハッシャー.
    engine.setReadingsFile(dir.filePath(QStringLiteral("gone.txt")));
    QVERIFY(engine.speak(QStringLiteral("発車します")));
    engine.waitIdle();
    QCOMPARE(engine.lastReading(), QStringLiteral("ハッシャシマス"));
}

void TestSpeech::speechProducesPcmAndStopSilencesIt() {
    Mixer mixer;
    OfflineOutput out(mixer);
    JapaneseSpeechEngine engine(mixer, nullptr, m_dir.filePath(QStringLiteral("speech.ini")));
    QCOMPARE(engine.status(), SpeechEngine::kIdle);
    QVERIFY(
        engine.speak(QStringLiteral("次は市役所前です。お降りの方はボタンでお知らせください。")));
    // The engine counts as speaking as soon as speak has accepted the text, before a sample is
    // rendered.
    QCOMPARE(engine.status(), SpeechEngine::kSpeaking);

    // Render until the voice is heard (the worker runs meanwhile).
    QElapsedTimer t;
    t.start();
    float peak = 0;
    // Rendering may run ahead of the worker and give silence at first, so short pieces are
    // rendered until one is loud enough. The time limit turns a voice that never comes into a
    // failure instead of a hang.
    while (peak < 0.05f && t.elapsed() < 20000) {
        out.clearCaptured();
        out.render(2205);
        for (float v : out.captured())
            peak = std::max(peak, std::abs(v));
        if (peak < 0.05f)
            QThread::msleep(5);
    }
    QVERIFY2(peak >= 0.05f, "no voice within 20 s");
    QCOMPARE(engine.lastReading().left(6), QStringLiteral("ツギワシヤク"));

    // Stopped in the middle of the announcement, where the worker may still be producing. The half
    // second rendered next must be zero throughout, so queued samples have to go and late ones
    // must not arrive.
    engine.stop();
    out.clearCaptured();
    out.render(kRate / 2);
    for (float v : out.captured())
        QCOMPARE(v, 0.0f);
    engine.waitIdle();
    QCOMPARE(engine.status(), SpeechEngine::kIdle);

    // A new announcement after a stop speaks again, to its end.
    QVERIFY(engine.speak(QStringLiteral("発車します")));
    // Waits until the worker has finished, so that the five seconds rendered below hold the
    // announcement to its end.
    engine.waitIdle();
    out.clearCaptured();
    out.render(kRate * 5);
    double energy = 0;
    for (float v : out.captured())
        energy += double(v) * v;
    // The sum of squares over both channels: 100 samples at 0.1 already reach 1.0, so this tells a
    // voice from silence and says nothing of its quality.
    QVERIFY(energy > 1.0);
    QCOMPARE(engine.status(), SpeechEngine::kIdle); // ended by itself
}

namespace {
// Renders the announcement to its end; returns the seconds in which the
// voice is heard (50 ms blocks above a floor).
double voicedSeconds(OfflineOutput &out, JapaneseSpeechEngine &engine) {
    // The worker must be done first: rendering takes no real time and would otherwise capture
    // silence where the voice was still to come.
    engine.waitIdle();
    out.clearCaptured();
    out.render(kRate * 12);
    int blocks = 0;
    const QList<float> &pcm = out.captured();
    // kRate / 20 frames are 50 ms, and each frame holds two samples, left and right.
    const qsizetype block = kRate / 20 * 2; // stereo
    for (qsizetype i = 0; i + block <= pcm.size(); i += block) {
        float peak = 0;
        for (qsizetype k = i; k < i + block; ++k)
            peak = std::max(peak, std::abs(pcm[k]));
        // Pauses stay under the floor and are not counted, so the result is the time with voice in
        // it and not the length of the announcement.
        blocks += peak > 0.02f;
    }
    // There are 20 blocks to a second, so 30 loud blocks give 1.5 s.
    return blocks / 20.0;
}
} // namespace

void TestSpeech::englishFollowsOnTheSameChannel() {
    Mixer mixer;
    OfflineOutput out(mixer);
    JapaneseSpeechEngine engine(mixer, nullptr, m_dir.filePath(QStringLiteral("speech.ini")));
    const QString japanese = QStringLiteral("次は、駅前です。");
    QVERIFY(engine.speak(japanese));
    const double alone = voicedSeconds(out, engine);
    QVERIFY(alone > 0.5);
    QVERIFY(engine.speakWithEnglish(japanese, QStringLiteral("The next stop is Ekimae.")));
    // Asked before anything is rendered, as voicedSeconds plays the slot to its end.
    QVERIFY(mixer.isPlaying(Mixer::kSpeechSlot));
    const double both = voicedSeconds(out, engine);
    // The English sentence (well over a second) follows the Japanese.
    QVERIFY2(both > alone + 0.8, qPrintable(QStringLiteral("%1 / %2").arg(both).arg(alone)));
    QCOMPARE(engine.status(), SpeechEngine::kIdle);

    // Stop silences the whole announcement, English part and all.
    QVERIFY(engine.speakWithEnglish(japanese, QStringLiteral("The next stop is Ekimae.")));
    engine.waitIdle();
    // Here the worker has already finished and both parts are waiting in the mixer, unlike the
    // stop in the middle of the work tested above.
    engine.stop();
    out.clearCaptured();
    out.render(kRate);
    for (float v : out.captured())
        QCOMPARE(v, 0.0f);
}

void TestSpeech::emptyTextSpeaksNothing() {
    Mixer mixer;
    JapaneseSpeechEngine engine(mixer, nullptr, m_dir.filePath(QStringLiteral("speech.ini")));
    // An empty text counts as spoken: the call succeeds, yet no slot is taken and the engine stays
    // idle.
    QVERIFY(engine.speak(QString()));
    QVERIFY(!mixer.anyPlaying());
    QCOMPARE(engine.status(), SpeechEngine::kIdle);
}

void TestSpeech::withoutSoundCardNothingWaits() {
    // On the program's own mixer: heard through the card when there is one;
    // without one the engine declines and stays idle instead of queueing a
    // voice that nobody drains.
    SoundSystem system;
    // Declared after system and so destroyed before it, as the engine is built on that system's
    // mixer and output.
    JapaneseSpeechEngine engine(system.mixer(), &system.output(),
                                m_dir.filePath(QStringLiteral("speech.ini")));
    const bool card = system.output().available();
    // The expected answer depends on the machine: speak succeeds exactly when the output is
    // available.
    QCOMPARE(engine.speak(QStringLiteral("発車します")), card);
    if (!card) {
        QCOMPARE(engine.status(), SpeechEngine::kIdle);
        QVERIFY(!system.mixer().isPlaying(Mixer::kSpeechSlot));
    }
    // Also called when nothing was accepted; in both cases the speech slot must be free as soon as
    // stop returns.
    engine.stop();
    QVERIFY(!system.mixer().isPlaying(Mixer::kSpeechSlot));
}

void TestSpeech::settingsAreKeptInTheEnginesOwnFile() {
    Mixer mixer;
    const QString file = m_dir.filePath(QStringLiteral("own.ini"));
    {
        // This engine is gone before the second one is made, so what the second reports can only
        // have come through the file.
        JapaneseSpeechEngine engine(mixer, nullptr, file);
        const QStringList voices = engine.voices();
        QVERIFY(voices.contains(QStringLiteral("ja")));
        // After the plain voice the list offers variants of it, named ja+ and a suffix; the test
        // below stores one of these.
        QVERIFY2(voices.size() > 1 && voices.last().startsWith(QLatin1String("ja+")),
                 qPrintable(voices.join(u' ')));
        VoiceSettings v;
        v.voice = QStringLiteral("ja+f3");
        v.speed = 999; // clamped
        v.pitch = 70;
        v.volume = 80;
        engine.setSettings(v);
    }
    JapaneseSpeechEngine again(mixer, nullptr, file);
    const VoiceSettings v = again.settings();
    QCOMPARE(v.voice, QStringLiteral("ja+f3"));
    // 999 comes back as 400, the upper limit for the speed, while 70 and 80 are within their
    // ranges and come back unchanged.
    QCOMPARE(v.speed, 400);
    QCOMPARE(v.pitch, 70);
    QCOMPARE(v.volume, 80);
}

void TestSpeech::unknownVoiceInTheFileStillSpeaks() {
    // A voice espeak-ng does not know (a stale or hand-edited file) would
    // leave every announcement silent and the engine reporting an error.
    const QString file = m_dir.filePath(QStringLiteral("stale.ini"));
    {
        // QSettings writes its values out when it is destroyed, so the block must end before the
        // engine reads the file.
        QSettings s(file, QSettings::IniFormat);
        s.setValue(QStringLiteral("voice"), QStringLiteral("jaxx"));
    }
    Mixer mixer;
    OfflineOutput out(mixer);
    JapaneseSpeechEngine engine(mixer, nullptr, file);
    // The unknown name is already replaced when the engine is built, before the first
    // announcement.
    QCOMPARE(engine.settings().voice, QStringLiteral("ja"));
    // Spoken twice, so that an engine which managed one announcement and then stayed in an error
    // would be noticed.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(engine.speak(QStringLiteral("発車します")));
        QCOMPARE(engine.status(), SpeechEngine::kSpeaking);
        engine.waitIdle();
        out.clearCaptured();
        out.render(kRate * 3);
        double energy = 0;
        for (float v : out.captured())
            energy += double(v) * v;
        QVERIFY2(energy > 1.0, "the announcement was not heard");
        QCOMPARE(engine.status(), SpeechEngine::kIdle);
    }
}

QTEST_GUILESS_MAIN(TestSpeech)
#include "tst_speech.moc"
