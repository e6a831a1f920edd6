// A private X server for tests of the real SDL window: Xvfb on a display of
// its own, real X input through xdotool, and screen grabs read from the
// server by this process. Everything a test starts (the X server, the test
// server, the client, the input method) runs in one process group that a
// watchdog ends when the test process ends, however it ends.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace x11 {

// The server of this test program (ctest runs each test as a program of its
// own, so each test has its own server); started at the first call on a
// free display, stopped at exit. Empty when Xvfb could not start (the
// reason is printed).
const std::string& display();

// Starts a program in the folder dir (the current one when empty) with its
// output thrown away, or sent to outFd (standard output) and errFd (errors)
// where they are not negative. It runs
// in the test's process group: it is ended with the test even when the test
// crashes. The process id, or -1.
pid_t spawn(const std::vector<std::string>& args, const std::string& dir = "", int outFd = -1, int errFd = -1);
// Ends a spawned program at once and waits for it.
void stop(pid_t pid);

// Runs xdotool with the arguments on the test display; its exit code.
int xdo(const std::string& args);
// Runs xdotool in the background after delayMs; returns at once.
void xdoLater(int delayMs, const std::string& args);

// A grab of the screen, or of the part grabOnly names: one 0xRRGGBB word a
// pixel, row by row, read with screen coordinates. Empty when the grab
// failed (the grab reports that as a test failure). A pixel outside the
// grab reads as 0 and fails the test once an image, with its place.
struct Image {
    int left = 0, top = 0;       // the grabbed part's place on the screen
    int width = 0, height = 0;   // its size
    std::vector<uint32_t> px;
    bool empty() const { return width == 0 || height == 0; }
    bool contains(int x, int y) const { return x >= left && y >= top && x < left + width && y < top + height; }
    uint32_t pixel(int x, int y) const
    {
        if (!contains(x, y)) {
            outside(x, y);
            return 0;
        }
        return px[(size_t)(y - top) * width + (x - left)];
    }

private:
    void outside(int x, int y) const;
    mutable bool reported = false;
};
// Later grabs take only this part of the screen (the client's window): a
// grab of less is quicker and leaves more of the machine to the client.
void grabOnly(int x, int y, int width, int height);
Image grabScreen();
// Keeps an image as a 24-bit BMP under the build folder's screenshots/;
// returns its path.
std::string keepImage(const Image& image, const std::string& name);

using Clock = std::chrono::steady_clock;

// Grabs until done(shot) holds, at most ms; the last grab is in shot. Grabs
// come every few milliseconds, so that a busy client keeps its share of the
// machine.
template <class Done> bool grabUntil(int ms, Image& shot, Done done)
{
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    do {
        shot = grabScreen();
        if (shot.empty())
            return false;
        if (done(shot))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (Clock::now() < deadline);
    return false;
}

// Starts a private D-Bus session and the input method daemon with the Hangul
// engine in Hangul mode on the test display; SDL windows created afterwards
// compose through it. Started once a program and stopped at its exit; false
// (with the reason printed) when it cannot start.
bool startHangulInput();

// Screen position of the window's client area, found by its title; later
// grabs take only that window.
bool windowOrigin(const std::string& title, int* x, int* y);

}   // namespace x11
