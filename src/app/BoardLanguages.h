#pragma once
// The board in other languages, put together: our own settings beside the
// settings file, their group on the stop-name page of the options, and the
// round of languages on the strip, fed with each stop's names by the route
// operation.

#include "panel/ChimeiLanguageCycle.h"
#include "route/StopNames.h"
#include "settings/LanguageSettings.h"
#include "settings/SettingsStore.h"

#include <memory>

class ChimeiCtl_DX;
class Clock;
class LanguageGroup;
class frmOption;

class BoardLanguages {
public:
    // The group goes onto the options dialog's stop-name page when the
    // dialog makes its pages.
    BoardLanguages(ChimeiCtl_DX *strip, frmOption *options, const Clock *clock,
                   SettingsStore::Location location);
    ~BoardLanguages();

    // The route operation's hook: the names of the stop shown next.
    void otherNames(const QList<StopName> &names) { m_cycle.setOtherNames(names); }
    // The board's hook: a stop name has just been put on the strip.
    void nameShown(const QString &text) { m_cycle.nameShown(text); }

    // Read with the settings file at start-up, written with it at the exit.
    void load();
    // False when the file cannot be written.
    bool save() const;

    const LanguageSettings &settings() const { return m_settings; }
    ChimeiLanguageCycle &cycle() { return m_cycle; }

private:
    void apply();
    void buildGroup(frmOption *options);

    LanguageSettings m_settings;
    ChimeiLanguageCycle m_cycle;
    LanguageGroup *m_group = nullptr;
    SettingsStore::Location m_location;
};
