// SPDX-License-Identifier: GPL-2.0-or-later
// Tones reach the back-end as soon as the program asks for them, queued
// behind the one still sounding, so that they join without a gap; the
// program itself still waits for each tone before the next, as it did on
// the speaker.
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"

namespace zadiriz {
namespace {

// Keeps time only when asked to let it pass, and notes when each tone was
// handed over.
class ToneClock final : public Backend {
  public:
    std::optional<HostEvent> next_event(const ScreenState&, bool) override { return std::nullopt; }
    void pass_time(const ScreenState&, double seconds) override { now += seconds; }
    double now_seconds() const override { return now; }
    void start_tone(int frequency_hz, double) override { handed.push_back({frequency_hz, now}); }
    double message_pause_seconds() const override { return 0; }
    bool shows_screen() const override { return false; }

    struct Handed {
        int frequency_hz;
        double at;
    };
    double now = 0;
    std::vector<Handed> handed;
};

TEST(ToneQueue, EachToneIsHandedOverAtOnceAndTheProgramWaitsForTheOneBefore) {
    ToneClock clock;
    Drives drives;
    Platform platform(clock, drives, {});
    constexpr double tick = 1 / 18.2;
    // Two beeps back to back, then one after the program did other work
    // for longer than the last beep sounds.
    ASSERT_EQ(platform.tone(870, 5), 0);
    EXPECT_NEAR(clock.now, 0, 1e-9) << "the first tone held the program back";
    ASSERT_EQ(platform.tone(970, 5), 0);
    EXPECT_NEAR(clock.now, 5 * tick, 1e-9) << "the program did not wait for the first tone";
    clock.now += 20 * tick;
    ASSERT_EQ(platform.tone(440, 1), 0);
    EXPECT_NEAR(clock.now, 25 * tick, 1e-9) << "a tone after silence held the program back";

    ASSERT_EQ(clock.handed.size(), 3u);
    const double expected[] = {0, 0, 25 * tick};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(clock.handed[i].at, expected[i], 1e-9)
            << "tone " << i << " (" << clock.handed[i].frequency_hz << " Hz) handed over late";
}

}  // namespace
}  // namespace zadiriz
