// The client's entry point: installs the SDL backend and runs the shell.
#include <cstdio>
#include <string>

#include "game/game.h"
#include "game/shell.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_backend.h"

// Joins the arguments with single spaces, because WinMain takes one string. Without a backend it
// returns 1. Backend and audio device are installed before the state reset and unregistered before
// their owners are destroyed on return.
int main(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; i++) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    auto backend = plat::makeSdlBackend();
    if (!backend)
        return 1;
    plat::setBackend(backend.get());
    auto audio = plat::makeSdlAudioDevice();
    plat::setAudioDevice(audio.get());
    resetAllState();
    int rc = WinMain(line.c_str());
    plat::setAudioDevice(nullptr);
    plat::setBackend(nullptr);
    return rc;
}
