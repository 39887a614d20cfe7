#pragma once
// Turning sound files into mixer PCM. Wave files go through libsndfile; MIDI
// files are rendered by FluidSynth with a General MIDI soundfont that is
// loaded on the first MIDI file (samples are loaded as presets need them).

#include "audio/PcmSource.h"

#include <QString>

#include <memory>

namespace Audio {

// What a wave file may be: the simulator's sounds are chimes and short
// announcements. Longer files play their first kMaxWaveSeconds; more
// channels or a higher rate are refused. A header's length is never trusted:
// only the samples the file really holds are decoded.
constexpr double kMaxWaveSeconds = 180.0;
constexpr int kMaxWaveChannels = 16;
constexpr int kMaxWaveRate = 384000;

// The decoded file (at most `maxSeconds`, itself at most kMaxWaveSeconds), or
// nullptr for a missing, damaged or empty file.
std::shared_ptr<PcmClip> decodeWaveFile(const QString &path, double maxSeconds = kMaxWaveSeconds);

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
