/*
 * Runs parsed media-control commands against a table of open aliases. Open decodes the whole file
 * and reserves a mixer slot, play starts the decoded clip on that slot, and stop and close silence
 * it; close also frees the slot. Play, stop and close need an alias that was opened before. The
 * ticket the mixer returns for a play is kept with the device and names that play when it is
 * stopped or waited for.
 */
#include "sound/MciEngine.h"

#include "sound/Decoders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Mci {

namespace {
// Aliases differing only in case share one key, so s1 and S1 are the same device.
QString key(const QString &alias) {
    return alias.toUpper();
}

QString nativePath(QString file) {
#ifndef Q_OS_WIN
    file.replace(u'\\', u'/');
#endif
    return file;
}
} // namespace

Engine::Engine(Audio::Mixer &mixer, Audio::AudioOutput &output)
    : m_mixer(mixer), m_output(output) {}

Engine::~Engine() {
    for (const Device &d : std::as_const(m_devices))
        m_mixer.stop(d.slot, d.ticket);
}

int Engine::slotOf(const QString &alias) const {
    const auto it = m_devices.constFind(key(alias));
    return it == m_devices.cend() ? -1 : it->slot;
}

Engine::Device *Engine::find(const QString &alias) {
    const auto it = m_devices.find(key(alias));
    return it == m_devices.end() ? nullptr : &*it;
}

int Engine::send(const QByteArray &cp932Command) {
    try {
        const Command c = parseCommand(cp932Command);
        switch (c.verb) {
        case Verb::Invalid:
            return kErrUnknownCommand;
        case Verb::Open:
            return open(c);
        case Verb::Close: {
            Device *d = find(c.alias);
            if (!d)
                return kErrInvalidDevice;
            // Stopped before the entry goes, since the entry holds the slot and ticket needed for
            // it.
            m_mixer.stop(d->slot, d->ticket);
            m_devices.remove(key(c.alias));
            return kOk;
        }
        case Verb::Stop: {
            Device *d = find(c.alias);
            if (!d)
                return kErrInvalidDevice;
            m_mixer.stop(d->slot, d->ticket);
            // Ticket 0 means not played since the open or the last stop.
            d->ticket = 0;
            return kOk;
        }
        case Verb::Play:
            return play(c);
        }
    } catch (...) {
        // Nothing may escape into the caller's event handler.
    }
    // Reached only after an exception, as each verb returns from the switch.
    return kErrCannotLoad;
}

int Engine::open(const Command &c) {
    if (find(c.alias))
        return kErrDuplicateAlias;
    if (c.type == DeviceType::None)
        return kErrInvalidDevice;
    if (!m_output.available())
        return kErrNoDevice;
    const QString path = nativePath(c.file);
    if (!QFileInfo(path).isFile())
        return kErrFileNotFound;
    // Channels are the mixer's first four slots; take the lowest free one.
    int slot = -1;
    // With slots 0 and 2 taken, s = 0 is found used and s = 1 free, so slot becomes 1 and the loop
    // ends.
    for (int s = 0; s < Audio::Mixer::kChannelSlots && slot < 0; ++s) {
        bool used = false;
        for (const Device &d : std::as_const(m_devices))
            used = used || d.slot == s;
        if (!used)
            slot = s;
    }
    if (slot < 0)
        return kErrTooManyDevices;
    std::shared_ptr<Audio::PcmClip> clip =
        c.type == DeviceType::WaveAudio ? Audio::decodeWaveFile(path) : Audio::renderMidiFile(path);
    if (!clip)
        return kErrCannotLoad;
    // Entered only once decoding has succeeded, so a failed open leaves neither alias nor slot
    // taken.
    m_devices.insert(key(c.alias), Device{slot, std::move(clip), 0});
    return kOk;
}

int Engine::play(const Command &c) {
    Device *d = find(c.alias);
    if (!d)
        return kErrInvalidDevice;
    if (!m_output.available())
        return kErrNoDevice;
    // Each play gets a new source over the shared clip, so the file is not decoded again.
    d->ticket = m_mixer.play(d->slot, std::make_shared<Audio::ClipSource>(d->clip));
    if (c.wait)
        m_output.waitUntilEnded(d->slot, d->ticket);
    return kOk;
}

Audio::Mixer &systemMixer() {
    static Audio::Mixer mixer;
    return mixer;
}

namespace {
Audio::DeviceOutput *g_output = nullptr;
void releaseOutput() {
    // The sink's thread is ended while the application still exists.
    delete g_output;
    g_output = nullptr;
}
} // namespace

Audio::AudioOutput &systemOutput() {
    if (!g_output) {
        g_output = new Audio::DeviceOutput(systemMixer());
        if (QCoreApplication::instance())
            qAddPostRoutine(releaseOutput);
    }
    return *g_output;
}

Engine &systemEngine() {
    // Never deleted, so its destructor does not run at program exit.
    static Engine *engine = new Engine(systemMixer(), systemOutput());
    return *engine;
}

} // namespace Mci

int mciSendString(const QByteArray &cp932Command) {
    return Mci::systemEngine().send(cp932Command);
}
