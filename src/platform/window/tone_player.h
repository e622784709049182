// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker: square-wave tones on an SDL audio device, played one after
// another as they are started. Tones that follow each other join without a
// gap or a dip; only a tone that starts or ends in silence is faded.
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

    // Queued behind the tones still to sound, so tones started back to
    // back follow each other without a gap.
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
    // The current tone rises out of silence; it falls into silence (settled
    // where its fall would begin); it can be heard at all.
    bool fading_in_ = false;
    bool fading_out_ = false;
    bool audible_ = false;
};

}  // namespace zadiriz
