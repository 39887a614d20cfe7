// chimei_demo [name] [tsugiwaMode] [speed] [startWait] [tsugiwaColor 0xBBGGRR]
// The strip at its board position on a 529 x 282 window, in the board's
// colours: back RGB(64, 64, 64), fore RGB(255, 192, 128).
#include "base/Fonts.h"
#include "controls/ChimeiCtl_DX.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    installFontSubstitutions();
    const QStringList args = app.arguments();
    QWidget board;
    board.setObjectName(QStringLiteral("Form1"));
    board.setFixedSize(529, 282);
    auto *ctl = new ChimeiCtl_DX(&board);
    ctl->setObjectName(QStringLiteral("ChimeiCtl"));
    ctl->move(80, 18);
    ctl->setTsugiwaMode(static_cast<qint16>(args.value(2, QStringLiteral("0")).toInt()));
    ctl->setSpeed(static_cast<qint16>(args.value(3, QStringLiteral("5")).toInt()));
    ctl->setScrollStartWait(args.value(4, QStringLiteral("1500")).toInt());
    if (args.size() > 5)
        ctl->setTsugiwaColor(args[5].toUInt(nullptr, 0));
    board.move(0, 0);
    board.show();
    ctl->SetChimei(args.value(1, QStringLiteral("系統選別中")));
    return app.exec();
}
