// MIDI files that would never end or never let the sound thread go: the
// piece ends with its last note, a flood of notes is cut to what a period
// can render, and the time limit counts the clock.
#include "audio/AudioOutput.h"
#include "audio/MciEngine.h"
#include "audio/MidiSource.h"
#include "audio/Mixer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <thread>

using namespace Audio;

namespace {

QByteArray be32(quint32 v) {
    char b[4];
    qToBigEndian(v, b);
    return QByteArray(b, 4);
}

QByteArray track(const QByteArray &events) {
    return "MTrk" + be32(quint32(events.size())) + events;
}

// A MIDI file of the given format and tracks at 480 ticks a beat.
QByteArray midi(const QList<QByteArray> &tracks, int format = 1) {
    QByteArray f = "MThd" + be32(6) + QByteArray(1, '\0') + char(format) + QByteArray(1, '\0') +
                   char(tracks.size()) + QByteArray::fromHex("01e0");
    for (const QByteArray &t : tracks)
        f += track(t);
    return f;
}

struct Counts {
    int noteOns = 0;
    int events = 0;
    quint64 lastTick = 0;
};

// Counts what a playable file holds: one track, every event with its status.
Counts count(const QByteArray &b) {
    Counts c;
    qsizetype at = 22;
    auto varLen = [&] {
        quint64 v = 0;
        while (at < b.size()) {
            const auto ch = uchar(b[at++]);
            v = v << 7 | (ch & 0x7f);
            if (!(ch & 0x80))
                break;
        }
        return v;
    };
    quint64 tick = 0;
    while (at < b.size()) {
        tick += varLen();
        const auto status = uchar(b[at++]);
        ++c.events;
        c.lastTick = tick;
        if (status == 0xff) {
            ++at;
            at += qsizetype(varLen());
        } else if (status == 0xf0 || status == 0xf7) {
            at += qsizetype(varLen());
        } else {
            const int kind = status & 0xf0;
            if (kind == 0x90 && uchar(b[at + 1]) != 0)
                ++c.noteOns;
            at += kind == 0xc0 || kind == 0xd0 ? 1 : 2;
        }
    }
    return c;
}

} // namespace

class TestMidiBounds : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void endsWithTheLastNote();
    void floodsAreCut_data();
    void floodsAreCut();
    void tracksMergeInTimeOrder();
    void limitCountsTheClock();

private:
    QString write(const char *name, const QByteArray &bytes) {
        const QString path = m_dir.filePath(QLatin1String(name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", name);
        return path;
    }
    QTemporaryDir m_dir;
};

void TestMidiBounds::endsWithTheLastNote() {
    // 44 bytes: a beat of one note, then a controller 2^28 ticks later (days
    // at 120 a minute) and the end of the track after it.
    const QByteArray far = midi({QByteArray::fromHex("00903c64"
                                                     "8360803c00"
                                                     "ffffff7fb00740"
                                                     "00ff2f00")},
                                0);
    QVERIFY(far.size() <= 44);
    const auto file = parseMidiFile(far);
    QVERIFY(file && file->hasNotes);
    QCOMPARE(count(file->bytes).lastTick, quint64(480));

    if (!QFile::exists(midiSoundFont()))
        QSKIP("the General MIDI soundfont is not installed");
    QVERIFY(waitForMidi());
    // As a synchronous sound: the wait is over within the note and its release.
    Mixer mixer;
    OfflineOutput out(mixer);
    Mci::Engine engine(mixer, out);
    const QString path = write("far.mid", far);
    QCOMPARE(engine.send(QStringLiteral("open \"%1\" type sequencer alias M").arg(path)), Mci::kOk);
    QCOMPARE(engine.send(QStringLiteral("play M from 0 wait")), Mci::kOk);
    const double seconds = double(out.captured().size()) / kChannels / kRate;
    QVERIFY2(seconds > 0.4 && seconds < 3.0, qPrintable(QString::number(seconds)));
}

void TestMidiBounds::floodsAreCut_data() {
    QTest::addColumn<QByteArray>("events");
    QTest::addColumn<int>("maxNoteOns");
    QTest::addColumn<int>("minNoteOns");
    // 16 MB of note-ons at tick 0, with running status.
    QTest::newRow("16 MB at once")
        << QByteArray::fromHex("00903c40") + QByteArray::fromHex("003c40").repeated(5'500'000)
        << kMidiNotesPerWindow << kMidiNotesPerWindow;
    // A tick apart at a tempo of a microsecond a beat: all within a moment.
    QTest::newRow("a tick apart, fastest tempo")
        << QByteArray::fromHex("00ff510300000100903c40") +
               QByteArray::fromHex("01803c0001903c40").repeated(100'000)
        << kMidiNotesPerWindow << kMidiNotesPerWindow;
    // A flood of controllers at once: cut as well.
    QTest::newRow("controllers at once")
        << QByteArray::fromHex("00b00740") + QByteArray::fromHex("000740").repeated(1'000'000) +
               QByteArray::fromHex("00903c4060803c00")
        << 1 << 1;
    // A thousand notes a beat apart: a real piece, all kept.
    QTest::newRow("a note a beat")
        << QByteArray::fromHex("00903c408360803c00").repeated(1000) << 1000 << 1000;
}

void TestMidiBounds::floodsAreCut() {
    QFETCH(QByteArray, events);
    QFETCH(int, maxNoteOns);
    QFETCH(int, minNoteOns);
    const auto file = parseMidiFile(midi({events + QByteArray::fromHex("00ff2f00")}, 0));
    QVERIFY(file && file->hasNotes);
    const Counts c = count(file->bytes);
    QVERIFY2(c.noteOns >= minNoteOns && c.noteOns <= maxNoteOns,
             qPrintable(QString::number(c.noteOns)));
    // Note-offs only of notes that sound, other events at most a window's worth.
    QVERIFY2(c.events <= 2 * c.noteOns + kMidiEventsPerWindow + 2,
             qPrintable(QString::number(c.events)));
}

void TestMidiBounds::tracksMergeInTimeOrder() {
    // Format 1: the tempo in the first track, notes in two others, and a
    // track of 65535 bytes of damage after a note: what precedes it plays.
    const QByteArray tempo = QByteArray::fromHex("00ff510307a120"
                                                 "00ff2f00");
    const QByteArray a = QByteArray::fromHex("00903c40"
                                             "8360803c00"
                                             "00ff2f00");
    const QByteArray b = QByteArray::fromHex("8170904040"
                                             "8360804000"
                                             "00ff2f00");
    const QByteArray damaged = QByteArray::fromHex("0090434000") + QByteArray(65535, '\x80');
    const auto file = parseMidiFile(midi({tempo, a, b, damaged}));
    QVERIFY(file && file->hasNotes);
    const Counts c = count(file->bytes);
    QCOMPARE(c.noteOns, 3);
    QCOMPARE(c.lastTick, quint64(240 + 480));
    // Ticks never run backwards.
    QVERIFY(
        file->bytes.startsWith(QByteArray("MThd") + be32(6) + QByteArray::fromHex("0000000101e0")));
    QVERIFY(file->bytes.contains(QByteArray::fromHex("00ff510307a120")));
}

void TestMidiBounds::limitCountsTheClock() {
    if (!QFile::exists(midiSoundFont()))
        QSKIP("the General MIDI soundfont is not installed");
    QVERIFY(waitForMidi());
    // Three minutes of a held note, a limit of 0.3 s, and a sound thread
    // that renders one period and then falls behind by half a second.
    const auto file = parseMidiFile(midi({QByteArray::fromHex("00903c64"
                                                              "8a8c00803c00")},
                                         0));
    QVERIFY(file);
    MidiSource source(file, 0.3);
    std::vector<float> period(size_t(kRate / 100) * kChannels);
    int frames = 0;
    for (int tries = 0; tries < 1000 && frames == 0; ++tries)
        frames = source.mixInto(period.data(), kRate / 100); // the first once a synth is free
    QCOMPARE(frames, kRate / 100);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    QCOMPARE(source.mixInto(period.data(), kRate / 100), 0);
}

QTEST_MAIN(TestMidiBounds)
#include "tst_midibounds.moc"
