#pragma once
// MIDI files played as they sound: FluidSynth renders them on the audio side,
// a period at a time, inside the mixer's pull. Opening a file only reads and
// checks its bytes; the General MIDI soundfont is loaded on a thread of its
// own the first time a MIDI file is opened (samples are loaded as presets
// need them), and a MIDI that starts before it is ready waits in silence.

#include "audio/PcmSource.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace Audio {

// A MIDI file checked (the header and every chunk lie within the file) and
// made playable (see playableMidi). `hasNotes` is false when no track sounds
// a note.
struct MidiFile {
    QByteArray bytes;
    bool hasNotes = false;
    // The soundfont's presets it may sound (bank, program): those its
    // channels select, and the default of every channel with notes.
    std::vector<std::pair<int, int>> presets;
};

// What the synthesizer is given of a MIDI file: its tracks merged into one
// in time order, up to the last note (nothing after it is waited for), with
// at most kMidiNotesPerWindow notes and kMidiEventsPerWindow other events in
// any kMidiWindowSeconds of the piece (the rest of a flood is dropped, and
// the release of a note never started with it), the tempo as the only meta
// event. Empty when the bytes are no MIDI file; `hasNotes` tells whether a
// note sounds.
inline constexpr double kMidiWindowSeconds = 0.01;
inline constexpr int kMidiNotesPerWindow = 128;
inline constexpr int kMidiEventsPerWindow = 512;
// Voices the synthesizer sounds at once; the oldest gives way.
inline constexpr int kMidiPolyphony = 128;
QByteArray playableMidi(const QByteArray &bytes, bool *hasNotes);

// The MIDI file at `path` (a regular file of at most kMaxMidiFileBytes), or
// nullptr when it is missing, too large or no MIDI file.
std::shared_ptr<const MidiFile> readMidiFile(const QString &path);
// The same on bytes already read.
std::shared_ptr<const MidiFile> parseMidiFile(const QByteArray &bytes);

// Starts loading the soundfont in the background unless it is loaded.
void prepareMidi();
// Starts loading the soundfont and the samples of every preset the files may
// sound, in the background, and keeps them loaded: playing them then loads
// nothing. Samples are otherwise loaded as a piece selects its presets (on
// the sound card's thread) and kept once a piece has played.
void prepareMidiFiles(const QStringList &paths);
// Waits until the soundfont is loaded or has failed, and the samples of
// prepareMidiFiles() are loaded; true when the soundfont is loaded.
bool waitForMidi(int timeoutMs = 10000);

// Plays one MIDI file from its start. It ends when the piece is over and
// nothing is heard any more (past the last note, no voice sounding or every
// voice below -60 dB for 50 ms), at once when it has no notes, and at `maxSeconds` at the latest,
// of sound rendered or of the clock since it began to sound, whichever comes first.
class MidiSource : public PcmSource {
public:
    explicit MidiSource(std::shared_ptr<const MidiFile> file, double maxSeconds = 180.0);
    ~MidiSource() override;
    int mixInto(float *out, int frames) override;
    // Once the synthesizer plays it (not while the soundfont loads).
    bool sounding() const override { return m_player != nullptr; }

private:
    bool begin();
    std::shared_ptr<const MidiFile> m_file;
    double m_maxSeconds;
    qsizetype m_maxFrames;
    std::chrono::steady_clock::time_point m_started;
    bool m_clockStarted = false;
    qsizetype m_frames = 0;
    int m_quietFrames = 0;
    bool m_ended = false;
    struct Player;
    std::unique_ptr<Player> m_player;
};

// Rendered whole, as a source would play it (waits for the soundfont), or
// nullptr when the file or the soundfont cannot be read. For tests and
// measurements.
std::shared_ptr<PcmClip> renderMidiFile(const QString &path, double maxSeconds = 180.0);

// The soundfont used for MIDI; the system's FluidR3 GM by default.
QString midiSoundFont();
void setMidiSoundFont(const QString &path);
// True once the soundfont has been loaded (it stays loaded).
bool midiSoundFontLoaded();

} // namespace Audio
