/*
 * Plays wave and MIDI files by sending text commands to a MciDevice: close the alias, open it on
 * the new file, play it. Each suffix gives an alias of its own, so a new sound replaces only the
 * one under the same suffix. Result codes are dropped, so a failed command does not end the
 * sequence.
 */
#include "sound/mdlSndAPI.h"

#include "base/Paths.h"

#include <QFileInfo>

namespace {
bool fileExists(const QString &file) {
    return QFileInfo(Paths::localPath(file)).isFile();
}
} // namespace

SndApi::SndApi(MciDevice &device, QString baseName)
    : m_device(device), m_baseName(std::move(baseName)) {}

void SndApi::send(const QString &command) {
    m_device.send(command);
}

QString SndApi::SoundAlias(const QString &suffix) const {
    return m_baseName + suffix;
}

void SndApi::PlaySoundFile(const QString &file, const QString &suffix, bool sync, int delay) {
    if (file.isEmpty() || !fileExists(file))
        return;
    const QString alias = SoundAlias(suffix);
    // An alias still open would make the open below fail as a duplicate.
    send(QStringLiteral("close ") + alias);
    // The last three characters decide the device type: chime.wav gives WAV.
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
    if (sync) {
        send(QStringLiteral("play ") + alias + QStringLiteral(" from 0 wait"));
        m_device.sleep(delay);
    } else {
        send(QStringLiteral("stop ") + alias);
        send(QStringLiteral("play ") + alias + QStringLiteral(" from 0"));
        m_device.sleep(0);
    }
}

void SndApi::CloseAllSounds() {
    for (const char *s : {"S1", "S2", "S3", "S4"})
        send(QStringLiteral("close ") + SoundAlias(QLatin1String(s)));
}
