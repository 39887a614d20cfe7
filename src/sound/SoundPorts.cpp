/*
 * Hands the calls of the two ports on to the sound player and the tape; sync becomes 1 or 0 and
 * the delay a short.
 */
#include "sound/SoundPorts.h"

#include "sound/mdlK_Tape.h"
#include "sound/mdlSndAPI.h"

void SndApiSoundPort::PlaySoundFile(const QString &file, const QString &suffix, bool sync,
                                    int delay) {
    mdlSndAPI::PlaySoundFile(file, suffix, sync ? 1 : 0, static_cast<short>(delay));
}

void TapeAnnouncementPort::LoadAnnouncementList(const QString &folder,
                                                const QString &routeFileText) {
    m_tape.LoadAnnouncementList(folder, routeFileText);
}
