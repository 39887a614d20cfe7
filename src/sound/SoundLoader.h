#pragma once
// The program's sound system, loaded from the run-time module beside the
// program on the first sound or voice asked for. Until then nothing of the
// sound stack is in the process; closing or stopping an alias never opened
// needs no device. When the module is missing or fails to load, every sound
// fails as with no sound card and no voice is made.

#include "sound/MciCommand.h"

#include <QString>

#include <memory>

class SoundModule;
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
    bool loaded() const { return m_module != nullptr; }

    // The module in the program's folder.
    static QString modulePathBesideProgram();

private:
    QString m_path;
    bool m_tried = false;
    std::unique_ptr<SoundModule> m_module;
};
