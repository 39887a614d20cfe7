#pragma once
// Fuzz inputs as the files the readers are given: written into one private
// folder of the process, under the name the program looks for.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

inline QDir fuzzFolder() {
    static QTemporaryDir dir;
    if (!dir.isValid())
        abort();
    return QDir(dir.path());
}

inline QString fuzzFile(const QString &name, const uint8_t *data, size_t size) {
    const QString path = fuzzFolder().filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        abort();
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

// A finding: the property the target checks does not hold.
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);         \
            abort();                                                                               \
        }                                                                                          \
    } while (0)
