/*
 * Shows three exclusive buttons and, when one is clicked, changes the board's picture and
 * ticket-number colour. A button's id in the group is its index in m_buttons and also the
 * backlight state, which indexes the per-state arrays in the options. bind must supply the panel
 * and the options before a click has an effect. The options are read at the click, so later
 * changes to them show at the next one.
 */
#include "console/BacklightGroup.h"

#include "base/ApiLib.h"
#include "base/AppError.h"
#include "base/Fonts.h"
#include "base/GivenOr.h"
#include "model/Options.h"
#include "panel/Form1.h"
#include "reslib/Prompts.h"

#include <QButtonGroup>
#include <QPushButton>

BacklightGroup::BacklightGroup(QWidget *parent) : QGroupBox(parent) {
    // A title measures its text, which waits for the fonts.
    whenFontsKnown(this, [this] { setTitle(QStringLiteral("バックライト")); });
    setObjectName(QStringLiteral("grpBacklight"));
    setFixedSize(Width, Height);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    static constexpr const char *captions[] = {"OFF", "ON1", "ON2"};
    const QColor colours[] = {Qt::black, Qt::red, Qt::blue};
    constexpr int buttonWidth = 32;
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(QString::fromLatin1(captions[i]), this);
        button->setObjectName(QStringLiteral("Option4_%1").arg(i));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(4 + i * (buttonWidth + 1), 17, buttonWidth, 23);
        QPalette bp = button->palette();
        bp.setColor(QPalette::ButtonText, colours[i]);
        bp.setColor(QPalette::Button, QColor(224, 224, 224));
        button->setPalette(bp);
        group->addButton(button, i);
        m_buttons[static_cast<size_t>(i)] = button;
    }
    m_buttons[0]->setChecked(true);
    // idClicked comes from user clicks, not from setChecked, so selecting OFF above applies
    // nothing to the board.
    connect(group, &QButtonGroup::idClicked, this,
            [this](int id) { Option4_Click(static_cast<qint16>(id)); });
}

// The pointers are kept, so the objects must outlive their use here; with null prompts the
// standard ones are used.
void BacklightGroup::bind(Form1 *panel, const Options *options, Prompts *prompts) {
    m_panel = panel;
    m_options = options;
    m_prompts = prompts;
}

qint16 BacklightGroup::state() const {
    if (m_buttons[0]->isChecked())
        return 0;
    return m_buttons[1]->isChecked() ? 1 : 2;
}

// Leaves the buttons as they are: a direct call changes the board, while state() goes on telling
// which button is checked.
void BacklightGroup::Option4_Click(qint16 state) {
    if (!m_panel || !m_options)
        return;
    Prompts &prompts = givenOr(m_prompts, Prompts::standard());
    if (state < 0 || state > 2) {
        // No such backlight state: nothing to apply.
        prompts.inform(this, QStringLiteral("エラー"),
                       backlightErrorText(ErrNo::SubscriptOutOfRange), Prompts::Icon::Critical);
        return;
    }
    const auto s = static_cast<size_t>(state);
    const Colour colour = m_options->TicketNumberColors[s];

    // A failure is noted in the handler and reported after it; the colour at the end is applied
    // even when the picture fails.
    int failure = 0;
    try {
        if (m_options->PanelAssign == PanelAssignMode::Individual &&
            m_options->PanelSources[s] == PanelSource::User) {
            const QString &path = m_options->PanelImagePaths[s];
            // A missing file keeps the picture shown now, without a word.
            if (FileExists(path))
                m_panel->setPicture(PanelPicture::fromImage(loadPanelPicture(path)));
        } else {
            // Also taken when the mode is Individual but this state's source is not User.
            m_panel->setPicture(m_panel->imgRes(state));
        }
    } catch (...) {
        failure = AppError::current().number();
    }
    if (failure != 0)
        prompts.inform(this, QStringLiteral("エラー"), backlightErrorText(failure),
                       Prompts::Icon::Critical);
    m_panel->setTicketNumberColor(colour);
}
