/*
 * Lets the user set how a row of digits shows zeros, how far it is shifted and how many places are
 * filled with zeros. Call_dlg100() goes through the shared service to run(), which builds the
 * dialog from the caller's values, waits in exec() and then copies the outcome back through
 * values(). While the dialog is open, a change in either spin box redraws the previews of the four
 * zero modes. The starting values stay in members, so a cancelled dialog can hand them back
 * unchanged.
 */
#include "reslib/Dlg100.h"

#include "display/DegitFace.h"
#include "display/DegitText.h"
#include "reslib/KeepInReach.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Indexed by zero mode. The constructor uses the same index as the button id, and
// refreshPreviews() passes it to DegitText::display(), so the order of the texts must follow the
// mode numbers.
const char *const modeTexts[4] = {
    "0 と空欄は何も表示しない",
    "0 と空欄は「0」を表示する",
    "-1 は「0」を表示し、0 は何も表示しない",
    "-1、0、空欄はどれも「0」を表示する",
};

} // namespace

qint32 QtDigitDialogService::run(QWidget *owner, qint16 keta, qint16 &zeroMode, qint16 &shift,
                                 qint16 &fillZero) {
    Dlg100 dlg(owner ? owner->window() : nullptr, keta, zeroMode, shift, fillZero);
    keepInReach(&dlg);
    const int result = dlg.exec();
    // Must come after exec(): values() goes by result(), and until the dialog is accepted it gives
    // back the starting values.
    dlg.values(zeroMode, shift, fillZero);
    return result == QDialog::Accepted ? 1 : 0;
}

DigitDialogService &standardDigitDialog() {
    static QtDigitDialogService real;
    return real;
}

qint32 Call_dlg100(QWidget *owner, qint16 keta, qint16 &zeroMode, qint16 &shift, qint16 &fillZero) {
    return standardDigitDialog().run(owner, keta, zeroMode, shift, fillZero);
}

Dlg100::Dlg100(QWidget *owner, qint16 keta, qint16 zeroMode, qint16 shift, qint16 fillZero)
    : QDialog(owner), m_keta(keta), m_zeroMode(zeroMode), m_shift(shift), m_fillZero(fillZero) {
    setObjectName(QStringLiteral("dlg100"));
    setWindowTitle(QStringLiteral("桁設定"));
    setWindowModality(Qt::WindowModal);
    // Bounds the spin box ranges whatever count is passed in: 0 gives 1 cell and 20 gives 15. The
    // label below still shows keta as given.
    const int cells = qBound(1, int(keta), 15);

    auto *top = new QVBoxLayout(this);
    auto *ketaLabel = new QLabel(QStringLiteral("桁数: %1").arg(keta), this);
    ketaLabel->setObjectName(QStringLiteral("lblKeta"));
    top->addWidget(ketaLabel);

    auto *zeroBox = new QGroupBox(QStringLiteral("ゼロ表示"), this);
    auto *grid = new QGridLayout(zeroBox);
    grid->addWidget(new QLabel(QStringLiteral("0 のとき"), zeroBox), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("-1 のとき"), zeroBox), 0, 2);
    m_modes = new QButtonGroup(this);
    for (int m = 0; m < 4; ++m) {
        auto *b = new QRadioButton(QString::fromUtf8(modeTexts[m]), zeroBox);
        b->setObjectName(QStringLiteral("optZeroMode%1").arg(m));
        m_modes->addButton(b, m);
        grid->addWidget(b, m + 1, 0);
        for (int col = 1; col <= 2; ++col) {
            auto *pv = new QLabel(zeroBox);
            pv->setObjectName(QStringLiteral("picPreview%1_%2").arg(m).arg(col - 1));
            grid->addWidget(pv, m + 1, col);
            // Appended row by row, so the preview for mode m and column col is entry m * 2 + col,
            // which refreshPreviews() relies on. The -1 preview of mode 2 is entry 5.
            m_previews << pv;
        }
    }
    // A mode outside 0 to 3 has no button, so none is checked; values() then keeps the given mode
    // unless the user picks one.
    if (QAbstractButton *b = m_modes->button(zeroMode))
        b->setChecked(true);
    top->addWidget(zeroBox);

    auto *form = new QFormLayout;
    m_shiftBox = new QSpinBox(this);
    m_shiftBox->setObjectName(QStringLiteral("txtShift"));
    // With 4 cells the shift runs from 0 to 3. setValue() pulls a value outside the range to its
    // nearest end, and OK returns that.
    m_shiftBox->setRange(0, cells - 1);
    m_shiftBox->setValue(shift);
    m_shiftBox->setSuffix(QStringLiteral(" 桁"));
    form->addRow(QStringLiteral("左へずらす桁数:"), m_shiftBox);
    m_fillBox = new QSpinBox(this);
    m_fillBox->setObjectName(QStringLiteral("txtFillZero"));
    m_fillBox->setRange(0, cells);
    m_fillBox->setValue(fillZero);
    // Shown instead of the number when the box is at its minimum, 0.
    m_fillBox->setSpecialValueText(QStringLiteral("しない"));
    m_fillBox->setSuffix(QStringLiteral(" 桁"));
    form->addRow(QStringLiteral("ゼロで埋める桁数:"), m_fillBox);
    top->addLayout(form);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton *cancel =
        buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    top->addWidget(buttons);

    // Connected once both boxes exist and hold their values, because refreshPreviews() reads both.
    // Setting the values above therefore draws nothing, and the first draw is called directly.
    connect(m_shiftBox, &QSpinBox::valueChanged, this, &Dlg100::refreshPreviews);
    connect(m_fillBox, &QSpinBox::valueChanged, this, &Dlg100::refreshPreviews);
    refreshPreviews();
}

void Dlg100::refreshPreviews() {
    Degit::Look look;
    look.keta = qBound(1, int(m_keta), 15);
    look.degitSize = 3;
    look.baseForeColor = 9868950;
    look.backColor = 8421504;
    look.rule = Degit::currentCreationRule();
    look.dpr = devicePixelRatioF();
    for (int m = 0; m < 4; ++m) {
        for (int col = 0; col < 2; ++col) {
            // Uses the row's mode m, not the checked one, so the choice of mode needs no redraw.
            const QString kept = DegitText::display(col == 0 ? 0 : -1, m, m_fillBox->value(),
                                                    m_shiftBox->value(), look.keta);
            QImage img = Degit::sharedRenderer().render(look, 7525112, kept);
            m_previews[m * 2 + col]->setPixmap(QPixmap::fromImage(img));
        }
    }
}

void Dlg100::values(qint16 &zeroMode, qint16 &shift, qint16 &fillZero) const {
    if (result() != QDialog::Accepted) {
        zeroMode = m_zeroMode;
        shift = m_shift;
        fillZero = m_fillZero;
        return;
    }
    zeroMode = m_modes->checkedId() >= 0 ? qint16(m_modes->checkedId()) : m_zeroMode;
    shift = qint16(m_shiftBox->value());
    fillZero = qint16(m_fillBox->value());
}
