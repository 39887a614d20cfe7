#include "options/StorableText.h"

#include "base/ByteString.h"

#include <QLabel>
#include <QLineEdit>

void markUnstorableText(QLineEdit *box) {
    auto *note = new QLabel(QStringLiteral("設定ファイルでは「?」になります"), box);
    note->setObjectName(box->objectName() + QStringLiteral("_unstorable"));
    note->setToolTip(
        QStringLiteral("設定ファイル（.in4）が持てない文字は「?」で書かれます。"
                       "入力した名前は同じフォルダーの .ini に残り、次の起動でも使われます。"));
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->setStyleSheet(QStringLiteral("color: #a05000; background: transparent;"));
    note->adjustSize();
    const auto show = [box, note](const QString &text) {
        const bool storable = Cp932::canEncode(text);
        note->setVisible(!storable);
        const int width = storable ? 0 : note->width() + 4;
        note->move(box->width() - width, (box->height() - note->height()) / 2);
        box->setTextMargins(0, 0, width, 0);
    };
    QObject::connect(box, &QLineEdit::textChanged, note, show);
    show(box->text());
}
