#pragma once
// CPU time of this process and of another one, for the scroll probes. The
// other process's is read from the scheduler's own count (nanoseconds, every
// thread), not from /proc/<pid>/stat, whose clock ticks (10 ms) are too
// coarse for an X server that spends a few tens of milliseconds in a run.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/resource.h>

inline double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Seconds of CPU that process `pid` has run, or -1 when it cannot be read.
inline double processCpuSeconds(const QByteArray &pid) {
    if (pid.isEmpty())
        return -1;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(QString::fromLatin1(pid));
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return -1;
    double ns = 0;
    for (const QString &t : threads) {
        QFile f(tasks + QLatin1Char('/') + t + QStringLiteral("/schedstat"));
        if (f.open(QIODevice::ReadOnly))
            ns += f.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e9;
}
