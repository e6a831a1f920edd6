#include "x11_world.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

// The libraries SDL loads for a real X server (and for the input method)
// keep allocations that outlive SDL_Quit, in modules already unloaded at exit,
// so the leak check cannot tell them from ours: it is off in these programs.
// Every other test program checks the game code for leaks.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace x11 {

namespace {

// The process group of everything the test starts, led by the watchdog;
// the write end of the pipe the watchdog waits on.
pid_t group = 0;
int watchdogPipe = -1;

void sleepMs(int ms)
{
    timespec t{ms / 1000, (long)(ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) { }
}

// The watchdog: a child that leads a process group of its own and waits
// for the end of a pipe only the test process holds. When the test
// process ends, however it ends, the pipe closes and the watchdog ends the
// whole group: a polite signal first, then one that cannot be refused.
void startWatchdog()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe after a fork of a threaded process.
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        dup2(fds[0], 3);
        close_range(4, ~0u, 0);
        setpgid(0, 0);
        signal(SIGTERM, SIG_IGN);
        signal(SIGINT, SIG_IGN);
        signal(SIGHUP, SIG_IGN);
        char c;
        while (read(3, &c, 1) != 0 && errno == EINTR) { }
        kill(0, SIGTERM);
        sleepMs(1000);
        kill(0, SIGKILL);
        _exit(0);
    }
    close(fds[0]);
    if (pid < 0) {
        close(fds[1]);
        return;
    }
    setpgid(pid, pid);
    group = pid;
    watchdogPipe = fds[1];
}

pid_t serverPid = 0;
std::string serverDisplay;

// Ends the group at a normal exit: the X server is waited for, so that it
// has taken its lock away; the watchdog (which ignores the signal) ends the
// rest once the pipe is closed.
void endGroup()
{
    if (group <= 0)
        return;
    kill(-group, SIGTERM);
    for (int waited = 0; serverPid > 0 && waited < 3000; waited += 10) {
        pid_t p = waitpid(serverPid, nullptr, WNOHANG);
        if (p != 0)
            break;
        sleepMs(10);
    }
    close(watchdogPipe);
    watchdogPipe = -1;
    group = 0;
}

Display* grabConnection = nullptr;
std::mutex grabLock;
// The part of the screen grabbed; the whole screen while empty.
int areaX = 0, areaY = 0, areaW = 0, areaH = 0;

void closeGrabConnection()
{
    std::lock_guard<std::mutex> hold(grabLock);
    if (grabConnection)
        XCloseDisplay(grabConnection);
    grabConnection = nullptr;
}

void stopAll()
{
    closeGrabConnection();
    endGroup();
    serverPid = 0;
}

// Starts a program in the group and reads the first line it prints, at
// most 20 s; the line, empty when none came. The process is in *pid.
std::string firstLine(const std::vector<std::string>& args, pid_t* pid)
{
    *pid = -1;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return "";
    *pid = spawn(args, "", fds[1]);
    close(fds[1]);
    std::string line;
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (*pid > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{fds[0], POLLIN, 0};
        int ready = left > 0 ? poll(&p, 1, (int)left) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        char c;
        if (ready <= 0 || read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        line += c;
    }
    close(fds[0]);
    return line;
}

// Starts Xvfb with -displayfd and waits (at most 20 s) for its number.
void startServer()
{
    startWatchdog();
    std::atexit(stopAll);
    std::string number =
        firstLine({"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, &serverPid);
    if (number.empty()) {
        std::fprintf(stderr, "Xvfb did not start (is the xvfb package installed?)\n");
        stop(serverPid);
        serverPid = 0;
        return;
    }
    serverDisplay = ":" + number;
    setenv("DISPLAY", serverDisplay.c_str(), 1);
    // No session bus unless a test starts its own: the clients would
    // otherwise start one for the display, outside the group.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vellorin-test-bus", 1);
}

int run(const std::string& command)
{
    int rc = std::system(command.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string seconds(int ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%03d", ms / 1000, ms % 1000);
    return text;
}

// Errors of the grab's requests are answered by a null image, not by the
// end of the program.
int lastXError = 0;
int noteXError(Display*, XErrorEvent* e)
{
    lastXError = e->error_code;
    return 0;
}

int shiftOf(unsigned long mask)
{
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        s++;
    }
    return s;
}

}   // namespace

pid_t spawn(const std::vector<std::string>& args, const std::string& dir, int outFd, int errFd)
{
    if (args.empty())
        return -1;
    // Everything the child needs is made before the fork.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const char* folder = dir.empty() ? nullptr : dir.c_str();
    const pid_t parent = getpid();
    const bool mainThread = gettid() == parent;
    const pid_t into = group;
    pid_t pid = fork();
    if (pid == 0) {
        if (into > 0)
            setpgid(0, into);
        // A parent that dies takes the child along (the watchdog ends the
        // rest of the group); the death signal follows the forking thread,
        // so only the main thread asks for it.
        if (mainThread)
            prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(outFd >= 0 ? outFd : null, 1);
            dup2(errFd >= 0 ? errFd : null, 2);
        }
        if (folder && chdir(folder) != 0)
            _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (pid > 0 && into > 0)
        setpgid(pid, into);
    return pid;
}

void stop(pid_t pid)
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

const std::string& display()
{
    if (serverDisplay.empty() && serverPid == 0)
        startServer();
    return serverDisplay;
}

int xdo(const std::string& args) { return run("timeout 10 xdotool " + args + " >/dev/null 2>&1"); }

void xdoLater(int delayMs, const std::string& args)
{
    pid_t pid = spawn({"/bin/sh", "-c", "sleep " + seconds(delayMs) + "; exec timeout 10 xdotool " + args});
    // Reaped by whoever waits next; nothing waits on it here.
    (void)pid;
}

void Image::outside(int x, int y) const
{
    if (reported)
        return;
    reported = true;
    ADD_FAILURE() << "pixel (" << x << ", " << y << ") read outside the " << width << " x " << height << " grab at ("
                  << left << ", " << top << ")" << (empty() ? ": the grab failed" : "");
}

void grabOnly(int x, int y, int width, int height)
{
    std::lock_guard<std::mutex> hold(grabLock);
    areaX = x;
    areaY = y;
    areaW = width;
    areaH = height;
}

Image grabScreen()
{
    Image img;
    if (display().empty()) {
        ADD_FAILURE() << "no X server to grab";
        return img;
    }
    std::lock_guard<std::mutex> hold(grabLock);
    if (!grabConnection)
        grabConnection = XOpenDisplay(serverDisplay.c_str());
    if (!grabConnection) {
        ADD_FAILURE() << "cannot connect to the X server " << serverDisplay << " to grab";
        return img;
    }
    Display* d = grabConnection;
    Window root = DefaultRootWindow(d);
    XWindowAttributes attr;
    if (!XGetWindowAttributes(d, root, &attr)) {
        ADD_FAILURE() << "no root window to grab";
        return img;
    }
    int x0 = 0, y0 = 0, x1 = attr.width, y1 = attr.height;
    if (areaW > 0 && areaH > 0) {
        x0 = std::clamp(areaX, 0, attr.width);
        y0 = std::clamp(areaY, 0, attr.height);
        x1 = std::clamp(areaX + areaW, x0, attr.width);
        y1 = std::clamp(areaY + areaH, y0, attr.height);
    }
    if (x1 <= x0 || y1 <= y0) {
        ADD_FAILURE() << "nothing of the screen to grab";
        return img;
    }
    lastXError = 0;
    auto previous = XSetErrorHandler(noteXError);
    XImage* xi = XGetImage(d, root, x0, y0, (unsigned)(x1 - x0), (unsigned)(y1 - y0), AllPlanes, ZPixmap);
    XSync(d, False);
    XSetErrorHandler(previous);
    if (!xi) {
        ADD_FAILURE() << "the screen grab failed (X error " << lastXError << ")";
        return img;
    }
    img.left = x0;
    img.top = y0;
    img.width = xi->width;
    img.height = xi->height;
    img.px.resize((size_t)img.width * img.height);
    const int rs = shiftOf(xi->red_mask), gs = shiftOf(xi->green_mask), bs = shiftOf(xi->blue_mask);
    const unsigned long rm = xi->red_mask >> rs, gm = xi->green_mask >> gs, bm = xi->blue_mask >> bs;
    const bool direct =
        xi->bits_per_pixel == 32 && xi->byte_order == LSBFirst && rm == 0xff && gm == 0xff && bm == 0xff;
    for (int y = 0; y < img.height; y++) {
        uint32_t* out = &img.px[(size_t)y * img.width];
        const char* row = xi->data + (size_t)y * xi->bytes_per_line;
        for (int x = 0; x < img.width; x++) {
            unsigned long v;
            if (direct) {
                uint32_t w;
                std::memcpy(&w, row + 4 * x, 4);
                v = w;
            } else {
                v = XGetPixel(xi, x, y);
            }
            out[x] = (uint32_t)((v >> rs & rm) * 255 / rm) << 16 | (uint32_t)((v >> gs & gm) * 255 / gm) << 8 |
                     (uint32_t)((v >> bs & bm) * 255 / bm);
        }
    }
    XDestroyImage(xi);
    return img;
}

std::string keepImage(const Image& image, const std::string& name)
{
    std::filesystem::path dir = std::filesystem::path(VELLORIN_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    std::filesystem::path path = dir / (name + ".bmp");
    int rowBytes = (image.width * 3 + 3) & ~3;
    uint32_t size = 54 + (uint32_t)rowBytes * image.height;
    std::vector<uint8_t> out(size, 0);
    auto le32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++)
            out[at + i] = (uint8_t)(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    le32(2, size);
    le32(10, 54);
    le32(14, 40);
    le32(18, (uint32_t)image.width);
    le32(22, (uint32_t)image.height);
    out[26] = 1;
    out[28] = 24;
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) {
            uint32_t p = image.px[(size_t)y * image.width + x];
            uint8_t* o = &out[54 + (size_t)(image.height - 1 - y) * rowBytes + 3 * x];
            o[0] = (uint8_t)p;
            o[1] = (uint8_t)(p >> 8);
            o[2] = (uint8_t)(p >> 16);
        }
    std::ofstream(path, std::ios::binary).write((const char*)out.data(), (std::streamsize)out.size());
    return path.string();
}

namespace {

// The output of a command, at most a few kilobytes.
std::string capture(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        size_t n;
        while (out.size() < 8192 && (n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Starts a session bus in the group; its address, or empty.
std::string startBus()
{
    pid_t bus = -1;
    return firstLine({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, &bus);
}

}   // namespace

bool startHangulInput()
{
    // Once a program: SDL keeps its connection to the first daemon it met.
    static int started = -1;
    if (started >= 0)
        return started == 1;
    started = 0;
    if (display().empty())
        return false;
    std::string address = startBus();
    if (address.empty()) {
        std::fprintf(stderr, "no D-Bus session (is dbus-daemon installed?)\n");
        return false;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    setenv("SDL_IM_MODULE", "ibus", 1);
    setenv("XMODIFIERS", "@im=ibus", 1);
    if (spawn({"ibus-daemon", "--xim", "--replace", "--panel", "disable"}) <= 0) {
        std::fprintf(stderr, "ibus-daemon did not start (is ibus installed?)\n");
        return false;
    }
    bool ready = false;
    for (int i = 0; i < 200 && !ready; i++) {
        ready =
            capture("timeout 5 ibus list-engine 2>/dev/null | grep '^ *hangul '").find("hangul") != std::string::npos;
        if (!ready)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ready) {
        std::fprintf(stderr, "no Hangul engine (is ibus-hangul installed?)\n");
        return false;
    }
    run("timeout 5 gsettings set org.freedesktop.ibus.engine.hangul initial-input-mode hangul >/dev/null 2>&1");
    for (int i = 0; i < 100; i++) {
        run("timeout 5 ibus engine hangul >/dev/null 2>&1");
        if (capture("timeout 5 ibus engine 2>/dev/null").find("hangul") != std::string::npos) {
            started = 1;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr, "the Hangul engine did not become active\n");
    return false;
}

bool windowOrigin(const std::string& title, int* x, int* y)
{
    std::string cmd = "timeout 10 xdotool search --sync --name '" + title + "' getwindowgeometry --shell 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return false;
    char line[128];
    bool gotX = false, gotY = false;
    int w = 0, h = 0;
    while (std::fgets(line, sizeof line, p)) {
        if (std::sscanf(line, "X=%d", x) == 1)
            gotX = true;
        if (std::sscanf(line, "Y=%d", y) == 1)
            gotY = true;
        std::sscanf(line, "WIDTH=%d", &w);
        std::sscanf(line, "HEIGHT=%d", &h);
    }
    pclose(p);
    if (gotX && gotY && w > 0 && h > 0)
        grabOnly(*x, *y, w, h);
    return gotX && gotY;
}

}   // namespace x11
