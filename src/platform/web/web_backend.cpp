// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/png_encoder.h"
#include "platform/text_dump.h"
#include "platform/web/web_keys.h"

namespace zadiriz {

namespace {

// Longest the program runs on without letting the page draw and take
// events (a long key script, a long piece of work).
constexpr double longest_busy_ms = 50;

// clang-format off
EM_JS(void, page_attach, (void* backend, char* code_buffer, char* key_buffer, int size), {
    Module.page.attach(backend, code_buffer, key_buffer, size);
});
EM_JS(void, page_detach, (), { Module.page.detach(); });
// The subarray is a view into the module's memory, not a copy, so its bytes hold the picture just
// for the duration of the call; rgba_ is rewritten at the next drawing.
EM_JS(void, page_show, (const void* rgba, int width, int height, int border_rgb), {
    Module.page.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, border_rgb);
});
EM_JS(void, page_tone, (int frequency_hz, double seconds), {
    Module.page.tone(frequency_hz, seconds);
});
EM_JS(void, page_wake, (), { Module.page.wake(); });
EM_JS(void, page_text, (const char* rows), { Module.page.text(UTF8ToString(rows)); });
// Here slice copies the bytes, since the callers pass buffers that are destroyed as soon as they
// return.
EM_JS(void, page_offer_file, (const char* name, const void* bytes, int size, const char* type), {
    Module.page.offerFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size),
                          UTF8ToString(type));
});
// Resolves after `ms` (none when negative) or, with wake_on_key, at the
// next key; `ready` says that the program waits for the person.
EM_ASYNC_JS(void, page_wait, (int ms, int wake_on_key, int ready), {
    await Module.page.wait(ms, wake_on_key != 0, ready != 0);
});
// clang-format on

std::uint32_t as_rgba(std::uint32_t rgb) {
    // Little-endian bytes R, G, B, A as ImageData wants them.
    return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

}  // namespace

WebBackend::WebBackend(std::vector<ScriptItem> script)
    : script_(std::move(script)), started_ms_(emscripten_get_now()) {
    last_suspend_ms_ = started_ms_;
    // The page gets raw addresses of this object and its two buffers, so the object must stay
    // where it is until the destructor detaches it.
    page_attach(this, code_buffer.data(), key_buffer.data(), static_cast<int>(text_buffer_size));
}

WebBackend::~WebBackend() { page_detach(); }

double WebBackend::now_seconds() const { return (emscripten_get_now() - started_ms_) / 1000.0; }

void WebBackend::start_tone(int frequency_hz, double seconds) { page_tone(frequency_hz, seconds); }

// Brings the canvas up to date, doing nothing when the presenter finds this screen and blink phase
// already shown. Otherwise the indexed frame is rendered, turned into RGBA through a colour table
// and handed to the page.
void WebBackend::draw_if_needed(const ScreenState& screen) {
    screen_ = &screen;
    const Blink blink = presenter_.blink_at(screen, now_seconds());
    if (presenter_.shows(screen, blink)) return;
    render_frame(screen, blink.phase, frame_);
    rgba_.resize(frame_.pixels.size());
    // With 256 entries, every 8-bit pixel value is a valid index; entries beyond the palette stay
    // 0.
    std::array<std::uint32_t, 256> colours{};
    for (std::size_t i = 0; i < frame_.palette.size() && i < colours.size(); ++i)
        colours[i] = as_rgba(frame_.palette[i]);
    std::transform(frame_.pixels.begin(), frame_.pixels.end(), rgba_.begin(),
                   [&](std::uint8_t index) { return colours[index]; });
    page_show(rgba_.data(), frame_.width, frame_.height, static_cast<int>(border_rgb(screen)));
    // The rows as text for screen readers; blinking changes none of them.
    if (text_generation_ != screen.generation) {
        // text_generation_ starts empty, so the first drawing sends the text whatever the
        // generation is.
        page_text(screen_text_utf8(screen).c_str());
        text_generation_ = screen.generation;
    }
    presenter_.drawn(screen, blink);
}

// Draws first, so that the page shows the current screen while the program is suspended. A
// negative ms sets no time limit.
void WebBackend::sleep_ms(const ScreenState& screen, int ms, bool wake_on_key) {
    draw_if_needed(screen);
    // While script items remain the program is not waiting for the person, even if a key could
    // wake it.
    const bool ready = wake_on_key && next_script_item_ >= script_.size();
    page_wait(ms, wake_on_key ? 1 : 0, ready ? 1 : 0);
    // Read after the wait, so that time spent suspended does not count as busy time.
    last_suspend_ms_ = emscripten_get_now();
}

void WebBackend::yield_if_long_busy(const ScreenState& screen) {
    if (emscripten_get_now() - last_suspend_ms_ >= longest_busy_ms) sleep_ms(screen, 0, false);
}

// Script items come before queued keys, and a script pause is spent here without returning. With
// wait false and nothing queued, the screen is drawn and the result is empty; otherwise each
// wake-up goes round the loop again, as it may come from a blink edge with no key.
std::optional<HostEvent> WebBackend::next_event(const ScreenState& screen, bool wait) {
    screen_ = &screen;
    for (;;) {
        // Checked on each pass, so a caller that polls without waiting still lets the page run.
        yield_if_long_busy(screen);
        if (next_script_item_ < script_.size()) {
            const ScriptItem& item = script_[next_script_item_++];
            if (item.kind == ScriptItem::Kind::key)
                return HostEvent{HostEvent::Kind::key, item.key};
            pass_time(screen, item.wait_ms / 1000.0);
            continue;
        }
        if (!keys_.empty()) {
            const Key key = keys_.front();
            keys_.pop_front();
            return HostEvent{HostEvent::Kind::key, key};
        }
        if (!wait) {
            draw_if_needed(screen);
            return std::nullopt;
        }
        sleep_ms(screen, presenter_.ms_to_change(screen, now_seconds()), true);
    }
}

// Sleeps in slices that end at the next blink edge or at the deadline. With 500 ms left and an
// edge in 200 ms, it sleeps 200, redraws, then works out the rest from the clock, so late wake-ups
// do not add up.
void WebBackend::pass_time(const ScreenState& screen, double seconds) {
    screen_ = &screen;
    const double until = now_seconds() + seconds;
    for (;;) {
        const double left_ms = (until - now_seconds()) * 1000.0;
        if (left_ms <= 0) {
            draw_if_needed(screen);
            return;
        }
        // Rounded up, so 0.3 ms left becomes a wait of 1 ms rather than a string of zero-length
        // ones.
        int timeout = std::max(1, static_cast<int>(std::ceil(left_ms)));
        if (const int blink = presenter_.ms_to_change(screen, now_seconds()); blink >= 0)
            timeout = std::min(timeout, blink);
        // Keys do not cut the pause short; they stay in keys_ for next_event.
        sleep_ms(screen, timeout, false);
    }
}

void WebBackend::finish(const ScreenState& screen) {
    draw_if_needed(screen);
    // From here on save_screen does nothing, as the screen may no longer be used.
    screen_ = nullptr;
}

int WebBackend::key_down(bool shift, bool ctrl, bool alt, bool meta, bool alt_graph) {
    // Ends the text within the buffer even if the page filled all 64 bytes.
    code_buffer.back() = 0;
    key_buffer.back() = 0;
    const WebKeyTranslation translated = translate_dom_key(
        DomKeyEvent{code_buffer.data(), key_buffer.data(), shift, ctrl, alt, meta, alt_graph});
    switch (translated.kind) {
        case WebKeyTranslation::Kind::browser: return let_browser;
        case WebKeyTranslation::Kind::toggle_fullscreen: return toggle_fullscreen;
        case WebKeyTranslation::Kind::alt_digit:
            alt_number_.add_digit(translated.digit);
            return handled;
        case WebKeyTranslation::Kind::keys:
            // The list may be empty: the press is then swallowed, yet still reported as handled.
            for (const Key key : translated.keys) push_key(key);
            return handled;
    }
    return handled;
}

void WebBackend::key_up() {
    code_buffer.back() = 0;
    if (!is_alt_release(code_buffer.data())) return;
    // The digits gathered by key_down become a single key when Alt is let go.
    if (const auto typed = alt_number_.release()) push_key(*typed);
}

// The key is queued before the wake-up, so next_event finds it when it resumes.
void WebBackend::push_key(Key key) {
    keys_.push_back(key);
    page_wake();
}

void WebBackend::download_picture() const {
    if (!hooks_.picture) return;
    const auto [name, bytes] = hooks_.picture();
    page_offer_file(name.c_str(), bytes.data(), static_cast<int>(bytes.size()),
                    "application/octet-stream");
}

void WebBackend::save_screen() const {
    if (!screen_) return;
    IndexedFrame frame;
    // Rendered into a frame of its own with a default blink phase, so the file does not depend on
    // the moment of the press.
    render_frame(*screen_, BlinkPhase{}, frame);
    const std::vector<std::uint8_t> png = encode_indexed_png(frame);
    std::string name = "ZADIRIZ.PNG";
    if (hooks_.picture) {
        name = hooks_.picture().first;
        // Cuts at the first dot: "A.B.C" gives "A.PNG", and a name without a dot just gains the
        // ending.
        name = name.substr(0, name.find('.')) + ".PNG";
    }
    page_offer_file(name.c_str(), png.data(), static_cast<int>(png.size()), "image/png");
}

}  // namespace zadiriz

// The page's way in. `backend` is the pointer handed to page.attach.
extern "C" {
// Modifiers are bits: 1 shift, 2 Ctrl, 4 Alt, 8 meta, 16 AltGr; 5 is shift with Alt.
EMSCRIPTEN_KEEPALIVE int zadiriz_key_down(zadiriz::WebBackend* backend, int modifiers) {
    return backend->key_down(modifiers & 1, modifiers & 2, modifiers & 4, modifiers & 8,
                             modifiers & 16);
}
EMSCRIPTEN_KEEPALIVE void zadiriz_key_up(zadiriz::WebBackend* backend) { backend->key_up(); }
// Both numbers are cut to their low 8 bits, so 256 would arrive as 0.
EMSCRIPTEN_KEEPALIVE void zadiriz_push_key(zadiriz::WebBackend* backend, int character, int code) {
    backend->push_key(
        zadiriz::Key{static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(code)});
}
EMSCRIPTEN_KEEPALIVE int zadiriz_drawing_unsaved(zadiriz::WebBackend* backend) {
    return backend->drawing_unsaved() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void zadiriz_download_picture(zadiriz::WebBackend* backend) {
    backend->download_picture();
}
EMSCRIPTEN_KEEPALIVE void zadiriz_save_screen(zadiriz::WebBackend* backend) {
    backend->save_screen();
}
}
