#include "sound/SoundLoader.h"

#include "sound/SoundModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QThread>

namespace {

// The voice handed out before the module is loaded: it loads the module on
// the first announcement or settings asked for and passes everything on to
// the module's voice from then on.
class DeferredSpeechEngine : public SpeechEngine {
public:
    explicit DeferredSpeechEngine(SoundLoader &loader) : m_loader(loader) {}

    bool speak(const QString &text) override {
        SpeechEngine *e = engine();
        return e && e->speak(text);
    }
    bool speakWithEnglish(const QString &text, const QString &english) override {
        SpeechEngine *e = engine();
        return e && e->speakWithEnglish(text, english);
    }
    void stop() override {
        if (m_engine)
            m_engine->stop();
    }
    qint32 status() const override {
        if (m_engine)
            return m_engine->status();
        return m_failed ? kError : kIdle;
    }
    QStringList voices() const override {
        SpeechEngine *e = engine();
        return e ? e->voices() : QStringList();
    }
    VoiceSettings settings() const override {
        SpeechEngine *e = engine();
        return e ? e->settings() : VoiceSettings();
    }
    void setSettings(const VoiceSettings &settings) override {
        if (SpeechEngine *e = engine())
            e->setSettings(settings);
    }
    void setReadingsFile(const QString &path) override {
        m_readings = path;
        if (m_engine)
            m_engine->setReadingsFile(path);
    }

private:
    SpeechEngine *engine() const {
        if (m_engine || m_failed)
            return m_engine.get();
        SoundModule *module = m_loader.module();
        try {
            if (module)
                m_engine = module->makeSpeechEngine();
        } catch (...) {
            m_engine.reset();
        }
        m_failed = !m_engine;
        if (m_engine && !m_readings.isNull())
            m_engine->setReadingsFile(m_readings);
        return m_engine.get();
    }

    SoundLoader &m_loader;
    QString m_readings;
    mutable std::unique_ptr<SpeechEngine> m_engine;
    mutable bool m_failed = false;
};

} // namespace

SoundLoader::SoundLoader(QString modulePath)
    : m_path(modulePath.isEmpty() ? modulePathBesideProgram() : std::move(modulePath)) {}

// The module's library stays mapped: its threads and its objects' code must
// not go away under them.
SoundLoader::~SoundLoader() {
    settle();
}

void SoundLoader::settle() {
    if (m_warming.joinable())
        m_warming.join();
}

void SoundLoader::warmUp(const SoundWarmUp &needs) {
    settle();
    if (m_tried)
        return;
    m_warming = std::thread([this, needs] {
        if (SoundModule *m = load()) {
            try {
                m->warmUp(needs);
            } catch (...) {
                // The first sound tries again and fails as it would have.
            }
        }
    });
}

bool SoundLoader::loaded() {
    settle();
    return m_module != nullptr;
}

QString SoundLoader::modulePathBesideProgram() {
    const QString program = QCoreApplication::applicationDirPath();
    const QString name = QStringLiteral(MT_SOUND_MODULE_NAME);
    // Beside the program (the build), in the installed library folder, and
    // for programs of the build tree outside its top folder (the test
    // suites) the one the build placed there.
    for (const QString &path :
         {QString(program + u'/' + name), program + QLatin1String("/../lib/mirutoa/") + name,
          QStringLiteral(MT_SOUND_MODULE_BUILT)})
        if (QFileInfo::exists(path))
            return path;
    return program + u'/' + name;
}

SoundModule *SoundLoader::module() {
    settle();
    return load();
}

SoundModule *SoundLoader::load() {
    if (m_module || m_tried)
        return m_module.get();
    m_tried = true;
    QLibrary library(m_path);
    auto entry = reinterpret_cast<SoundModuleEntry>(library.resolve(kSoundModuleEntry));
    if (entry)
        m_module.reset(entry());
    return m_module.get();
}

int SoundLoader::send(const QString &command) {
    settle();
    if (!m_module) {
        const Mci::Command c = Mci::parseCommand(command);
        if (c.verb == Mci::Verb::Invalid)
            return Mci::kErrUnknownCommand;
        // Nothing is open before the first sound.
        if (c.verb == Mci::Verb::Close || c.verb == Mci::Verb::Stop)
            return Mci::kErrInvalidDevice;
    }
    SoundModule *m = module();
    return m ? m->device().send(command) : Mci::kErrNoDevice;
}

void SoundLoader::sleep(int ms) {
    settle();
    if (m_module) {
        m_module->device().sleep(ms);
        return;
    }
    if (ms <= 0)
        QThread::yieldCurrentThread();
    else
        QThread::msleep(ulong(ms));
}

std::unique_ptr<SpeechEngine> SoundLoader::makeSpeechEngine() {
    settle();
    if (!m_module && !QFileInfo::exists(m_path))
        return nullptr;
    return std::make_unique<DeferredSpeechEngine>(*this);
}
