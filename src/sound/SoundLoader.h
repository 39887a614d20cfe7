#pragma once
// The program's sound system, loaded from the run-time module beside the
// program on the first sound or voice asked for. Until then nothing of the
// sound stack is in the process; closing or stopping an alias never opened
// needs no device. When the module is missing or fails to load, every sound
// fails as with no sound card and no voice is made.

#include "sound/MciCommand.h"
#include "sound/SoundModule.h"

#include <QString>

#include <memory>
#include <thread>

class SpeechEngine;

class SoundLoader : public MciDevice {
public:
    // `modulePath`: the module's file; modulePathBesideProgram() when empty.
    explicit SoundLoader(QString modulePath = {});
    ~SoundLoader() override;

    int send(const QString &command) override;
    void sleep(int ms) override;

    // The built-in voice, made on its first use; nullptr when the module is
    // not installed.
    std::unique_ptr<SpeechEngine> makeSpeechEngine();

    // The loaded sound system; loads it on the first call; nullptr when it
    // cannot be loaded.
    SoundModule *module();
    bool loaded();

    // Loads the module, opens the device and loads what `needs` names on a
    // thread of its own, so that the first sound costs what a later one
    // does. Every other call waits for it to end first.
    void warmUp(const SoundWarmUp &needs);

    // The module in the program's folder.
    static QString modulePathBesideProgram();

private:
    SoundModule *load();
    void settle();

    QString m_path;
    std::thread m_warming;
    bool m_tried = false;
    std::unique_ptr<SoundModule> m_module;
};
