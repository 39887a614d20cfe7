// xlit X Y W H R G B ON OFF TIMEOUT_MS [CLICK_AT_MS]: watches a rectangle of
// the screen and prints, in milliseconds, how long it held at least ON pixels
// near the colour (R, G, B): from the first picture with ON or more to the
// first with fewer than OFF. Exit 1 when that does not happen within
// TIMEOUT_MS. With CLICK_AT_MS it first clicks where the mouse stands, that
// many milliseconds into a second of the steady clock (timers count on it).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

extern char **environ;

namespace {

int near(unsigned long a, unsigned long b) {
    return std::abs(static_cast<int>(a) - static_cast<int>(b)) <= 30;
}

long count(Display *d, Window root, int x, int y, int w, int h, int r, int g, int b) {
    XImage *img = XGetImage(d, root, x, y, w, h, AllPlanes, ZPixmap);
    if (!img)
        return -1;
    long n = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const unsigned long p = XGetPixel(img, i, j);
            n += near((p >> 16) & 0xFF, r) && near((p >> 8) & 0xFF, g) && near(p & 0xFF, b);
        }
    XDestroyImage(img);
    return n;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 11 && argc != 12) {
        std::fprintf(stderr, "usage: xlit X Y W H R G B ON OFF TIMEOUT_MS [CLICK_AT_MS]\n");
        return 2;
    }
    int v[10];
    for (int i = 0; i < 10; ++i)
        v[i] = std::atoi(argv[i + 1]);
    // Closed on every way out, so a leak checker has nothing to report.
    const std::unique_ptr<Display, int (*)(Display *)> display(XOpenDisplay(nullptr),
                                                               XCloseDisplay);
    Display *d = display.get();
    if (!d)
        return 2;
    const Window root = DefaultRootWindow(d);
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    auto since = [](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    };
    pid_t clicker = 0;
    if (argc == 12) {
        const long at = std::atol(argv[11]);
        auto phase = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       Clock::now().time_since_epoch())
                       .count() %
                   1000;
        };
        while (phase() < at || phase() >= at + 3)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        // The watch starts at once; the click runs beside it.
        char *args[] = {const_cast<char *>("xdotool"), const_cast<char *>("click"),
                        const_cast<char *>("1"), nullptr};
        if (posix_spawnp(&clicker, "xdotool", nullptr, nullptr, args, environ) != 0)
            return 2;
    }
    Clock::time_point lit{};
    bool on = false;
    while (since(begin) < v[9]) {
        const long n = count(d, root, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        if (!on && n >= v[7]) {
            lit = Clock::now();
            on = true;
        } else if (on && n < v[8]) {
            std::printf("%.0f\n", since(lit));
            if (clicker)
                waitpid(clicker, nullptr, 0);
            return 0;
        }
        // A short rest, so that the watch leaves the program and the server
        // their time; it bounds the error of the figure to a millisecond or two.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return 1;
}
