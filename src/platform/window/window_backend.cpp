// SPDX-License-Identifier: GPL-2.0-or-later
// The SDL2 window: shows the machine's screen at the 4:3 shape of the
// monitor, turns the host keyboard into PC keys and sounds the speaker.
#include "platform/window/window_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/blinking.h"
#include "platform/frame.h"
#include "platform/png_writer.h"
#include "platform/sharp_scale.h"
#include "platform/text_out.h"
#include "platform/typed_text.h"
#include "platform/window/quiet_stderr.h"
#include "platform/window/sdl_keys.h"
#include "platform/window/tone_player.h"
#include "platform/window/x11_window.h"

namespace zadiriz {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// While the program runs without waiting, the window is redrawn at most
// this often; a key wait or a pause draws at once.
constexpr double min_redraw_seconds = 1.0 / 120.0;
// How often the event queue is looked at when the program asks for a key
// without waiting and none is queued.
constexpr double min_pump_seconds = 0.001;

// How long the window's title names the file Print Screen wrote.
constexpr double screenshot_title_seconds = 4.0;
// How long a window manager may take to make the window full screen.
constexpr double fullscreen_wait_seconds = 1.0;
// How long after handing a combination on to the desktop the window sees
// whether it can take the keyboard back, and how often it tries again while
// the combination's keys are held or the desktop holds the keyboard.
constexpr double keyboard_back_seconds = 0.15;
constexpr double keyboard_retry_seconds = 0.05;
// How long the mouse pointer stays after it last moved.
constexpr double pointer_shown_seconds = 2.0;
const char* const window_title = "ZADIRIZ";

constexpr int picture_width = 320;
constexpr int picture_height = 240;

// The first Print Screen file name not taken, case ignored (the program
// matches names without regard to case), reserved by creating it.
std::optional<fs::path> reserve_screenshot_name(const fs::path& folder, std::string& error) {
    std::error_code ignored;
    std::vector<std::string> taken;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        std::string name = entry.path().filename().string();
        for (char& c : name)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        taken.push_back(std::move(name));
    }
    for (int number = 1; number < 1000000; ++number) {
        std::array<char, 32> name{};
        std::snprintf(name.data(), name.size(), "ZADIRIZ-%03d.PNG", number);
        if (std::find(taken.begin(), taken.end(), name.data()) != taken.end()) continue;
        const fs::path path = folder / name.data();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return std::nullopt;
        }
    }
    error = "no free file name";
    return std::nullopt;
}

// A variable set to an empty text names nothing, as if it were not set.
const char* set_in_environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

class WindowBackend final : public Backend {
  public:
    explicit WindowBackend(const WindowOptions& options) : options_(options) {}
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    bool open(std::string& error);

    std::optional<HostEvent> next_event(const ScreenState& screen, bool wait) override;
    void pass_time(const ScreenState& screen, double seconds) override;
    double now_seconds() const override {
        return std::chrono::duration<double>(Clock::now() - started_).count();
    }
    void start_tone(int frequency_hz, double seconds) override {
        if (tones_) tones_->start(frequency_hz, seconds);
    }
    void wake_up() override {
        if (wake_event_ == 0) return;
        SDL_Event event{};
        event.type = wake_event_;
        SDL_PushEvent(&event);
    }
    bool tones_take_time() const override { return tones_ != nullptr; }
    double message_pause_seconds() const override { return 1.5; }
    void finish(const ScreenState& screen) override { draw_if_needed(screen, true); }
    void show_document(std::string_view name, bool changed) override;

  private:
    void draw_if_needed(const ScreenState& screen, bool at_once);
    void draw(const ScreenState& screen, const Blink& blink);
    void pump(const ScreenState& screen);
    void handle(const SDL_Event& event, const ScreenState& screen);
    void handle_key_down(const SDL_KeyboardEvent& key, const ScreenState& screen);
    void push_key(Key key) { events_.push_back(HostEvent{HostEvent::Kind::key, key}); }
    void write_screenshot(const ScreenState& screen);
    void toggle_fullscreen();
    // The desktop's own full screen refused (no window manager, or one that
    // will not): the window is made as large as the display by hand.
    void fill_display_by_hand();
    // A key of the desktop's (KeyTranslation::Kind::desktop) pressed: under
    // the keyboard grab the desktop never saw it. The grab is let go at
    // once, so that what follows reaches the desktop, and once the key is
    // up its whole combination is pressed again for the desktop; Super
    // alone waits for its release, to be handed on only if no other key
    // came with it. The grab is taken back when the combination is over
    // and the window still has the focus (no switch happened, a menu was
    // closed), or when the focus comes back.
    void desktop_key_down(const SDL_KeyboardEvent& key);
    void desktop_key_up(const SDL_KeyboardEvent& key);
    void take_keyboard_back_if_due();
    bool keyboard_grabbed();
    // Once the window manager has framed the window: a window whose frame
    // would stand off the screen (and the status band with it, where every
    // question is asked) is made smaller, to what fits with the frame.
    void fit_frame_on_screen();
    void set_keyboard_grab(bool on);
    // Milliseconds until the window must wake without an event (blinking,
    // the title put back), -1 for never.
    int ms_to_wake(const ScreenState& screen);
    void put_title_back_if_due();
    // A press or a drag of the left button on the drawing area.
    void point_at(int window_x, int window_y, const ScreenState& screen);
    void pointer_moved();
    // Waits for one event (or the timeout, -1 for none) and handles it.
    void wait_for_event(const ScreenState& screen, int timeout_ms);

    WindowOptions options_;
    Clock::time_point started_ = Clock::now();
    bool video_started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // The frames already made, so that blinking only shows one again:
    // one for the graphics screen, one for each blink phase of the text
    // screen, each kept with the generation it shows (only those of the
    // screen that is up).
    // Each is made at the size the picture has in the window.
    struct Picture {
        SDL_Texture* texture = nullptr;
        std::uint64_t generation = 0;
        bool filled = false;
        int width = 0;
        int height = 0;
    };
    Picture graphics_picture_;
    std::array<Picture, 4> text_pictures_;
    std::array<Picture*, 5> pictures() {
        return {&graphics_picture_, &text_pictures_[0], &text_pictures_[1], &text_pictures_[2],
                &text_pictures_[3]};
    }
    void destroy_textures();
    // The size in pixels of what the window shows.
    std::pair<int, int> output_size();
    // Where the picture stands in the output: as large as fits, centred;
    // within the part on the screen where the window is larger than the
    // screen (resized so by the user), so that the status band, where every
    // question is asked, stays in sight.
    PictureRect picture_place(int output_width, int output_height);
    SharpScaler scaler_;
    std::unique_ptr<TonePlayer> tones_;
    // Full screen made by hand, and the window's place and size before it.
    bool filled_by_hand_ = false;
    // The first frame seen to; later sizes are the user's.
    bool frame_fitted_ = false;
    // The desktop's key whose combination is handed on when it is let go.
    std::optional<SDL_Keysym> to_pass_on_;
    // Super pressed under the grab, with no other key since.
    std::optional<SDL_Scancode> super_alone_;
    // Whether the key event being handled came while the window held the
    // keyboard; how many of those queued still wait to be handled.
    bool key_under_grab_ = false;
    int keys_under_grab_ = 0;
    // When to see whether the keyboard can be taken back; negative when
    // the grab is not waiting to come back.
    double take_keyboard_at_ = -1;
    SDL_Rect windowed_{0, 0, 0, 0};
    // The event wake_up sends; 0 before the window is open.
    std::atomic<Uint32> wake_event_{0};
    // When the mouse pointer hides; negative when it is hidden.
    double pointer_hides_at_ = -1;
    // When the title goes back from Print Screen's note; negative when it
    // shows the picture (or only the program's name, before there is one).
    double title_back_at_ = -1;
    std::string document_title_ = window_title;

    std::deque<HostEvent> events_;
    AltNumber alt_number_;

    IndexedFrame frame_;
    ScreenPresenter presenter_;
    // The window's picture is gone or misplaced (resized, shown again,
    // moved, full screen, the renderer reset): drawn again at once,
    // whatever the presenter says.
    bool must_draw_ = false;
    double last_draw_ = -1;
    double last_pump_ = -1;
};

WindowBackend::~WindowBackend() {
    tones_.reset();
    destroy_textures();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool WindowBackend::open(std::string& error) {
    const auto fail = [&](const std::string& what) {
        error = "cannot open a window (" + what + "); try --headless";
        return false;
    };
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (!options_.no_grab) SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    // The program takes the ending signals itself, on a thread of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The screen saver may run while the program waits for a key.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL falls back on drivers that show nothing (offscreen, dummy); only
    // one asked for by name is taken as it is.
    const char* asked_driver = set_in_environment("SDL_VIDEODRIVER");
    const char* x_display = set_in_environment("DISPLAY");
#if defined(__unix__) && !defined(__APPLE__)
    if (!asked_driver && !x_display && !set_in_environment("WAYLAND_DISPLAY"))
        return fail("no display");
#endif
    {
        const QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
    }
    video_started_ = true;
    if (const Uint32 wake = SDL_RegisterEvents(1); wake != static_cast<Uint32>(-1))
        wake_event_ = wake;
    if (!asked_driver) {
        const std::string_view driver =
            SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
            if (x_display) return fail(std::string("cannot reach the display ") + x_display);
            return fail("no display");
        }
    }

    // Every frame is scaled on the processor to the size it is shown at,
    // so the renderer only copies it into the window: SDL's software
    // renderer does that as fast as a GPU would, and with the window's
    // framebuffer left unaccelerated (the hint must come before the window
    // is made) no OpenGL driver is loaded at all. On a display without a
    // GPU that driver is Mesa's llvmpipe: some 80 MB and thirty threads for
    // nothing. A renderer asked for by name in SDL_RENDER_DRIVER is taken
    // as it is.
    const bool renderer_asked = set_in_environment("SDL_RENDER_DRIVER") != nullptr;
    if (!renderer_asked) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Rect screen{0, 0, 1024, 768};
    SDL_GetDisplayBounds(0, &screen);
    SDL_Rect usable = screen;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = screen;
    const auto [width, height] =
        first_window_size(options_.scale, {screen.w, screen.h}, {usable.w, usable.h});
    window_ = SDL_CreateWindow(window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return fail(SDL_GetError());
    SDL_SetWindowMinimumSize(window_, picture_width, picture_height);
    renderer_ = SDL_CreateRenderer(window_, -1, renderer_asked ? 0 : SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail(SDL_GetError());
    set_keyboard_grab(true);
    SDL_StartTextInput();
    // Made full screen as F11 does it, so that a refusal is seen to.
    if (options_.fullscreen) toggle_fullscreen();

    if (!options_.mute) {
        std::string sound_error;
        tones_ = TonePlayer::open(sound_error);
        if (!tones_)
            std::cerr << "zadiriz: no sound device (" << sound_error << "); going on silent\n";
    }
    started_ = Clock::now();
    pointer_hides_at_ = pointer_shown_seconds;
    return true;
}

void WindowBackend::destroy_textures() {
    for (Picture* picture : pictures()) {
        if (picture->texture) SDL_DestroyTexture(picture->texture);
        *picture = Picture{};
    }
}

std::pair<int, int> WindowBackend::output_size() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // The renderer draws from the top left corner: when the window is in
    // fact smaller than SDL believes, the picture must fit what is seen.
    if (const auto real = x11_window_size(window_)) {
        int points_width = 0;
        int points_height = 0;
        SDL_GetWindowSize(window_, &points_width, &points_height);
        if (points_width == width && points_height == height) {
            width = std::min(width, real->first);
            height = std::min(height, real->second);
        }
    }
    return {std::max(1, width), std::max(1, height)};
}

PictureRect WindowBackend::picture_place(int output_width, int output_height) {
    int left = 0;
    int top = 0;
    int width = output_width;
    int height = output_height;
    SDL_Rect usable{0, 0, 0, 0};
    if (!filled_by_hand_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) &&
        SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) == 0) {
        int x = 0;
        int y = 0;
        int points_width = 0;
        int points_height = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_GetWindowSize(window_, &points_width, &points_height);
        if (const auto real = x11_window_size(window_))
            std::tie(points_width, points_height) = *real;
        // One direction: the span of the output on the screen, in output
        // pixels, where the window is larger than the screen.
        const auto on_screen = [](int at, int size, int screen_at, int screen_size, int output,
                                  int& start, int& length) {
            if (size <= screen_size || size <= 0) return;
            const int from = std::clamp(screen_at - at, 0, size);
            const int to = std::clamp(screen_at + screen_size - at, 0, size);
            if (to - from < size / 4) return;
            start = static_cast<int>(static_cast<long>(from) * output / size);
            length = static_cast<int>(static_cast<long>(to) * output / size) - start;
        };
        on_screen(x, points_width, usable.x, usable.w, output_width, left, width);
        on_screen(y, points_height, usable.y, usable.h, output_height, top, height);
    }
    PictureRect rect = picture_rect(width, height);
    rect.x += left;
    rect.y += top;
    return rect;
}

void WindowBackend::set_keyboard_grab(bool on) {
    if (options_.no_grab) return;
    SDL_SetWindowKeyboardGrab(window_, on ? SDL_TRUE : SDL_FALSE);
}

void WindowBackend::draw_if_needed(const ScreenState& screen, bool at_once) {
    const Blink blink = presenter_.blink_at(screen, now_seconds());
    if (!must_draw_ && presenter_.shows(screen, blink)) return;
    if (!at_once && !must_draw_ && now_seconds() - last_draw_ < min_redraw_seconds) return;
    draw(screen, blink);
}

void WindowBackend::draw(const ScreenState& screen, const Blink& blink) {
    Picture* picture = &graphics_picture_;
    if (screen.mode == ScreenMode::text) {
        // Phases of what does not blink count as shown, so they share one.
        const bool text_shown = !blink.text_blinks || blink.phase.text_visible;
        const bool cursor_shown = !blink.cursor_blinks || blink.phase.cursor_visible;
        picture = &text_pictures_[(text_shown ? 2 : 0) + (cursor_shown ? 1 : 0)];
    }
    // The frames of the other screen go: each is as large as the window,
    // and a switch of screens is seldom enough to make one anew.
    for (Picture* other : pictures()) {
        const bool text = other != &graphics_picture_;
        if (other->texture && text != (screen.mode == ScreenMode::text)) {
            SDL_DestroyTexture(other->texture);
            *other = Picture{};
        }
    }
    const auto [output_width, output_height] = output_size();
    const PictureRect target = picture_place(output_width, output_height);
    if (picture->width != target.width || picture->height != target.height) {
        if (picture->texture) SDL_DestroyTexture(picture->texture);
        *picture =
            Picture{SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                      SDL_TEXTUREACCESS_STREAMING, target.width, target.height),
                    0, false, target.width, target.height};
        if (picture->texture) SDL_SetTextureBlendMode(picture->texture, SDL_BLENDMODE_NONE);
    }
    if (picture->texture && (!picture->filled || picture->generation != screen.generation)) {
        render_frame(screen, blink.phase, frame_);
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(picture->texture, nullptr, &pixels, &pitch) == 0) {
            scaler_.scale(frame_, target.width, target.height, static_cast<std::uint32_t*>(pixels),
                          static_cast<std::size_t>(pitch) / sizeof(std::uint32_t));
            SDL_UnlockTexture(picture->texture);
            picture->generation = screen.generation;
            picture->filled = true;
        }
    }
    const std::uint32_t border = border_rgb(screen);
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(border >> 16),
                           static_cast<Uint8>(border >> 8), static_cast<Uint8>(border), 255);
    SDL_RenderClear(renderer_);
    if (picture->texture) {
        const SDL_Rect rect{target.x, target.y, target.width, target.height};
        SDL_RenderCopy(renderer_, picture->texture, nullptr, &rect);
    }
    SDL_RenderPresent(renderer_);

    presenter_.drawn(screen, blink);
    must_draw_ = false;
    last_draw_ = now_seconds();
}

void WindowBackend::pump(const ScreenState& screen) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, screen);
    fit_frame_on_screen();
    take_keyboard_back_if_due();
    last_pump_ = now_seconds();
}

void WindowBackend::fit_frame_on_screen() {
    if (frame_fitted_ || filled_by_hand_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN))
        return;
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // No frame yet, or none to come (no window manager).
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 ||
        top + left + bottom + right == 0)
        return;
    frame_fitted_ = true;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect screen{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(display, &screen) != 0) return;
    SDL_Rect usable = screen;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = screen;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const int room_width = usable.w - left - right;
    const int room_height = usable.h - top - bottom;
    if (width <= room_width && height <= room_height) return;
    std::tie(width, height) =
        first_window_size(options_.scale, {screen.w, screen.h}, {room_width, room_height});
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, usable.x + left + std::max(0, room_width - width) / 2,
                          usable.y + top + std::max(0, room_height - height) / 2);
    must_draw_ = true;
}

void WindowBackend::wait_for_event(const ScreenState& screen, int timeout_ms) {
    SDL_Event event;
    const int got =
        timeout_ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout_ms);
    if (got) handle(event, screen);
}

void WindowBackend::handle(const SDL_Event& event, const ScreenState& screen) {
    switch (event.type) {
        case SDL_QUIT: events_.push_back(HostEvent{HostEvent::Kind::close_requested, {}}); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Where the window is larger than the screen, the picture
                // keeps to the part on it.
                case SDL_WINDOWEVENT_MOVED: must_draw_ = true; break;
                // The keyboard let go for the desktop is taken again; SDL
                // takes it with the focus, but may not have got it.
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    set_keyboard_grab(true);
                    take_keyboard_at_ = now_seconds();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    to_pass_on_.reset();
                    super_alone_.reset();
                    break;
                default: break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET: must_draw_ = true; break;
        case SDL_RENDER_DEVICE_RESET:
            // The textures are gone with the device.
            destroy_textures();
            must_draw_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key_under_grab_ = keyboard_grabbed() || keys_under_grab_ > 0;
            if (keys_under_grab_ > 0) --keys_under_grab_;
            if (event.type == SDL_KEYDOWN) {
                handle_key_down(event.key, screen);
                break;
            }
            desktop_key_up(event.key);
            if ((event.key.keysym.scancode == SDL_SCANCODE_LALT ||
                 event.key.keysym.scancode == SDL_SCANCODE_RALT)) {
                if (const auto typed = alt_number_.release()) push_key(*typed);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            pointer_moved();
            if (event.button.button == SDL_BUTTON_LEFT)
                point_at(event.button.x, event.button.y, screen);
            break;
        case SDL_MOUSEMOTION:
            pointer_moved();
            if (event.motion.state & SDL_BUTTON_LMASK)
                point_at(event.motion.x, event.motion.y, screen);
            break;
        case SDL_TEXTINPUT:
            for (const std::uint8_t c : text_to_cp437(event.text.text)) push_key(Key::plain(c));
            break;
        default:
            if (event.type == wake_event_ && wake_event_ != 0)
                events_.push_back(HostEvent{HostEvent::Kind::wake, {}});
            break;
    }
}

void WindowBackend::handle_key_down(const SDL_KeyboardEvent& key, const ScreenState& screen) {
    // The text this press typed comes right behind it, queued in the same
    // pump. (Text an input method composes arrives on its own, without a
    // press event.)
    std::string_view following;
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT)
        following = next.text.text;
    const KeyTranslation translated =
        translate_key(key.keysym.scancode, key.keysym.sym, key.keysym.mod, following);
    // A command key's own text is not typed as well.
    if (translated.kind != KeyTranslation::Kind::text && !following.empty())
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    switch (translated.kind) {
        case KeyTranslation::Kind::text: break;
        case KeyTranslation::Kind::keys:
            for (const Key k : translated.keys) push_key(k);
            break;
        case KeyTranslation::Kind::alt_digit: alt_number_.add_digit(translated.digit); break;
        case KeyTranslation::Kind::print_screen:
            if (!key.repeat) write_screenshot(screen);
            break;
        case KeyTranslation::Kind::toggle_fullscreen:
            if (!key.repeat) toggle_fullscreen();
            break;
        case KeyTranslation::Kind::close_window:
            if (!key.repeat) events_.push_back(HostEvent{HostEvent::Kind::close_requested, {}});
            break;
        case KeyTranslation::Kind::desktop: desktop_key_down(key); break;
    }
}

void WindowBackend::write_screenshot(const ScreenState& screen) {
    std::string error;
    IndexedFrame frame;
    render_frame(screen, BlinkPhase{}, frame);
    const auto path = reserve_screenshot_name(options_.screenshot_folder, error);
    const bool written = path && write_indexed_png(*path, frame, error);
    // The name was taken by an empty file; it must not stay (a full disk).
    if (path && !written) {
        std::error_code ignored;
        fs::remove(*path, ignored);
    }
    // The sign that it was done: a click, and the name for a moment. A
    // failure is said there too, where the user looks.
    if (written && tones_) tones_->start(870, 1 / 18.2);
    const std::string title =
        std::string(window_title) + " - " +
        (written ? path->filename().string() : "cannot write the screen picture: " + error);
    SDL_SetWindowTitle(window_, title.c_str());
    title_back_at_ = now_seconds() + screenshot_title_seconds;
    if (!written)
        std::cerr << "zadiriz: cannot write the screen picture in "
                  << printable_name(options_.screenshot_folder.string()) << ": " << error << '\n';
}

void WindowBackend::toggle_fullscreen() {
    must_draw_ = true;
    if (filled_by_hand_) {
        filled_by_hand_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        return;
    }
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) {
        SDL_SetWindowFullscreen(window_, 0);
        return;
    }
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    if (const auto real = x11_window_size(window_)) std::tie(windowed_.w, windowed_.h) = *real;
    SDL_Rect display{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0)
        return;
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    // SDL takes the window to be full screen once it has asked; whether it
    // is, only the X server knows.
    if (!x11_window_size(window_)) return;
    const double until = now_seconds() + fullscreen_wait_seconds;
    for (;;) {
        SDL_PumpEvents();
        const auto real = x11_window_size(window_);
        if (!real || (real->first == display.w && real->second == display.h)) return;
        if (now_seconds() >= until) break;
        SDL_Delay(10);
    }
    SDL_SetWindowFullscreen(window_, 0);
    fill_display_by_hand();
}

void WindowBackend::fill_display_by_hand() {
    SDL_Rect display{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0)
        return;
    filled_by_hand_ = true;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_RaiseWindow(window_);
}

bool WindowBackend::keyboard_grabbed() {
    return !options_.no_grab && SDL_GetWindowKeyboardGrab(window_);
}

void WindowBackend::desktop_key_down(const SDL_KeyboardEvent& key) {
    // Without the grab the desktop has had it already.
    if (key.repeat || !key_under_grab_) return;
    if (key.keysym.scancode == SDL_SCANCODE_LGUI || key.keysym.scancode == SDL_SCANCODE_RGUI) {
        super_alone_ = key.keysym.scancode;
        return;
    }
    super_alone_.reset();
    to_pass_on_ = key.keysym;
    if (!keyboard_grabbed()) return;
    set_keyboard_grab(false);
    // The keys the X server sent before it let go came under the grab (the
    // desktop never saw them) and are handled so; letting go waited for
    // them to arrive.
    SDL_PumpEvents();
    keys_under_grab_ =
        std::max(0, SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYUP));
}

void WindowBackend::desktop_key_up(const SDL_KeyboardEvent& key) {
    std::optional<SDL_Keysym> combination;
    if (to_pass_on_ && key.keysym.scancode == to_pass_on_->scancode) {
        combination = to_pass_on_;
        to_pass_on_.reset();
    } else if (super_alone_ && key.keysym.scancode == *super_alone_) {
        super_alone_.reset();
        if (!key_under_grab_) return;
        if (keyboard_grabbed()) set_keyboard_grab(false);
        combination = key.keysym;
        combination->mod = 0;
    }
    if (!combination) return;
    x11_pass_on(window_, combination->sym, combination->mod);
    // The desktop takes a moment to act on it (and the keys to be let go).
    take_keyboard_at_ = now_seconds() + keyboard_back_seconds;
}

void WindowBackend::take_keyboard_back_if_due() {
    if (take_keyboard_at_ < 0 || now_seconds() < take_keyboard_at_ || options_.no_grab) return;
    take_keyboard_at_ = -1;
    const bool focused = x11_has_focus(window_).value_or(
        (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0);
    // Switched away: the grab comes back with the focus.
    if (!focused) return;
    const bool held =
        x11_modifier_held(window_).value_or(SDL_GetModState() & (KMOD_CTRL | KMOD_ALT | KMOD_GUI));
    if (!held && !to_pass_on_) {
        // Let go first: SDL only asks again for a grab it believes it lacks.
        set_keyboard_grab(false);
        set_keyboard_grab(true);
        if (x11_holds_keyboard(window_).value_or(true)) return;
    }
    // Still held by the combination, or the desktop holds the keyboard (its
    // window switcher, a menu): again in a moment.
    take_keyboard_at_ = now_seconds() + keyboard_retry_seconds;
}

void WindowBackend::pointer_moved() {
    if (pointer_hides_at_ < 0) SDL_ShowCursor(SDL_ENABLE);
    pointer_hides_at_ = now_seconds() + pointer_shown_seconds;
}

void WindowBackend::point_at(int window_x, int window_y, const ScreenState& screen) {
    // Outside the drawing area and on the text screens the mouse does
    // nothing.
    if (screen.mode != ScreenMode::graphics) return;
    const auto [output_width, output_height] = output_size();
    int points_width = 0;
    int points_height = 0;
    SDL_GetWindowSize(window_, &points_width, &points_height);
    const PictureRect rect = picture_place(output_width, output_height);
    // Window points to output pixels (more of them on a dense display).
    const double x = window_x * static_cast<double>(output_width) / std::max(1, points_width);
    const double y = window_y * static_cast<double>(output_height) / std::max(1, points_height);
    const int pixel_x = static_cast<int>(std::floor((x - rect.x) * screen_width / rect.width));
    const int pixel_y = static_cast<int>(std::floor((y - rect.y) * screen_height / rect.height));
    // The last text row is the status band, not drawing.
    if (pixel_x < 0 || pixel_x >= screen_width || pixel_y < 0 || pixel_y >= screen_height - 8)
        return;
    HostEvent event{HostEvent::Kind::pointer, {}, pixel_x, pixel_y};
    // A drag gives many moves; only where it is now counts.
    if (!events_.empty() && events_.back().kind == HostEvent::Kind::pointer)
        events_.back() = event;
    else
        events_.push_back(event);
}

void WindowBackend::put_title_back_if_due() {
    if (pointer_hides_at_ >= 0 && now_seconds() >= pointer_hides_at_) {
        pointer_hides_at_ = -1;
        SDL_ShowCursor(SDL_DISABLE);
    }
    if (title_back_at_ < 0 || now_seconds() < title_back_at_) return;
    title_back_at_ = -1;
    SDL_SetWindowTitle(window_, document_title_.c_str());
}

void WindowBackend::show_document(std::string_view name, bool changed) {
    std::string title = std::string(name) + (changed ? "*" : "") + " - " + window_title;
    if (title == document_title_) return;
    document_title_ = std::move(title);
    // Print Screen's note stays its few seconds; the picture's name follows.
    if (title_back_at_ < 0) SDL_SetWindowTitle(window_, document_title_.c_str());
}

int WindowBackend::ms_to_wake(const ScreenState& screen) {
    int ms = presenter_.ms_to_change(screen, now_seconds());
    for (const double at : {title_back_at_, pointer_hides_at_, take_keyboard_at_}) {
        if (at < 0) continue;
        const int due_ms = std::max(1, static_cast<int>(std::ceil((at - now_seconds()) * 1000.0)));
        ms = ms < 0 ? due_ms : std::min(ms, due_ms);
    }
    return ms;
}

std::optional<HostEvent> WindowBackend::next_event(const ScreenState& screen, bool wait) {
    if (!wait && events_.empty() && now_seconds() - last_pump_ < min_pump_seconds) {
        draw_if_needed(screen, false);
        return std::nullopt;
    }
    for (;;) {
        pump(screen);
        if (!events_.empty()) {
            draw_if_needed(screen, false);
            const HostEvent event = events_.front();
            events_.pop_front();
            return event;
        }
        draw_if_needed(screen, wait);
        put_title_back_if_due();
        if (!wait) return std::nullopt;
        wait_for_event(screen, ms_to_wake(screen));
    }
}

void WindowBackend::pass_time(const ScreenState& screen, double seconds) {
    const double until = now_seconds() + seconds;
    for (;;) {
        pump(screen);
        draw_if_needed(screen, true);
        put_title_back_if_due();
        // Woken: the program has something more pressing than the pause.
        if (std::find_if(events_.begin(), events_.end(), [](const HostEvent& event) {
                return event.kind == HostEvent::Kind::wake;
            }) != events_.end())
            return;
        const double left_ms = (until - now_seconds()) * 1000.0;
        if (left_ms <= 0) return;
        int timeout = std::max(1, static_cast<int>(std::ceil(left_ms)));
        if (const int wake = ms_to_wake(screen); wake >= 0) timeout = std::min(timeout, wake);
        wait_for_event(screen, timeout);
    }
}

}  // namespace

std::unique_ptr<Backend> make_window_backend(const WindowOptions& options, std::string& error) {
    auto backend = std::make_unique<WindowBackend>(options);
    if (!backend->open(error)) return nullptr;
    return backend;
}

}  // namespace zadiriz
