#include "persist/mdlIniIoEx.h"

#include "base/AppError.h"
#include "console/BacklightGroup.h"
#include "console/frmCtl.h"
#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "panel/Form1.h"
#include "persist/WindowInfo.h"
#include "reslib/Prompts.h"
#include "settings/OptionInfo.h"

mdlIniIoEx::mdlIniIoEx(IniIoServices services) : m_services(std::move(services)) {}

QString mdlIniIoEx::errorText(int number, const QString &description) {
    return QStringLiteral("エラー Code:%1\r\n内容:%2").arg(number).arg(description);
}

void mdlIniIoEx::report(int number, const QString &description) {
    Prompts &prompts = m_services.prompts ? *m_services.prompts : Prompts::standard();
    prompts.inform(m_services.console, applicationTitle(), errorText(number, description));
}

void mdlIniIoEx::LoadSettings() {
    if (m_services.location.programFolder.isEmpty())
        return;
    try {
        const SettingsStore::Location &at = m_services.location;
        // What a save cut short left beside the file goes first.
        SettingsStore::removeLeftovers(
            SettingsStore::fileName(SettingsStore::folder(at), at.baseName));
        const SettingsFile file = SettingsStore::load(SettingsStore::loadPath(at));
        const QList<QRect> screens = m_services.screens ? m_services.screens() : QList<QRect>{};
        applyCells(file);
        if (m_services.customColours)
            *m_services.customColours = file.customColours;
        SetOptionInfo(file.options);
        WindowInfo::SetCtrlDataInfo(*m_services.console, file.controlPanel, screens);
        WindowInfo::SetFormInfo(*m_services.panel, file.panelWindow, screens);
        if (m_services.setProp)
            m_services.setProp();
    } catch (...) {
        // A missing file or an unusable name: the defaults stay, silently.
        const AppError e = AppError::current();
        if (e.number() == ErrNo::FileNotFound || e.number() == ErrNo::BadFileNameOrNumber)
            return;
        report(e.number(), e.description());
    }
}

void mdlIniIoEx::applyCells(const SettingsFile &file) {
    const OptionRecord &o = file.options;
    Form1 &panel = *m_services.panel;
    for (int i = 1; i <= SettingsFile::CellCount; ++i) {
        const DigitCellSetting &setting = file.cells[size_t(i - 1)];
        K_Degit *cell = panel.Degit(i);
        cell->setZeroMode(setting.ZeroMode);
        cell->setShift(setting.Shift);
        cell->setFillZero(setting.FillZero);
        cell->setBackColor(o.DigitBackColor);
        cell->setBaseForeColor(o.DigitUnlitColor);
        cell->setDegitForeColor(o.DigitLitColor);
        cell->setValue(QStringLiteral(" "));
    }
    for (int j = 0; j < 2; ++j) {
        K_Degit *clock = panel.TimeDegit(j);
        clock->setBackColor(o.DigitBackColor);
        clock->setBaseForeColor(o.DigitUnlitColor);
        clock->setDegitForeColor(o.DigitLitColor);
    }
    ChimeiCtl_DX *strip = panel.ChimeiCtl();
    strip->setBackColor(o.StopNameBackColor);
    strip->setForeColor(o.StopNameForeColor);
    strip->setTsugiwaMode(o.TsugiwaMode);
    strip->setTsugiwaColor(o.TsugiwaColor);
    strip->setTsugiwaBold(o.TsugiwaBold != 0);
    strip->setTsugiwaFontMode(o.TsugiwaFontMode);
}

void mdlIniIoEx::SetOptionInfo(const OptionRecord &record) {
    OptionInfo::ApplySteps steps;
    steps.panelOptionsApplied = [this] {
        if (m_services.backlight)
            m_services.backlight->Option4_Click(m_services.backlight->state());
    };
    steps.setPlugin = m_services.setPlugin;
    // Whatever was applied before a rejected value stays, and the dialog
    // shows it.
    struct Shown {
        const std::function<void()> &optionsApplied;
        ~Shown() {
            if (optionsApplied)
                optionsApplied();
        }
    } shown{m_services.optionsApplied};
    OptionInfo::set(record, *m_services.options, steps);
}

void mdlIniIoEx::SaveSettings() {
    if (m_services.location.programFolder.isEmpty())
        return;
    try {
        SettingsFile file;
        file.cells = WindowInfo::GetCellInfo(*m_services.panel);
        file.options = OptionInfo::get(*m_services.options);
        if (m_services.customColours)
            file.customColours = *m_services.customColours;
        file.controlPanel = WindowInfo::GetCtrlDataInfo(*m_services.console);
        file.panelWindow = WindowInfo::GetFormInfo(*m_services.panel);
        SettingsStore::save(SettingsStore::savePath(m_services.location), file);
    } catch (...) {
        const AppError e = AppError::current();
        report(e.number(), e.description());
    }
}
