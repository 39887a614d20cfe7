#include "DialogDriver.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

void DialogDriver::click(const QString &name) const {
    auto *b = find<QAbstractButton>(name);
    QVERIFY2(b, qPrintable(name));
    QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(name));
    // Radio buttons and check boxes take clicks on their mark and caption only.
    const QPoint at(qobject_cast<QPushButton *>(b) ? b->width() / 2 : 8, b->height() / 2);
    QTest::mouseClick(b, Qt::LeftButton, {}, at);
}
