/*
 * Moves the settings between the file and the running program, in both directions. LoadSettings
 * reads one SettingsFile, adds the texts from the side file and then applies it in stages: digit
 * cells and strip, custom colours, options, console, board window. SaveSettings builds the same
 * record from the live objects and writes the file before its side file. An exception from any
 * stage ends the run there, so stages already applied stay applied, and the catch block turns the
 * exception into at most one message box.
 */
#include "persist/mdlIniIoEx.h"

#include "base/AppError.h"
#include "base/GivenOr.h"
#include "console/BacklightGroup.h"
#include "console/frmCtl.h"
#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "display/BoardLook.h"
#include "options/ApplyOptions.h"
#include "panel/Form1.h"
#include "persist/WindowInfo.h"
#include "reslib/Prompts.h"
#include "settings/OptionInfo.h"
#include "settings/SideFile.h"
#include "settings/UnicodeTexts.h"

#include <QSettings>

mdlIniIoEx::mdlIniIoEx(Form1 &panel, frmCtl &console, BacklightGroup &backlight, Options &options,
                       CustomColours &customColours, IniIoServices services)
    : m_panel(panel), m_console(console), m_backlight(backlight), m_options(options),
      m_customColours(customColours), m_services(std::move(services)) {}

// The number is filled in first and the description last, so a description that itself contains
// "%1" or "%2" comes out unchanged.
QString mdlIniIoEx::errorText(int number, const QString &description) {
    return QStringLiteral("エラー Code:%1\r\n内容:%2").arg(number).arg(description);
}

void mdlIniIoEx::report(int number, const QString &description) {
    Prompts &prompts = givenOr(m_services.prompts, Prompts::standard());
    prompts.inform(&m_console, applicationTitle(), errorText(number, description));
}

void mdlIniIoEx::LoadSettings() {
    if (m_services.location.programFolder.isEmpty())
        return;
    try {
        // Leftovers are removed before loadPath chooses the file, so the choice is made in a
        // folder already tidied.
        const SettingsStore::Location &at = m_services.location;
        // What a save cut short left beside the file goes first.
        SettingsStore::removeLeftovers(
            SettingsStore::fileName(SettingsStore::folder(at), at.baseName));
        const QString path = SettingsStore::loadPath(at);
        SettingsFile file = SettingsStore::load(path);
        // The side file is optional: when nothing comes back, the texts stay as the settings file
        // gave them. It has to be merged before any stage below reads file.options.
        const QByteArray side = SideFile::read(SideFile::pathBeside(path));
        if (!side.isEmpty())
            SideFile::parse(
                side, [&file](QSettings &ini) { UnicodeTexts::restore(file.options.values, ini); });
        const QList<QRect> screens = m_services.screens ? m_services.screens() : QList<QRect>{};
        // The cells take their colours from the record itself, not from m_options, which
        // SetOptionInfo fills only two steps later.
        applyCells(file);
        m_customColours = file.customColours;
        SetOptionInfo(file.options);
        WindowInfo::SetCtrlDataInfo(m_console, file.controlPanel, screens);
        WindowInfo::SetFormInfo(m_panel, file.panelWindow, screens);
        // Runs last, when m_options and both windows already hold the restored values. An
        // exception in an earlier stage skips it.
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

// Cells are numbered from 1 on the board and from 0 in the record, so Degit(1) takes cells[0] and
// Degit(CellCount) the last entry. The two time digits count from 0 and get colours only.
void mdlIniIoEx::applyCells(const SettingsFile &file) {
    const Options &o = file.options.values;
    Form1 &panel = m_panel;
    for (int i = 1; i <= SettingsFile::CellCount; ++i) {
        const DigitCellSetting &setting = file.cells[size_t(i - 1)];
        K_Degit *cell = panel.Degit(i);
        cell->setZeroMode(setting.ZeroMode);
        cell->setShift(setting.Shift);
        cell->setFillZero(setting.FillZero);
        ApplyOptions::setDigitColours(*cell, o);
        // The record's modes are restored but no digit is: each cell starts out blank.
        cell->setValue(QStringLiteral(" "));
    }
    for (int j = 0; j < 2; ++j)
        ApplyOptions::setDigitColours(*panel.TimeDegit(j), o);
    // Six of the strip's properties; SetProp sets all eight at the end.
    const ChimeiStyle s = BoardLook::stripStyle(o);
    ChimeiCtl_DX *strip = panel.ChimeiCtl();
    strip->setBackColor(s.backColor);
    strip->setForeColor(s.foreColor);
    strip->setTsugiwaMode(s.tsugiwaMode);
    strip->setTsugiwaColor(s.tsugiwaColor);
    strip->setTsugiwaBold(s.tsugiwaBold);
    strip->setTsugiwaFontMode(s.tsugiwaFontMode);
}

void mdlIniIoEx::SetOptionInfo(const OptionRecord &record) {
    OptionInfo::ApplySteps steps;
    // The backlight state is read when OptionInfo runs this step, not when the step is set up
    // here.
    steps.panelOptionsApplied = [this] { m_backlight.Option4_Click(m_backlight.state()); };
    steps.setPlugin = m_services.setPlugin;
    // Whatever was applied before a rejected value stays, and the dialog
    // shows it.
    struct Shown {
        // The destructor runs on a normal return and also while an exception from OptionInfo::set
        // passes through. For that reason optionsApplied must not throw: an exception leaving a
        // destructor ends the program.
        const std::function<void()> &optionsApplied;
        ~Shown() {
            if (optionsApplied)
                optionsApplied();
        }
    } shown{m_services.optionsApplied};
    OptionInfo::set(record, m_options, steps);
}

void mdlIniIoEx::SaveSettings() {
    if (m_services.location.programFolder.isEmpty())
        return;
    try {
        // Everything is gathered before the path is chosen, so a failure while gathering leaves
        // the files untouched.
        SettingsFile file;
        file.cells = WindowInfo::GetCellInfo(m_panel);
        file.options = OptionInfo::get(m_options);
        file.customColours = m_customColours;
        file.controlPanel = WindowInfo::GetCtrlDataInfo(m_console);
        file.panelWindow = WindowInfo::GetFormInfo(m_panel);
        const QString path = SettingsStore::savePath(m_services.location);
        // Throws on failure, and then neither the side file nor the program's own groups are
        // written.
        SettingsStore::save(path, file);
        // The texts the file holds with '?' for letters it lacks, as typed,
        // and the program's own groups, in the file beside it: a failure is
        // told as the settings file's own would be, once.
        bool sideSaved = SideFile::writeGroup(SideFile::pathBeside(path),
                                              QString::fromLatin1(UnicodeTexts::kGroup),
                                              UnicodeTexts::groupLines(file.options.values));
        // The call stands left of && on purpose: the own groups are written even when the text
        // group has failed, and either failure leaves sideSaved false.
        if (m_services.saveOwnGroups)
            sideSaved = m_services.saveOwnGroups() && sideSaved;
        // Thrown to the catch block just below, so it is reported in the same form as a failure of
        // save, with the side file's path in brackets.
        if (!sideSaved)
            throw AppError(ErrNo::DeviceIo, AppError::describe(ErrNo::DeviceIo) +
                                                QStringLiteral(" (") + SideFile::pathBeside(path) +
                                                QLatin1Char(')'));
    } catch (...) {
        const AppError e = AppError::current();
        report(e.number(), e.description());
    }
}
