#pragma once
// The sound system as the program sees it when it is loaded at run time: the
// media-control device and the built-in voice. The run-time module hands one
// back from its single C entry point (kSoundModuleEntry).

#include "sound/MciCommand.h"
#include "sound/SpeechEngine.h"

#include <QStringList>

#include <memory>

// What the options will ask of the sound system, so that it can be made
// ready before the first sound.
struct SoundWarmUp {
    bool midi = false;     // a .mid file is configured: load the soundfont
    QStringList midiFiles; // and the samples these MIDI files sound
};

class SoundModule {
public:
    virtual ~SoundModule() = default;
    // Opens the device and loads what `needs` names, ahead of the first
    // sound; may run on a thread of its own, before any other call.
    virtual void warmUp(const SoundWarmUp &needs) { (void)needs; }
    virtual MciDevice &device() = 0;
    // The built-in Japanese voice; nullptr when its voice data or
    // dictionary is not installed.
    virtual std::unique_ptr<SpeechEngine> makeSpeechEngine() = 0;
};

// SoundModule *mt_sound_module_create(void): a new sound system owned by the
// caller, or nullptr when it could not be made.
using SoundModuleEntry = SoundModule *(*)();
inline constexpr char kSoundModuleEntry[] = "mt_sound_module_create";
