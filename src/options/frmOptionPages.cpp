// The six pages of the options dialog, each control bound to its field.
#include "options/frmOption.h"

#include "controls/K_Degit.h"
#include "options/OptionLook.h"
#include "options/PluginPage.h"
#include "options/StorableText.h"
#include "reslib/Pickers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Places the text by fixed coordinates relative to its parent; no layout is involved, so a longer
// caption needs a wider rectangle here. With `wrap` set the text starts at the top left, because a
// QLabel otherwise centres it vertically and a short note would float in the middle of its box.
QLabel *label(QWidget *parent, const QString &text, const QRect &place, bool wrap = false) {
    QLabel *l = wrap ? new NoteLabel(text, parent) : new QLabel(text, parent);
    l->setGeometry(place);
    l->setWordWrap(wrap);
    if (wrap)
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// A "..." button that opens a picker. Push buttons inside a QDialog are auto-default, so without
// switching that off, Return typed in a text box could press one of these and open a picker
// unasked.
QPushButton *browseButton(QWidget *parent, const QString &name, const QRect &place) {
    auto *b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(name);
    b->setGeometry(place);
    b->setAutoDefault(false);
    return b;
}

// A titled frame. The coordinates of whatever is later put inside count from the frame's own
// corner, not from the page's.
QGroupBox *group(QWidget *parent, const QString &title, const QRect &place) {
    auto *g = new QGroupBox(title, parent);
    g->setGeometry(place);
    return g;
}

// A radio button in a choice group, with its system name.
QRadioButton *radio(QWidget *parent, const QString &name, const QString &caption,
                    const QRect &place, QButtonGroup *choice, int id, bool wraps = false) {
    QRadioButton *b =
        wraps ? new WrappingRadioButton(caption, parent) : new QRadioButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    // The id is the number bindChoice exchanges with the model, so it must match the read and
    // write functions of the same choice. It is independent of the digit in the object name:
    // Option2_3 carries id 1.
    choice->addButton(b, id);
    return b;
}

// The list alternates between a caption and its pattern, so entries have to be added or removed in
// pairs.
QString soundFilter() {
    return fileFilterList({QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("*.wav"),
                           QStringLiteral("MIDIサウンド(*.mid)"), QStringLiteral("*.mid")});
}

QString pictureFilter() {
    return fileFilterList({QStringLiteral("ビットマップ(*.bmp)"), QStringLiteral("*.bmp"),
                           QStringLiteral("GIF画像(*.gif)"), QStringLiteral("*.gif"),
                           QStringLiteral("JPEG画像(*.jpg)"), QStringLiteral("*.jpg")});
}

} // namespace

// Two identical blocks 100 pixels apart, the fare data at 28 and the broadcast data at 128. The
// index i picks the caption, the field and the number in the object names together, so the arrays
// must stay in the same order.
void frmOption::buildPage0(QWidget *page) {
    const QString captions[2] = {QStringLiteral("運賃データ(*.hy3)のあるフォルダー："),
                                 QStringLiteral("放送用データ(*****Tp.csv)のあるフォルダー：")};
    const QString openers[2] = {QStringLiteral("上記運賃データの場所をエクスプローラで開く"),
                                QStringLiteral("上記放送用データの場所をエクスプローラで開く")};
    QString *fields[2] = {&m_options.FareDataFolder, &m_options.BroadcastDataFolder};
    for (int i = 0; i < 2; ++i) {
        const int top = 28 + i * 100;
        label(page, captions[i], QRect(12, top, 480, 16));
        QLineEdit *box = bindText(page, QStringLiteral("Text2_%1").arg(i),
                                  QRect(12, top + 18, 452, 22), *fields[i]);
        markUnstorableText(box);
        QPushButton *browse =
            browseButton(page, QStringLiteral("Command3_%1").arg(i), QRect(468, top + 18, 36, 22));
        connect(browse, &QPushButton::clicked, this, [this, box] {
            const QString folder = GetPathString(QString());
            // An empty result leaves the folder already entered untouched.
            if (!folder.isEmpty())
                box->setText(folder);
        });
        auto *open = new QPushButton(openers[i], page);
        open->setObjectName(QStringLiteral("Command10_%1").arg(i));
        open->setGeometry(12, top + 46, 330, 24);
        open->setAutoDefault(false);
        // The pointer is copied into the click handler because the `fields` array ends with this
        // function, while the model field it points to lives on. The folder is read at the click,
        // so the button opens whatever the field holds by then, not what it held when the page was
        // built.
        QString *field = fields[i];
        connect(open, &QPushButton::clicked, this,
                [this, field] { pickers().openFolder(this, *field); });
    }
}

// The controls on the left set up the ticket numbers and those on the right the board's pictures.
// The bindings keep references into the Options object, not copies, so that object has to outlive
// the dialog, and a new set of options has to be assigned into it rather than put in its place.
void frmOption::buildPage1(QWidget *page) {
    Options &o = m_options;
    // The ticket-number group, headed by the box that switches it.
    m_ticketGroup = group(page, QString(), QRect(8, 40, 246, 204));
    m_ticketGroup->setObjectName(QStringLiteral("fraSeiriNum"));
    // The parent is the page and not the group below it. Disabling a group disables its children
    // too, so a box inside the group it switches could not be ticked again once it had been
    // cleared.
    bindCheck(page, QStringLiteral("Check1"), QStringLiteral("整理券番号自動表示機能を使用"),
              QRect(12, 20, 236, 18), o.AutoTicketNumbers);
    QWidget *g = m_ticketGroup;
    label(g,
          QStringLiteral("※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにし"
                         "てください。"),
          QRect(8, 8, 230, 48), true);
    label(g, QStringLiteral("整理券番号のバックライトカラー(文字色)"), QRect(8, 62, 234, 16));
    const QString states[3] = {QStringLiteral("OFF："), QStringLiteral("ON1："),
                               QStringLiteral("ON2：")};
    // Each state takes 76 pixels, its caption first and its colour button 34 further on: the
    // buttons stand at 42, 118 and 194. The index is also the place in TicketNumberColors, in the
    // order OFF, ON1, ON2.
    for (int i = 0; i < 3; ++i) {
        const int left = 8 + i * 76;
        label(g, states[i], QRect(left, 86, 34, 16));
        bindColour(g, QStringLiteral("Command5_%1").arg(i), QRect(left + 34, 83, 36, 22),
                   o.TicketNumberColors[static_cast<size_t>(i)]);
    }
    label(g, QStringLiteral("整理券番号表示設定"), QRect(8, 116, 230, 16));
    bindCombo(g, QStringLiteral("Combo2"), QRect(8, 134, 230, 22),
              OptionLists::ticketNumberStyles(), o.TicketNumberStyle);
    bindCheck(g, QStringLiteral("Check2"), QStringLiteral("数字が1桁の番号は頭に0を付け足す"),
              QRect(8, 166, 234, 18), o.TicketNumberZeroPad);

    // The board's pictures.
    QGroupBox *panels = group(page, QStringLiteral("本体パネル"), QRect(262, 18, 246, 246));
    panels->setObjectName(QStringLiteral("fraPanel"));
    auto *assign = new QButtonGroup(panels);
    radio(panels, QStringLiteral("Option3_0"),
          QStringLiteral("内蔵しているパネルを自動で割り当てる"), QRect(8, 20, 236, 18), assign, 0);
    radio(panels, QStringLiteral("Option3_1"), QStringLiteral("個別に設定する"),
          QRect(8, 40, 236, 18), assign, 1);
    // Any mode other than Individual is shown as the automatic choice. The captured reference
    // refers to the model itself, so both functions remain valid after this one has returned.
    bindChoice(
        assign, [&o] { return o.PanelAssign == PanelAssignMode::Individual ? 1 : 0; },
        [&o](int id) {
            o.PanelAssign = id == 1 ? PanelAssignMode::Individual : PanelAssignMode::Auto;
        });

    const QString titles[3] = {QStringLiteral("バックライトOFF時の画像："),
                               QStringLiteral("ON1の画像："), QStringLiteral("ON2の画像：")};
    // The radio buttons "内蔵" and "ユーザーパネル" of each state, by index.
    static constexpr int builtInButton[3] = {7, 3, 4};
    // The object names do not follow the order on screen. The OFF state (s = 0) has Option3_7 and
    // Option3_6, ON1 has 3 and 2, and ON2 has 4 and 5; with 0 and 1 taken by the choice above,
    // each number from 0 to 7 occurs once. The ids stay 0 for built-in and 1 for the user's
    // picture in every state.
    static constexpr int userButton[3] = {6, 2, 5};
    // The frames start at 62, 122 and 182 and are 58 high, so the last ends at 240 within the 246
    // of the surrounding group. Each state has a button group of its own, which lets the three
    // pictures be chosen independently.
    for (int s = 0; s < 3; ++s) {
        QGroupBox *state = group(panels, titles[s], QRect(6, 62 + s * 60, 234, 58));
        state->setObjectName(QStringLiteral("fraPanelImage_%1").arg(s));
        m_imageGroups[static_cast<size_t>(s)] = state;
        auto *source = new QButtonGroup(state);
        radio(state, QStringLiteral("Option3_%1").arg(builtInButton[s]), QStringLiteral("内蔵"),
              QRect(8, 18, 52, 16), source, 0);
        radio(state, QStringLiteral("Option3_%1").arg(userButton[s]),
              QStringLiteral("ユーザーパネル"), QRect(64, 18, 130, 16), source, 1);
        // A fresh reference in each pass, so that the two functions below stay tied to this
        // state's entry and not to the loop variable.
        PanelSource &field = o.PanelSources[static_cast<size_t>(s)];
        bindChoice(
            source, [&field] { return field == PanelSource::User ? 1 : 0; },
            [&field](int id) { field = id == 1 ? PanelSource::User : PanelSource::BuiltIn; });
        QLineEdit *path =
            bindText(state, QStringLiteral("txtSelectPanel_%1").arg(s), QRect(8, 36, 188, 18),
                     o.PanelImagePaths[static_cast<size_t>(s)]);
        markUnstorableText(path);
        QPushButton *browse =
            browseButton(state, QStringLiteral("Command6_%1").arg(s), QRect(200, 36, 28, 18));
        connect(browse, &QPushButton::clicked, this, [this, path] {
            // Choosing a picture does not select "ユーザーパネル".
            const QString file = pickers().Zk3FileDlg(this, 0, pictureFilter(), QString(),
                                                      QStringLiteral("パネル画像の選択"));
            if (!file.isEmpty())
                path->setText(file);
        });
    }

    QLabel *note = label(
        page,
        QStringLiteral("※ユーザーパネルには、現在の機種に対応の画像をご使用ください。大きいパネルの"
                       "場合、はみ出た部分（右・下）が切り取られます。逆に小さいパネルの場合は左上"
                       "から表示され、余白部分はグレーになりますのでご注意ください。"),
        QRect(8, 270, 500, 58), true);
    QPalette pal = note->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 0));
    note->setPalette(pal);
    // A label does not paint its background by default; without this the yellow set in the palette
    // would not be seen.
    note->setAutoFillBackground(true);
}

// The upper group sets the three digit colours and shows a sample; the lower one has four rows
// that say which cell shows which piece of information. The lower controls are also kept by index
// in m_infoChecks and m_infoCombos, where the enabling rules find them.
void frmOption::buildPage2(QWidget *page) {
    Options &o = m_options;
    QGroupBox *digits = group(
        page,
        QStringLiteral("デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）"),
        QRect(8, 20, 500, 100));
    const QString captions[3] = {QStringLiteral("背景色："), QStringLiteral("未発光時の文字色："),
                                 QStringLiteral("発光時の文字色：")};
    // The order decides which field Command8_0 to Command8_2 write and has to match the captions
    // above: background, unlit, lit.
    Colour *fields[3] = {&o.DigitBackColor, &o.DigitUnlitColor, &o.DigitLitColor};
    for (int i = 0; i < 3; ++i) {
        label(digits, captions[i], QRect(12, 24 + i * 24, 120, 16));
        bindColour(digits, QStringLiteral("Command8_%1").arg(i), QRect(136, 21 + i * 24, 48, 22),
                   *fields[i]);
    }
    label(digits, QStringLiteral("プレビュー"), QRect(240, 24, 100, 16));
    // A sample of three digits showing 123. The number is not bound to the model; the control is
    // kept in m_preview so that its colours can be changed later.
    m_preview = new K_Degit(digits);
    m_preview->setObjectName(QStringLiteral("K_Degit1"));
    m_preview->setDegitSize(0);
    m_preview->setKeta(3);
    m_preview->setValue(123);
    m_preview->setUserSet(false);
    m_preview->move(240, 44);

    QGroupBox *info = group(page, QStringLiteral("情報用数字の設定"), QRect(8, 126, 500, 138));
    InfoDigitsOptions &d = o.InfoDigits;
    const QStringList cells = OptionLists::numbers(12);
    const QString fill = QStringLiteral("コマ目に表示する。");
    // One row: its box, then lists and texts in caption order.
    auto row = [&](int y) {
        // The rows, unlike the rest of the page, use a layout, so each control follows the end of
        // the caption before it. They start at 20, 48, 76 and 104 and are 26 high, so the last
        // ends at 130 within the group's 138.
        auto *w = new QWidget(info);
        w->setGeometry(8, y, 488, 26);
        auto *layout = new QHBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        return layout;
    };
    // The index serves as both the number in the object name and the slot in m_infoCombos, so each
    // of 0 to 4 may be used only once. The rectangle is empty because the layout places the list;
    // only its width is fixed here. The parent is the row's own widget, which is what the layout's
    // parentWidget returns.
    auto cellList = [&](QHBoxLayout *layout, int index, ListIndex &field, const QStringList &e) {
        QComboBox *c = bindCombo(layout->parentWidget(), QStringLiteral("Combo4_%1").arg(index),
                                 QRect(), e, field);
        c->setFixedWidth(52);
        layout->addWidget(c);
        m_infoCombos[static_cast<size_t>(index)] = c;
    };
    // Works like cellList, with the slots of m_infoChecks. Boxes 0 to 3 head the four rows, and 4
    // is the additional box in the first row.
    auto box = [&](QHBoxLayout *layout, int index, const QString &caption, CheckState &field) {
        QCheckBox *c = bindCheck(layout->parentWidget(), QStringLiteral("Check3_%1").arg(index),
                                 caption, QRect(), field);
        layout->addWidget(c);
        m_infoChecks[static_cast<size_t>(index)] = c;
    };
    auto text = [](QHBoxLayout *layout, const QString &caption) {
        layout->addWidget(new QLabel(caption, layout->parentWidget()));
    };

    QHBoxLayout *r0 = row(20);
    box(r0, 0, QStringLiteral("停留所の順番（区間・個数）を、"), d.StopOrder.Shown);
    cellList(r0, 0, d.StopOrder.CellIndex, cells);
    text(r0, fill);
    r0->addSpacing(8);
    box(r0, 4, QStringLiteral("0から数える"), d.StopOrderFromZero);
    // The stretch takes the spare width at the end of the row; without it the controls would be
    // spread apart instead of standing together on the left.
    r0->addStretch();
    QHBoxLayout *r1 = row(48);
    box(r1, 1, QStringLiteral("整理券番号を、"), d.TicketNumber.Shown);
    cellList(r1, 1, d.TicketNumber.CellIndex, cells);
    text(r1, fill);
    r1->addStretch();
    QHBoxLayout *r2 = row(76);
    box(r2, 2, QStringLiteral("系統番号を、"), d.RouteNumber.Shown);
    cellList(r2, 2, d.RouteNumber.CellIndex, cells);
    text(r2, fill);
    r2->addStretch();
    QHBoxLayout *r3 = row(104);
    box(r3, 3, QStringLiteral("データの"), d.DataValue.Shown);
    // The column list comes first on screen but has index 4. That leaves 3 for the cell list, so
    // in all four rows the cell list has the same index as the row's box.
    cellList(r3, 4, d.DataValueColumnIndex, OptionLists::numbers(150));
    text(r3, QStringLiteral("列目の値を、"));
    cellList(r3, 3, d.DataValue.CellIndex, cells);
    text(r3, fill);
    r3->addStretch();

    label(
        page,
        QStringLiteral("デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定して"
                       "ください。また、これら情報用数字は運賃の表示よりも優先されます。"),
        QRect(8, 272, 500, 48), true);
}

// Two groups of the same build, one for the stop name and one for the 「次は」 prefix, each with its
// own colour, font and bold fields. The Command9 numbers run on across both groups: 0 and 1 are in
// the first, 2 in the second.
void frmOption::buildPage3(QWidget *page) {
    Options &o = m_options;
    QGroupBox *names = group(page, QStringLiteral("停名部分の設定"), QRect(8, 20, 500, 128));
    label(names, QStringLiteral("背景色："), QRect(12, 24, 130, 16));
    bindColour(names, QStringLiteral("Command9_0"), QRect(146, 21, 48, 22), o.StopNameBackColor);
    label(names, QStringLiteral("文字色："), QRect(12, 50, 130, 16));
    bindColour(names, QStringLiteral("Command9_1"), QRect(146, 47, 48, 22), o.StopNameForeColor);
    label(names, QStringLiteral("フォントオプション："), QRect(12, 76, 130, 16));
    bindCombo(names, QStringLiteral("Combo3"), QRect(146, 73, 300, 22),
              OptionLists::stopNameFontModes(), o.StopNameFontMode);
    bindCheck(names, QStringLiteral("Check4"),
              QStringLiteral("太字（表示の不具合はサポート対象外）"), QRect(12, 102, 400, 18),
              o.StopNameBold);

    QGroupBox *tsugi =
        group(page, QStringLiteral("「次は」の表示設定(データの最初は「次は」は表示されません)"),
              QRect(8, 156, 500, 128));
    label(tsugi, QStringLiteral("「次は」表示オプション："), QRect(12, 24, 140, 16));
    bindCombo(tsugi, QStringLiteral("Combo6"), QRect(156, 21, 300, 22), OptionLists::tsugiwaModes(),
              o.TsugiwaMode);
    label(tsugi, QStringLiteral("「次は」の文字色："), QRect(12, 50, 140, 16));
    bindColour(tsugi, QStringLiteral("Command9_2"), QRect(156, 47, 48, 22), o.TsugiwaColor);
    label(tsugi, QStringLiteral("フォントオプション："), QRect(12, 76, 140, 16));
    bindCombo(tsugi, QStringLiteral("Combo5"), QRect(156, 73, 300, 22),
              OptionLists::tsugiwaFontModes(), o.TsugiwaFontMode);
    bindCheck(tsugi, QStringLiteral("Check5"),
              QStringLiteral("太字（表示の不具合はサポート対象外）"), QRect(12, 102, 400, 18),
              o.TsugiwaBold);
}

// A path box with its picker button, used for every sound. The index only forms the object names
// and must be unique over the whole page: 0 and 1 are the two rows at the top, 3 to 6 belong to
// the sounds before announcements and 7 to 10 to those for forward and back. The field is handed
// on by reference and stays bound, so it must belong to the model.
void frmOption::soundRow(QWidget *parent, int index, const QRect &box, QString &field) {
    QLineEdit *text = bindText(parent, QStringLiteral("txtSelectSound_%1").arg(index), box, field);
    markUnstorableText(text);
    // QRect's right() is the last pixel inside the box, so adding 4 leaves a gap of 3. For the box
    // at 160 with width 312, right() is 471, the button starts at 475 and ends before 503.
    QPushButton *browse = browseButton(parent, QStringLiteral("cmdSelectSound_%1").arg(index),
                                       QRect(box.right() + 4, box.top(), 28, box.height()));
    connect(browse, &QPushButton::clicked, this, [this, text] {
        const QString file = pickers().Zk3FileDlg(this, 0, soundFilter(), QString(),
                                                  QStringLiteral("サウンドの選択"));
        if (!file.isEmpty())
            text->setText(file);
    });
}

void frmOption::buildPage4(QWidget *page) {
    Options &o = m_options;
    label(page, QStringLiteral("系統設定時のサウンド："), QRect(8, 22, 150, 16));
    soundRow(page, 0, QRect(160, 20, 312, 20), o.RouteSetSound);
    label(page, QStringLiteral("リセット時のサウンド："), QRect(8, 44, 150, 16));
    soundRow(page, 1, QRect(160, 42, 312, 20), o.ResetSound);

    auto *sub = new QButtonGroup(page);
    const QString captions[2] = {QStringLiteral("放送前のサウンド..."),
                                 QStringLiteral("送り・戻し時のサウンド...")};
    // Button 1 stands on the left and button 0 on the right, so the order on screen is the reverse
    // of the ids. The ids are also the indices of m_soundButtons and m_soundGroups.
    const QRect places[2] = {QRect(182, 66, 170, 24), QRect(8, 66, 170, 24)};
    for (int i = 0; i < 2; ++i) {
        // Drawn down while its group is in front, as the page buttons are.
        auto *b = new PageButton(captions[i], page);
        b->setObjectName(QStringLiteral("Option5_%1").arg(i));
        b->setGeometry(places[i]);
        sub->addButton(b, i);
        m_soundButtons[static_cast<size_t>(i)] = b;
    }
    // Checking a button from code does not emit idClicked, so this only draws it down and does not
    // run Option5_Click while the groups below are still null.
    m_soundButtons[static_cast<size_t>(m_soundSubPage)]->setChecked(true);
    connect(sub, &QButtonGroup::idClicked, this, [this](int id) { Option5_Click(id); });

    // Both groups take up the same rectangle at (8, 94), so only one of them may be visible at a
    // time.
    m_soundGroups[1] = buildForwardSoundGroup(page);
    m_soundGroups[0] = buildPreBroadcastGroup(page);

    label(page,
          QStringLiteral(
              "「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、"
              "あらかじめご了承ください。"),
          QRect(8, 302, 500, 30), true);
}

QWidget *frmOption::buildForwardSoundGroup(QWidget *page) {
    StepSoundOptions &s = m_options.StepSound;
    QGroupBox *g = group(page, QStringLiteral("送り・戻し時のサウンド"), QRect(8, 94, 500, 206));
    g->setObjectName(QStringLiteral("fraStepSound"));
    label(g, QStringLiteral("再生方法"), QRect(10, 20, 60, 16));
    // Four radio buttons share this frame. Qt would treat them as one exclusive set because they
    // have the same parent; the two button groups split them into the playing method and the rule,
    // each with its own selection.
    auto *sync = new QButtonGroup(g);
    radio(g, QStringLiteral("Option6_0"),
          QStringLiteral("同期再生(サウンドが完全に再生された後で運賃切り替え)"),
          QRect(72, 18, 420, 18), sync, 0);
    radio(g, QStringLiteral("Option6_1"),
          QStringLiteral("非同期再生(サウンドを再生しながら運賃切り替え)"), QRect(72, 36, 420, 18),
          sync, 1);
    // The synchronous button has id 0, so the flag and the id run opposite ways: a click on
    // Option6_1 gives id 1 and sets Sync to false.
    bindChoice(
        sync, [&s] { return s.Sync ? 0 : 1; }, [&s](int id) { s.Sync = id == 0; });

    auto *rule = new QButtonGroup(g);
    radio(g, QStringLiteral("Option2_0"), QStringLiteral("常に右記のサウンドを鳴らす"),
          QRect(10, 58, 200, 18), rule, 0);
    soundRow(g, 7, QRect(214, 56, 248, 20), s.AlwaysFile);
    radio(
        g, QStringLiteral("Option2_1"),
        QStringLiteral("運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを"
                       "鳴らす（指定した列のデータの内容が1～3以外の場合はサウンドは鳴りません）"),
        QRect(10, 80, 484, 32), rule, 1, true);
    bindChoice(
        rule, [&s] { return s.Rule == StepSoundRule::ByColumn ? 1 : 0; },
        [&s](int id) { s.Rule = id == 1 ? StepSoundRule::ByColumn : StepSoundRule::Always; });

    label(g, QStringLiteral("運賃データの"), QRect(28, 118, 76, 16));
    bindCombo(g, QStringLiteral("Combo1"), QRect(104, 115, 64, 22), OptionLists::numbers(150),
              s.ColumnIndex);
    label(g, QStringLiteral("列目"), QRect(172, 118, 30, 16));
    label(g, QStringLiteral("のデータが、"), QRect(204, 118, 90, 16));
    // The captions count from 1 and the files from 0: the row for 「1」 is bound to ValueFiles[0]
    // and named txtSelectSound_8. The rows stand at 140, 162 and 184, and the last ends at 204
    // within the frame's 206.
    for (int v = 0; v < 3; ++v) {
        const int y = 140 + v * 22;
        label(g, QStringLiteral("「%1」の場合").arg(v + 1), QRect(28, y + 2, 80, 16));
        soundRow(g, 8 + v, QRect(110, y, 352, 20), s.ValueFiles[static_cast<size_t>(v)]);
    }
    return g;
}

// Built like the forward and back group but bound to its own options. The Option2 names continue
// with 2 and 3, while the ids start again at 0 because this choice is a separate one.
QWidget *frmOption::buildPreBroadcastGroup(QWidget *page) {
    PreBroadcastSoundOptions &s = m_options.PreBroadcastSound;
    QGroupBox *g = group(page,
                         QStringLiteral("放送前のサウンド：※音声合成放送機能が有効でない場合は以下"
                                        "の設定は意味を持ちません。"),
                         QRect(8, 94, 500, 206));
    g->setObjectName(QStringLiteral("fraPreBroadcastSound"));
    label(g, QStringLiteral("再生方法"), QRect(10, 20, 60, 16));
    auto *sync = new QButtonGroup(g);
    radio(g, QStringLiteral("Option7_0"),
          QStringLiteral("同期再生(サウンドが完全に再生された後で放送開始)"),
          QRect(72, 18, 420, 18), sync, 0);
    radio(g, QStringLiteral("Option7_1"),
          QStringLiteral("非同期再生(サウンドを再生しながら放送開始)"), QRect(72, 36, 420, 18),
          sync, 1);
    bindChoice(
        sync, [&s] { return s.Sync ? 0 : 1; }, [&s](int id) { s.Sync = id == 0; });

    auto *rule = new QButtonGroup(g);
    radio(g, QStringLiteral("Option2_2"), QStringLiteral("常に右記のサウンドを鳴らす"),
          QRect(10, 58, 200, 18), rule, 0);
    soundRow(g, 3, QRect(214, 56, 248, 20), s.AlwaysFile);
    radio(g, QStringLiteral("Option2_3"),
          QStringLiteral("放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴ら"
                         "す（フラグの内容が1～3以外の場合はサウンドは鳴りません）"),
          QRect(10, 80, 484, 32), rule, 1, true);
    bindChoice(
        rule, [&s] { return s.Rule == PreBroadcastRule::ByFlag ? 1 : 0; },
        [&s](int id) { s.Rule = id == 1 ? PreBroadcastRule::ByFlag : PreBroadcastRule::Always; });

    // The rows start at 118, higher than in the other group, since there is no column list above
    // them. The row for 「1」 takes FlagFiles[0] and txtSelectSound_4.
    for (int v = 0; v < 3; ++v) {
        const int y = 118 + v * 22;
        label(g, QStringLiteral("「%1」の場合").arg(v + 1), QRect(28, y + 2, 80, 16));
        soundRow(g, 4 + v, QRect(110, y, 352, 20), s.FlagFiles[static_cast<size_t>(v)]);
    }
    return g;
}

void frmOption::buildPage5(QWidget *page) {
    // The ticket preview's switch and its two groups; PluginPage fills the
    // groups and runs the switch.
    m_useSeiriPrev = bindCheck(page, QStringLiteral("chkUseSeiriPrev"),
                               QStringLiteral("整理券プレビュー機能を使用する"),
                               QRect(12, 22, 300, 18), m_options.UseTicketPreview);
    m_pluginGroup = group(page, QStringLiteral("整理券プラグイン設定"), QRect(8, 46, 500, 170));
    m_pluginGroup->setObjectName(QStringLiteral("fraSeiriPlugin"));
    m_dateGroup = group(
        page,
        QStringLiteral("日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"),
        QRect(8, 222, 500, 104));
    m_dateGroup->setObjectName(QStringLiteral("fraSeiriDate"));
    // Has to come last: the switch and the two groups that the plug-in page works with are null
    // until the lines above have set them.
    m_pluginPage->build();
}
