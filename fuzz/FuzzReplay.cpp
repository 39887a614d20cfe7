// Feeds every file of the given corpus folders (or files) to the target once,
// as libFuzzer would: a build without libFuzzer still runs every seed.
// An input that takes longer than 10 s is a hang and ends the run.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {
const char *g_current = "";
void onAlarm(int) {
    fprintf(stderr, "timeout: %s\n", g_current);
    _exit(1);
}
int run(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = f.readAll();
    const QByteArray name = path.toLocal8Bit();
    g_current = name.constData();
    alarm(10);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()),
                           size_t(bytes.size()));
    alarm(0);
    return 0;
}
} // namespace

int main(int argc, char **argv) {
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    signal(SIGALRM, onAlarm);
    int inputs = 0;
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(arg).isDir()) {
            QDirIterator it(arg, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                failures += run(it.next());
                ++inputs;
            }
        } else {
            failures += run(arg);
            ++inputs;
        }
    }
    printf("%d inputs run\n", inputs);
    return failures == 0 && inputs > 0 ? 0 : 1;
}
