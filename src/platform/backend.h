// SPDX-License-Identifier: GPL-2.0-or-later
// The seam between the emulated machine and the host. A back-end shows the
// machine's screen, feeds keys, keeps time and sounds tones; it never keeps a
// picture of its own, every frame is made from the ScreenState handed to it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/keys.h"
#include "platform/screen_state.h"

namespace zadiriz {

struct HostEvent {
    // wake: nothing to take, the wait was cut short by wake_up().
    // pointer: the mouse asks for the drawing cursor on pixel (x, y) of the
    // drawing area.
    enum class Kind { key, close_requested, wake, pointer };
    Kind kind = Kind::key;
    Key key{};
    int x = 0;
    int y = 0;
};

// Thrown by a headless back-end when the program waits for a key and the key
// script is used up: the run ends there.
struct InputExhausted : std::runtime_error {
    InputExhausted() : std::runtime_error("key script used up") {}
};

// The host makes the back-end, hands it to one Platform (the program's, or
// that of the screen telling why the program cannot start), and destroys it
// after that Platform is gone. Every call but wake_up comes from the
// program's thread, one at a time.
//
// Every ending of the program, by its own choice, a used-up key script or
// an ending signal, calls finish() once and then destroys the back-end,
// before the process exits; none leaves it by exit() or a signal's default
// action while a back-end lives. The other methods are called on the
// program's thread (wake_up on any) between the back-end's making and
// finish(), never after it.
class Backend {
  public:
    // Last of all, after finish() and after every wake_up() caller has let
    // go: gives back what the back-end took from the host (the window, the
    // sound device, a terminal's modes).
    virtual ~Backend() = default;

    // Any number of times between construction and finish(), never after.
    // The next key or close request. With wait false it returns at once,
    // empty when nothing is queued. With wait true it blocks until an event
    // arrives, showing `screen` meanwhile (blinking included) and sleeping
    // rather than spinning. Headless: throws InputExhausted when it would
    // have to wait on a used-up script.
    virtual std::optional<HostEvent> next_event(const ScreenState& screen, bool wait) = 0;

    // Between construction and finish(), from message pauses and tones.
    // Lets `seconds` pass with the screen shown and keys queued, not taken.
    // Headless: only the virtual clock moves.
    virtual void pass_time(const ScreenState& screen, double seconds) = 0;

    // At any time before destruction. Seconds since the back-end started,
    // virtual when headless.
    virtual double now_seconds() const = 0;

    // Between construction and finish(). A tone still sounding at finish()
    // may be cut short.
    // Queues a square-wave tone behind those handed over before it (at once
    // when none sounds) and returns at once. The platform hands a tone over
    // as soon as the program asks for it, while the one before may still
    // sound (at most one tone ahead), so that tones following each other
    // join without a gap; only a tone that starts or ends in silence fades.
    virtual void start_tone(int frequency_hz, double seconds) = 0;

    // At any time before finish(). Whether a tone holds the next one back
    // for its length. False when
    // nothing sounds (muted, or no sound device): then tones take no time.
    virtual bool tones_take_time() const { return true; }

    // At any time before finish(). How long a status-band message stays
    // before the program goes on.
    virtual double message_pause_seconds() const = 0;

    // May be called from any thread, from the back-end's making until just
    // before its destructor: a wait in next_event or pass_time on the
    // program's thread returns soon (next_event with a wake event).
    virtual void wake_up() {}

    // At any time; the answer never changes.
    // False for a back-end that never shows the screen (headless): the
    // platform then spares itself comparing the screen before each call.
    virtual bool shows_screen() const { return true; }

    // Between construction and finish(), each time the command loop waits
    // for a command key. The picture that is open, by its name, and whether
    // it has changed since it was last saved or loaded. A window
    // names it in its title; a back-end that shows no title ignores it.
    virtual void show_document(std::string_view /*name*/, bool /*changed*/) {}

    // Called once when the program has finished with the screen, at every
    // ending: after its last event and, at an ending signal, after the
    // unsaved drawing is kept and before the report of it on standard error;
    // then nothing but the destructor follows. A window shows the final
    // state once more; a terminal would put its modes back here.
    virtual void finish(const ScreenState&) {}
};

}  // namespace zadiriz
