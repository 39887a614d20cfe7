/*
 * Wakes the current thread's event dispatcher; without an application object it does nothing.
 */
#include "base/HeldInput.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

void deliverHeldInput() {
    if (!QCoreApplication::instance())
        return;
    if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance())
        d->wakeUp();
}
