#pragma once
// The sound player: short sounds of the simulator on four channels named
// after the program (<base name>S1 .. S4), driven by media-control commands.

#include <QByteArray>
#include <QString>

#include <functional>

namespace mdlSndAPI {

// Where commands go: the program's sound system unless a test records them.
using CommandSink = std::function<int(const QByteArray &cp932Command)>;
void setCommandSink(CommandSink sink); // empty = the program's sound system

// The pause after a synchronous sound (the platform's Sleep); the sound
// system's clock unless replaced.
using Sleeper = std::function<void(int ms)>;
void setSleeper(Sleeper sleeper);

// The base name that names the channels: the executable's file name without
// folder and extension, unless set (tests).
QString baseName();
void setBaseName(const QString &name);

// Base name + suffix ("S1" .. "S4").
QString SoundAlias(const QString &suffix);

// Plays `file` on the channel of `suffix`. Non-zero `sync`: returns when the
// sound has ended, then waits `delay` ms; zero: returns once it has started.
// Every failure is silent.
void PlaySoundFile(const QString &file, const QString &suffix, short sync, short delay);

// Closes the four channels.
void CloseAllSounds();

} // namespace mdlSndAPI
