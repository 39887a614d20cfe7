// The floors the start-up of the simulator is compared with:
//   floor_window          a bare Qt window of the board's size
//   floor_window text     the same window showing one line of Japanese text
//                         in a CJK face, which any program pays to show the board
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {
class TextWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        QFont font(QStringLiteral("IPAGothic"));
        font.setPixelSize(19);
        p.setFont(font);
        p.drawText(20, 40, QStringLiteral("次は　県立総合運動公園前"));
    }
};
} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const bool text = argc > 1 && qstrcmp(argv[1], "text") == 0;
    QWidget bare;
    TextWindow withText;
    QWidget &window = text ? static_cast<QWidget &>(withText) : bare;
    window.resize(529, 282);
    window.show();
    return QApplication::exec();
}
