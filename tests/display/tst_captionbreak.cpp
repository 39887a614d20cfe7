// Where captions and notes break: at the full-width blanks, after a
// particle or a punctuation mark, never before a closing mark or a small
// kana, and never with a lone closing syllable on the last line.
#include "display/CaptionBreak.h"

#include <QTest>

class TestCaptionBreak : public QObject {
    Q_OBJECT
private slots:
    void breaks_data();
    void breaks();
    void notesKeepTheRules_data();
    void notesKeepTheRules();
};

namespace {
// Every character one unit wide: the width is a number of characters.
qreal units(QStringView s) {
    return qreal(s.size());
}
} // namespace

void TestCaptionBreak::breaks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("after the particle と")
        << "パネルと整理券番号表示" << 8
        << QStringList{QStringLiteral("パネルと"), QStringLiteral("整理券番号表示")};
    QTest::newRow("after 部品と") << QStringLiteral("デジタル部品と情報用数字") << 8
                                  << QStringList{QStringLiteral("デジタル部品と"),
                                                 QStringLiteral("情報用数字")};
    QTest::newRow("at the full-width blank")
        << "運賃データと　放送用データ" << 8
        << QStringList{QStringLiteral("運賃データと"), QStringLiteral("放送用データ")};
    QTest::newRow("blanks only break")
        << "　　整理券　　　プレビュー" << 8
        << QStringList{QStringLiteral("整理券"), QStringLiteral("プレビュー")};
    QTest::newRow("fits") << QStringLiteral("停名の設定") << 8
                          << QStringList{QStringLiteral("停名の設定")};
    QTest::newRow("no lone ださい。") << "ありますので、あらかじめご了承ください。" << 16
                                      << QStringList{QStringLiteral("ありますので、"),
                                                     QStringLiteral("あらかじめご了承ください。")};
    QTest::newRow("no lone ん。") << QStringLiteral("ファイル名を入れないと鳴りません。") << 15
                                  << QStringList{QStringLiteral("ファイル名を"),
                                                 QStringLiteral("入れないと鳴りません。")};
    QTest::newRow("no line starts with 。")
        << "設定してくださいますか。はい" << 11
        << QStringList{QStringLiteral("設定してくださいま"), QStringLiteral("すか。はい")};
    QTest::newRow("not inside Latin")
        << "プラグインMT12.4SPを選択" << 12
        << QStringList{QStringLiteral("プラグイン"), QStringLiteral("MT12.4SPを選択")};
    QTest::newRow("after a closing mark")
        << "停名の「次は」の表示設定です" << 7
        << QStringList{QStringLiteral("停名の「次は」"), QStringLiteral("の表示設定です")};
    QTest::newRow("not after an opening mark")
        << "設定「次は」" << 4 << QStringList{QStringLiteral("設定"), QStringLiteral("「次は」")};
}

void TestCaptionBreak::breaks() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QStringList, lines);
    QCOMPARE(CaptionBreak::lines(text, width, units), lines);
}

void TestCaptionBreak::notesKeepTheRules_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    const QString panel = QStringLiteral(
        "※ユーザーパネルには、現在の機種に対応の画像をご使用ください。大きいパネルの場合、はみ出"
        "た部分（右・下）が切り取られます。逆に小さいパネルの場合は左上から表示され、余白部分はグ"
        "レーになりますのでご注意ください。");
    const QString sound =
        QStringLiteral("「放送前のサウンド」再生時は、停名のスクロールが停止することがありますの"
                       "で、あらかじめご了承ください。");
    for (int width : {10, 17, 23, 31, 40}) {
        QTest::newRow(qPrintable(QStringLiteral("panel note %1").arg(width))) << panel << width;
        QTest::newRow(qPrintable(QStringLiteral("sound note %1").arg(width))) << sound << width;
    }
}

void TestCaptionBreak::notesKeepTheRules() {
    QFETCH(QString, text);
    QFETCH(int, width);
    const QStringList lines = CaptionBreak::lines(text, width, units);
    QCOMPARE(lines.join(QString()), text);
    QVERIFY(lines.size() >= 2);
    QVERIFY2(lines.last().size() >= CaptionBreak::MinLastLine, qPrintable(lines.last()));
    for (const QString &line : lines) {
        QVERIFY2(line.size() <= width, qPrintable(line));
        QVERIFY2(!QStringLiteral("、。」）ゃゅょっャュョッー").contains(line.front()),
                 qPrintable(line));
        QVERIFY2(!QStringLiteral("「（").contains(line.back()), qPrintable(line));
    }
}

QTEST_GUILESS_MAIN(TestCaptionBreak)
#include "tst_captionbreak.moc"
