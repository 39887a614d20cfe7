// Prints the katakana the program's voice reads for each text given, for the
// voice's floor in bench/sound/run.sh: espeak-ng given the same katakana.
//   voice_reading TEXT...
#include "audio/Pronunciation.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    Pronouncer pronouncer;
    if (!pronouncer.load()) {
        std::fprintf(stderr, "voice_reading: no dictionary\n");
        return 1;
    }
    for (int i = 1; i < argc; ++i)
        std::printf("%s\n",
                    pronouncer.toKana(QString::fromLocal8Bit(argv[i])).toUtf8().constData());
    return 0;
}
