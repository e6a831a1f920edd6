// The headless audio device: nothing plays by itself; the test pulls the
// mixer a given number of frames at a time, and may save what was mixed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio.h"

namespace plat {

class HeadlessAudio final : public AudioDevice {
public:
    explicit HeadlessAudio(int rate = 44100, bool canOpen = true)
        : rate_(rate)
        , canOpen_(canOpen)
    {
    }

    bool open(int& rate) override;
    void close() override { open_ = false; }
    bool realTime() const override { return false; }

    // Mixes `frames` stereo frames (in slices, letting stream threads refill
    // between them) and appends them to the recording.
    void pull(int frames);
    // Frames pulled so far, interleaved left, right.
    const std::vector<int16_t>& recorded() const { return rec_; }
    void clearRecording() { rec_.clear(); }
    size_t framesRecorded() const { return rec_.size() / 2; }
    // Peak of |sample| over recorded frames [from, to) of one channel (0 left, 1 right; -1 both).
    int peak(size_t from, size_t to, int channel = -1) const;
    // 16-bit stereo WAVE of the recording.
    bool writeWave(const std::string& path) const;
    int rate() const { return rate_; }
    bool isOpen() const { return open_; }

private:
    int rate_;
    bool canOpen_;
    bool open_ = false;
    std::vector<int16_t> rec_;
};

}   // namespace plat
