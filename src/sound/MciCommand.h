#pragma once
// The text commands of the media-control layer, parsed. A command is text
// as the program holds it, so a file name may hold any character.
//
//   close A
//   open "file" type waveaudio|sequencer alias A [wait]
//   play A [from N] [wait]
//   stop A

#include <QString>

namespace Mci {

enum class Verb { Invalid, Open, Close, Play, Stop };
enum class DeviceType { None, WaveAudio, Sequencer };

struct Command {
    Verb verb = Verb::Invalid;
    QString alias; // as written; aliases compare without regard to case
    QString file;  // open only, without the quotes
    DeviceType type = DeviceType::None;
    qint64 from = -1; // play only; -1 = from the current position
    bool wait = false;
};

Command parseCommand(const QString &text);

// Result codes; 0 is success. The callers never look at them, but tests do.
constexpr int kOk = 0;
constexpr int kErrUnknownCommand = 261;
constexpr int kErrInvalidDevice = 263;
constexpr int kErrFileNotFound = 275;
constexpr int kErrCannotLoad = 266;
constexpr int kErrNoDevice = 282;
constexpr int kErrTooManyDevices = 258;
constexpr int kErrDuplicateAlias = 289;

} // namespace Mci

// Where the commands go (an empty return text, no callback window) and the
// pause between sounds, on the device's own time.
class MciDevice {
public:
    virtual ~MciDevice() = default;
    // Runs one command; returns Mci::kOk or an error code. Never throws.
    virtual int send(const QString &command) = 0;
    // Waits `ms` milliseconds; 0 gives up the rest of the time slice once.
    virtual void sleep(int ms) = 0;
};
