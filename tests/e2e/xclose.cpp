// xclose TITLE: asks the top-level window whose title is TITLE to close, as a
// window manager's close box does (WM_DELETE_WINDOW). Exit 1 when no such
// window exists.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Reads at most 1024 units of four bytes, that is 4096 bytes of title. A window without the
// property gives an empty string.
std::string titleOf(Display *d, Window w) {
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char *>(data), count);
        XFree(data);
    }
    return title;
}

// Searches depth first and stops at the first match. It has to go below the top level because many
// window managers put a program's window inside a frame of their own. Returns 0 when nothing
// matches.
Window find(Display *d, Window root, const std::string &title) {
    Window parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &n))
        return 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        if (titleOf(d, children[i]) == title)
            found = children[i];
        else
            found = find(d, children[i], title);
    }
    // Xlib allocates the child list, so it is freed here on the found path too.
    if (children)
        XFree(children);
    return found;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: xclose TITLE\n");
        return 2;
    }
    Display *d = XOpenDisplay(nullptr);
    if (!d)
        return 2;
    const Window w = find(d, DefaultRootWindow(d), argv[1]);
    if (!w)
        return 1;
    XEvent e;
    std::memset(&e, 0, sizeof e);
    // The first data item names the protocol, the second carries the time.
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    // XSendEvent only queues the request; the flush sends it.
    XFlush(d);
    XCloseDisplay(d);
    return 0;
}
