#pragma once
// Drives a window's controls by their object names, as a user would: finds
// them and clicks them where a click takes effect.

#include <QString>
#include <QWidget>

class DialogDriver {
public:
    virtual ~DialogDriver() = default;
    // The window whose controls are driven.
    virtual QWidget *driven() const = 0;

    template <typename T> T *find(const QString &name) const {
        T *w = driven()->findChild<T *>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    // A click on a shown, enabled button; a failure when it is neither.
    void click(const QString &name) const;
};
