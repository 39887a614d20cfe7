#pragma once
// Turning wave files into mixer PCM, through libsndfile. (MIDI files are
// rendered as they play: MidiSource.h.)

#include "audio/PcmSource.h"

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

} // namespace Audio
