// The entry point of the run-time sound module (MT-12-sound.so): the
// program loads it on its first sound or voice.

#include "audio/JapaneseSpeechEngine.h"
#include "audio/MciEngine.h"
#include "audio/MidiSource.h"
#include "audio/Pronunciation.h"
#include "sound/SoundModule.h"

#include <QtGlobal>

namespace {

class ModuleSoundSystem : public SoundModule {
public:
    MciDevice &device() override { return m_system.engine(); }
    void warmUp(const SoundWarmUp &needs) override {
        (void)m_system.output().available();
        if (needs.midi)
            Audio::prepareMidi();
        if (!needs.midiFiles.isEmpty())
            Audio::prepareMidiFiles(needs.midiFiles);
        // The dictionary and the voice, where the voice can speak: the first
        // announcement then finds them loaded.
        if (JapaneseSpeechEngine::canSpeak()) {
            Pronouncer::preload();
            JapaneseSpeechEngine::prepareVoice();
        }
    }
    std::unique_ptr<SpeechEngine> makeSpeechEngine() override {
        return m_system.makeSpeechEngine();
    }

private:
    Audio::SoundSystem m_system;
};

} // namespace

extern "C" Q_DECL_EXPORT SoundModule *mt_sound_module_create() {
    try {
        return new ModuleSoundSystem;
    } catch (...) {
        return nullptr;
    }
}
