#include "WavFixture.h"

#include "audio/AudioOutput.h"
#include "audio/Decoders.h"
#include "audio/JapaneseSpeechEngine.h"
#include "audio/MciEngine.h"
#include "audio/MidiSource.h"
#include "audio/Mixer.h"
#include "sound/MciCommand.h"
#include "sound/mdlSndAPI.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Audio;

// Bytes this process has read so far (every file, every thread).
qint64 bytesRead() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// The channels proven on mixed samples, rendered offline.
class TestMixer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void parse_data();
    void parse();
    void secondSoundOnSameChannelCutsTheFirst();
    void otherChannelOverlaps();
    void missingFileLeavesChannelPlaying();
    void fileInFolderBeyondCodePage932Plays();
    void otherEndingClosesTheChannel();
    void syncPlayReturnsAfterTheEnd();
    void damagedFilesFailQuietly();
    void noDeviceFailsAtOnce();
    void resamplesOtherRates();
    void midiRendersAndEnds();
    void midiEndsWhenItStopsSounding();
    void midiWithoutNotesEndsAtOnce();
    void midiOpensWithoutRendering();
    void soundCardPathNeverHangs();
    void ownSamplesNeverReachFullScale();
    void forgedLengthAllocatesNothingBig();
    void limiterLeavesOrdinaryLevelsAlone();
    void periodTellsWhetherASoundIsInIt();
    void midiPlayedAgainOrPreparedReadsNoSamples();

private:
    // Frame `f` of the captured mix, left side.
    float at(qsizetype f) const { return m_out->captured()[f * 2]; }
    QTemporaryDir m_dir;
    QString m_low, m_high, m_short;
    std::unique_ptr<Mixer> m_mixer;
    std::unique_ptr<OfflineOutput> m_out;
    std::unique_ptr<Mci::Engine> m_engine;
    std::unique_ptr<SndApi> m_api;
};

void TestMixer::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_low = m_dir.filePath(QStringLiteral("low.wav"));     // 1 s at 0.25
    m_high = m_dir.filePath(QStringLiteral("high.wav"));   // 1 s at 0.5
    m_short = m_dir.filePath(QStringLiteral("short.wav")); // 0.2 s at 0.125
    QVERIFY(writeWav(m_low, kRate, kRate, [](int) { return qint16(8192); }));
    QVERIFY(writeWav(m_high, kRate, kRate, [](int) { return qint16(16384); }));
    QVERIFY(writeWav(m_short, kRate / 5, kRate, [](int) { return qint16(4096); }));
}

void TestMixer::init() {
    m_mixer = std::make_unique<Mixer>();
    m_out = std::make_unique<OfflineOutput>(*m_mixer);
    m_engine = std::make_unique<Mci::Engine>(*m_mixer, *m_out);
    m_api = std::make_unique<SndApi>(*m_engine, QStringLiteral("MT-12"));
}

void TestMixer::cleanup() {
    m_api.reset();
    m_engine.reset();
}

void TestMixer::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("verb");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("wait");
    QTest::newRow("close") << "close MT-12S1" << int(Mci::Verb::Close) << "MT-12S1"
                           << "" << false;
    QTest::newRow("open wave") << "open \"C:\\a b\\x.wav\" type waveaudio alias A wait"
                               << int(Mci::Verb::Open) << "A"
                               << "C:\\a b\\x.wav" << true;
    QTest::newRow("open sequencer, Japanese")
        << QStringLiteral("open \"音.mid\" type sequencer alias B wait") << int(Mci::Verb::Open)
        << "B" << QStringLiteral("音.mid") << true;
    QTest::newRow("open, letters beyond code page 932")
        << QStringLiteral("open \"zoë/한글.wav\" type waveaudio alias C") << int(Mci::Verb::Open)
        << "C" << QStringLiteral("zoë/한글.wav") << false;
    QTest::newRow("play wait") << "play A from 0 wait" << int(Mci::Verb::Play) << "A"
                               << "" << true;
    QTest::newRow("play") << "PLAY A FROM 0" << int(Mci::Verb::Play) << "A"
                          << "" << false;
    QTest::newRow("stop") << "stop A" << int(Mci::Verb::Stop) << "A"
                          << "" << false;
    QTest::newRow("unclosed quote")
        << "open \"x.wav type waveaudio alias A" << int(Mci::Verb::Invalid) << ""
        << "" << false;
    QTest::newRow("unknown type") << "open \"x\" type cdaudio alias A" << int(Mci::Verb::Invalid)
                                  << ""
                                  << "" << false;
    QTest::newRow("unknown verb") << "eject A" << int(Mci::Verb::Invalid) << ""
                                  << "" << false;
    QTest::newRow("empty") << QString() << int(Mci::Verb::Invalid) << ""
                           << "" << false;
}

void TestMixer::parse() {
    QFETCH(QString, text);
    QFETCH(int, verb);
    QFETCH(QString, alias);
    QFETCH(QString, file);
    QFETCH(bool, wait);
    const Mci::Command c = Mci::parseCommand(text);
    QCOMPARE(int(c.verb), verb);
    QCOMPARE(c.alias, alias);
    QCOMPARE(c.file, file);
    QCOMPARE(c.wait, wait);
}

void TestMixer::secondSoundOnSameChannelCutsTheFirst() {
    m_api->PlaySoundFile(m_low, QStringLiteral("S1"), false, 0);
    m_out->render(4410);
    m_api->PlaySoundFile(m_high, QStringLiteral("S1"), false, 0);
    m_out->render(4410);
    QCOMPARE(at(100), 0.25f);
    QCOMPARE(at(4410 + 100), 0.5f); // the low sound is gone, not added
    QCOMPARE(m_engine->openCount(), 1);
}

void TestMixer::otherChannelOverlaps() {
    m_api->PlaySoundFile(m_low, QStringLiteral("S1"), false, 0);
    m_out->render(4410);
    m_api->PlaySoundFile(m_short, QStringLiteral("S2"), false, 0);
    m_out->render(kRate / 2);
    QCOMPARE(at(4410 + 100), 0.375f);           // both sound
    QCOMPARE(at(4410 + kRate / 5 + 10), 0.25f); // the short one has ended, S1 goes on
    QVERIFY(m_mixer->isPlaying(m_engine->slotOf(QStringLiteral("MT-12S1"))));
}

void TestMixer::missingFileLeavesChannelPlaying() {
    m_api->PlaySoundFile(m_low, QStringLiteral("S3"), false, 0);
    m_out->render(100);
    m_api->PlaySoundFile(m_dir.filePath(QStringLiteral("none.wav")), QStringLiteral("S3"), false,
                         0);
    m_out->render(100);
    QCOMPARE(at(150), 0.25f);
}

void TestMixer::fileInFolderBeyondCodePage932Plays() {
    // Letters code page 932 has no byte for: the sound is opened, decoded and mixed.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("zoë/한글")));
    const QString step = m_dir.filePath(QStringLiteral("zoë/한글/step.wav"));
    QVERIFY(writeWav(step, kRate / 5, kRate, [](int) { return qint16(8192); }));
    m_api->PlaySoundFile(step, QStringLiteral("S2"), true, 0);
    QCOMPARE(m_engine->openCount(), 1);
    QVERIFY(m_out->captured().size() / 2 >= kRate / 5);
    QCOMPARE(at(100), 0.25f);
    QCOMPARE(at(kRate / 5 - 1), 0.25f);
}

void TestMixer::otherEndingClosesTheChannel() {
    QFile mp3(m_dir.filePath(QStringLiteral("x.mp3")));
    QVERIFY(mp3.open(QIODevice::WriteOnly));
    mp3.write("ID3");
    mp3.close();
    m_api->PlaySoundFile(m_low, QStringLiteral("S3"), false, 0);
    m_out->render(100);
    m_api->PlaySoundFile(mp3.fileName(), QStringLiteral("S3"), false, 0);
    m_out->render(100);
    QCOMPARE(at(150), 0.0f);
    QCOMPARE(m_engine->openCount(), 0);
}

void TestMixer::syncPlayReturnsAfterTheEnd() {
    m_api->PlaySoundFile(m_short, QStringLiteral("S1"), true, 100);
    // The whole sound went by before the call returned, then the delay.
    QVERIFY(!m_mixer->anyPlaying());
    const qsizetype frames = m_out->captured().size() / 2;
    QVERIFY(frames >= kRate / 5 + kRate / 10);
    QCOMPARE(at(kRate / 5 - 1), 0.125f);
    QCOMPARE(at(frames - 1), 0.0f);

    m_out->clearCaptured();
    m_api->PlaySoundFile(m_short, QStringLiteral("S1"), false, 0);
    QVERIFY(m_out->captured().isEmpty()); // async returns at once
    QVERIFY(m_mixer->anyPlaying());
}

void TestMixer::damagedFilesFailQuietly() {
    QFile bad(m_dir.filePath(QStringLiteral("bad.wav")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("RIFF\x10\0\0\0WAVEfmt garbage");
    bad.close();
    QFile badMidi(m_dir.filePath(QStringLiteral("bad.mid")));
    QVERIFY(badMidi.open(QIODevice::WriteOnly));
    badMidi.write("MThd\0\0\0\x06\0\0\0\x01\x01\xe0MTrk\xff\xff\xff\xff");
    badMidi.close();
    QCOMPARE(m_engine->send(
                 QStringLiteral("open \"%1\" type waveaudio alias A wait").arg(bad.fileName())),
             Mci::kErrCannotLoad);
    QVERIFY(m_engine->send(QStringLiteral("play A from 0 wait")) != Mci::kOk);
    m_api->PlaySoundFile(bad.fileName(), QStringLiteral("S1"), true, 0);
    m_api->PlaySoundFile(badMidi.fileName(), QStringLiteral("S2"), true, 0);
    QVERIFY(!m_mixer->anyPlaying());
    QCOMPARE(m_engine->openCount(), 0);
}

void TestMixer::noDeviceFailsAtOnce() {
    m_out->setAvailable(false);
    m_api->PlaySoundFile(m_low, QStringLiteral("S1"), true, 0);
    QCOMPARE(m_engine->send(QStringLiteral("open \"%1\" type waveaudio alias A wait").arg(m_low)),
             Mci::kErrNoDevice);
    QVERIFY(!m_mixer->anyPlaying());
    QVERIFY(m_out->captured().isEmpty()); // nothing waited for a sound
    QCOMPARE(m_engine->send(QStringLiteral("close A")), Mci::kErrInvalidDevice);
}

void TestMixer::resamplesOtherRates() {
    const QString path = m_dir.filePath(QStringLiteral("22k.wav"));
    QVERIFY(writeWav(path, 22050, 22050, [](int i) {
        return qint16(std::lround(16000 * std::sin(2 * M_PI * 441.0 * i / 22050)));
    }));
    const auto clip = decodeWaveFile(path);
    QVERIFY(clip);
    QVERIFY(std::abs(clip->frames() - kRate) <= 2); // still one second
    // 441 Hz at 44.1 kHz: the peak sits at frame 25 of each 100.
    QVERIFY(std::abs(clip->samples[25 * 2] - 16000.0f / 32768.0f) < 0.01f);
    QCOMPARE(clip->samples[25 * 2], clip->samples[25 * 2 + 1]); // mono on both sides
}

void TestMixer::midiRendersAndEnds() {
    const QString jingle = QStringLiteral(MT_SOURCE_DATA "/sounds/jingle.mid");
    QVERIFY(QFile::exists(jingle));
    if (!QFile::exists(midiSoundFont()))
        QSKIP("the General MIDI soundfont is not installed");
    const auto clip = renderMidiFile(jingle);
    QVERIFY(clip);
    QVERIFY(midiSoundFontLoaded());
    // 4.5 beats at 120 a minute, plus the release of the last notes; never
    // the seconds the player keeps reporting after the end.
    QVERIFY2(clip->seconds() > 2.2 && clip->seconds() < 8.0,
             qPrintable(QString::number(clip->seconds())));
    double energy = 0;
    for (float v : clip->samples)
        energy += double(v) * v;
    QVERIFY(energy / double(clip->samples.size()) > 1e-5);
    // The tail has died away.
    float tail = 0;
    for (qsizetype i = clip->samples.size() - 512; i < clip->samples.size(); ++i)
        tail = std::max(tail, std::abs(clip->samples[i]));
    QVERIFY(tail < 0.01f);

    // Through the commands: a sequencer sound on its channel, ending itself.
    m_api->PlaySoundFile(jingle, QStringLiteral("S2"), true, 0);
    QVERIFY(!m_mixer->anyPlaying());
    const qsizetype played = m_out->captured().size() / 2;
    // (each render ends on its own tail, so allow a fifth of a second)
    QVERIFY2(std::abs(played - clip->frames()) < kRate / 5,
             qPrintable(QStringLiteral("%1 %2").arg(played).arg(clip->frames())));
}

namespace {
// The peak resident memory of the process in kB, after resetting it.
long peakKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}
bool resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}
} // namespace

namespace {
// A format-0 MIDI file at 480 ticks a beat (120 a minute) with the given
// track events (delta times included), ended by an end of track.
QByteArray midiFile(const QByteArray &events) {
    QByteArray track = events + QByteArray::fromHex("00ff2f00");
    QByteArray f = QByteArray::fromHex("4d54686400000006000000010"
                                       "1e0"); // MThd, 0, 1, 480
    f += "MTrk";
    char len[4];
    qToBigEndian(quint32(track.size()), len);
    f.append(len, 4);
    return f + track;
}
} // namespace

void TestMixer::midiEndsWhenItStopsSounding() {
    if (!QFile::exists(midiSoundFont()))
        QSKIP("the General MIDI soundfont is not installed");
    const auto clip = renderMidiFile(QStringLiteral(MT_SOURCE_DATA "/sounds/jingle.mid"));
    QVERIFY(clip);
    // The last frame anyone could hear (above -60 dB) is within a tenth of a
    // second of the end: no inaudible tail keeps a synchronous play waiting.
    qsizetype lastHeard = 0;
    for (qsizetype i = 0; i < clip->samples.size(); ++i)
        if (std::abs(clip->samples[i]) > 1e-3f)
            lastHeard = i / 2;
    const double tail = double(clip->frames() - lastHeard) / kRate;
    QVERIFY2(tail < 0.1, qPrintable(QStringLiteral("%1 s after the last heard sample").arg(tail)));
    QVERIFY(lastHeard > kRate * 2); // the jingle itself is all there
}

void TestMixer::midiWithoutNotesEndsAtOnce() {
    if (!QFile::exists(midiSoundFont()))
        QSKIP("the General MIDI soundfont is not installed");
    QVERIFY(waitForMidi());
    // Ten seconds of a program change and a tempo, and no note.
    const QString path = m_dir.filePath(QStringLiteral("quiet.mid"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(midiFile(QByteArray::fromHex("00c000"
                                         "00ff510307a120"
                                         "cb00b00764")));
    f.close();
    m_api->PlaySoundFile(path, QStringLiteral("S2"), true, 0);
    QVERIFY(!m_mixer->anyPlaying());
    QVERIFY2(m_out->captured().size() / 2 <= kRate / 50,
             qPrintable(QString::number(m_out->captured().size() / 2)));
    QCOMPARE(m_engine->openCount(), 1); // a MIDI file all the same
}

void TestMixer::midiOpensWithoutRendering() {
    if (!QFile::exists(midiSoundFont()))
        QSKIP("the General MIDI soundfont is not installed");
    QVERIFY(waitForMidi());
    // Three minutes of a held note: opening it renders nothing (the whole
    // piece would take 63 MB), and the first period after the play command
    // already sounds.
    const QString path = m_dir.filePath(QStringLiteral("long.mid"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Note on at once, note off after 360 beats (3 minutes at 120).
    f.write(midiFile(QByteArray::fromHex("00903c64"
                                         "8a8c00"
                                         "803c00")));
    f.close();
    if (!resetPeak())
        QSKIP("the peak memory of the process cannot be reset here");
    const long before = peakKb();
    QCOMPARE(m_engine->send(QStringLiteral("open \"%1\" type sequencer alias M wait").arg(path)),
             Mci::kOk);
    QVERIFY2(peakKb() - before < 8 * 1024,
             qPrintable(QStringLiteral("%1 kB").arg(peakKb() - before)));
    QCOMPARE(m_engine->send(QStringLiteral("play M from 0")), Mci::kOk);
    m_out->render(Audio::DeviceOutput::kPeriodFrames);
    float peak = 0;
    for (float v : m_out->captured())
        peak = std::max(peak, std::abs(v));
    QVERIFY2(peak > 1e-3f, qPrintable(QString::number(peak)));
    QCOMPARE(m_engine->send(QStringLiteral("close M")), Mci::kOk);
}

void TestMixer::soundCardPathNeverHangs() {
    // The program's own output: with a sound card the chime plays to its end,
    // without one every command fails at once. Either way the synchronous
    // play returns with nothing left sounding.
    SoundSystem system;
    SndApi api(system.engine(), QStringLiteral("MT-12"));
    api.PlaySoundFile(m_short, QStringLiteral("S1"), true, 0);
    QVERIFY(!system.mixer().isPlaying(0));
    api.PlaySoundFile(m_short, QStringLiteral("S2"), false, 0);
    api.CloseAllSounds();
    QCOMPARE(system.engine().openCount(), 0);
    QVERIFY(!system.mixer().anyPlaying());
}

namespace {
// Frames of the 16-bit mix with a side at full scale.
int fullScaleFrames(Mixer &mixer, int frames) {
    std::vector<qint16> out(size_t(frames) * kChannels);
    mixer.render(out.data(), frames);
    int n = 0;
    for (int f = 0; f < frames; ++f)
        n += std::abs(int(out[size_t(f) * 2])) >= 32767 ||
             std::abs(int(out[size_t(f) * 2 + 1])) >= 32767;
    return n;
}
} // namespace

void TestMixer::ownSamplesNeverReachFullScale() {
    // The project's chimes and key sound on all four channels at once, with
    // an announcement on the voice slot where the voice is installed: where
    // they meet, the mix stays below full scale.
    const QString sounds = QStringLiteral(MT_SOURCE_DATA "/sounds/");
    const char *files[] = {"chime1.wav", "chime2.wav", "chime3.wav", "key.wav"};
    for (int slot = 0; slot < 4; ++slot) {
        const auto clip = decodeWaveFile(sounds + QLatin1String(files[slot]));
        QVERIFY(clip);
        m_mixer->play(slot, std::make_shared<ClipSource>(clip));
    }
    std::unique_ptr<JapaneseSpeechEngine> voice;
    if (JapaneseSpeechEngine::canSpeak()) {
        voice = std::make_unique<JapaneseSpeechEngine>(*m_mixer, nullptr,
                                                       m_dir.filePath(QStringLiteral("v.ini")));
        QVERIFY(voice->speak(QStringLiteral("次は、市役所前です。")));
        voice->waitIdle();
    }
    QCOMPARE(fullScaleFrames(*m_mixer, kRate * 3), 0);
    // Each chime alone keeps its level: the chimes were made well below
    // full scale and must stay clearly audible.
    Mixer single;
    single.play(
        0, std::make_shared<ClipSource>(decodeWaveFile(sounds + QStringLiteral("chime3.wav"))));
    std::vector<qint16> out(size_t(kRate) * kChannels);
    single.render(out.data(), kRate);
    int peak = 0;
    for (qint16 v : out)
        peak = std::max(peak, std::abs(int(v)));
    QVERIFY2(peak > 32767 / 2, qPrintable(QString::number(peak)));
}

void TestMixer::forgedLengthAllocatesNothingBig() {
    // 42 bytes: a FLAC stream header (named .wav; the decoder goes by the
    // content) whose stream info claims 4 channels of 16 bits at 44.1 kHz,
    // 158 760 000 samples (one hour), and no audio at all.
    //   fLaC | last block, STREAMINFO, 34 bytes | block sizes 4096, 4096 |
    //   frame sizes 0, 0 | rate 44100 (0xAC44), 4 channels (3), 16 bits (15),
    //   total 0x0009767C40 | MD5 all zero
    const QByteArray flac = QByteArray::fromHex("664c6143"
                                                "80000022"
                                                "10001000"
                                                "000000000000"
                                                "0ac446f009767c40"
                                                "00000000000000000000000000000000");
    QCOMPARE(flac.size(), 42);
    const QString forged = m_dir.filePath(QStringLiteral("forged.wav"));
    QFile f(forged);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(flac);
    f.close();
    if (!resetPeak())
        QSKIP("the peak memory of the process cannot be reset here");
    const long before = peakKb();
    const auto clip = decodeWaveFile(forged);
    const long grown = peakKb() - before;
    QVERIFY2(grown < 32 * 1024, qPrintable(QStringLiteral("%1 kB").arg(grown)));
    // What the file holds is what plays: nothing.
    QVERIFY(!clip);
}

void TestMixer::limiterLeavesOrdinaryLevelsAlone() {
    // Below the limiter's knee the mix is linear: twice the input gives
    // twice the output, and silence stays silent.
    Mixer mixer;
    auto level = [&](qint16 value) {
        const QString path = m_dir.filePath(QStringLiteral("lvl%1.wav").arg(value));
        writeWav(path, 4410, kRate, [value](int) { return value; });
        mixer.play(0, std::make_shared<ClipSource>(decodeWaveFile(path)));
        std::vector<qint16> out(200 * kChannels);
        mixer.render(out.data(), 200);
        return int(out[100 * 2]);
    };
    const int quiet = level(4096), twice = level(8192);
    QVERIFY(quiet > 2000);
    QVERIFY2(std::abs(twice - 2 * quiet) <= 2,
             qPrintable(QStringLiteral("%1 %2").arg(quiet).arg(twice)));
    QCOMPARE(level(0), 0);
    // A sum far beyond full scale is held below it, keeping its sign.
    mixer.play(0, std::make_shared<ClipSource>(decodeWaveFile(m_high)));
    mixer.play(1, std::make_shared<ClipSource>(decodeWaveFile(m_high)));
    mixer.play(2, std::make_shared<ClipSource>(decodeWaveFile(m_high)));
    std::vector<qint16> out(200 * kChannels);
    mixer.render(out.data(), 200);
    QVERIFY(out[200] > 30000 && out[200] < 32767);
}

QTEST_GUILESS_MAIN(TestMixer)
#include "tst_mixer.moc"

void TestMixer::periodTellsWhetherASoundIsInIt() {
    // The device drops the silence it has queued when a sound begins after
    // it: a period counts as sound once a source sounds in it, never while a
    // voice waits for its first samples, and always through a sound's own
    // quiet parts (they must not be dropped with the silence).
    Mixer mixer;
    std::vector<float> period(size_t(441) * kChannels);
    const auto sounds = [&] { return mixer.renderFloat(period.data(), 441); };
    QVERIFY(!sounds()); // nothing plays

    // A clip from its first frame on, though it starts quiet.
    auto quietStart = std::make_shared<PcmClip>();
    quietStart->samples.fill(0.0f, 2 * 441 * kChannels);
    quietStart->samples.append(QVector<float>(441 * kChannels, 0.5f));
    mixer.play(0, std::make_shared<ClipSource>(quietStart));
    QVERIFY(sounds());
    QVERIFY(sounds());
    QVERIFY(sounds());
    QVERIFY(!sounds()); // ended in the period before

    // A voice: silence until its first samples, then sound, also through a
    // shortage while the rest is rendered.
    auto voice = std::make_shared<StreamSource>();
    mixer.play(Mixer::kSpeechSlot, voice);
    QVERIFY(!sounds());
    QVERIFY(!sounds());
    const std::vector<short> samples(100, 8000);
    voice->pushMono16(samples.data(), int(samples.size()), kRate);
    QVERIFY(sounds());
    QVERIFY(sounds()); // a shortage inside the voice
    voice->finish();
    QVERIFY(!sounds());
    QVERIFY(!mixer.isPlaying(Mixer::kSpeechSlot));

    // A voice waiting beside a clip that sounds: sound.
    auto waiting = std::make_shared<StreamSource>();
    mixer.play(Mixer::kSpeechSlot, waiting);
    mixer.play(1, std::make_shared<ClipSource>(quietStart));
    QVERIFY(sounds());
    waiting->finish();
}

void TestMixer::midiPlayedAgainOrPreparedReadsNoSamples() {
    // The soundfont's samples are loaded as a piece selects its presets. A
    // configured file has them loaded ahead (prepareMidiFiles, the warm-up),
    // and a piece played once keeps them: playing it again reads nothing.
    if (bytesRead() < 0)
        QSKIP("needs /proc/self/io");
    const QString jingle = QStringLiteral(MT_SOURCE_DATA "/sounds/jingle.mid");
    prepareMidiFiles({jingle});
    if (!waitForMidi())
        QSKIP("needs the General MIDI soundfont");
    // Heard in a piece: well beyond what reading the MIDI file takes.
    const qint64 kSamples = 64 * 1024;
    qint64 from = bytesRead();
    QVERIFY(renderMidiFile(jingle, 1.0));
    QVERIFY2(bytesRead() - from < kSamples, qPrintable(QString::number(bytesRead() - from)));

    // A piece not prepared (its channel plays the violin, program 40): the
    // first time reads the samples, the second nothing.
    const QString violin = m_dir.filePath(QStringLiteral("violin.mid"));
    const QByteArray track("\x00\xc0\x28\x00\x90\x45\x64\x83\x60\x80\x45\x40\x00\xff\x2f\x00", 16);
    QFile f(violin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk\x00\x00\x00", 21) +
            char(track.size()) + track);
    f.close();
    from = bytesRead();
    QVERIFY(renderMidiFile(violin, 1.0));
    QVERIFY2(bytesRead() - from > kSamples, qPrintable(QString::number(bytesRead() - from)));
    from = bytesRead();
    QVERIFY(renderMidiFile(violin, 1.0));
    QVERIFY2(bytesRead() - from < kSamples, qPrintable(QString::number(bytesRead() - from)));
}
