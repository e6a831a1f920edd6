/*
 * Runs the mixer on demand and appends its stereo output to a recording that can be measured or
 * saved. Pulling does not check that the device was opened.
 */
#include "headless_audio.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace plat {

bool HeadlessAudio::open(int& rate)
{
    // A refused open leaves the caller's rate untouched.
    if (!canOpen_)
        return false;
    open_ = true;
    rate = rate_;
    return true;
}

void HeadlessAudio::pull(int frames)
{
    constexpr int SLICE = 512;
    int16_t buf[SLICE * 2];
    while (frames > 0) {
        // 1000 frames are mixed as 512 and then 488, with a stream sync after each.
        int n = std::min(frames, SLICE);
        audioMix(buf, n);
        rec_.insert(rec_.end(), buf, buf + 2 * n);
        frames -= n;
        audioSyncStreams(2000);
    }
}

int HeadlessAudio::peak(size_t from, size_t to, int channel) const
{
    // A range wholly past the end gives a peak of 0.
    to = std::min(to, framesRecorded());
    int p = 0;
    for (size_t i = from; i < to; i++)
        for (int c = 0; c < 2; c++)
            if (channel < 0 || channel == c)
                p = std::max(p, std::abs((int)rec_[2 * i + c]));
    return p;
}

static void put32(std::FILE* f, uint32_t v)
{
    // Low byte first, as WAVE requires, whatever the host's byte order.
    uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

static void put16(std::FILE* f, uint16_t v)
{
    uint8_t b[2] = {(uint8_t)v, (uint8_t)(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

bool HeadlessAudio::writeWave(const std::string& path) const
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    uint32_t bytes = (uint32_t)(rec_.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first eight bytes: 36 of header remain, plus the samples.
    put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);
    put16(f, 2);
    put32(f, (uint32_t)rate_);
    put32(f, (uint32_t)rate_ * 4);
    put16(f, 4);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, bytes);
    for (int16_t s : rec_)
        put16(f, (uint16_t)s);
    return std::fclose(f) == 0;
}

}   // namespace plat
