#pragma once
// The media-control layer: takes the text commands and drives the mixer's
// four channels. Each open alias holds one decoded sound on a channel of its
// own; a play starts it from the top, cutting what that channel played.

#include "sound/AudioOutput.h"
#include "sound/MciCommand.h"
#include "sound/Mixer.h"

#include <QHash>

#include <memory>

namespace Mci {

class Engine {
public:
    Engine(Audio::Mixer &mixer, Audio::AudioOutput &output);
    ~Engine();

    // Runs one command; returns kOk or an error code. Never throws.
    int send(const QByteArray &cp932Command);
    // Number of aliases open, for tests.
    int openCount() const { return int(m_devices.size()); }
    // The mixer slot of an open alias, or -1.
    int slotOf(const QString &alias) const;

    Audio::AudioOutput &output() { return m_output; }

private:
    struct Device {
        int slot = -1;
        std::shared_ptr<const Audio::PcmClip> clip;
        quint64 ticket = 0;
    };
    int open(const Command &c);
    int play(const Command &c);
    Device *find(const QString &alias);

    Audio::Mixer &m_mixer;
    Audio::AudioOutput &m_output;
    QHash<QString, Device> m_devices; // by alias, upper-cased
};

// The program's own sound system: one mixer, the sound card output and the
// command engine, made on first use.
Audio::Mixer &systemMixer();
Audio::AudioOutput &systemOutput();
Engine &systemEngine();

} // namespace Mci

// Sends a command to the program's sound system (the platform's
// mciSendStringA with an empty return text and no callback window).
int mciSendString(const QByteArray &cp932Command);
