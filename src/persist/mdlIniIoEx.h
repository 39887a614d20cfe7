#pragma once
// The settings file at run time: LoadSettings as the last step of start-up
// pushes the stored values into the options, the console and the board;
// SaveSettings after the confirmed exit question gathers them and writes the
// file. Both report a failure in the settings message box and never throw.

#include "model/Options.h"
#include "settings/SettingsStore.h"

#include <QList>
#include <QRect>

#include <functional>

class BacklightGroup;
class Form1;
class Prompts;
class frmCtl;

// Where the settings file lives and the steps of the other windows it runs.
struct IniIoServices {
    Prompts *prompts = nullptr; // the real message boxes when null
    // Where the file lives. With no program folder (a test harness) nothing
    // is read or written.
    SettingsStore::Location location;
    // The screens' rectangles, to keep restored windows reachable.
    std::function<QList<QRect>()> screens;
    // The options dialog's own steps while the options are restored: it
    // shows what the model now holds (its preview cell, the enabling rules,
    // the page-5 groups), also after a rejected value; SetPlgin with the
    // restored plug-in.
    std::function<void()> optionsApplied;
    std::function<void(const QString &)> setPlugin;
    // SetProp of the options dialog: the visual options onto the board.
    std::function<void()> setProp;
    // Writes the program's own groups beside the settings file after it
    // (the languages); false when that fails.
    std::function<bool()> saveOwnGroups;
};

class mdlIniIoEx {
public:
    // The windows, the options and the custom colours the file restores and
    // keeps.
    mdlIniIoEx(Form1 &panel, frmCtl &console, BacklightGroup &backlight, Options &options,
               CustomColours &customColours, IniIoServices services);

    void LoadSettings();
    void SaveSettings();

    // The message of a failed load or save: "エラー Code:" number CR LF "内容:"
    // description.
    static QString errorText(int number, const QString &description);

private:
    void applyCells(const SettingsFile &file);
    void SetOptionInfo(const OptionRecord &record);
    void report(int number, const QString &description);

    Form1 &m_panel;
    frmCtl &m_console;
    BacklightGroup &m_backlight;
    Options &m_options;
    CustomColours &m_customColours;
    IniIoServices m_services;
};
