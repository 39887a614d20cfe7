#pragma once
// The options dialog. It exists for the whole run, hidden, and is shown
// modally from the control panel.

#include "model/Options.h"

#include <QDialog>

class frmOption : public QDialog {
    Q_OBJECT
public:
    explicit frmOption(Options &options, QWidget *parent = nullptr);

    Options &options() { return m_options; }
    CustomColours &customColours() { return m_customColours; }

private:
    Options &m_options;
    CustomColours m_customColours{};
};
