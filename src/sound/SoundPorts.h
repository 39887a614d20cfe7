#pragma once
// The route operation's sound and announcement ports on the program's own
// sound player and announcement tape.

#include "route/RoutePorts.h"

class KTape;

class SndApiSoundPort : public SoundPort {
public:
    void PlaySoundFile(const QString &file, const QString &suffix, bool sync, int delay) override;
};

class TapeAnnouncementPort : public AnnouncementPort {
public:
    explicit TapeAnnouncementPort(KTape &tape) : m_tape(tape) {}
    void LoadAnnouncementList(const QString &folder, const QString &routeFileText) override;

private:
    KTape &m_tape;
};
