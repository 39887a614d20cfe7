/*
 * Runs text commands for opening, playing, stopping and closing sounds, and builds the sound
 * system around that. A command is parsed once, then acts on the device stored under its alias;
 * the outcome goes back as a result code. Opening loads the file and reserves a mixer slot, and
 * playing wraps the loaded data in a new source for that slot. The ticket the mixer returns is
 * kept with the device, and later stops and waits pass it back along with the slot.
 */
#include "audio/MciEngine.h"

#include "audio/Decoders.h"
#include "audio/JapaneseSpeechEngine.h"
#include "base/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Mci {

namespace {
// Open, lookup and removal all go through this, so "Bgm" and "BGM" name the same device.
QString key(const QString &alias) {
    return alias.toUpper();
}

} // namespace

Engine::Engine(Audio::Mixer &mixer, Audio::AudioOutput &output)
    : m_mixer(mixer), m_output(output) {}

Engine::~Engine() {
    for (const Device &d : std::as_const(m_devices))
        m_mixer.stop(d.slot, d.ticket);
}

void Engine::sleep(int ms) {
    if (ms > 0)
        m_output.sleep(ms);
    else
        m_output.yield();
}

int Engine::slotOf(const QString &alias) const {
    const auto it = m_devices.constFind(key(alias));
    return it == m_devices.cend() ? -1 : it->slot;
}

// The pointer goes into the hash itself: don't use it after an insert or a removal.
Engine::Device *Engine::find(const QString &alias) {
    const auto it = m_devices.find(key(alias));
    return it == m_devices.end() ? nullptr : &*it;
}

int Engine::send(const QString &command) {
    try {
        const Command c = parseCommand(command);
        switch (c.verb) {
        case Verb::Invalid:
            return kErrUnknownCommand;
        case Verb::Open:
            return open(c);
        case Verb::Close: {
            Device *d = find(c.alias);
            if (!d)
                return kErrInvalidDevice;
            // The stop comes first because the removal destroys the device that d points to.
            m_mixer.stop(d->slot, d->ticket);
            m_devices.remove(key(c.alias));
            return kOk;
        }
        case Verb::Stop: {
            Device *d = find(c.alias);
            if (!d)
                return kErrInvalidDevice;
            m_mixer.stop(d->slot, d->ticket);
            // The alias stays open with its slot and loaded sound, so a later play needs no new
            // open.
            d->ticket = 0;
            return kOk;
        }
        case Verb::Play:
            return play(c);
        }
    } catch (...) {
        // Nothing may escape into the caller's event handler.
    }
    // Every verb above returns by itself, so an exception is what leads here.
    return kErrCannotLoad;
}

int Engine::open(const Command &c) {
    if (find(c.alias))
        return kErrDuplicateAlias;
    if (c.type == DeviceType::None)
        return kErrInvalidDevice;
    if (!m_output.available())
        return kErrNoDevice;
    const QString path = Paths::localPath(c.file);
    if (!QFileInfo(path).isFile())
        return kErrFileNotFound;
    // Channels are the mixer's first four slots; take the lowest free one.
    int slot = -1;
    // With slots 0 and 2 taken, s = 1 is the first that no device holds, and the loop ends there.
    for (int s = 0; s < Audio::Mixer::kChannelSlots && slot < 0; ++s) {
        bool used = false;
        for (const Device &d : std::as_const(m_devices))
            used = used || d.slot == s;
        if (!used)
            slot = s;
    }
    if (slot < 0)
        return kErrTooManyDevices;
    // The device enters the hash only once its file has loaded, so a failed open takes up neither
    // alias nor slot.
    Device device{slot, nullptr, nullptr, 0};
    if (c.type == DeviceType::WaveAudio) {
        device.clip = Audio::decodeWaveFile(path);
        if (!device.clip)
            return kErrCannotLoad;
    } else {
        // Only the file is read here; the soundfont loads in the background
        // and the piece is rendered as it plays.
        device.midi = Audio::readMidiFile(path);
        if (!device.midi)
            return kErrCannotLoad;
        Audio::prepareMidi();
    }
    m_devices.insert(key(c.alias), device);
    return kOk;
}

int Engine::play(const Command &c) {
    Device *d = find(c.alias);
    if (!d)
        return kErrInvalidDevice;
    if (!m_output.available())
        return kErrNoDevice;
    std::shared_ptr<Audio::PcmSource> source;
    // Open fills exactly one of midi and clip. The source is new for each play, while the loaded
    // data is shared and not read again.
    if (d->midi)
        source = std::make_shared<Audio::MidiSource>(d->midi);
    else
        source = std::make_shared<Audio::ClipSource>(d->clip);
    d->ticket = m_mixer.play(d->slot, std::move(source));
    if (c.wait)
        m_output.waitUntilEnded(d->slot, d->ticket);
    return kOk;
}

} // namespace Mci

namespace Audio {

SoundSystem::SoundSystem()
    : m_output(std::make_unique<DeviceOutput>(m_mixer)),
      m_engine(std::make_unique<Mci::Engine>(m_mixer, *m_output)) {}

SoundSystem::~SoundSystem() {
    // The engine's destructor still stops sounds on the mixer and it refers to the output, so it
    // goes before both.
    m_engine.reset();
    m_output.reset(); // the output's thread ends before the mixer goes
}

std::unique_ptr<SpeechEngine> SoundSystem::makeSpeechEngine() {
    if (!JapaneseSpeechEngine::canSpeak())
        return nullptr;
    return std::make_unique<JapaneseSpeechEngine>(m_mixer, m_output.get());
}

} // namespace Audio
