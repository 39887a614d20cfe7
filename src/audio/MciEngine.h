#pragma once
// The media-control layer: takes the text commands and drives the mixer's
// four channels. Each open alias holds one decoded sound on a channel of its
// own; a play starts it from the top, cutting what that channel played.

#include "audio/AudioOutput.h"
#include "audio/MidiSource.h"
#include "audio/Mixer.h"
#include "sound/MciCommand.h"
#include "sound/SpeechEngine.h"

#include <QHash>

#include <memory>

namespace Mci {

class Engine : public MciDevice {
public:
    Engine(Audio::Mixer &mixer, Audio::AudioOutput &output);
    ~Engine() override;

    int send(const QString &command) override;
    // The output's time: a pause after a synchronous sound, or a yield.
    void sleep(int ms) override;
    // Number of aliases open, for tests.
    int openCount() const { return int(m_devices.size()); }
    // The mixer slot of an open alias, or -1.
    int slotOf(const QString &alias) const;

    Audio::AudioOutput &output() { return m_output; }

private:
    struct Device {
        int slot = -1;
        std::shared_ptr<const Audio::PcmClip> clip;  // a wave file, decoded
        std::shared_ptr<const Audio::MidiFile> midi; // a MIDI file, rendered as it plays
        quint64 ticket = 0;
    };
    int open(const Command &c);
    int play(const Command &c);
    Device *find(const QString &alias);

    Audio::Mixer &m_mixer;
    Audio::AudioOutput &m_output;
    QHash<QString, Device> m_devices; // by alias, upper-cased
};

} // namespace Mci

namespace Audio {

// The program's own sound system: one mixer, the sound card output and the
// command engine. Nothing is opened until the first sound asks for it.
class SoundSystem {
public:
    SoundSystem();
    ~SoundSystem();
    Mixer &mixer() { return m_mixer; }
    AudioOutput &output() { return *m_output; }
    Mci::Engine &engine() { return *m_engine; }
    // The built-in Japanese voice on this mixer; nullptr when its voice data
    // or dictionary is not installed.
    std::unique_ptr<SpeechEngine> makeSpeechEngine();

private:
    Mixer m_mixer;
    std::unique_ptr<AudioOutput> m_output;
    std::unique_ptr<Mci::Engine> m_engine;
};

} // namespace Audio
