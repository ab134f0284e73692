// The window's figures as a person meets them, measured from outside the program at the
// X server, for the calculator and for a minimal Qt window built the same way:
//
//   x-latency startup RUNS NAME -- PROGRAM [ARGS...]
//     from the exec of PROGRAM to the first paint of its window, RUNS times over;
//   x-latency keystroke COUNT NAME design|plain -- PROGRAM [ARGS...]
//     from a key pressed at the X server (XTEST) to the last paint it causes, COUNT times.
//
// A paint is what reaches the server: the DAMAGE extension reports every drawing into a
// window, and a window shows nothing before its first drawing. The first damage after the exec
// is the first painted window; the last damage after a key, before the window stays quiet for
// kQuiet, is the repainted result of the keystroke (the quiet time itself is not counted).
// Prints one JSON object in the form of Google Benchmark's output, so that bench/run.sh can
// put the figures into its table. Needs DISPLAY (bench/run.sh starts an Xvfb).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kQuiet = std::chrono::milliseconds(25);
constexpr auto kGiveUp = std::chrono::seconds(20);

[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "x-latency: %s\n", why.c_str());
    std::exit(1);
}

// A window may be gone by the time a request names it (the focus given to a window that a
// program maps for a moment); such errors change nothing that is measured.
int ignoreError(Display *, XErrorEvent *) { return 0; }

class Server {
public:
    Server()
    {
        XSetErrorHandler(ignoreError);
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            fail("no X server (DISPLAY)");
        int errorBase = 0;
        int major = 0;
        int minor = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &errorBase))
            fail("the X server has no DAMAGE extension");
        if (!XTestQueryExtension(m_display, &errorBase, &errorBase, &major, &minor))
            fail("the X server has no XTEST extension");
        m_root = DefaultRootWindow(m_display);
        // Drawing into any window shows as damage of the root and its inferiors.
        m_damage = XDamageCreate(m_display, m_root, XDamageReportRawRectangles);
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        XSync(m_display, False);
        drain();
    }
    ~Server()
    {
        XDamageDestroy(m_display, m_damage);
        XCloseDisplay(m_display);
    }

    // Waits for the next damage until `deadline`; its arrival time, none at the deadline.
    // A newly mapped top-level window takes the keyboard focus.
    std::optional<Clock::time_point> nextDamage(Clock::time_point deadline)
    {
        while (true) {
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                const Clock::time_point now = Clock::now();
                if (event.type == m_damageEvent + XDamageNotify)
                    return now;
                if (event.type == MapNotify && event.xmap.event == m_root) {
                    m_window = event.xmap.window;
                    XSetInputFocus(m_display, m_window, RevertToPointerRoot, CurrentTime);
                    XFlush(m_display);
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd descriptor {ConnectionNumber(m_display), POLLIN, 0};
            poll(&descriptor, 1, static_cast<int>(left.count()) + 1);
        }
    }

    // The arrival of the last damage before the window stays quiet; `from` when none came.
    Clock::time_point lastDamageBeforeQuiet(Clock::time_point from)
    {
        Clock::time_point last = from;
        const Clock::time_point giveUp = Clock::now() + kGiveUp;
        while (const auto damage = nextDamage(std::min(Clock::now() + kQuiet, giveUp)))
            last = *damage;
        return last;
    }

    void drain()
    {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }

    bool hasWindow() const { return m_window != 0; }

    // One key pressed and released at the server, with Shift held when asked.
    void key(KeySym symbol, bool shift = false)
    {
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        const KeyCode shiftCode = XKeysymToKeycode(m_display, XK_Shift_L);
        if (shift)
            XTestFakeKeyEvent(m_display, shiftCode, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(m_display, shiftCode, False, CurrentTime);
        XFlush(m_display);
    }

    // Keys untimed, each followed by the repaint it causes.
    void keys(const std::vector<KeySym> &symbols, bool shift = false)
    {
        for (const KeySym symbol : symbols) {
            key(symbol, shift);
            lastDamageBeforeQuiet(Clock::now());
        }
    }
    void type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            keys({*c == ',' ? static_cast<KeySym>(XK_comma) : static_cast<KeySym>(*c)});
    }

private:
    Display *m_display = nullptr;
    Window m_root = 0;
    Window m_window = 0;
    Damage m_damage = 0;
    int m_damageEvent = 0;
};

pid_t launch(char **argv)
{
    const pid_t child = fork();
    if (child < 0)
        fail("fork failed");
    if (child == 0) {
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return child;
}

void stop(pid_t child)
{
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
}

// Waits for the first paint of a program just started; the time of it.
Clock::time_point firstPaint(Server &server, pid_t child)
{
    const Clock::time_point giveUp = Clock::now() + kGiveUp;
    while (true) {
        const auto damage = server.nextDamage(giveUp);
        if (!damage)
            fail("no window was painted");
        if (server.hasWindow())
            return *damage;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            fail("the program ended before it painted");
    }
}

void report(const std::string &name, std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    const auto at = [&](double q) {
        return seconds[static_cast<std::size_t>(q * static_cast<double>(seconds.size() - 1))];
    };
    double sum = 0;
    for (const double s : seconds)
        sum += s;
    std::printf("{\"benchmarks\": [{\"name\": \"%s\", \"run_type\": \"iteration\", \"iterations\": %zu, "
                "\"real_time\": %.9g, \"time_unit\": \"s\", \"p50_us\": %.3f, \"p99_us\": %.3f, \"max_us\": "
                "%.3f}]}\n",
        name.c_str(), seconds.size(), sum / static_cast<double>(seconds.size()), at(0.5) * 1e6,
        at(0.99) * 1e6, seconds.back() * 1e6);
}

double since(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

void startUp(int runs, const std::string &name, char **program)
{
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        Server server;
        const Clock::time_point exec = Clock::now();
        const pid_t child = launch(program);
        seconds.push_back(since(exec, firstPaint(server, child)));
        stop(child);
    }
    report(name, seconds);
}

void keystroke(int count, const std::string &name, bool design, char **program)
{
    Server server;
    const pid_t child = launch(program);
    firstPaint(server, child);
    server.lastDamageBeforeQuiet(Clock::now());
    if (design) {
        // From the tab strip, which has the focus at the start, through the fields in their
        // keyboard order: the core 80 x 40 x 30 mm, then three secondaries.
        server.keys({XK_Tab});
        server.type("80");
        server.keys({XK_Tab});
        server.type("40");
        server.keys({XK_Tab});
        server.type("30");
        server.keys(std::vector<KeySym>(13, XK_Tab));
        for (const char *text : {"12", "2", "24", "0,5", "230", "0,3"}) {
            server.type(text);
            server.keys({XK_Tab});
        }
        // Back to the height: the secondaries' six fields and the twelve between.
        server.keys(std::vector<KeySym>(19, XK_Tab), true);
        server.keys({XK_End});
    }
    std::vector<double> seconds;
    for (int i = 0; i < count; ++i) {
        // The last digit taken back, untimed; then a digit typed, timed to its last paint.
        server.keys({XK_BackSpace});
        server.drain();
        const Clock::time_point pressed = Clock::now();
        server.key(i % 2 == 0 ? XK_2 : XK_3);
        seconds.push_back(since(pressed, server.lastDamageBeforeQuiet(pressed)));
    }
    stop(child);
    report(name, seconds);
}

} // namespace

int main(int argc, char **argv)
{
    int separator = 1;
    while (separator < argc && std::strcmp(argv[separator], "--") != 0)
        ++separator;
    if (separator + 1 >= argc || separator < 4)
        fail("usage: x-latency startup RUNS NAME -- PROGRAM... | keystroke COUNT NAME design|plain -- "
             "PROGRAM...");
    const std::string mode = argv[1];
    const int count = std::atoi(argv[2]);
    char **program = argv + separator + 1;
    if (mode == "startup")
        startUp(count, argv[3], program);
    else if (mode == "keystroke" && separator == 5)
        keystroke(count, argv[3], std::strcmp(argv[4], "design") == 0, program);
    else
        fail("unknown mode: " + mode);
}
