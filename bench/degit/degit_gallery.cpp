// Shows the fare cells as the board lays them out, and every style and size
// beside them, for a look by eye. Double-click a cell for its digit settings.
#include "base/Colour.h"
#include "controls/K_Degit.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

int main(int argc, char **argv) {
    QApplication app(argc, argv);

    // The board: twelve three-cell fare cells on a 529 x 282 window.
    QWidget board;
    board.setObjectName(QStringLiteral("board"));
    board.setFixedSize(529, 282);
    board.setAutoFillBackground(true);
    QPalette pal = board.palette();
    pal.setColor(QPalette::Window, toQColor(RGB(128, 128, 128)));
    board.setPalette(pal);
    board.move(0, 0);
    const QVariant values[12] = {0,    170, 210, 250, 1250, 5, 380, -1, QStringLiteral(" "),
                                 1020, 440, 999};
    for (int i = 0; i < 12; ++i) {
        auto *d = new K_Degit(&board);
        d->setObjectName(QStringLiteral("Degit(%1)").arg(i + 1));
        d->setKeta(3);
        d->setDegitSize(2);
        d->setDegitStyle(1);
        d->move(12 + (i % 6) * 86, 40 + (i / 6) * 120);
        QObject::connect(d, &K_Degit::DblClick, d, [d] { d->ShowSetDlg(); });
        if (argc > 1 && QByteArray(argv[1]) == "--blank")
            d->setValue(0);
        else
            d->setValue(values[i]);
    }
    board.show();

    // Every style in every size.
    QWidget gallery;
    gallery.move(560, 0);
    auto *grid = new QGridLayout(&gallery);
    for (int style = 0; style < 3; ++style) {
        grid->addWidget(new QLabel(QStringLiteral("DegitStyle %1").arg(style)), 0, style + 1);
        for (int size = 0; size < 4; ++size) {
            if (style == 0)
                grid->addWidget(new QLabel(QStringLiteral("DegitSize %1").arg(size)), size + 1, 0);
            auto *d = new K_Degit;
            d->setDegitStyle(qint16(style));
            d->setDegitSize(qint16(size));
            d->setKeta(5);
            d->setValue(size == 3 ? QVariant(QStringLiteral("-4.5")) : QVariant(1234 * (size + 1)));
            QObject::connect(d, &K_Degit::DblClick, d, [d] { d->ShowSetDlg(); });
            grid->addWidget(d, size + 1, style + 1);
        }
    }
    gallery.show();
    return app.exec();
}
