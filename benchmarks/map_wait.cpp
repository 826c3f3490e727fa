// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and reports how long it took until its top-level window
// with the given title was mapped on the X display, and the program's peak
// resident memory a moment later.
//
// It waits for the X server's MapNotify event itself rather than polling:
// `xdotool search --sync` looks only every half second, which would round
// every start-up to the same figure, and starting a poller again and again
// takes the very CPU that the measured program needs on a loaded machine.
//
// Usage: tarnwick-map-wait [--settle MS] [--timeout MS] TITLE PROGRAM [ARG...]
// Prints one line: "<milliseconds to map> <VmHWM kB>"; exit status 0, or 1
// when the program ended or the window did not appear in time.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

double nowMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

bool hasTitle(Display *display, Window w, const char *title)
{
    char *name = nullptr;
    if (XFetchName(display, w, &name) == 0 || name == nullptr)
        return false;
    const bool same = std::strcmp(name, title) == 0;
    XFree(name);
    return same;
}

// The peak resident set of a running process in kB, or -1.
long peakKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

int ignoreXErrors(Display *, XErrorEvent *)
{
    // A window may be gone before its name is asked for.
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    int settleMs = 500;
    int timeoutMs = 30000;
    int i = 1;
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (std::strcmp(argv[i], "--settle") == 0)
            settleMs = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--timeout") == 0)
            timeoutMs = std::atoi(argv[i + 1]);
        else
            break;
    }
    if (argc - i < 2) {
        std::fprintf(
            stderr, "usage: %s [--settle MS] [--timeout MS] TITLE PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    const char *title = argv[i];
    char **program = argv + i + 1;

    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreXErrors);
    // Without a window manager a top-level window is a child of the root,
    // so its mapping reaches the root's substructure listeners.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 2;
    }
    if (pid == 0) {
        close(ConnectionNumber(display));
        execv(program[0], program);
        std::perror("execv");
        _exit(127);
    }

    double mapped = -1;
    while (mapped < 0) {
        while (mapped < 0 && XPending(display) > 0) {
            XEvent ev;
            XNextEvent(display, &ev);
            if (ev.type == MapNotify && hasTitle(display, ev.xmap.window, title))
                mapped = nowMs();
        }
        if (mapped >= 0)
            break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "%s ended before its window was mapped\n", program[0]);
            return 1;
        }
        if (nowMs() - start > timeoutMs) {
            std::fprintf(stderr, "no window \"%s\" within %d ms\n", title, timeoutMs);
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return 1;
        }
        pollfd fd { ConnectionNumber(display), POLLIN, 0 };
        poll(&fd, 1, 20);
    }

    // Let the first paint happen: the peak then includes what showing the
    // window costs, not only creating it.
    usleep(static_cast<useconds_t>(settleMs) * 1000);
    const long peak = peakKb(pid);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    XCloseDisplay(display);

    std::printf("%.1f %ld\n", mapped - start, peak);
    return peak < 0 ? 1 : 0;
}
