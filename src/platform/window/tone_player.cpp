// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/tone_player.h"

#include <algorithm>
#include <cmath>

#include "platform/window/quiet_stderr.h"

namespace zadiriz {

namespace {

constexpr float volume = 0.2f;
// Rise and fall of each tone, so that it starts and stops without a click.
constexpr double fade_seconds = 0.003;

// Band-limiting correction at a step of the square wave (polynomial BLEP),
// which keeps high tones free of aliasing whistles.
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

std::unique_ptr<TonePlayer> TonePlayer::open(std::string& error) {
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<TonePlayer> player(new TonePlayer());
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    // About 11 ms a buffer: a tone starts with no noticeable delay.
    wanted.samples = 512;
    wanted.callback = &TonePlayer::fill_callback;
    wanted.userdata = player.get();
    SDL_AudioSpec got{};
    player->device_ =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (player->device_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    player->rate_ = got.freq;
    SDL_PauseAudioDevice(player->device_, 0);
    return player;
}

TonePlayer::~TonePlayer() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void TonePlayer::start(int frequency_hz, double seconds) {
    const auto samples = static_cast<std::int64_t>(std::llround(seconds * rate_));
    if (samples <= 0) return;
    SDL_LockAudioDevice(device_);
    waiting_.push_back({static_cast<double>(frequency_hz), samples});
    SDL_UnlockAudioDevice(device_);
}

void TonePlayer::fill_callback(void* self, Uint8* stream, int length) {
    static_cast<TonePlayer*>(self)->fill(reinterpret_cast<float*>(stream),
                                         length / static_cast<int>(sizeof(float)));
}

void TonePlayer::fill(float* out, int count) {
    const double fade = fade_seconds * rate_;
    for (int i = 0; i < count; ++i) {
        if (position_ >= current_.samples) {
            if (waiting_.empty()) {
                std::fill(out + i, out + count, 0.0f);
                return;
            }
            current_ = waiting_.front();
            waiting_.pop_front();
            position_ = 0;
        }
        const double dt = current_.frequency_hz / rate_;
        double value = 0;
        // A tone above half the sample rate cannot be played; it stays silent,
        // as it would be to the ear.
        if (dt < 0.5) {
            value = phase_ < 0.5 ? 1.0 : -1.0;
            value += blep(phase_, dt);
            value -= blep(std::fmod(phase_ + 0.5, 1.0), dt);
            phase_ += dt;
            if (phase_ >= 1.0) phase_ -= 1.0;
        }
        const double ramp_in = (static_cast<double>(position_) + 0.5) / fade;
        const double ramp_out = (static_cast<double>(current_.samples - position_) - 0.5) / fade;
        double gain = std::clamp(std::min(ramp_in, ramp_out), 0.0, 1.0);
        gain = gain * gain * (3.0 - 2.0 * gain);  // smooth start and end of the ramp
        out[i] = static_cast<float>(value * gain) * volume;
        ++position_;
    }
}

}  // namespace zadiriz
