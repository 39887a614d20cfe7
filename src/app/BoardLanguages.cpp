/*
 * Keeps one set of language settings in step between the strip's cycle and the options group,
 * which gets m_settings and apply() as its callback. Loading replaces the settings first, then
 * refreshes the group if it exists, and the cycle.
 */
#include "app/BoardLanguages.h"

#include "options/LanguageGroup.h"
#include "options/frmOption.h"

BoardLanguages::BoardLanguages(ChimeiCtl_DX *strip, frmOption *options, const Clock *clock,
                               SettingsStore::Location location)
    : m_cycle(strip, clock), m_location(std::move(location)) {
    if (options) {
        // The pages may not exist yet, so the group then waits for the signal; with m_cycle as
        // context, the connection ends when the cycle is destroyed.
        if (options->pagesBuilt())
            buildGroup(options);
        else
            QObject::connect(options, &frmOption::pagesCreated, &m_cycle,
                             [this, options] { buildGroup(options); });
    }
    apply();
}

void BoardLanguages::buildGroup(frmOption *options) {
    if (!m_group && options->page(3))
        m_group = new LanguageGroup(options->page(3), m_settings, [this] { apply(); });
}

BoardLanguages::~BoardLanguages() = default;

void BoardLanguages::apply() {
    m_cycle.setLanguages(m_settings.languages);
    m_cycle.setStandMs(m_settings.standSeconds * 1000);
}

void BoardLanguages::load() {
    // With no program folder (a test harness) nothing is read, as for the
    // settings file.
    if (m_location.programFolder.isEmpty())
        return;
    m_settings = loadLanguageSettings(languageSettingsPath(SettingsStore::loadPath(m_location)));
    if (m_group)
        m_group->show();
    apply();
}

bool BoardLanguages::save() const {
    // Having nowhere to write counts as success.
    if (m_location.programFolder.isEmpty())
        return true;
    return saveLanguageSettings(languageSettingsPath(SettingsStore::savePath(m_location)),
                                m_settings);
}
