// SPDX-License-Identifier: GPL-2.0-or-later
// The live back-ends' blinking and Alt+keypad codes: the window and the web
// page both keep time and take keys through these.
#include "platform/blinking.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/keys.h"

namespace zadiriz {
namespace {

// Feeds screens and times in seconds to the clock that decides what blinks, and digits to the
// Alt+keypad decoder. BlinkClock turns a screen and a time into a wait in milliseconds and a
// Blink; same_picture compares two of these, and ScreenPresenter uses such a Blink to tell whether
// the last drawing still holds. The screen's generation ties them together: a test that alters a
// screen after it was looked at raises it.
TEST(Blinking, WakesAtTheNextChangeOfWhatBlinks) {
    ScreenState blinking_text;
    // 0x87 is the plain attribute 0x07 with the top bit set, the bit that makes a text cell blink.
    blinking_text.cell(25, 1).attribute = 0x87;
    ScreenState cursor = blinking_text;
    cursor.text_cursor_visible = true;
    // Keeps the blinking cell and the visible cursor, so the mode alone must stop the blinking.
    ScreenState graphics = cursor;
    graphics.mode = ScreenMode::graphics;
    const struct {
        const char* what;
        const ScreenState& screen;
        double seconds;
        // The waits put the text's changes at about 0.27 s and 0.54 s: 100 + 170 and 300 + 240 ms.
        // The cursor changes at about 0.135 s and 0.27 s: 100 + 35 and 200 + 70 ms. -1 means there
        // is no change to wake for.
        int ms_to_change;
        bool text_visible;
        bool cursor_visible;
    } cases[] = {
        {"nothing blinks", ScreenState{}, 0.3, -1, false, true},
        {"text, first half", blinking_text, 0.1, 170, true, true},
        {"text, second half", blinking_text, 0.3, 240, false, true},
        // The cursor's quicker change comes first.
        {"cursor and text", cursor, 0.1, 35, true, true},
        {"cursor hidden", cursor, 0.2, 70, true, false},
        {"the graphics screen", graphics, 0.3, -1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // These screens were copied without raising the generation, so a clock shared between rows
        // might not notice that the screen is another one.
        BlinkClock clock;
        EXPECT_EQ(clock.ms_to_change(c.screen, c.seconds), c.ms_to_change);
        const Blink blink = clock.at(c.screen, c.seconds);
        // Rows without a change end here, so their two visibility values are not compared.
        if (c.ms_to_change < 0) {
            EXPECT_TRUE(blink.same_picture(Blink{})) << "a frame that does not blink changes";
            continue;
        }
        EXPECT_EQ(blink.phase.text_visible, c.text_visible);
        // A cursor that does not blink counts as visible whatever its phase says.
        EXPECT_EQ(blink.cursor_blinks && !blink.phase.cursor_visible, !c.cursor_visible);
    }
}

TEST(Blinking, LooksAgainAtANewGenerationOnly) {
    ScreenState screen;
    BlinkClock clock;
    EXPECT_EQ(clock.ms_to_change(screen, 0.1), -1);
    screen.cell(1, 1).attribute = 0x87;
    ++screen.generation;
    EXPECT_EQ(clock.ms_to_change(screen, 0.1), 170) << "a blinking cell of a new screen missed";
    screen.cell(1, 1).attribute = 0x07;
    ++screen.generation;
    EXPECT_EQ(clock.ms_to_change(screen, 0.1), -1) << "the last blinking cell gone, still waking";
}

TEST(Blinking, APhaseOfWhatDoesNotBlinkIsTheSamePicture) {
    // Here the text blinks and the cursor does not, so the cursor's phase must not matter while
    // the text's does.
    Blink shown{{true, true}, true, false};
    Blink other = shown;
    other.phase.cursor_visible = false;
    EXPECT_TRUE(shown.same_picture(other));
    other.phase.text_visible = false;
    EXPECT_FALSE(shown.same_picture(other));
    other = shown;
    // The phases are equal again; that the cursor now blinks is difference enough.
    other.cursor_blinks = true;
    EXPECT_FALSE(shown.same_picture(other));
}

// The window and the page draw again only when the presenter says what
// they drew last no longer shows the screen.
TEST(Blinking, ThePresenterDrawsAgainOnlyWhenWhatShowsChanges) {
    ScreenState plain;
    ScreenState blinking = plain;
    blinking.cell(25, 1).attribute = 0x87;
    // Without a new generation this screen would pass for the plain one it was copied from.
    ++blinking.generation;
    const struct {
        const char* what;
        const ScreenState& drawn;
        double drawn_at;
        const ScreenState& now;
        double now_at;
        bool shows;
    } cases[] = {
        {"the same screen", plain, 0.1, plain, 5.0, true},
        {"a new generation", plain, 0.1, blinking, 0.1, false},
        {"blinking text, same half", blinking, 0.1, blinking, 0.2, true},
        {"blinking text, other half", blinking, 0.1, blinking, 0.3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenPresenter presenter;
        EXPECT_FALSE(presenter.shows(c.drawn, presenter.blink_at(c.drawn, c.drawn_at)))
            << "nothing drawn yet";
        // Records screen and blink as drawn; shows compares with this record from here on. From
        // 0.1 to 0.2 s the text stays in one half, by 0.3 s it has passed the change at 0.27 s.
        presenter.drawn(c.drawn, presenter.blink_at(c.drawn, c.drawn_at));
        EXPECT_EQ(presenter.shows(c.now, presenter.blink_at(c.now, c.now_at)), c.shows);
    }
}

TEST(AltNumber, LettingAltGoTypesTheCodeOfTheLastThreeDigits) {
    // 1234 keeps its last three digits, 234. A number above 255 wraps to a byte: 321 - 256 is 65,
    // and 256 becomes 0, which types nothing.
    const struct {
        const char* digits;
        int character;  // 0: nothing typed
    } cases[] = {
        {"65", 'A'}, {"065", 'A'}, {"1234", 234}, {"321", 65}, {"256", 0}, {"0", 0}, {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("Alt+") + c.digits);
        AltNumber number;
        for (const char* d = c.digits; *d; ++d) number.add_digit(*d - '0');
        const auto typed = number.release();
        if (c.character == 0) {
            EXPECT_FALSE(typed);
        } else {
            ASSERT_TRUE(typed);
            EXPECT_EQ(*typed, Key::plain(static_cast<std::uint8_t>(c.character)));
        }
        // Letting go must also clear the digits, or the next release would repeat the key.
        EXPECT_FALSE(number.release()) << "a second release typed the code again";
    }
}

}  // namespace
}  // namespace zadiriz
