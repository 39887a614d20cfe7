#include "audio/MidiSource.h"

#include "audio/Decoders.h"
#include "base/RegularFile.h"

#include <QFile>

#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace Audio {

namespace {

quint32 be32(const char *p) {
    const auto *u = reinterpret_cast<const uchar *>(p);
    return quint32(u[0]) << 24 | quint32(u[1]) << 16 | quint32(u[2]) << 8 | u[3];
}

// A variable-length quantity at `at` (at most four bytes); false past `end`.
bool readVarLen(const QByteArray &b, qsizetype &at, qsizetype end, quint32 &value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= end)
            return false;
        const auto c = uchar(b[at++]);
        value = value << 7 | (c & 0x7f);
        if (!(c & 0x80))
            return true;
    }
    return false;
}

// True when the track [at, end) sounds a note. A damaged track counts as
// sounding: the synthesizer judges what it can play.
bool trackHasNotes(const QByteArray &b, qsizetype at, qsizetype end) {
    uchar status = 0;
    while (at < end) {
        quint32 delta = 0;
        if (!readVarLen(b, at, end, delta) || at >= end)
            return true;
        uchar c = uchar(b[at]);
        if (c & 0x80) {
            status = c;
            ++at;
        } else if (status == 0) {
            return true;
        }
        if (status == 0xff || status == 0xf0 || status == 0xf7) {
            if (status == 0xff) {
                if (at >= end)
                    return true;
                ++at; // meta type
            }
            quint32 length = 0;
            if (!readVarLen(b, at, end, length) || length > quint32(end - at))
                return true;
            at += qsizetype(length);
            status = 0; // no running status across meta and system events
            continue;
        }
        const int kind = status & 0xf0;
        const int data = kind == 0xc0 || kind == 0xd0 ? 1 : 2;
        if (end - at < data)
            return true;
        if (kind == 0x90 && uchar(b[at + 1]) != 0)
            return true;
        at += data;
    }
    return false;
}

// The soundfont's synthesizers: one is loaded in the background on the
// first MIDI file; another joins when two MIDI files sound at once.
class SynthPool {
public:
    static SynthPool &instance() {
        static SynthPool pool;
        return pool;
    }

    void prepare() {
        std::lock_guard<std::mutex> l(m_lock);
        if (m_state == Unloaded)
            startLoading();
    }

    bool wait(int timeoutMs) {
        std::unique_lock<std::mutex> l(m_lock);
        if (m_state == Unloaded)
            startLoading();
        m_changed.wait_for(l, std::chrono::milliseconds(timeoutMs),
                           [&] { return m_state != Loading || !m_idle.empty(); });
        return m_state == Ready || !m_idle.empty();
    }

    // A synthesizer to play on, or nullptr while none is free yet.
    fluid_synth_t *acquire() {
        std::lock_guard<std::mutex> l(m_lock);
        if (!m_idle.empty()) {
            fluid_synth_t *s = m_idle.back();
            m_idle.pop_back();
            return s;
        }
        if (m_state == Unloaded || (m_state == Ready && !m_loading))
            startLoading();
        return nullptr;
    }

    void release(fluid_synth_t *synth) {
        fluid_synth_all_sounds_off(synth, -1);
        fluid_synth_system_reset(synth);
        std::lock_guard<std::mutex> l(m_lock);
        m_idle.push_back(synth);
    }

    bool failed() {
        std::lock_guard<std::mutex> l(m_lock);
        return m_state == Failed;
    }
    bool loaded() {
        std::lock_guard<std::mutex> l(m_lock);
        return m_state == Ready;
    }
    QString font() {
        std::lock_guard<std::mutex> l(m_lock);
        return m_font;
    }
    void setFont(const QString &path) {
        std::lock_guard<std::mutex> l(m_lock);
        if (m_state != Ready && !m_loading) {
            m_font = path;
            m_state = Unloaded;
        }
    }

private:
    enum State { Unloaded, Loading, Ready, Failed };

    SynthPool() {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        m_settings = new_fluid_settings();
        fluid_settings_setnum(m_settings, "synth.sample-rate", kRate);
        fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(m_settings, "synth.threadsafe-api", 1);
        fluid_settings_setnum(m_settings, "synth.gain", 0.5);
    }

    // Called with the lock held.
    void startLoading() {
        if (m_state == Unloaded)
            m_state = Loading;
        m_loading = true;
        const QByteArray font = QFile::encodeName(m_font);
        std::thread([this, font] {
            fluid_synth_t *synth = new_fluid_synth(m_settings);
            if (synth && fluid_synth_sfload(synth, font.constData(), 1) == FLUID_FAILED) {
                delete_fluid_synth(synth);
                synth = nullptr;
            }
            std::lock_guard<std::mutex> l(m_lock);
            m_loading = false;
            if (synth) {
                m_idle.push_back(synth);
                m_state = Ready;
            } else if (m_state == Loading) {
                m_state = Failed;
            }
            m_changed.notify_all();
        }).detach();
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    State m_state = Unloaded;
    bool m_loading = false;
    QString m_font = QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");
    fluid_settings_t *m_settings = nullptr;
    std::vector<fluid_synth_t *> m_idle;
};

} // namespace

std::shared_ptr<const MidiFile> parseMidiFile(const QByteArray &bytes) {
    if (bytes.size() < 14 || !bytes.startsWith("MThd"))
        return nullptr;
    const quint32 headerLength = be32(bytes.constData() + 4);
    if (headerLength < 6 || headerLength > quint32(bytes.size() - 8))
        return nullptr;
    auto file = std::make_shared<MidiFile>();
    file->bytes = bytes;
    qsizetype at = 8 + qsizetype(headerLength);
    int tracks = 0;
    while (bytes.size() - at >= 8) {
        const quint32 length = be32(bytes.constData() + at + 4);
        if (length > quint32(bytes.size() - at - 8))
            return nullptr; // a chunk that claims more than the file holds
        const qsizetype body = at + 8;
        if (bytes.mid(at, 4) == "MTrk") {
            ++tracks;
            file->hasNotes = file->hasNotes || trackHasNotes(bytes, body, body + length);
        }
        at = body + qsizetype(length);
    }
    if (tracks == 0)
        return nullptr;
    return file;
}

std::shared_ptr<const MidiFile> readMidiFile(const QString &path) {
    QFile f;
    if (RegularFile::open(f, path) != 0)
        return nullptr;
    bool tooLarge = false;
    const QByteArray bytes = RegularFile::readCapped(f, kMaxMidiFileBytes, &tooLarge);
    if (tooLarge)
        return nullptr;
    return parseMidiFile(bytes);
}

void prepareMidi() {
    SynthPool::instance().prepare();
}

bool waitForMidi(int timeoutMs) {
    return SynthPool::instance().wait(timeoutMs);
}

struct MidiSource::Player {
    fluid_synth_t *synth = nullptr;
    fluid_player_t *player = nullptr;
    std::vector<float> left, right;
    ~Player() {
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        if (synth)
            SynthPool::instance().release(synth);
    }
};

MidiSource::MidiSource(std::shared_ptr<const MidiFile> file, double maxSeconds)
    : m_file(std::move(file)), m_maxFrames(qsizetype(std::max(maxSeconds, 0.0) * kRate)) {}

MidiSource::~MidiSource() = default;

bool MidiSource::begin() {
    fluid_synth_t *synth = SynthPool::instance().acquire();
    if (!synth)
        return false;
    m_player = std::make_unique<Player>();
    m_player->synth = synth;
    m_player->player = new_fluid_player(synth);
    if (!m_player->player ||
        fluid_player_add_mem(m_player->player, m_file->bytes.constData(),
                             size_t(m_file->bytes.size())) != FLUID_OK ||
        fluid_player_play(m_player->player) != FLUID_OK)
        m_ended = true;
    return true;
}

int MidiSource::mixInto(float *out, int frames) {
    if (m_ended || !m_file || !m_file->hasNotes || frames <= 0)
        return 0;
    if (!m_player && !begin()) {
        // The soundfont is still loading: silence until it is there, or the
        // end when it cannot be loaded.
        if (SynthPool::instance().failed())
            m_ended = true;
        return m_ended ? 0 : frames;
    }
    if (m_ended)
        return 0;
    Player &p = *m_player;
    constexpr int kBlock = 256;
    constexpr float kHeard = 1e-3f; // -60 dB
    p.left.resize(kBlock);
    p.right.resize(kBlock);
    int done = 0;
    while (done < frames) {
        if (m_frames >= m_maxFrames || fluid_player_get_status(p.player) != FLUID_PLAYER_PLAYING) {
            m_ended = true;
            break;
        }
        const int n = std::min(kBlock, frames - done);
        if (fluid_synth_write_float(p.synth, n, p.left.data(), 0, 1, p.right.data(), 0, 1) !=
            FLUID_OK) {
            m_ended = true;
            break;
        }
        float peak = 0.0f;
        float *o = out + qsizetype(done) * kChannels;
        for (int i = 0; i < n; ++i) {
            o[2 * i] += p.left[size_t(i)];
            o[2 * i + 1] += p.right[size_t(i)];
            peak = std::max({peak, std::fabs(p.left[size_t(i)]), std::fabs(p.right[size_t(i)])});
        }
        done += n;
        m_frames += n;
        // The player reports "playing" for seconds after the last tick, and
        // released voices stay "active" long after they are heard: the piece
        // is over once the last tick has passed and nothing is heard.
        const int total = fluid_player_get_total_ticks(p.player);
        const bool pastEnd = total > 0 && fluid_player_get_current_tick(p.player) >= total;
        m_quietFrames = pastEnd && peak < kHeard ? m_quietFrames + n : 0;
        if (pastEnd &&
            (fluid_synth_get_active_voice_count(p.synth) == 0 || m_quietFrames >= kRate / 20)) {
            m_ended = true;
            break;
        }
    }
    return done;
}

std::shared_ptr<PcmClip> renderMidiFile(const QString &path, double maxSeconds) {
    const std::shared_ptr<const MidiFile> file = readMidiFile(path);
    if (!file || !waitForMidi())
        return nullptr;
    MidiSource source(file, maxSeconds);
    auto clip = std::make_shared<PcmClip>();
    constexpr int kBlock = 1024;
    std::vector<float> block(size_t(kBlock) * kChannels);
    for (int guard = 0; guard < 100000; ++guard) {
        std::fill(block.begin(), block.end(), 0.0f);
        const int n = source.mixInto(block.data(), kBlock);
        for (qsizetype i = 0; i < qsizetype(n) * kChannels; ++i)
            clip->samples.append(block[size_t(i)]);
        if (n < kBlock)
            break;
    }
    if (clip->samples.isEmpty())
        return nullptr;
    return clip;
}

QString midiSoundFont() {
    return SynthPool::instance().font();
}

void setMidiSoundFont(const QString &path) {
    SynthPool::instance().setFont(path);
}

bool midiSoundFontLoaded() {
    return SynthPool::instance().loaded();
}

} // namespace Audio
