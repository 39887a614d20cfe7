// Prints the milliseconds from process start to the first paint of every
// watched window, and the peak resident memory then, as
//   <ms> <peak KiB>
// With PROBE_SIMULATOR the watched windows are the board and the console;
// otherwise one bare QWidget of the board's size.

#include <QApplication>
#include <QEvent>
#include <QSet>
#include <QTimer>
#include <QWidget>

#ifdef PROBE_SIMULATOR
#include "app/Simulator.h"
#include "console/frmCtl.h"
#include "panel/Form1.h"
#endif

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Process start in CLOCK_BOOTTIME milliseconds, from /proc/self/stat.
double processStartMs() {
    std::ifstream stat("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        rest >> field;
        if (i == 22)
            return std::stod(field) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return 0;
}

double nowBootMs() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

class PaintWatch : public QObject {
public:
    explicit PaintWatch(QList<QWidget *> windows) : m_pending(windows.begin(), windows.end()) {
        for (QWidget *w : windows)
            w->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && m_pending.remove(static_cast<QWidget *>(watched)) &&
            m_pending.isEmpty())
            QTimer::singleShot(0, [] {
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                std::printf("%.1f %ld\n", nowBootMs() - processStartMs(), usage.ru_maxrss);
                std::fflush(stdout);
                std::_Exit(0);
            });
        return false;
    }

private:
    QSet<QWidget *> m_pending;
};

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
#ifdef PROBE_SIMULATOR
    Simulator simulator(realServices());
    simulator.start(); // shows the windows; they paint once the event loop runs
    PaintWatch watch({simulator.panel(), simulator.console()});
#else
    QWidget window;
    window.resize(529, 282);
    PaintWatch watch({&window});
    window.show();
#endif
    return QApplication::exec();
}
