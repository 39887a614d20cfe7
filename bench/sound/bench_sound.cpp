// Latency of the sound paths, measured offline (no sound card needed), and
// the memory the soundfont and the dictionary add once loaded.

#include "audio/AudioOutput.h"
#include "audio/Decoders.h"
#include "audio/JapaneseSpeechEngine.h"
#include "audio/MciEngine.h"
#include "audio/MidiSource.h"
#include "audio/Mixer.h"
#include "audio/Pronunciation.h"
#include "sound/mdlSndAPI.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

using namespace Audio;

namespace {

const QString kChime = QStringLiteral(MT_SOURCE_DATA "/sounds/chime1.wav");
const QString kJingle = QStringLiteral(MT_SOURCE_DATA "/sounds/jingle.mid");
// Shared by the warm, whole, pronunciation and cold runs, so their figures are about the same
// text.
const QString kAnnouncement =
    QStringLiteral("次は、市役所前です。お降りの方は、お近くのボタンでお知らせください。");

// Takes the number from the VmRSS line: "VmRSS:   5120 kB" loses its six-character label, then its
// padding, and the first word left gives 5120. The result is -1 if the file cannot be opened or
// has no such line.
long residentKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// From PlaySoundFile (async) to the first mixed sample that is not silent.
void playToFirstSample(benchmark::State &state, const QString &file) {
    // Each object is built on the ones before it, so this order also makes them go away safely
    // from the last to the first.
    Mixer mixer;
    OfflineOutput out(mixer);
    Mci::Engine engine(mixer, out);
    SndApi api(engine, QStringLiteral("MT-12"));
    // Room for 256 stereo frames, two floats each.
    std::vector<float> buf(256 * 2);
    for (auto _ : state) {
        api.PlaySoundFile(file, QStringLiteral("S1"), false, 0);
        bool heard = false;
        // At most 1000 blocks, or 256000 frames, are pulled, so a silent file still ends the pass.
        // Blocks are rendered as fast as the mixer can, so silence at the head of a file costs its
        // rendering time and not its playing time.
        for (int i = 0; i < 1000 && !heard; ++i) {
            mixer.renderFloat(buf.data(), 256);
            for (float v : buf)
                heard = heard || std::abs(v) > 1e-4f;
        }
        benchmark::DoNotOptimize(heard);
    }
}

void BM_PlayWavToFirstSample(benchmark::State &state) {
    playToFirstSample(state, kChime);
}
BENCHMARK(BM_PlayWavToFirstSample)->Unit(benchmark::kMillisecond);

void BM_PlayMidiToFirstSample(benchmark::State &state) {
    playToFirstSample(state, kJingle);
}
BENCHMARK(BM_PlayMidiToFirstSample)->Unit(benchmark::kMillisecond);

// From speak() to the first audible speech sample on a warm engine.
void BM_SpeechFirstSampleWarm(benchmark::State &state) {
    Mixer mixer;
    QTemporaryDir dir;
    JapaneseSpeechEngine engine(mixer, nullptr, dir.filePath(QStringLiteral("s.ini")));
    // An untimed phrase first, so that loading the voice and the dictionary does not fall into the
    // first timed pass.
    engine.speak(QStringLiteral("発車します"));
    engine.waitIdle();
    std::vector<float> buf(256 * 2);
    for (auto _ : state) {
        engine.speak(kAnnouncement);
        bool heard = false;
        // speak() returns before the voice is ready, so the loop keeps pulling blocks until one
        // holds a sample above the threshold. The short sleep after a silent block leaves the
        // processor to the synthesis.
        while (!heard) {
            mixer.renderFloat(buf.data(), 256);
            for (float v : buf)
                heard = heard || std::abs(v) > 1e-3f;
            if (!heard)
                QThread::usleep(100);
        }
        // Cuts the rest of the announcement and waits, so the next pass starts on an idle engine.
        engine.stop();
        engine.waitIdle();
    }
}
BENCHMARK(BM_SpeechFirstSampleWarm)->Unit(benchmark::kMillisecond);

// The whole announcement rendered (how fast the voice runs ahead of time).
void BM_SpeechWholeAnnouncement(benchmark::State &state) {
    Mixer mixer;
    QTemporaryDir dir;
    JapaneseSpeechEngine engine(mixer, nullptr, dir.filePath(QStringLiteral("s.ini")));
    for (auto _ : state) {
        engine.speak(kAnnouncement);
        // Nothing pulls samples from the mixer here, so the time is that of the synthesis and not
        // the length of the spoken text.
        engine.waitIdle();
    }
    engine.stop();
}
BENCHMARK(BM_SpeechWholeAnnouncement)->Unit(benchmark::kMillisecond);

void BM_PronunciationWarm(benchmark::State &state) {
    Pronouncer p;
    // The dictionary is loaded before the loop, which leaves only the conversion to kana in the
    // figure.
    p.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(p.toKana(kAnnouncement));
}
BENCHMARK(BM_PronunciationWarm)->Unit(benchmark::kMicrosecond);

void BM_MixFourChannels(benchmark::State &state) {
    Mixer mixer;
    // Decoded once; the passes below only wrap the clip in new sources.
    auto clip = decodeWaveFile(kChime);
    std::vector<qint16> out(512 * 2);
    for (auto _ : state) {
        // A channel whose clip has run out gets a new source before the block is mixed, so that
        // all four have something to play in every pass.
        for (int s = 0; s < 4; ++s)
            if (!mixer.isPlaying(s))
                mixer.play(s, std::make_shared<ClipSource>(clip));
        mixer.render(out.data(), 512);
    }
    // An item is one stereo frame, not one sample: 1000 passes count as 512000 items, though the
    // buffer holds 1024 values.
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_MixFourChannels);

// One-off figures, printed before the timed runs: the cold first speech
// sample (dictionary and voice loaded on the way) and the memory added.
void printColdFigures() {
    // First in the process: nothing of the voice or the dictionary is loaded.
    long before = residentKb();
    QElapsedTimer t;
    {
        Mixer mixer;
        QTemporaryDir dir;
        JapaneseSpeechEngine engine(mixer, nullptr, dir.filePath(QStringLiteral("s.ini")));
        std::vector<float> buf(256 * 2);
        t.start();
        engine.speak(kAnnouncement);
        bool heard = false;
        // The time limit of 20 seconds lets the program go on to the other figures if no speech is
        // ever heard.
        while (!heard && t.elapsed() < 20000) {
            mixer.renderFloat(buf.data(), 256);
            for (float v : buf)
                heard = heard || std::abs(v) > 1e-3f;
            if (!heard)
                QThread::usleep(100);
        }
        std::printf("speech first sample, cold (dictionary + voice loaded on the way): %lld ms, "
                    "+%ld kB resident\n",
                    t.elapsed(), residentKb() - before);
        engine.stop();
        engine.waitIdle();
    }
    // Read again once the engine of the block above is gone, so that the next difference starts
    // from the present size.
    before = residentKb();
    {
        // The speech above has already loaded a dictionary, so this shows what one more Pronouncer
        // costs in time and memory.
        Pronouncer p;
        t.restart();
        p.load();
        p.toKana(kAnnouncement);
        std::printf("another dictionary instance: %lld ms, +%ld kB resident\n", t.elapsed(),
                    residentKb() - before);
    }
    before = residentKb();
    t.restart();
    // The first MIDI render of the process, so it pays for the soundfont too. The same file is
    // rendered again below, and the gap between the two times is roughly the cost of loading.
    auto clip = renderMidiFile(kJingle);
    std::printf("soundfont load + first MIDI render: %lld ms, +%ld kB resident (clip %.2f s)\n",
                t.elapsed(), residentKb() - before, clip ? clip->seconds() : 0.0);
    t.restart();
    clip = renderMidiFile(kJingle);
    std::printf("warm MIDI render: %lld ms\n", t.elapsed());
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // Must come before the benchmarks, which would load the voice, dictionary and soundfont and so
    // spoil the cold figures. It also runs before the options are parsed, so a benchmark filter
    // does not suppress it.
    printColdFigures();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
