// SPDX-License-Identifier: GPL-2.0-or-later
// The back-end of the web page: shows the machine's screen on the page's
// canvas, takes keys from the page's keyboard events, sounds tones through
// Web Audio and waits by suspending the program (ASYNCIFY) on a promise
// that a key or the next blink edge resolves. The page itself
// (page/page.js) keeps nothing of the program's but the last frame shown.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/blinking.h"
#include "platform/frame.h"
#include "platform/headless/key_script.h"

namespace zadiriz {

// What the page's buttons ask of the program, beyond the screen.
struct WebPageHooks {
    // Whether leaving the page would lose a drawing.
    std::function<bool()> drawing_unsaved;
    // The file name and bytes of the picture the Download button gives.
    std::function<std::pair<std::string, std::vector<std::uint8_t>>()> picture;
};

class WebBackend final : public Backend {
  public:
    // `script` is typed first (the page's ?keys=NAME), then the keyboard.
    explicit WebBackend(std::vector<ScriptItem> script);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    void set_hooks(WebPageHooks hooks) { hooks_ = std::move(hooks); }

    std::optional<HostEvent> next_event(const ScreenState& screen, bool wait) override;
    void pass_time(const ScreenState& screen, double seconds) override;
    double now_seconds() const override;
    void start_tone(int frequency_hz, double seconds) override;
    double message_pause_seconds() const override { return 1.5; }
    // The page cannot hold its closing on a question of the program's;
    // leaving with an unsaved drawing is asked by the browser instead.
    void finish(const ScreenState& screen) override;

    // ---- Called by the page (through the exported functions) -----------
    // The event's code and key stand in the buffers; returns whether the
    // browser's own handling of the press is to be stopped.
    enum KeyDownResult : int { let_browser = 0, handled = 1, toggle_fullscreen = 2 };
    int key_down(bool shift, bool ctrl, bool alt, bool meta, bool alt_graph);
    void key_up();
    void push_key(Key key);
    bool drawing_unsaved() const { return hooks_.drawing_unsaved && hooks_.drawing_unsaved(); }
    void download_picture() const;
    void save_screen() const;

    static constexpr std::size_t text_buffer_size = 64;
    std::array<char, text_buffer_size> code_buffer{};
    std::array<char, text_buffer_size> key_buffer{};

  private:
    void draw_if_needed(const ScreenState& screen);
    // Lets the page run (draw, take events) when the program has run for
    // a while without waiting.
    void yield_if_long_busy(const ScreenState& screen);
    void sleep_ms(const ScreenState& screen, int ms, bool wake_on_key);

    std::vector<ScriptItem> script_;
    std::size_t next_script_item_ = 0;
    std::deque<Key> keys_;
    AltNumber alt_number_;
    WebPageHooks hooks_;
    // The screen of the last call, for the Save screen button; the
    // platform's, which outlives every wait.
    const ScreenState* screen_ = nullptr;

    double started_ms_ = 0;
    double last_suspend_ms_ = 0;
    IndexedFrame frame_;
    std::vector<std::uint32_t> rgba_;
    ScreenPresenter presenter_;
    // The generation whose rows the page offers as text.
    std::optional<std::uint64_t> text_generation_;
};

}  // namespace zadiriz
