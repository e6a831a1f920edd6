// A private X server for tests of the real SDL window: Xvfb on a display of
// its own, real X input through xdotool, and screen grabs through xwd.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace x11 {

// The server of this test program; started once, stopped at exit.
// Empty when Xvfb could not start (the reason is printed).
const std::string& display();

// Runs xdotool with the arguments on the test display; its exit code.
int xdo(const std::string& args);
// Runs xdotool in the background after delayMs; returns at once.
void xdoLater(int delayMs, const std::string& args);

// The whole screen, 8-bit RGB, row by row; empty on failure.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t pixel(int x, int y) const
    {
        const uint8_t* p = &rgb[3 * ((size_t)y * width + x)];
        return (uint32_t)p[0] << 16 | p[1] << 8 | p[2];
    }
};
Image grabScreen();
// Starts a grab of the screen after delayMs; returns the file it will be in.
std::string grabLater(int delayMs);
// Reads a grab, waiting at most waitMs for it; the file is removed.
Image readGrab(const std::string& path, int waitMs);
// Keeps an image as a 24-bit BMP under the build folder's screenshots/.
std::string keepImage(const Image& image, const std::string& name);

// Starts a private D-Bus session and the input method daemon with the Hangul
// engine in Hangul mode on the test display; SDL windows created afterwards
// compose through it. Started once a program and stopped at its exit; false
// (with the reason printed) when it cannot start.
bool startHangulInput();

// Screen position of the window's client area, found by its title.
bool windowOrigin(const std::string& title, int* x, int* y);

}   // namespace x11
