#pragma once
// What the route operation and the announcement tape need of the sound side:
// the sound player, the announcement list loader and the direction of a step
// of the fare display. The program's own player is SndApi; tests record.

#include <QString>

// A step of the fare display: data back (Command2(0)) or data forward
// (Command2(1)).
enum class StepDirection { Back = 0, Forward = 1 };

class SoundPort {
public:
    virtual ~SoundPort() = default;
    // Plays a file on the channel named by suffix ("S1".."S4"). A synchronous
    // play returns when the sound has ended and then waits `delay` ms; an
    // asynchronous one returns once it has started. Never fails loudly.
    virtual void PlaySoundFile(const QString &file, const QString &suffix, bool sync,
                               int delay) = 0;
};

class AnnouncementPort {
public:
    virtual ~AnnouncementPort() = default;
    // Loads <folder><routeFileText>tp.csv; reports nothing.
    virtual void LoadAnnouncementList(const QString &folder, const QString &routeFileText) = 0;
};
