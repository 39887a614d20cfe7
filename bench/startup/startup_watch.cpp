// Starts a program and watches the X server from outside until the given
// number of its top-level windows have received their first pixels (the
// first drawing the server reports for each). Prints
//   <ms from exec to the last window's first pixels> <peak resident KiB>
//   <CPU ms of the program by then, all its threads>
// and ends the program. Usage: startup_watch WINDOWS PROGRAM [ARGS...]
// With STARTUP_WATCH_TERM set, the program is ended by SIGTERM and waited for
// instead (a profiler it runs under then writes its profile).
//
// Only one client may map windows on the display while it runs: every
// top-level window that appears is taken as the program's.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <string>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

long statusKiB(pid_t pid, const char *field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0)
            return std::strtol(line.c_str() + n + 1, nullptr, 10);
    return -1;
}

// CPU time of a process that has ended, all its threads (those that ended
// before it too, which /proc/<pid>/task no longer lists), in ms.
double cpuMs(const rusage &usage) {
    auto ms = [](const timeval &t) {
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

int fail(const char *what) {
    std::fprintf(stderr, "startup_watch: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3)
        return fail("usage: startup_watch WINDOWS PROGRAM [ARGS...]");
    const int wanted = std::atoi(argv[1]);
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return fail("no X display");
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present)
        return fail("the X server has no DAMAGE extension");
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t sel = xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t *e = xcb_request_check(c, sel)) {
        free(e);
        return fail("cannot watch the root window");
    }

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    std::set<xcb_window_t> painted;
    double done = -1;
    const int fd = xcb_get_file_descriptor(c);
    while (done < 0) {
        xcb_generic_event_t *ev = xcb_poll_for_event(c);
        if (!ev) {
            if (xcb_connection_has_error(c))
                break;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) == 0) {
                int status = 0;
                if (waitpid(pid, &status, WNOHANG) == pid)
                    return fail("the program ended before its windows were drawn");
                if (nowMs() - start > 30000)
                    break;
            }
            continue;
        }
        const uint8_t type = ev->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // Each new top-level window reports once when it is first drawn on.
            auto *cn = reinterpret_cast<xcb_create_notify_event_t *>(ev);
            xcb_damage_create(c, xcb_generate_id(c), cn->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(c);
        } else if (type == ext->first_event + XCB_DAMAGE_NOTIFY) {
            auto *dn = reinterpret_cast<xcb_damage_notify_event_t *>(ev);
            painted.insert(dn->drawable);
            if (static_cast<int>(painted.size()) >= wanted)
                done = nowMs();
        }
        free(ev);
    }
    kill(pid, SIGSTOP);
    const long peak = statusKiB(pid, "VmHWM:");
    if (std::getenv("STARTUP_WATCH_TERM")) {
        kill(pid, SIGTERM);
        kill(pid, SIGCONT);
    } else {
        kill(pid, SIGKILL);
    }
    // Stopped since the last window's first pixels, it has used no CPU since.
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    const double cpu = cpuMs(usage);
    xcb_disconnect(c);
    if (done < 0)
        return fail("timed out waiting for the windows");
    std::printf("%.2f %ld %.2f\n", done - start, peak, cpu);
    return 0;
}
