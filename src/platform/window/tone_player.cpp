// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/tone_player.h"

#include <algorithm>
#include <cmath>

#include "platform/window/quiet_stderr.h"

namespace zadiriz {

namespace {

constexpr float volume = 0.2f;
// Rise and fall of a tone out of silence and into it, so that it starts
// and stops without a click.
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
            // A tone that ended at full level joins the next one as it is:
            // fading there would be a dip, and silence a gap.
            const bool joined = audible_ && !fading_out_;
            if (waiting_.empty()) {
                audible_ = false;
                std::fill(out + i, out + count, 0.0f);
                return;
            }
            current_ = waiting_.front();
            waiting_.pop_front();
            position_ = 0;
            fading_in_ = !joined;
            fading_out_ = false;
            if (fading_in_) phase_ = 0;
        }
        const double dt = current_.frequency_hz / rate_;
        // A tone above half the sample rate cannot be played; it stays silent,
        // as it would be to the ear.
        audible_ = dt < 0.5;
        double value = 0;
        if (audible_) {
            value = phase_ < 0.5 ? 1.0 : -1.0;
            value += blep(phase_, dt);
            value -= blep(std::fmod(phase_ + 0.5, 1.0), dt);
            phase_ += dt;
            if (phase_ >= 1.0) phase_ -= 1.0;
        }
        // Whether the tone ends in silence is settled where its fall would
        // begin: by what is queued behind it then.
        const double left = static_cast<double>(current_.samples - position_) - 0.5;
        if (!fading_out_ && left < fade &&
            (waiting_.empty() || waiting_.front().frequency_hz / rate_ >= 0.5))
            fading_out_ = true;
        double gain = 1.0;
        if (fading_in_) gain = std::min(gain, (static_cast<double>(position_) + 0.5) / fade);
        if (fading_out_) gain = std::min(gain, left / fade);
        gain = std::clamp(gain, 0.0, 1.0);
        gain = gain * gain * (3.0 - 2.0 * gain);  // smooth start and end of the ramp
        out[i] = static_cast<float>(value * gain) * volume;
        ++position_;
    }
}

}  // namespace zadiriz
