// The floors the start-up of the simulator is compared with:
//   floor_window          a bare Qt window of the board's size
//   floor_window text     the same window showing one line of Japanese text
//                         in a CJK face, which any program pays to show the board
//   floor_window two      the two-window floor: that window and a second one of
//                         the console's size with a line in the console's
//                         proportional CJK face, which any program pays to
//                         show both windows
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <utility>

namespace {
class TextWindow : public QWidget {
public:
    explicit TextWindow(QString face = QStringLiteral("IPAGothic"),
                        QString line = QStringLiteral("次は　県立総合運動公園前"))
        : m_face(std::move(face)), m_line(std::move(line)) {}

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        QFont font(m_face);
        font.setPixelSize(19);
        p.setFont(font);
        p.drawText(20, 40, m_line);
    }

private:
    QString m_face, m_line;
};
} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const bool two = argc > 1 && qstrcmp(argv[1], "two") == 0;
    const bool text = two || (argc > 1 && qstrcmp(argv[1], "text") == 0);
    QWidget bare;
    TextWindow withText;
    QWidget &window = text ? static_cast<QWidget &>(withText) : bare;
    window.resize(529, 282);
    window.show();
    // The console's size, shown after the board as the program shows them.
    TextWindow second(QStringLiteral("IPAPGothic"), QStringLiteral("運賃表示　整理券"));
    if (two) {
        second.resize(353, 173);
        second.show();
    }
    return QApplication::exec();
}
