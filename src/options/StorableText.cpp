/*
 * Puts a short note over the right end of a line edit while its text does not fit code page 932,
 * and keeps the typed text clear of it.
 */
#include "options/StorableText.h"

#include "base/ByteString.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

class NotePlacer : public QObject {
public:
    // Owned by the box, like the note, so both pointers last as long as the placer needs them.
    NotePlacer(QLineEdit *box, QLabel *note) : QObject(box), m_box(box), m_note(note) {}

    // With a note 180 wide in a box 420 wide, the note goes to x 236 and the right text margin
    // becomes 184; storable text sets the margin back to 0.
    void place() {
        const bool storable = Cp932::canEncode(m_box->text());
        m_note->setVisible(!storable);
        const int width = storable ? 0 : m_note->width() + 4;
        m_note->move(m_box->width() - width, (m_box->height() - m_note->height()) / 2);
        m_box->setTextMargins(0, 0, width, 0);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_box && event->type() == QEvent::Resize)
            place();
        // The event is just observed; the box still handles it.
        return false;
    }

private:
    QLineEdit *m_box;
    QLabel *m_note;
};

} // namespace

void markUnstorableText(QLineEdit *box) {
    auto *note = new QLabel(QStringLiteral("設定ファイルでは「?」になります"), box);
    note->setObjectName(box->objectName() + QStringLiteral("_unstorable"));
    note->setToolTip(
        QStringLiteral("設定ファイル（.in4）が持てない文字は「?」で書かれます。"
                       "入力した名前は同じフォルダーの .ini に残り、次の起動でも使われます。"));
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->setStyleSheet(QStringLiteral("color: #a05000; background: transparent;"));
    // The size must be settled before place(), which computes with the note's width and height.
    note->adjustSize();
    // Placed again whenever the text changes and whenever the box is laid
    // out: a text restored before the dialog's layout gets the mark too.
    auto *placer = new NotePlacer(box, note);
    QObject::connect(box, &QLineEdit::textChanged, placer, &NotePlacer::place);
    box->installEventFilter(placer);
    placer->place();
}
