/*
 * Waits in a nested event loop that a timer ends: painting and timers go on, while user input
 * stays queued until later.
 */
#include "route/LampTestWaitLoop.h"

#include <QEventLoop>
#include <QTimer>

void EventLoopWait::wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
