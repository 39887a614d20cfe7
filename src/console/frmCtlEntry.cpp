// The route entry of the console: the digit-list frame, the keypad frame and
// their sounds.
#include "console/ConsoleLayout.h"
#include "console/ConsoleLook.h"
#include "console/frmCtl.h"

#include "model/Options.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

using namespace ConsoleLook;

namespace {

// Font family names are given in full-width letters, which count as different characters from
// ASCII ones when the family is looked up.
const QString Gothic = QStringLiteral("ＭＳ ゴシック");
const QString PGothic = QStringLiteral("ＭＳ Ｐゴシック");

// Items go in ascending order, so a row number is also its digit: row 7 shows "7". The parent owns
// the list and the list owns its items, so nothing here needs deleting.
QListWidget *makeDigitList(QWidget *parent, const QString &name, const QRect &place) {
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    for (int d = 0; d <= 9; ++d) {
        auto *item = new QListWidgetItem(QString::number(d), list);
        item->setTextAlignment(Qt::AlignCenter);
    }
    list->setFont(consoleFont(Gothic, 12.75));
    QPalette pal = list->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    list->setPalette(pal);
    list->setFrameShape(QFrame::Box);
    list->setLineWidth(1);
    list->setGeometry(place);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar keeps the standard look and its full width: on the
    // frame's black palette its arrows would vanish, and a narrower bar
    // leaves a black strip beside it.
    list->verticalScrollBar()->setPalette(QApplication::palette());
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Row -1 means no digit is chosen. It has to differ from row 0, which is the digit 0.
    list->setCurrentRow(-1);
    list->clearSelection();
    // The list takes keyboard focus by a mouse click but stays out of the Tab order.
    list->setFocusPolicy(Qt::ClickFocus);
    return list;
}

} // namespace

// Every widget made here is a child of `frame`, so the ConsoleLayout places are relative to its
// corner. The member arrays only keep pointers for later use; Qt's parent deletes the widgets.
void frmCtl::buildListFrame(QFrame *frame) {
    auto *title = makeLabel(QStringLiteral("系統設定"), frame, ConsoleLayout::ListTitle, Qt::white,
                            consoleFont(PGothic, 14.25));
    title->setObjectName(QStringLiteral("Label5"));
    auto *routeCaption = makeLabel(QStringLiteral("系　統"), frame, ConsoleLayout::RouteCaption,
                                   Qt::white, consoleFont(PGothic, 9));
    routeCaption->setObjectName(QStringLiteral("Label6"));
    for (int i = 0; i < 5; ++i) {
        QListWidget *list =
            makeDigitList(frame, QStringLiteral("List2_%1").arg(i), ConsoleLayout::routeList(i));
        // itemClicked comes from the mouse alone, so a row changed by code makes no sound. The
        // route lists pass false and so play ResetSound.
        connect(list, &QListWidget::itemClicked, this, [this] { playEntrySound(false); });
        m_routeLists[static_cast<size_t>(i)] = list;
    }
    auto *bar = new QFrame(frame);
    bar->setObjectName(QStringLiteral("Picture1"));
    bar->setGeometry(ConsoleLayout::ListBar);
    paintBlack(bar);
    auto *sectionCaption = makeLabel(QStringLiteral("区間"), frame, ConsoleLayout::SectionCaption,
                                     Qt::white, consoleFont(PGothic, 9));
    sectionCaption->setObjectName(QStringLiteral("Label7"));
    for (int i = 0; i < 3; ++i) {
        QListWidget *list =
            makeDigitList(frame, QStringLiteral("List3_%1").arg(i), ConsoleLayout::sectionList(i));
        // Unlike the route lists, a click on a section digit plays RouteSetSound.
        connect(list, &QListWidget::itemClicked, this, [this] { playEntrySound(true); });
        m_sectionLists[static_cast<size_t>(i)] = list;
    }
    auto *reset = new QPushButton(QStringLiteral("リセット"), frame);
    reset->setObjectName(QStringLiteral("Command1_0"));
    reset->setGeometry(ConsoleLayout::ListReset);
    reset->setFocusPolicy(Qt::NoFocus);
    // The number given to resetFrom matches this button's slot in m_resetButtons and the suffix of
    // its object name; the keypad's button uses 1.
    connect(reset, &QPushButton::clicked, this, [this] { resetFrom(0); });
    m_resetButtons[0] = reset;
}

void frmCtl::buildKeypad(QFrame *frame) {
    // The three displays in their bordered box: route - section.
    auto *box = new QLabel(frame);
    box->setObjectName(QStringLiteral("Label9"));
    box->setGeometry(ConsoleLayout::DisplayBox);
    box->setFrameShape(QFrame::Box);
    setColours(box, Qt::black, Qt::white);
    const QColor orange(255, 128, 0);
    const QFont displayFont = consoleFont(Gothic, 14.25);
    // Display 1 holds a fixed dash. Displays 0 and 2 start empty and are filled by showKeypad.
    // They are created after the box, so they are stacked above it.
    for (int i = 0; i < 3; ++i) {
        QLabel *display = makeLabel(i == 1 ? QStringLiteral("-") : QString(), frame,
                                    ConsoleLayout::Display[i], orange, displayFont);
        display->setObjectName(QStringLiteral("Label2_%1").arg(i));
        display->setAlignment(i == 1 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
        m_displays[static_cast<size_t>(i)] = display;
    }

    // 7 8 9 / 4 5 6 / 1 2 3 / 0 系統 区間
    static constexpr int layout[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, 10, 11}};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The index is the key's meaning, not its position: row 0, column 2 gives 9, while row
            // 3, column 1 gives 10, the 系統 key. The same number names the widget, picks its slot
            // in m_keys and goes to keypadKey.
            const int index = layout[row][col];
            auto *key = new QPushButton(frame);
            key->setObjectName(QStringLiteral("CommandButton1_%1").arg(index));
            key->setGeometry(ConsoleLayout::key(row, col, index));
            if (index < 10) {
                key->setText(QString::number(index));
                setButtonColour(key, QColor(224, 224, 224));
                key->setFont(consoleFont(PGothic, 15.75, true));
            } else {
                key->setText(index == 10 ? QStringLiteral("系統") : QStringLiteral("区間"));
                setButtonColour(key, QColor(255, 255, 0));
                key->setFont(consoleFont(PGothic, 8.25));
            }
            // Clicking a key leaves the keyboard focus where it was.
            key->setFocusPolicy(Qt::NoFocus);
            // The index is captured by value because the lambda runs long after this loop's
            // variable is gone.
            connect(key, &QPushButton::clicked, this, [this, index] { keypadKey(index); });
            m_keys[static_cast<size_t>(index)] = key;
        }
    }

    auto *reset = new QPushButton(QStringLiteral("リセット"), frame);
    reset->setObjectName(QStringLiteral("Command1_1"));
    reset->setGeometry(ConsoleLayout::KeypadReset);
    reset->setFocusPolicy(Qt::NoFocus);
    connect(reset, &QPushButton::clicked, this, [this] { resetFrom(1); });
    m_resetButtons[1] = reset;
}

// Digits and the two yellow keys share this path; m_keypad alone decides what an index does. The
// displays are refreshed after the press so that they show its result.
void frmCtl::keypadKey(int index) {
    playEntrySound(false);
    m_keypad.press(index);
    showKeypad();
}

void frmCtl::showKeypad() {
    m_displays[0]->setText(m_keypad.route);
    m_displays[2]->setText(m_keypad.section);
}

// The sound is read from m_options at each call, so a changed option is heard at the next click.
// Both sounds go out under the same name, "S1".
void frmCtl::playEntrySound(bool routeSetSound) {
    m_sound.PlaySoundFile(routeSetSound ? m_options.RouteSetSound : m_options.ResetSound,
                          QStringLiteral("S1"), false, 0);
}
