// Plays a 0.4 s square-wave tone N times (500 unless given) through the
// program's own output path (player, engine, mixer, device output), on
// channels taking turns, each followed by a pause of 0 to 400 ms, so that
// the run lasts several minutes. Run it against a sound server whose output
// is recorded (bench/sound/underruns.sh): a tone broken into pieces there
// is an underrun, a short one lost frames.
//   sound_run [N] [tone.wav]
#include "audio/MciEngine.h"
#include "sound/mdlSndAPI.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

using namespace Audio;

namespace {

bool writeTone(const QString &path, int frames) {
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        const qint16 v = (i / 50) % 2 ? 16384 : -16384;
        data.append(reinterpret_cast<const char *>(&v), 2);
    }
    auto u32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    QByteArray wav = "RIFF" + u32(quint32(36 + data.size())) + "WAVEfmt " + u32(16) + u16(1) +
                     u16(1) + u32(44100) + u32(44100 * 2) + u16(2) + u16(16) + "data" +
                     u32(quint32(data.size())) + data;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(wav) == wav.size();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int sounds = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    const QString tone = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("tone.wav");
    if (!writeTone(tone, 44100 * 2 / 5)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(tone));
        return 1;
    }
    SoundSystem system;
    SndApi api(system.engine(), QStringLiteral("MT-12"));
    // The device opened first, as the program's warm-up opens it, and a
    // second of its silence, so that the recorder of the sink hears from the
    // first tone on.
    (void)system.output().available();
    QThread::msleep(1000);
    QRandomGenerator random(12);
    for (int i = 0; i < sounds; ++i) {
        api.PlaySoundFile(tone, i % 2 ? QStringLiteral("S2") : QStringLiteral("S1"), true, 0);
        QThread::msleep(random.bounded(401));
    }
    std::printf("%d\n", sounds);
    return 0;
}
