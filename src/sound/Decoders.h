#pragma once
// Turning sound files into mixer PCM. Wave files go through libsndfile; MIDI
// files are rendered by FluidSynth with a General MIDI soundfont that is
// loaded on the first MIDI file (samples are loaded as presets need them).

#include "sound/PcmSource.h"

#include <QString>

#include <memory>

namespace Audio {

// What a wave file may hold: at most kMaxWaveSeconds (the board's sounds are
// chimes and jingles of seconds) and at most kMaxWaveSamples samples (three
// minutes of 48 kHz stereo, 69 MB decoded), kMaxWaveChannels channels and
// kMaxWaveRate frames a second. What its header claims counts for nothing:
// samples are read as the file yields them, so memory follows what the file
// really holds.
inline constexpr int kMaxWaveSeconds = 180;
inline constexpr qint64 kMaxWaveSamples = qint64(kMaxWaveSeconds) * 48000 * 2;
inline constexpr int kMaxWaveChannels = 16;
inline constexpr int kMaxWaveRate = 384000;
// The largest MIDI file read.
inline constexpr qint64 kMaxMidiFileBytes = 16 * 1024 * 1024;

// The decoded file (regular files only), or nullptr for a missing, damaged or
// empty file. A longer file is cut at kMaxWaveSeconds.
std::shared_ptr<PcmClip> decodeWaveFile(const QString &path);

// Rendered whole, until the last note has died away (at most `maxSeconds`:
// the simulator's sounds are jingles, and a rendered minute takes 21 MB), or
// nullptr when the file or the soundfont cannot be read.
std::shared_ptr<PcmClip> renderMidiFile(const QString &path, double maxSeconds = 180.0);

// The soundfont used for MIDI; the system's FluidR3 GM by default.
QString midiSoundFont();
void setMidiSoundFont(const QString &path);
// True once the soundfont has been loaded (it stays loaded).
bool midiSoundFontLoaded();

} // namespace Audio
