#include "audio/MidiSource.h"

#include "audio/Decoders.h"
#include "base/RegularFile.h"

#include <QFile>

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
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

void appendVarLen(QByteArray &out, quint32 value) {
    char bytes[4];
    int n = 0;
    bytes[n++] = char(value & 0x7f);
    while ((value >>= 7) != 0 && n < 4)
        bytes[n++] = char(0x80 | (value & 0x7f));
    while (n > 0)
        out.append(bytes[--n]);
}

// Ticks past this are never reached (the player counts them in an int).
constexpr quint64 kLastTick = 1u << 30;

// One event of a track, read in place.
struct MidiEvent {
    quint64 tick = 0;
    uchar status = 0;   // 0x80..0xef, 0xf0, 0xf7 or 0xff
    uchar meta = 0;     // the meta type of 0xff
    qsizetype data = 0; // the event's bytes after its status (and meta type)
    qsizetype size = 0; // how many: 1 or 2 for a channel event, else the length
    qsizetype body = 0; // where the payload of a system or meta event starts
    uchar velocity = 0; // the second data byte of a channel event
    bool noteOn() const { return (status & 0xf0) == 0x90 && velocity != 0; }
    bool noteOff() const {
        return (status & 0xf0) == 0x80 || ((status & 0xf0) == 0x90 && velocity == 0);
    }
};

// Walks one track's events. A damaged event ends the track where it lies:
// what comes before it plays.
class TrackReader {
public:
    TrackReader(const QByteArray &bytes, qsizetype at, qsizetype end)
        : m_b(bytes), m_at(at), m_end(end) {}

    bool next(MidiEvent &e) {
        if (m_done || m_at >= m_end)
            return false;
        quint32 delta = 0;
        if (!readVarLen(m_b, m_at, m_end, delta) || m_at >= m_end)
            return stop();
        m_tick += delta;
        if (m_tick > kLastTick)
            return stop();
        const auto c = uchar(m_b[m_at]);
        if (c & 0x80) {
            m_status = c;
            ++m_at;
        } else if (m_status == 0) {
            return stop();
        }
        e = MidiEvent{};
        e.tick = m_tick;
        e.status = m_status;
        if (m_status == 0xff || m_status == 0xf0 || m_status == 0xf7) {
            if (m_status == 0xff) {
                if (m_at >= m_end)
                    return stop();
                e.meta = uchar(m_b[m_at++]);
            }
            quint32 length = 0;
            if (!readVarLen(m_b, m_at, m_end, length) || length > quint32(m_end - m_at))
                return stop();
            e.body = m_at;
            e.size = qsizetype(length);
            m_at += e.size;
            if (m_status == 0xff && e.meta == 0x2f)
                m_done = true; // end of track
            m_status = 0;      // no running status across meta and system events
            return true;
        }
        if (m_status >= 0xf0)
            return stop(); // no other system message belongs in a file
        const int kind = m_status & 0xf0;
        e.size = kind == 0xc0 || kind == 0xd0 ? 1 : 2;
        if (m_end - m_at < e.size)
            return stop();
        e.data = m_at;
        if (e.size == 2)
            e.velocity = uchar(m_b[m_at + 1]);
        m_at += e.size;
        return true;
    }

private:
    bool stop() {
        m_done = true;
        return false;
    }
    const QByteArray &m_b;
    qsizetype m_at, m_end;
    quint64 m_tick = 0;
    uchar m_status = 0;
    bool m_done = false;
};

struct TrackSpan {
    qsizetype at, end;
};

// The tracks of a checked file, or none when a chunk claims more than the
// file holds.
std::optional<std::vector<TrackSpan>> trackSpans(const QByteArray &bytes) {
    std::vector<TrackSpan> spans;
    const quint32 headerLength = be32(bytes.constData() + 4);
    qsizetype at = 8 + qsizetype(headerLength);
    while (bytes.size() - at >= 8) {
        const quint32 length = be32(bytes.constData() + at + 4);
        if (length > quint32(bytes.size() - at - 8))
            return std::nullopt;
        const qsizetype body = at + 8;
        if (bytes.mid(at, 4) == "MTrk")
            spans.push_back({body, body + qsizetype(length)});
        at = body + qsizetype(length);
    }
    return spans;
}

// The presets a file's channels may sound: every program a channel selects
// in any bank it selects, and program 0 of its first bank for a channel with
// notes (the percussion channel's bank is 128).
std::vector<std::pair<int, int>> presetsOf(const QByteArray &bytes) {
    std::vector<std::pair<int, int>> out;
    const auto spans = trackSpans(bytes);
    if (!spans)
        return out;
    std::array<std::vector<int>, 16> banks, programs;
    std::array<bool, 16> notes{};
    for (const TrackSpan &t : *spans) {
        TrackReader reader(bytes, t.at, t.end);
        MidiEvent e;
        while (reader.next(e)) {
            if (e.status < 0x80 || e.status >= 0xf0)
                continue;
            const int channel = e.status & 0x0f;
            const int kind = e.status & 0xf0;
            const int first = uchar(bytes[e.data]);
            if (kind == 0xc0)
                programs[size_t(channel)].push_back(first);
            else if (kind == 0xb0 && first == 0)
                banks[size_t(channel)].push_back(e.velocity);
            else if (e.noteOn())
                notes[size_t(channel)] = true;
        }
    }
    for (int c = 0; c < 16; ++c) {
        auto &b = banks[size_t(c)];
        auto &p = programs[size_t(c)];
        if (!notes[size_t(c)] && p.empty())
            continue;
        b.push_back(c == 9 ? 128 : 0);
        p.push_back(0);
        for (int bank : b)
            for (int program : p)
                out.emplace_back(bank, program);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    // A hostile file names at most 16 channels x 128 programs x 128 banks:
    // keep what a real piece uses.
    if (out.size() > 256)
        out.resize(256);
    return out;
}

} // namespace

QByteArray playableMidi(const QByteArray &bytes, bool *hasNotes) {
    *hasNotes = false;
    const auto spans = trackSpans(bytes);
    if (!spans || spans->empty())
        return {};
    // The piece ends with its last note: whatever a track holds after that
    // (a controller an hour later, an end of track far off) is never waited for.
    quint64 lastNote = 0;
    for (const TrackSpan &t : *spans) {
        TrackReader reader(bytes, t.at, t.end);
        MidiEvent e;
        while (reader.next(e)) {
            if (e.noteOn())
                *hasNotes = true;
            if (e.noteOn() || e.noteOff())
                lastNote = std::max(lastNote, e.tick);
        }
    }
    const int division = int(be32(bytes.constData() + 10) & 0xffff);
    // Under SMPTE time the division gives ticks a second; else ticks a beat.
    const bool smpte = division & 0x8000;
    const double smpteTicksPerSecond =
        smpte ? std::max(1.0, double(256 - (division >> 8)) * double(division & 0xff)) : 0.0;

    // All tracks merged into one, in time order (a track before a later one
    // at the same tick, as the player takes them), every event with its status.
    struct Cursor {
        TrackReader reader;
        MidiEvent event;
        size_t index;
    };
    std::vector<Cursor> cursors;
    cursors.reserve(spans->size());
    for (size_t i = 0; i < spans->size(); ++i) {
        Cursor c{TrackReader(bytes, (*spans)[i].at, (*spans)[i].end), {}, i};
        if (c.reader.next(c.event))
            cursors.push_back(c);
    }
    auto later = [&](size_t a, size_t b) {
        const Cursor &x = cursors[a], &y = cursors[b];
        return x.event.tick != y.event.tick ? x.event.tick > y.event.tick : x.index > y.index;
    };
    std::vector<size_t> heap(cursors.size());
    for (size_t i = 0; i < heap.size(); ++i)
        heap[i] = i;
    std::make_heap(heap.begin(), heap.end(), later);

    QByteArray out = QByteArray("MThd\0\0\0\x06\0\0\0\x01", 12) + bytes.mid(12, 2) +
                     QByteArray("MTrk\0\0\0\0", 8);
    const qsizetype trackStart = out.size();
    quint64 written = 0;
    double tempo = 500000.0; // microseconds a beat
    double seconds = 0.0, windowStart = 0.0;
    int windowNotes = 0, windowEvents = 0;
    std::array<std::array<quint16, 128>, 16> sounding{};
    quint64 previousTick = 0;

    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        Cursor &c = cursors[heap.back()];
        const MidiEvent e = c.event;
        if (c.reader.next(c.event))
            std::push_heap(heap.begin(), heap.end(), later);
        else
            heap.pop_back();
        if (e.tick > lastNote)
            continue;

        seconds += double(e.tick - previousTick) *
                   (smpte ? 1.0 / smpteTicksPerSecond : tempo / 1e6 / std::max(division, 1));
        previousTick = e.tick;
        if (seconds - windowStart >= kMidiWindowSeconds) {
            windowStart = seconds;
            windowNotes = windowEvents = 0;
        }
        QByteArray event;
        const bool note = e.noteOn() || e.noteOff();
        if (!note) {
            if (windowEvents >= kMidiEventsPerWindow)
                continue;
            ++windowEvents;
        }
        if (e.status == 0xff) {
            if (e.meta != 0x51 || e.size != 3)
                continue; // only the tempo matters to the player
            tempo = double(quint32(uchar(bytes[e.body])) << 16 |
                           quint32(uchar(bytes[e.body + 1])) << 8 | uchar(bytes[e.body + 2]));
            event = QByteArray("\xff\x51\x03", 3) + bytes.mid(e.body, 3);
        } else if (e.status == 0xf0 || e.status == 0xf7) {
            event.append(char(e.status));
            appendVarLen(event, quint32(e.size));
            event += bytes.mid(e.body, e.size);
        } else {
            const int channel = e.status & 0x0f;
            const int key = uchar(bytes[e.data]) & 0x7f;
            if (e.noteOn()) {
                // A flood of notes at one moment is cut down to what a
                // period can render.
                if (windowNotes >= kMidiNotesPerWindow)
                    continue;
                ++windowNotes;
                ++sounding[size_t(channel)][size_t(key)];
            } else if (e.noteOff()) {
                // Only the release of a note that sounds.
                if (sounding[size_t(channel)][size_t(key)] == 0)
                    continue;
                --sounding[size_t(channel)][size_t(key)];
            }
            event.append(char(e.status));
            event += bytes.mid(e.data, e.size);
        }
        quint64 delta = e.tick - written;
        // A gap longer than one delta can hold is bridged by empty text events.
        while (delta > 0x0fffffff) {
            appendVarLen(out, 0x0fffffff);
            out += QByteArray("\xff\x01\x00", 3);
            delta -= 0x0fffffff;
        }
        appendVarLen(out, quint32(delta));
        out += event;
        written = e.tick;
    }
    out += QByteArray("\x00\xff\x2f\x00", 4);
    const auto length = quint32(out.size() - trackStart);
    for (int i = 0; i < 4; ++i)
        out[trackStart - 4 + i] = char(length >> (24 - 8 * i));
    return out;
}

namespace {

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
        m_changed.wait_for(l, std::chrono::milliseconds(timeoutMs), [&] {
            return (m_state != Loading || !m_idle.empty()) && m_pinning == 0;
        });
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

    // Loads and keeps the presets' samples on every synthesizer there is
    // (on a thread of its own: loading samples takes a while) and on every
    // one loaded later.
    void pin(const std::vector<std::pair<int, int>> &presets) {
        std::lock_guard<std::mutex> l(m_lock);
        if (!addPinned(presets) || m_all.empty())
            return; // the synthesizer that loads pins them when loaded
        ++m_pinning;
        std::thread([this, presets, synths = m_all] {
            for (fluid_synth_t *s : synths)
                pinOn(s, presets);
            std::lock_guard<std::mutex> done(m_lock);
            --m_pinning;
            m_changed.notify_all();
        }).detach();
    }

    // Keeps the presets a piece sounded on its synthesizer (their samples
    // are loaded now) and on those loaded later.
    void keep(fluid_synth_t *synth, const std::vector<std::pair<int, int>> &presets) {
        {
            std::lock_guard<std::mutex> l(m_lock);
            if (!addPinned(presets))
                return;
        }
        pinOn(synth, presets);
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
        fluid_settings_setint(m_settings, "synth.polyphony", kMidiPolyphony);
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
            // The presets to keep, also those added while it pins.
            std::unique_lock<std::mutex> l(m_lock);
            for (size_t done = 0; synth && done < m_pinned.size();) {
                const std::vector<std::pair<int, int>> more(m_pinned.begin() + qsizetype(done),
                                                            m_pinned.end());
                done = m_pinned.size();
                l.unlock();
                pinOn(synth, more);
                l.lock();
            }
            m_loading = false;
            if (synth) {
                m_all.push_back(synth);
                m_idle.push_back(synth);
                m_state = Ready;
            } else if (m_state == Loading) {
                m_state = Failed;
            }
            m_changed.notify_all();
        }).detach();
    }

    // Adds what is not kept yet; true when anything was added. With the lock.
    bool addPinned(const std::vector<std::pair<int, int>> &presets) {
        bool added = false;
        for (const auto &p : presets)
            if (std::find(m_pinned.begin(), m_pinned.end(), p) == m_pinned.end()) {
                m_pinned.push_back(p);
                added = true;
            }
        return added;
    }

    static void pinOn(fluid_synth_t *synth, const std::vector<std::pair<int, int>> &presets) {
        const int font = fluid_synth_get_sfont(synth, 0)
                             ? fluid_sfont_get_id(fluid_synth_get_sfont(synth, 0))
                             : -1;
        if (font < 0)
            return;
        for (const auto &[bank, program] : presets)
            (void)fluid_synth_pin_preset(synth, font, bank, program); // a preset it lacks: none
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<fluid_synth_t *> m_all; // every synthesizer loaded
    std::vector<std::pair<int, int>> m_pinned;
    int m_pinning = 0; // threads pinning presets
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
    file->bytes = playableMidi(bytes, &file->hasNotes);
    if (file->bytes.isEmpty())
        return nullptr;
    file->presets = presetsOf(file->bytes);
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

void prepareMidiFiles(const QStringList &paths) {
    std::vector<std::pair<int, int>> presets;
    for (const QString &path : paths)
        if (const auto file = readMidiFile(path))
            presets.insert(presets.end(), file->presets.begin(), file->presets.end());
    SynthPool::instance().prepare();
    SynthPool::instance().pin(presets);
}

bool waitForMidi(int timeoutMs) {
    return SynthPool::instance().wait(timeoutMs);
}

struct MidiSource::Player {
    fluid_synth_t *synth = nullptr;
    fluid_player_t *player = nullptr;
    std::vector<float> left, right;
    std::vector<std::pair<int, int>> presets;
    ~Player() {
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        // What the piece sounded stays loaded for the next time (its samples
        // are loaded now: keeping them costs nothing here).
        if (synth)
            SynthPool::instance().keep(synth, presets);
        if (synth)
            SynthPool::instance().release(synth);
    }
};

MidiSource::MidiSource(std::shared_ptr<const MidiFile> file, double maxSeconds)
    : m_file(std::move(file)), m_maxSeconds(std::max(maxSeconds, 0.0)),
      m_maxFrames(qsizetype(m_maxSeconds * kRate)) {}

MidiSource::~MidiSource() = default;

bool MidiSource::begin() {
    fluid_synth_t *synth = SynthPool::instance().acquire();
    if (!synth)
        return false;
    m_player = std::make_unique<Player>();
    m_player->synth = synth;
    m_player->presets = m_file->presets;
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
    // The limit counts the clock as well as what was rendered: a sound
    // thread that falls behind does not stretch it.
    const auto now = std::chrono::steady_clock::now();
    if (!m_clockStarted) {
        m_clockStarted = true;
        m_started = now;
    }
    if (std::chrono::duration<double>(now - m_started).count() >= m_maxSeconds) {
        m_ended = true;
        return 0;
    }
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
