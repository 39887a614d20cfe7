/*
 * Moves through the announcement list and, for the row it lands on, plays a sound, speaks the text
 * and may ask the fare display to step. InitSpeech makes the engine and sets what the tape group
 * shows; it has to come before LoadAnnouncementList, which enables the buttons only when speech is
 * available. Both tape buttons change currentRow first and then go through step(), which reads the
 * text and flags of that row.
 */
#include "sound/mdlK_Tape.h"

#include "base/OsInfo.h"

namespace {
const QString kUsable = QStringLiteral("音合使用可");
const QString kUnusable = QStringLiteral("音合使用不可");
} // namespace

KTape::KTape(SoundPort &sound, const PreBroadcastSoundOptions &settings,
             SpeechEngineFactory makeEngine, std::function<QString()> osName, QObject *parent)
    : QObject(parent), m_sound(sound), m_settings(settings), m_makeEngine(std::move(makeEngine)),
      m_osName(std::move(osName)), m_caption(kUnusable) {}

KTape::~KTape() = default;

bool KTape::isVista() const {
    return (m_osName ? m_osName() : GetOsInfo()) == QLatin1String("Windows Vista");
}

void KTape::setGroupEnabled(bool on) {
    if (m_groupEnabled == on)
        return;
    m_groupEnabled = on;
    emit stateChanged();
}

void KTape::InitSpeech() {
    if (!isVista()) {
        try {
            // A factory that throws or returns nullptr leads to the unusable state below, the same
            // as Windows Vista does.
            if (m_makeEngine)
                m_engine = m_makeEngine();
        } catch (...) {
            m_engine.reset();
        }
        if (m_engine) {
            m_groupEnabled = true;
            m_caption = kUsable;
            m_speechAvailable = true;
            emit stateChanged();
            return;
        }
    }
    m_speechAvailable = false;
    m_caption = kUnusable;
    m_groupEnabled = false;
    emit stateChanged();
}

void KTape::ReleaseSpeech() {
    if (m_engine)
        m_engine->stop();
    m_engine.reset();
}

void KTape::LoadAnnouncementList(const QString &folder, const QString &route) {
    if (isVista())
        return;
    const ListLoad result = loadAnnouncementListFile(folder, route, m_list);
    // The readings of the words of the lists live beside them.
    if (m_engine)
        m_engine->setReadingsFile(readingsFilePath(folder));
    if (result == ListLoad::Loaded) {
        if (m_speechAvailable) {
            m_groupEnabled = true;
            m_buttonsEnabled = true;
        }
        // Row 0 lies before the first row, so the first TapeForward lands on row 1.
        m_list.currentRow = 0;
    } else {
        m_groupEnabled = false;
    }
    emit stateChanged();
}

QString KTape::flagFile(const PreBroadcastSoundOptions &s, qint16 flag) const {
    // Flags 1 to 3 pick entries 0 to 2, so flag 2 gives FlagFiles[1]; another flag gives an empty
    // name, which step() takes as no sound.
    return flag >= 1 && flag <= 3 ? s.FlagFiles[size_t(flag - 1)] : QString();
}

void KTape::stepFareDisplay(StepDirection direction) {
    if (m_list.row(m_list.currentRow).AdvanceFlag == 1)
        emit stepRequested(direction);
}

void KTape::step(StepDirection direction, const PreBroadcastSoundOptions &s, const QString &file,
                 const QString &suffix) {
    try {
        if (!file.isEmpty())
            m_sound.PlaySoundFile(file, suffix, s.Sync, 0);
        const bool steps = m_list.row(m_list.currentRow).AdvanceFlag == 1;
        // The display steps only after the speech has been started, so the English sentence is
        // asked for the row it is about to reach: +1 forward, -1 back, 0 when the row's flag asks
        // for no step.
        const int rowStep = !steps ? 0 : direction == StepDirection::Forward ? 1 : -1;
        SpeakRow(m_englishFollowing ? m_englishFollowing(rowStep) : QString());
    } catch (...) {
        // An engine fault ends the announcement; the step below still runs.
    }
    stepFareDisplay(direction);
}

void KTape::TapeForward() {
    m_list.currentRow += 1;
    // Past the end the tape stays on the last row without sound or speech, but that row may still
    // step the display. With 5 rows, a press on row 5 gives 6 and is set back to 5.
    if (m_list.currentRow > m_list.rowCount) {
        m_list.currentRow = m_list.rowCount;
        stepFareDisplay(StepDirection::Forward);
        return;
    }
    const PreBroadcastSoundOptions s = m_settings;
    const QString file = s.Rule == PreBroadcastRule::Always
                             ? s.AlwaysFile
                             : flagFile(s, m_list.row(m_list.currentRow).SoundFlag);
    step(StepDirection::Forward, s, file, QStringLiteral("S3"));
}

void KTape::TapeBack() {
    m_list.currentRow -= 1;
    // From row 1, or from row 0 just after loading, the tape ends on row 1 and nothing is spoken.
    if (m_list.currentRow < 1) {
        m_list.currentRow = 1;
        stepFareDisplay(StepDirection::Back);
        return;
    }
    // Going back, only the row's flag picks the sound; the rule for a fixed file counts in
    // TapeForward alone.
    const PreBroadcastSoundOptions s = m_settings;
    step(StepDirection::Back, s, flagFile(s, m_list.row(m_list.currentRow).SoundFlag),
         QStringLiteral("S2"));
}

void KTape::SpeakRow(const QString &english) {
    if (!m_engine)
        return;
    // Cuts off the previous announcement, so quick presses do not queue up speech.
    m_engine->stop();
    const QString text = m_list.row(m_list.currentRow).Text;
    if (english.isEmpty())
        m_engine->speak(text);
    else
        m_engine->speakWithEnglish(text, english);
    // An engine that reports a fault right away is stopped again; a busy
    // status is what a started announcement reports and is left alone.
    if (m_engine->status() == SpeechEngine::kError)
        m_engine->stop();
}

void KTape::StopSpeech() {
    if (m_engine)
        m_engine->stop();
}
