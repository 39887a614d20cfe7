#include "options/StorableText.h"

#include "base/ByteString.h"

#include <QLabel>
#include <QLineEdit>

void markUnstorableText(QLineEdit *box) {
    auto *note = new QLabel(QStringLiteral("保存できない文字があります"), box);
    note->setObjectName(box->objectName() + QStringLiteral("_unstorable"));
    note->setToolTip(QStringLiteral("設定ファイルに保存できない文字が含まれています"));
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->setStyleSheet(QStringLiteral("color: #c00000; background: transparent;"));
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
