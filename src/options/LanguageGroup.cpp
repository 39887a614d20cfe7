/*
 * Puts a row of language boxes, a seconds field and an announcement box on an options page and
 * keeps them in step with the language settings. Data runs both ways: show() fills the controls
 * from the settings, take() writes all the controls back on any change and then calls the owner's
 * callback. A flag shared by the two stops the first from setting off the second. Boxes and
 * languages are matched by position in offered().
 */
#include "options/LanguageGroup.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QSpinBox>

QList<QPair<QString, QString>> LanguageGroup::offered() {
    return {{QStringLiteral("en"), QStringLiteral("English")},
            {QStringLiteral("zh-Hans"), QStringLiteral("简体中文")},
            {QStringLiteral("zh-Hant"), QStringLiteral("繁體中文")},
            {QStringLiteral("ko"), QStringLiteral("한국어")}};
}

LanguageGroup::LanguageGroup(QWidget *page, LanguageSettings &settings,
                             std::function<void()> changed)
    : QObject(page), m_settings(settings), m_changed(std::move(changed)) {
    // Below the prefix group, in the room left at the foot of the page.
    auto *frame = new QFrame(page);
    frame->setObjectName(QStringLiteral("fraLanguages"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(8, 288, 500, 44);
    auto *label = new QLabel(QStringLiteral("他の言語："), frame);
    label->setGeometry(8, 3, 70, 18);
    // Four boxes at 80, 180, 280 and 380 end at 476, inside the frame's 500 pixels; a fifth would
    // not fit.
    int x = 80;
    for (const auto &[lang, caption] : offered()) {
        auto *box = new QCheckBox(caption, frame);
        box->setObjectName(QStringLiteral("chkLang_") + lang);
        box->setGeometry(x, 3, 96, 18);
        x += 100;
        connect(box, &QCheckBox::toggled, this, &LanguageGroup::take);
        m_languages << box;
    }
    auto *stand = new QLabel(QStringLiteral("止まって見える名前の表示："), frame);
    stand->setGeometry(8, 23, 170, 18);
    m_seconds = new QSpinBox(frame);
    m_seconds->setObjectName(QStringLiteral("spnLangSeconds"));
    // The range is set before the signal is connected: a new range can change the value, and
    // take() would then read m_english before it is created.
    m_seconds->setRange(LanguageSettings::MinStandSeconds, LanguageSettings::MaxStandSeconds);
    m_seconds->setSuffix(QStringLiteral(" 秒"));
    m_seconds->setGeometry(180, 22, 64, 20);
    connect(m_seconds, &QSpinBox::valueChanged, this, &LanguageGroup::take);
    m_english = new QCheckBox(QStringLiteral("English announcement"), frame);
    m_english->setObjectName(QStringLiteral("chkEnglishAnnouncement"));
    m_english->setGeometry(280, 23, 210, 18);
    connect(m_english, &QCheckBox::toggled, this, &LanguageGroup::take);
    // Last, since it needs every control to exist.
    show();
}

void LanguageGroup::show() {
    // Each setter below may emit its change signal. Without the flag the first changed box would
    // make take() overwrite the settings with controls not yet filled, such as the old seconds.
    m_showing = true;
    const QList<QPair<QString, QString>> langs = offered();
    for (qsizetype i = 0; i < langs.size(); ++i)
        m_languages[i]->setChecked(m_settings.languages.contains(langs[i].first));
    m_seconds->setValue(m_settings.standSeconds);
    m_english->setChecked(m_settings.englishAnnouncement);
    m_showing = false;
}

void LanguageGroup::take() {
    if (m_showing)
        return;
    const QList<QPair<QString, QString>> langs = offered();
    // The list is rebuilt whole, so the codes end up in the order of offered(), not in the order
    // of ticking.
    m_settings.languages.clear();
    for (qsizetype i = 0; i < langs.size(); ++i)
        if (m_languages[i]->isChecked())
            m_settings.languages << langs[i].first;
    m_settings.standSeconds = m_seconds->value();
    m_settings.englishAnnouncement = m_english->isChecked();
    // The callback may be empty, and calling an empty std::function throws. It runs after all the
    // fields are stored, so it sees the new settings.
    if (m_changed)
        m_changed();
}
