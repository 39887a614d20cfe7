#pragma once
// The sound system as the program sees it when it is loaded at run time: the
// media-control device and the built-in voice. The run-time module hands one
// back from its single C entry point (kSoundModuleEntry).

#include "sound/MciCommand.h"
#include "sound/SpeechEngine.h"

#include <memory>

class SoundModule {
public:
    virtual ~SoundModule() = default;
    virtual MciDevice &device() = 0;
    // The built-in Japanese voice; nullptr when its voice data or
    // dictionary is not installed.
    virtual std::unique_ptr<SpeechEngine> makeSpeechEngine() = 0;
};

// SoundModule *mt_sound_module_create(void): a new sound system owned by the
// caller, or nullptr when it could not be made.
using SoundModuleEntry = SoundModule *(*)();
inline constexpr char kSoundModuleEntry[] = "mt_sound_module_create";
