// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker: square-wave tones on an SDL audio device, played one after
// another as they are started.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace zadiriz {

class TonePlayer {
  public:
    // Opens the default output device; nullptr with the reason in `error`
    // when there is none.
    static std::unique_ptr<TonePlayer> open(std::string& error);
    ~TonePlayer();
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;

    // Queued behind a tone still sounding, so tones started back to back
    // follow each other without a gap.
    void start(int frequency_hz, double seconds);

  private:
    struct Tone {
        double frequency_hz;
        std::int64_t samples;
    };

    TonePlayer() = default;
    static void fill_callback(void* self, Uint8* stream, int length);
    void fill(float* out, int count);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 48000;
    // Shared with the audio thread, under SDL_LockAudioDevice.
    std::deque<Tone> waiting_;
    // The audio thread's own.
    Tone current_{0, 0};
    std::int64_t position_ = 0;
    double phase_ = 0;
};

}  // namespace zadiriz
