#include "sound/mdlSndAPI.h"

#include "base/ByteString.h"
#include "sound/MciEngine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

namespace mdlSndAPI {

namespace {
CommandSink g_sink;
Sleeper g_sleeper;
QString g_baseName;

void send(const QString &command) {
    const QByteArray bytes = Cp932::encode(command);
    if (g_sink)
        g_sink(bytes);
    else
        mciSendString(bytes);
}

void pause(int ms) {
    if (g_sleeper)
        g_sleeper(ms);
    else if (g_sink)
        QThread::msleep(ulong(std::max(ms, 0)));
    else if (ms > 0)
        Mci::systemEngine().output().sleep(ms);
    else
        Mci::systemEngine().output().yield();
}

bool fileExists(const QString &file) {
    QString path = file;
#ifndef Q_OS_WIN
    path.replace(u'\\', u'/');
#endif
    return QFileInfo(path).isFile();
}
} // namespace

void setCommandSink(CommandSink sink) {
    g_sink = std::move(sink);
}
void setSleeper(Sleeper sleeper) {
    g_sleeper = std::move(sleeper);
}

QString baseName() {
    if (!g_baseName.isEmpty())
        return g_baseName;
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QStringLiteral("MT-12");
}

void setBaseName(const QString &name) {
    g_baseName = name;
}

QString SoundAlias(const QString &suffix) {
    return baseName() + suffix;
}

void PlaySoundFile(const QString &file, const QString &suffix, short sync, short delay) {
    if (file.isEmpty() || !fileExists(file))
        return;
    const QString alias = SoundAlias(suffix);
    send(QStringLiteral("close ") + alias);
    const QString ending = file.right(3).toUpper().trimmed();
    const QString quoted = u'"' + file + u'"';
    if (ending == QLatin1String("WAV"))
        send(QStringLiteral("open ") + quoted + QStringLiteral(" type waveaudio alias ") + alias +
             QStringLiteral(" wait"));
    else if (ending == QLatin1String("MID"))
        send(QStringLiteral("open ") + quoted + QStringLiteral(" type sequencer alias ") + alias +
             QStringLiteral(" wait"));
    else
        return;
    if (sync != 0) {
        send(QStringLiteral("play ") + alias + QStringLiteral(" from 0 wait"));
        pause(delay);
    } else {
        send(QStringLiteral("stop ") + alias);
        send(QStringLiteral("play ") + alias + QStringLiteral(" from 0"));
        pause(0);
    }
}

void CloseAllSounds() {
    for (const char *s : {"S1", "S2", "S3", "S4"})
        send(QStringLiteral("close ") + SoundAlias(QLatin1String(s)));
}

} // namespace mdlSndAPI
