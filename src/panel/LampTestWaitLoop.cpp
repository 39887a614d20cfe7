#include "panel/LampTestWaitLoop.h"

#include "base/HeldInput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace {

// Holds back the close requests of windows while the wait runs (the loop's
// flag keeps back only mouse and keys); they are made again once the
// current handler has returned, as the platform would have queued them.
class CloseRequestHold : public QObject {
public:
    CloseRequestHold() { QCoreApplication::instance()->installEventFilter(this); }
    ~CloseRequestHold() override {
        QCoreApplication::instance()->removeEventFilter(this);
        for (const QPointer<QObject> &target : m_held)
            if (target)
                QMetaObject::invokeMethod(target, "close", Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Close)
            return false;
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (!(widget && widget->isWindow()) && !qobject_cast<QWindow *>(watched))
            return false;
        for (const QPointer<QObject> &target : m_held)
            if (target == watched)
                return true;
        m_held.emplace_back(watched);
        return true;
    }

private:
    std::vector<QPointer<QObject>> m_held;
};

} // namespace

void EventLoopWait::wait(int milliseconds) {
    CloseRequestHold hold;
    // What the handler has drawn (the lit cells) goes to the screen first,
    // so the picture stands for the whole wait.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    // A precise timer: the default one for waits of seconds may fire 5 %
    // early. The clock decides, so the wait is never shorter than asked.
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (qint64 left = milliseconds; left > 0; left = milliseconds - clock.elapsed()) {
        timer.start(static_cast<int>(left));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    deliverHeldInput();
}
