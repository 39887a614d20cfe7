#include "audio/JapaneseSpeechEngine.h"

#include "audio/AudioOutput.h"
#include "audio/Mixer.h"
#include "audio/PcmSource.h"
#include "audio/Pronunciation.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// espeak-ng keeps one global state: every engine shares it under this lock.
std::mutex g_espeakLock;
int g_espeakRate = 0; // 0 = not initialised, -1 = failed

struct Current {
    Audio::StreamSource *source = nullptr;
    quint64 generation = 0;
    const std::atomic<quint64> *live = nullptr;
    bool paced = false; // a sound card drains the source: keep ahead of it, no further
};
thread_local Current t_current;

// What the voice renders ahead of what is heard, at most.
constexpr qsizetype kAheadFrames = 2 * Audio::kRate;
// An announcement goes to the voice in pieces of about this many characters,
// cut after a sentence where one ends, so that a stop cuts in between them.
constexpr qsizetype kPieceChars = 200;

bool stopped() {
    return !t_current.live || t_current.live->load() != t_current.generation;
}

int synthCallback(short *wav, int count, espeak_EVENT *) {
    if (stopped())
        return 1; // stopped: abort the synthesis
    if (wav && count > 0)
        t_current.source->pushMono16(wav, count, g_espeakRate);
    // Memory stays bounded by what lies ahead, however long the text.
    while (t_current.paced && !stopped() && t_current.source->pending() > kAheadFrames)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return stopped() ? 1 : 0;
}

// The reading cut into pieces for the voice: after 。！？ or a line end,
// else after 、 or a blank, else anywhere, none longer than kPieceChars.
QStringList pieces(const QString &kana) {
    QStringList out;
    qsizetype from = 0;
    while (kana.size() - from > kPieceChars) {
        qsizetype cut = -1, soft = -1;
        for (qsizetype k = from; k < from + kPieceChars; ++k) {
            const QChar c = kana[k];
            if (c == u'。' || c == u'！' || c == u'？' || c == u'!' || c == u'?' || c == u'\n')
                cut = k + 1;
            else if (c == u'、' || c == u',' || c.isSpace())
                soft = k + 1;
        }
        if (cut < 0)
            cut = soft;
        if (cut < 0) {
            cut = from + kPieceChars;
            if (kana[cut - 1].isHighSurrogate())
                --cut;
        }
        out.append(kana.mid(from, cut - from));
        from = cut;
    }
    out.append(kana.mid(from));
    return out;
}

bool initEspeak() {
    if (g_espeakRate == 0) {
        const int rate =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, espeakINITIALIZE_DONT_EXIT);
        g_espeakRate = rate > 0 ? rate : -1;
        if (rate > 0)
            espeak_SetSynthCallback(synthCallback);
    }
    return g_espeakRate > 0;
}

const char *const kVoiceDataFolders[] = {"/usr/lib/x86_64-linux-gnu/espeak-ng-data",
                                         "/usr/lib/aarch64-linux-gnu/espeak-ng-data",
                                         "/usr/share/espeak-ng-data", "/usr/lib/espeak-ng-data"};

// The Japanese voice, plain or with one of espeak-ng's variants ("ja+f3");
// anything else (a hand-edited or stale settings file) reads as "ja", since
// espeak-ng refuses an unknown voice and nothing would be heard.
QString japaneseVoice(const QString &voice) {
    // A variant is a name, never a path: espeak-ng looks it up as a file.
    static const QRegularExpression variant(QStringLiteral("^ja\\+[A-Za-z0-9_-]{1,40}$"));
    if (voice == QLatin1String("ja") || variant.match(voice).hasMatch())
        return voice;
    return QStringLiteral("ja");
}

QString defaultSettingsFile() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("MT-12"),
                     QStringLiteral("speech"))
        .fileName();
}

} // namespace

struct JapaneseSpeechEngine::Worker {
    Audio::Mixer &mixer;
    Audio::AudioOutput *output = nullptr;
    QString settingsFile;

    mutable std::mutex lock;
    std::condition_variable wake;
    mutable std::condition_variable idle;
    struct Job {
        QString text;
        VoiceSettings settings;
        std::shared_ptr<Audio::StreamSource> source;
        quint64 generation;
        std::shared_ptr<const QList<Reading>> readings;
        QString english; // spoken after the Japanese, in the English voice
    };
    std::deque<Job> jobs;
    bool busy = false;
    bool quit = false;
    bool failed = false;
    VoiceSettings current;
    QString lastReading;
    quint64 ticket = 0;
    std::atomic<quint64> generation{0};
    std::shared_ptr<const QList<Reading>> readings = std::make_shared<QList<Reading>>();
    Pronouncer pronouncer; // used on the worker thread only
    std::shared_ptr<const QList<Reading>> appliedReadings;
    std::thread thread;

    explicit Worker(Audio::Mixer &m) : mixer(m) {}

    void run() {
        std::unique_lock<std::mutex> l(lock);
        while (true) {
            wake.wait(l, [&] { return quit || !jobs.empty(); });
            if (quit)
                return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            l.unlock();
            const bool ok = say(job);
            l.lock();
            if (!ok && job.generation == generation.load())
                failed = true; // a stopped announcement tells nothing
            busy = false;
            idle.notify_all();
        }
    }

    bool say(const Job &job) {
        const bool haveDictionary = pronouncer.load();
        if (job.readings != appliedReadings) {
            pronouncer.setReadings(*job.readings);
            appliedReadings = job.readings;
        }
        const QString kana = pronouncer.toKana(job.text);
        {
            std::lock_guard<std::mutex> l(lock);
            lastReading = kana;
        }
        bool ok = haveDictionary;
        if (generation.load() == job.generation) {
            std::lock_guard<std::mutex> e(g_espeakLock);
            if (initEspeak() &&
                espeak_SetVoiceByName(job.settings.voice.toUtf8().constData()) == EE_OK) {
                espeak_SetParameter(espeakRATE, job.settings.speed, 0);
                espeak_SetParameter(espeakPITCH, job.settings.pitch, 0);
                espeak_SetParameter(espeakVOLUME, job.settings.volume, 0);
                t_current =
                    Current{job.source.get(), job.generation, &generation, output != nullptr};
                for (const QString &piece : pieces(kana)) {
                    if (stopped())
                        break;
                    const QByteArray utf8 = piece.toUtf8();
                    espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                 espeakCHARS_UTF8, nullptr, nullptr);
                }
                if (!job.english.isEmpty() && !stopped() && espeak_SetVoiceByName("en") == EE_OK) {
                    espeak_SetParameter(espeakRATE, job.settings.speed, 0);
                    espeak_SetParameter(espeakPITCH, job.settings.pitch, 0);
                    espeak_SetParameter(espeakVOLUME, job.settings.volume, 0);
                    const QByteArray english = job.english.toUtf8();
                    espeak_Synth(english.constData(), size_t(english.size()) + 1, 0, POS_CHARACTER,
                                 0, espeakCHARS_UTF8, nullptr, nullptr);
                }
                t_current = Current{};
            } else {
                ok = false;
            }
        }
        job.source->finish();
        return ok;
    }
};

JapaneseSpeechEngine::JapaneseSpeechEngine(Audio::Mixer &mixer, Audio::AudioOutput *output,
                                           const QString &settingsFile)
    : m(std::make_unique<Worker>(mixer)) {
    m->output = output;
    m->settingsFile = settingsFile.isEmpty() ? defaultSettingsFile() : settingsFile;
    QSettings s(m->settingsFile, QSettings::IniFormat);
    VoiceSettings v;
    v.voice = s.value(QStringLiteral("voice"), v.voice).toString();
    v.speed = std::clamp(s.value(QStringLiteral("speed"), v.speed).toInt(), 80, 400);
    v.pitch = std::clamp(s.value(QStringLiteral("pitch"), v.pitch).toInt(), 0, 100);
    v.volume = std::clamp(s.value(QStringLiteral("volume"), v.volume).toInt(), 0, 200);
    v.voice = japaneseVoice(v.voice);
    m->current = v;
    m->thread = std::thread([w = m.get()] { w->run(); });
}

JapaneseSpeechEngine::~JapaneseSpeechEngine() {
    stop();
    {
        std::lock_guard<std::mutex> l(m->lock);
        m->quit = true;
    }
    m->wake.notify_all();
    m->thread.join();
}

bool JapaneseSpeechEngine::canSpeak() {
    if (!Pronouncer::dictionaryPresent())
        return false;
    for (const char *dir : kVoiceDataFolders)
        if (QFileInfo::exists(QString::fromLatin1(dir) + QLatin1String("/ja_dict")))
            return true;
    return false;
}

void JapaneseSpeechEngine::prepareVoice(const QString &settingsFile) {
    const QSettings s(settingsFile.isEmpty() ? defaultSettingsFile() : settingsFile,
                      QSettings::IniFormat);
    const QString voice = japaneseVoice(s.value(QStringLiteral("voice")).toString());
    std::lock_guard<std::mutex> e(g_espeakLock);
    if (initEspeak())
        espeak_SetVoiceByName(voice.toUtf8().constData());
}

bool JapaneseSpeechEngine::speak(const QString &text) {
    return speakWithEnglish(text, QString());
}

bool JapaneseSpeechEngine::speakWithEnglish(const QString &whole, const QString &wholeEnglish) {
    stop();
    // A row is read up to its MaxSpokenChars-th character, and so is the
    // English sentence after it.
    const auto capped = [](const QString &t) {
        QString c = t.left(MaxSpokenChars);
        if (c.size() == MaxSpokenChars && c.back().isHighSurrogate())
            c.chop(1);
        return c;
    };
    const QString text = capped(whole);
    const QString english = capped(wholeEnglish);
    if (text.trimmed().isEmpty() && english.trimmed().isEmpty())
        return true;
    // Playing through the sound card needs it opened first; without one
    // there is nobody to hear it, and nothing is queued that would never
    // drain. Offline mixers are rendered by whoever owns them.
    if (m->output && !m->output->available())
        return false;
    auto source = std::make_shared<Audio::StreamSource>();
    {
        std::lock_guard<std::mutex> l(m->lock);
        m->ticket = m->mixer.play(Audio::Mixer::kSpeechSlot, source);
        // The error status tells of the announcement that failed; a new one
        // starts afresh, or one fault would cut off every later announcement.
        m->failed = false;
        m->jobs.push_back(
            {text, m->current, source, m->generation.load(), m->readings, english.trimmed()});
    }
    m->wake.notify_all();
    return true;
}

void JapaneseSpeechEngine::setReadingsFile(const QString &path) {
    auto table = std::make_shared<const QList<Reading>>(readReadingsFile(path));
    std::lock_guard<std::mutex> l(m->lock);
    m->readings = std::move(table);
}

void JapaneseSpeechEngine::stop() {
    std::lock_guard<std::mutex> l(m->lock);
    m->generation.fetch_add(1);
    for (auto &job : m->jobs)
        job.source->finish();
    m->jobs.clear();
    m->mixer.stop(Audio::Mixer::kSpeechSlot, m->ticket);
    m->ticket = 0;
}

qint32 JapaneseSpeechEngine::status() const {
    std::lock_guard<std::mutex> l(m->lock);
    if (m->failed)
        return kError;
    if (!m->jobs.empty() || m->busy ||
        (m->ticket && m->mixer.isPlaying(Audio::Mixer::kSpeechSlot, m->ticket)))
        return kSpeaking;
    return kIdle;
}

QStringList JapaneseSpeechEngine::voices() const {
    QStringList out{QStringLiteral("ja")};
    std::lock_guard<std::mutex> e(g_espeakLock);
    if (!initEspeak())
        return out;
    // Variants (male and female timbres) apply to the Japanese voice.
    espeak_VOICE variants{};
    variants.languages = "variant";
    for (const espeak_VOICE **v = espeak_ListVoices(&variants); v && *v; ++v) {
        const QString id = QString::fromUtf8((*v)->identifier);
        if (id.startsWith(QLatin1String("!v/")))
            out << QStringLiteral("ja+") + id.mid(3);
    }
    return out;
}

VoiceSettings JapaneseSpeechEngine::settings() const {
    std::lock_guard<std::mutex> l(m->lock);
    return m->current;
}

void JapaneseSpeechEngine::setSettings(const VoiceSettings &settings) {
    VoiceSettings v = settings;
    v.speed = std::clamp(v.speed, 80, 400);
    v.pitch = std::clamp(v.pitch, 0, 100);
    v.volume = std::clamp(v.volume, 0, 200);
    v.voice = japaneseVoice(v.voice);
    {
        std::lock_guard<std::mutex> l(m->lock);
        m->current = v;
    }
    QSettings s(m->settingsFile, QSettings::IniFormat);
    s.setValue(QStringLiteral("voice"), v.voice);
    s.setValue(QStringLiteral("speed"), v.speed);
    s.setValue(QStringLiteral("pitch"), v.pitch);
    s.setValue(QStringLiteral("volume"), v.volume);
}

void JapaneseSpeechEngine::waitIdle(int timeoutMs) const {
    std::unique_lock<std::mutex> l(m->lock);
    m->idle.wait_for(l, std::chrono::milliseconds(timeoutMs),
                     [&] { return m->jobs.empty() && !m->busy; });
}

QString JapaneseSpeechEngine::lastReading() const {
    std::lock_guard<std::mutex> l(m->lock);
    return m->lastReading;
}
