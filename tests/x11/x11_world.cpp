#include "x11_world.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

// The libraries SDL loads for a real X server (and for the input method)
// keep allocations that outlive SDL_Quit, in modules already unloaded at exit,
// so the leak check cannot tell them from ours: it is off in these programs.
// Every other test program checks the game code for leaks.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace x11 {

namespace {

pid_t serverPid = 0;
std::string serverDisplay;

void stopServer()
{
    if (serverPid > 0) {
        kill(serverPid, SIGTERM);
        waitpid(serverPid, nullptr, 0);
        serverPid = 0;
    }
}

// Starts Xvfb with -displayfd and waits (at most 10 s) for its number.
void startServer()
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return;
    }
    serverPid = pid;
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    char c;
    while (std::chrono::steady_clock::now() < deadline) {
        ssize_t n = read(fds[0], &c, 1);
        if (n <= 0 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        std::fprintf(stderr, "Xvfb did not start (is the xvfb package installed?)\n");
        stopServer();
        return;
    }
    serverDisplay = ":" + number;
    setenv("DISPLAY", serverDisplay.c_str(), 1);
    std::atexit(stopServer);
}

int run(const std::string& command)
{
    int rc = std::system(command.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

uint32_t be32(const uint8_t* p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }

}   // namespace

const std::string& display()
{
    if (serverDisplay.empty() && serverPid == 0) {
        startServer();
    }
    return serverDisplay;
}

int xdo(const std::string& args) { return run("timeout 10 xdotool " + args + " >/dev/null 2>&1"); }

void xdoLater(int delayMs, const std::string& args)
{
    char delay[32];
    std::snprintf(delay, sizeof delay, "%d.%03d", delayMs / 1000, delayMs % 1000);
    run(std::string("(sleep ") + delay + "; timeout 10 xdotool " + args + ") >/dev/null 2>&1 &");
}

std::string grabLater(int delayMs)
{
    static int count = 0;
    std::string path = (std::filesystem::temp_directory_path() /
                        ("vellorin-grab-" + std::to_string(getpid()) + "-" + std::to_string(count++) + ".xwd"))
                           .string();
    char delay[32];
    std::snprintf(delay, sizeof delay, "%d.%03d", delayMs / 1000, delayMs % 1000);
    run(std::string("(sleep ") + delay + "; timeout 10 xwd -root -silent -out " + path + ".part && mv " + path +
        ".part " + path + ") >/dev/null 2>&1 &");
    return path;
}

Image readGrab(const std::string& path, int waitMs)
{
    Image img;
    // The grab may still be on its way: the file appears when it is whole.
    std::error_code ec;
    for (int waited = 0; waited < waitMs && !std::filesystem::exists(path, ec); waited += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path, ec);
    // XWD: big-endian header words; a ZPixmap of 24-bit colours in 3 or 4 bytes.
    if (data.size() < 100)
        return img;
    uint32_t headerSize = be32(&data[0]);
    uint32_t width = be32(&data[16]), height = be32(&data[20]);
    uint32_t byteOrder = be32(&data[28]);
    uint32_t bitsPerPixel = be32(&data[44]);
    uint32_t bytesPerLine = be32(&data[48]);
    uint32_t colors = be32(&data[76]);
    size_t offset = headerSize + (size_t)colors * 12;
    if (width == 0 || height == 0 || width > 8192 || height > 8192)
        return img;
    uint32_t stride = bitsPerPixel / 8;
    if ((bitsPerPixel != 24 && bitsPerPixel != 32) || bytesPerLine < stride * width ||
        offset + (size_t)bytesPerLine * height > data.size())
        return img;
    img.width = (int)width;
    img.height = (int)height;
    img.rgb.resize((size_t)width * height * 3);
    for (uint32_t y = 0; y < height; y++)
        for (uint32_t x = 0; x < width; x++) {
            const uint8_t* p = &data[offset + (size_t)y * bytesPerLine + stride * x];
            uint32_t v = byteOrder == 0 ? (uint32_t)p[0] | p[1] << 8 | p[2] << 16
                                        : (stride == 4 ? be32(p) : (uint32_t)p[0] << 16 | p[1] << 8 | p[2]);
            uint8_t* o = &img.rgb[3 * ((size_t)y * width + x)];
            o[0] = (uint8_t)(v >> 16);
            o[1] = (uint8_t)(v >> 8);
            o[2] = (uint8_t)v;
        }
    return img;
}

Image grabScreen() { return readGrab(grabLater(0), 10000); }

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
            const uint8_t* p = &image.rgb[3 * ((size_t)y * image.width + x)];
            uint8_t* o = &out[54 + (size_t)(image.height - 1 - y) * rowBytes + 3 * x];
            o[0] = p[2];
            o[1] = p[1];
            o[2] = p[0];
        }
    std::ofstream(path, std::ios::binary).write((const char*)out.data(), (std::streamsize)out.size());
    return path.string();
}

namespace {

pid_t busPid = 0;

void stopInput()
{
    run("timeout 5 ibus exit >/dev/null 2>&1");
    if (busPid > 0)
        kill(busPid, SIGTERM);
    busPid = 0;
}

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
    // dbus-launch prints NAME=value; lines.
    std::string bus = capture("timeout 10 dbus-launch --sh-syntax 2>/dev/null");
    auto value = [&](const std::string& name) {
        size_t at = bus.find(name + "='");
        if (at == std::string::npos)
            return std::string();
        at += name.size() + 2;
        size_t end = bus.find('\'', at);
        return end == std::string::npos ? std::string() : bus.substr(at, end - at);
    };
    std::string address = value("DBUS_SESSION_BUS_ADDRESS");
    if (address.empty()) {
        std::fprintf(stderr, "no D-Bus session (is dbus-x11 installed?)\n");
        return false;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    size_t pidAt = bus.find("DBUS_SESSION_BUS_PID=");
    if (pidAt != std::string::npos)
        busPid = (pid_t)std::atoi(bus.c_str() + pidAt + 21);
    static bool once = (std::atexit(stopInput), true);
    (void)once;
    setenv("SDL_IM_MODULE", "ibus", 1);
    setenv("XMODIFIERS", "@im=ibus", 1);
    if (run("timeout 10 ibus-daemon --xim --daemonize --replace --panel disable >/dev/null 2>&1") != 0) {
        std::fprintf(stderr, "ibus-daemon did not start (is ibus installed?)\n");
        return false;
    }
    bool ready = false;
    for (int i = 0; i < 100 && !ready; i++) {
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
    for (int i = 0; i < 50; i++) {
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
    while (std::fgets(line, sizeof line, p)) {
        if (std::sscanf(line, "X=%d", x) == 1)
            gotX = true;
        if (std::sscanf(line, "Y=%d", y) == 1)
            gotY = true;
    }
    pclose(p);
    return gotX && gotY;
}

}   // namespace x11
