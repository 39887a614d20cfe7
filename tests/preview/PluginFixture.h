#pragma once
// Small plug-in files written by the tests, and the bar-code decoder.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace PluginFixture {

// A minimal valid plug-in; extra is spliced into the root object.
inline QByteArray minimal(const QByteArray &info = R"("previewWidth": 100, "previewHeight": 40)",
                          const QByteArray &extra = {}) {
    return R"({"format": "MT-12 ticket plug-in", "version": 1, "info": {)" + info + "}" +
           (extra.isEmpty() ? QByteArray() : ", " + extra) + "}";
}

inline QByteArray withExtra(const QByteArray &extra) {
    return minimal(R"("previewWidth": 100, "previewHeight": 40)", extra);
}

inline QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return path;
}

inline QString samplePlugin(const QString &name) {
    return QStringLiteral(MT_SAMPLE_DATA "/plugins/") + name;
}

// The symbols zbarimg finds in the picture, one "TYPE:data" each; empty when
// none (or when zbarimg is missing, which the caller checks first).
inline QStringList decode(const QImage &image) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("ticket.png"));
    image.save(png);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png});
    zbar.waitForFinished(30000);
    return QString::fromUtf8(zbar.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline bool haveDecoder() {
    return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
}

} // namespace PluginFixture
