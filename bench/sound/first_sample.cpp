// The moment a sound is asked for, for bench/sound/first_sample.sh: prints
// the steady clock (CLOCK_MONOTONIC, in µs) just before PlaySoundFile of the
// given WAV through the program's own output path, then waits for it.
//   first_sample warm TONE   the device opened a second before (as the
//                            program's warm-up leaves it)
//   first_sample cold TONE   the first sound of the process opens the device
#include "audio/MciEngine.h"
#include "sound/mdlSndAPI.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <ctime>

using namespace Audio;

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const bool warm = qstrcmp(argv[1], "warm") == 0;
    const QString tone = QString::fromLocal8Bit(argv[2]);
    SoundSystem system;
    SndApi api(system.engine(), QStringLiteral("MT-12"));
    if (warm) {
        (void)system.output().available();
        QThread::msleep(1000);
    }
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::printf("%lld\n", qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000);
    std::fflush(stdout);
    api.PlaySoundFile(tone, QStringLiteral("S1"), true, 0);
    return 0;
}
