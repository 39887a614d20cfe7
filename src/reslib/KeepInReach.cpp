/*
 * Keeps an open modal dialog in front of the user. keepInReach() sets the frame hints, forces the
 * native window into being and installs one Watch on both the dialog and its window. The dialog's
 * events tell of minimising, which is undone at once; the window's expose events start or stop a
 * timer. When the timer runs out with the window still hidden, bringBack() asks the window manager
 * over X11 to move it to the current desktop, then raises and activates it.
 */
#include "reslib/KeepInReach.h"

#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The 0 asks the server to create the atom if it does not exist yet, so NONE means that the
// request failed. xcb allocates replies with malloc, hence the free.
xcb_atom_t internAtom(xcb_connection_t *c, const char *name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Asks the window manager to put the window on the desktop in view.
void moveToCurrentDesktop(const QWindow *window) {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // On a platform other than X11 there is no such interface, and the desktop move is simply
    // skipped.
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *c = x11->connection();
    const xcb_setup_t *setup = xcb_get_setup(c);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(setup).data;
    if (!screen)
        return;
    const xcb_atom_t current = internAtom(c, "_NET_CURRENT_DESKTOP");
    const xcb_atom_t desktop = internAtom(c, "_NET_WM_DESKTOP");
    if (current == XCB_ATOM_NONE || desktop == XCB_ATOM_NONE)
        return;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, screen->root, current, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return; // no desktops on this screen
    const uint32_t inView = *static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->winId());
    event.type = desktop;
    event.data.data32[0] = inView;
    event.data.data32[1] = 2; // on the user's behalf
    // Sent to the root window with the substructure masks, which is how a window manager receives
    // such requests. It is a request only; the manager may ignore it.
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    // xcb buffers what it sends; without the flush the request could wait until some later
    // traffic.
    xcb_flush(c);
}

class Watch : public QObject {
public:
    // Being a child of the dialog, the watch is deleted along with it.
    Watch(QWidget *dialog) : QObject(dialog), m_dialog(dialog) {
        m_check.setSingleShot(true);
        m_check.setInterval(300);
        connect(&m_check, &QTimer::timeout, this, &Watch::bringBack);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_dialog && event->type() == QEvent::WindowStateChange &&
            (m_dialog->windowState() & Qt::WindowMinimized)) {
            // Minimised anyway (a window manager's key or menu): straight back.
            QTimer::singleShot(0, this, [this] {
                // Runs from the event loop, after the state change has been handled; by then the
                // dialog may have been closed.
                if (!m_dialog || !m_dialog->isVisible())
                    return;
                m_dialog->showNormal();
                m_dialog->raise();
                m_dialog->activateWindow();
            });
        } else if (watched != m_dialog && event->type() == QEvent::Expose) {
            // The filter sits on two objects only, so whatever is not the dialog is its QWindow
            // and the cast holds.
            const auto *window = static_cast<QWindow *>(watched);
            // Expose events come for showing and hiding alike. Being exposed again within the 300
            // ms cancels the check, so a brief cover does not steal the focus.
            if (window->isExposed())
                m_check.stop();
            else
                m_check.start();
        }
        // Only observes; the events go on to their receivers.
        return false;
    }

private:
    void bringBack() {
        QWindow *window = m_dialog ? m_dialog->windowHandle() : nullptr;
        // Closed, or minimised (the state change brings that back).
        if (!window || !m_dialog->isVisible() || window->isExposed() ||
            (m_dialog->windowState() & Qt::WindowMinimized))
            return;
        moveToCurrentDesktop(window);
        m_dialog->raise();
        m_dialog->activateWindow();
    }

    QPointer<QWidget> m_dialog;
    QTimer m_check;
};

} // namespace

void keepInReach(QWidget *dialog) {
    if (auto *files = qobject_cast<QFileDialog *>(dialog))
        files->setOption(QFileDialog::DontUseNativeDialog);
    if (auto *colours = qobject_cast<QColorDialog *>(dialog))
        colours->setOption(QColorDialog::DontUseNativeDialog);
    // With the customize hint the platform declares exactly these boxes;
    // without it a window manager draws its own set, minimise included.
    Qt::WindowFlags flags = dialog->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint;
    flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
               Qt::WindowFullscreenButtonHint);
    // setWindowFlags() hides the widget and may recreate its window, so it is skipped when nothing
    // changes and otherwise done before the filters are installed.
    if (flags != dialog->windowFlags())
        dialog->setWindowFlags(flags);
    // Without this call a dialog not yet shown may have no windowHandle(), and there would be
    // nothing to install the second filter on.
    dialog->winId(); // its window, now
    if (!dialog->windowHandle())
        return;
    auto *watch = new Watch(dialog);
    dialog->installEventFilter(watch);
    dialog->windowHandle()->installEventFilter(watch);
}
