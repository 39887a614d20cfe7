#pragma once
// The sound player: short sounds of the simulator on four channels named
// after the program (<base name>S1 .. S4), driven by media-control commands
// sent to the device it is given.

#include "sound/MciCommand.h"
#include "sound/SoundPort.h"

#include <QString>

class SndApi : public SoundPort {
public:
    // `baseName` names the channels: the program's model number.
    SndApi(MciDevice &device, QString baseName);

    // Base name + suffix ("S1" .. "S4").
    QString SoundAlias(const QString &suffix) const;

    // Plays `file` on the channel of `suffix`. Synchronous: returns when the
    // sound has ended, then waits `delay` ms; otherwise returns once it has
    // started. Every failure is silent.
    void PlaySoundFile(const QString &file, const QString &suffix, bool sync, int delay) override;

    // Closes the four channels.
    void CloseAllSounds();

private:
    void send(const QString &command);

    MciDevice &m_device;
    QString m_baseName;
};
