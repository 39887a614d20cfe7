#pragma once
// The group of our own options for the board in other languages, at the
// foot of the stop-name page: a check box per language, the seconds a line
// that does not scroll stands, and "English announcement". It edits a
// LanguageSettings (never the system's options) and reports every change at
// once.

#include "settings/LanguageSettings.h"

#include <QObject>

#include <functional>

class QCheckBox;
class QSpinBox;
class QWidget;

class LanguageGroup : public QObject {
    Q_OBJECT
public:
    // The languages offered, with their captions.
    static QList<QPair<QString, QString>> offered();

    // Builds the group on `page` (the stop-name page of the options dialog).
    LanguageGroup(QWidget *page, LanguageSettings &settings, std::function<void()> changed);

    // Shows what the settings hold (after a load).
    void show();

private:
    void take();

    LanguageSettings &m_settings;
    std::function<void()> m_changed;
    QList<QCheckBox *> m_languages;
    QSpinBox *m_seconds = nullptr;
    QCheckBox *m_english = nullptr;
    bool m_showing = false;
};
