// The SDL2 window: shows the machine's screen at the 4:3 shape of the
// monitor, turns the host keyboard into PC keys and sounds the speaker.
#include "platform/window/window_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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
#include <vector>

#include "platform/frame.h"
#include "platform/png_writer.h"
#include "platform/window/quiet_stderr.h"
#include "platform/window/sdl_keys.h"
#include "platform/window/tone_player.h"

namespace zadiriz {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Blinking text is 270 ms on, 270 ms off; the text cursor twice as fast.
constexpr int text_blink_ms = 270;
constexpr int cursor_blink_ms = 135;
// While the program runs without waiting, the window is redrawn at most
// this often; a key wait or a pause draws at once.
constexpr double min_redraw_seconds = 1.0 / 120.0;
// How often the event queue is looked at when the program asks for a key
// without waiting and none is queued.
constexpr double min_pump_seconds = 0.001;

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

// Whether the renderer draws with OpenGL done in software on the processor
// (no graphics driver, a virtual machine, a virtual X server). There SDL's
// own software renderer is the cheaper one: it does not wake a crowd of
// rasterizer threads for each frame.
bool on_software_opengl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 ||
        !std::string_view(info.name).starts_with("opengl"))
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    GetString get_string = nullptr;
    void* address = SDL_GL_GetProcAddress("glGetString");
    if (!address) return false;
    std::memcpy(&get_string, &address, sizeof get_string);
    constexpr unsigned gl_renderer = 0x1F01;
    const unsigned char* name = get_string(gl_renderer);
    if (!name) return false;
    const std::string_view text(reinterpret_cast<const char*>(name));
    for (const std::string_view software :
         {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (text.find(software) != std::string_view::npos) return true;
    return false;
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
    double message_pause_seconds() const override { return 1.5; }
    CloseChoice ask_close(const ScreenState& screen) override;
    void finish(const ScreenState& screen) override { draw_if_needed(screen, true); }

  private:
    // What of the blinking the frame shows now, and whether anything on the
    // screen blinks at all.
    struct Blink {
        BlinkPhase phase;
        bool text_blinks = false;
        bool cursor_blinks = false;
        // Only the parts that are on count, so that a phase change of
        // something not shown draws nothing.
        bool same_picture(const Blink& other) const {
            return text_blinks == other.text_blinks && cursor_blinks == other.cursor_blinks &&
                   (!text_blinks || phase.text_visible == other.phase.text_visible) &&
                   (!cursor_blinks || phase.cursor_visible == other.phase.cursor_visible);
        }
    };

    Blink blink_of(const ScreenState& screen);
    // Milliseconds to the next blink change, -1 when nothing blinks.
    int ms_to_blink_change(const ScreenState& screen);
    void draw_if_needed(const ScreenState& screen, bool at_once);
    void draw(const ScreenState& screen, const Blink& blink);
    void pump(const ScreenState& screen);
    void handle(const SDL_Event& event, const ScreenState& screen);
    void handle_key_down(const SDL_KeyboardEvent& key, const ScreenState& screen);
    void push_key(Key key) { events_.push_back(HostEvent{HostEvent::Kind::key, key}); }
    void write_screenshot(const ScreenState& screen);
    void toggle_fullscreen();
    void set_keyboard_grab(bool on);
    // Waits for one event (or the timeout, -1 for none) and handles it.
    void wait_for_event(const ScreenState& screen, int timeout_ms);

    WindowOptions options_;
    Clock::time_point started_ = Clock::now();
    bool video_started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // The frames already made, so that blinking only shows one again:
    // one for the graphics screen, one for each blink phase of the text
    // screen, each kept with the generation it shows.
    struct Picture {
        SDL_Texture* texture = nullptr;
        std::uint64_t generation = 0;
        bool filled = false;
    };
    Picture graphics_picture_;
    std::array<Picture, 4> text_pictures_;
    bool create_textures();
    void destroy_textures();
    std::unique_ptr<TonePlayer> tones_;

    std::deque<HostEvent> events_;
    // A character code being typed on the keypad with Alt held.
    std::optional<int> alt_number_;

    IndexedFrame frame_;
    bool drawn_ = false;
    bool must_draw_ = false;
    std::uint64_t drawn_generation_ = 0;
    Blink drawn_blink_;
    double last_draw_ = -1;
    double last_pump_ = -1;
    // Whether any cell blinks, kept for the generation it was found in.
    std::uint64_t blink_scan_generation_ = 0;
    bool blink_scanned_ = false;
    bool blinking_cells_ = false;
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
    // The screen saver may run while the program waits for a key.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL falls back on drivers that show nothing (offscreen, dummy); only
    // one asked for by name is taken as it is.
    const char* asked_driver = std::getenv("SDL_VIDEODRIVER");
    const char* x_display = std::getenv("DISPLAY");
#if defined(__unix__) && !defined(__APPLE__)
    if (!asked_driver && !x_display && !std::getenv("WAYLAND_DISPLAY")) return fail("no display");
#endif
    {
        const QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
    }
    video_started_ = true;
    if (!asked_driver) {
        const std::string_view driver =
            SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
            if (x_display) return fail(std::string("cannot reach the display ") + x_display);
            return fail("no display");
        }
    }

    int scale = options_.scale;
    if (scale <= 0) {
        // The largest whole multiple that fills at most 80% of the desktop.
        SDL_Rect usable{0, 0, 1024, 768};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        scale = std::max(
            1, std::min(usable.w * 4 / 5 / picture_width, usable.h * 4 / 5 / picture_height));
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("ZADIRIZ", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               picture_width * scale, picture_height * scale, flags);
    if (!window_) return fail(SDL_GetError());
    SDL_SetWindowMinimumSize(window_, picture_width, picture_height);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return fail(SDL_GetError());
    if (!std::getenv("SDL_RENDER_DRIVER") && on_software_opengl(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return fail(SDL_GetError());
    }
    if (!create_textures()) return fail(SDL_GetError());
    set_keyboard_grab(true);
    SDL_StartTextInput();

    if (!options_.mute) {
        std::string sound_error;
        tones_ = TonePlayer::open(sound_error);
        if (!tones_)
            std::cerr << "zadiriz: no sound device (" << sound_error << "); going on silent\n";
    }
    started_ = Clock::now();
    return true;
}

bool WindowBackend::create_textures() {
    const auto create = [&](Picture& picture, int width) {
        picture = Picture{SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                            SDL_TEXTUREACCESS_STREAMING, width, 200),
                          0, false};
        if (!picture.texture) return false;
        SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_NONE);
        return true;
    };
    if (!create(graphics_picture_, 320)) return false;
    for (Picture& picture : text_pictures_)
        if (!create(picture, 640)) return false;
    return true;
}

void WindowBackend::destroy_textures() {
    if (graphics_picture_.texture) SDL_DestroyTexture(graphics_picture_.texture);
    graphics_picture_ = Picture{};
    for (Picture& picture : text_pictures_) {
        if (picture.texture) SDL_DestroyTexture(picture.texture);
        picture = Picture{};
    }
}

void WindowBackend::set_keyboard_grab(bool on) {
    if (options_.no_grab) return;
    SDL_SetWindowKeyboardGrab(window_, on ? SDL_TRUE : SDL_FALSE);
}

WindowBackend::Blink WindowBackend::blink_of(const ScreenState& screen) {
    Blink blink;
    if (screen.mode != ScreenMode::text) return blink;
    if (!blink_scanned_ || blink_scan_generation_ != screen.generation) {
        blinking_cells_ =
            std::any_of(screen.text.begin(), screen.text.end(),
                        [](const TextCell& cell) { return (cell.attribute & 0x80) != 0; });
        blink_scan_generation_ = screen.generation;
        blink_scanned_ = true;
    }
    const auto ms = static_cast<std::int64_t>(now_seconds() * 1000.0);
    blink.text_blinks = blinking_cells_;
    blink.cursor_blinks = screen.text_cursor_visible;
    blink.phase.text_visible = (ms / text_blink_ms) % 2 == 0;
    blink.phase.cursor_visible = (ms / cursor_blink_ms) % 2 == 0;
    return blink;
}

int WindowBackend::ms_to_blink_change(const ScreenState& screen) {
    const Blink blink = blink_of(screen);
    const int period = blink.cursor_blinks ? cursor_blink_ms
                       : blink.text_blinks ? text_blink_ms
                                           : 0;
    if (period == 0) return -1;
    const double ms = now_seconds() * 1000.0;
    const double next = (std::floor(ms / period) + 1) * period;
    return std::max(1, static_cast<int>(std::ceil(next - ms)));
}

void WindowBackend::draw_if_needed(const ScreenState& screen, bool at_once) {
    const Blink blink = blink_of(screen);
    const bool changed = !drawn_ || must_draw_ || screen.generation != drawn_generation_ ||
                         !blink.same_picture(drawn_blink_);
    if (!changed) return;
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
    if (!picture->filled || picture->generation != screen.generation) {
        render_frame(screen, blink.phase, frame_);
        std::array<Uint32, 256> colours{};
        for (std::size_t i = 0; i < frame_.palette.size() && i < colours.size(); ++i)
            colours[i] = 0xFF000000u | frame_.palette[i];
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(picture->texture, nullptr, &pixels, &pitch) == 0) {
            for (int y = 0; y < frame_.height; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
                const std::uint8_t* in = frame_.pixels.data() + y * frame_.width;
                for (int x = 0; x < frame_.width; ++x) row[x] = colours[in[x]];
            }
            SDL_UnlockTexture(picture->texture);
            picture->generation = screen.generation;
            picture->filled = true;
        }
    }
    // The 4:3 picture, as large as fits, centred between black bars.
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    SDL_Rect target{0, 0, width, height};
    if (static_cast<long>(width) * 3 > static_cast<long>(height) * 4) {
        target.w = height * 4 / 3;
        target.x = (width - target.w) / 2;
    } else {
        target.h = width * 3 / 4;
        target.y = (height - target.h) / 2;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (target.w != width || target.h != height) SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, picture->texture, nullptr, &target);
    SDL_RenderPresent(renderer_);

    drawn_ = true;
    must_draw_ = false;
    drawn_generation_ = screen.generation;
    drawn_blink_ = blink;
    last_draw_ = now_seconds();
}

void WindowBackend::pump(const ScreenState& screen) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, screen);
    last_pump_ = now_seconds();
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
                case SDL_WINDOWEVENT_SIZE_CHANGED: must_draw_ = true; break;
                default: break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET: must_draw_ = true; break;
        case SDL_RENDER_DEVICE_RESET:
            // The textures are gone with the device.
            destroy_textures();
            create_textures();
            must_draw_ = true;
            break;
        case SDL_KEYDOWN: handle_key_down(event.key, screen); break;
        case SDL_KEYUP:
            if ((event.key.keysym.scancode == SDL_SCANCODE_LALT ||
                 event.key.keysym.scancode == SDL_SCANCODE_RALT) &&
                alt_number_) {
                if (const int code = *alt_number_ & 255; code != 0)
                    push_key(Key::plain(static_cast<std::uint8_t>(code)));
                alt_number_.reset();
            }
            break;
        case SDL_TEXTINPUT:
            for (const std::uint8_t c : text_to_cp437(event.text.text)) push_key(Key::plain(c));
            break;
        default: break;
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
        case KeyTranslation::Kind::alt_digit:
            alt_number_ = alt_number_.value_or(0) * 10 + translated.digit;
            if (*alt_number_ > 999) *alt_number_ %= 1000;
            break;
        case KeyTranslation::Kind::print_screen:
            if (!key.repeat) write_screenshot(screen);
            break;
        case KeyTranslation::Kind::toggle_fullscreen:
            if (!key.repeat) toggle_fullscreen();
            break;
    }
}

void WindowBackend::write_screenshot(const ScreenState& screen) {
    std::string error;
    IndexedFrame frame;
    render_frame(screen, BlinkPhase{}, frame);
    const auto path = reserve_screenshot_name(options_.screenshot_folder, error);
    if (path && write_indexed_png(*path, frame, error)) return;
    std::cerr << "zadiriz: cannot write the screen picture in "
              << options_.screenshot_folder.string() << ": " << error << '\n';
}

void WindowBackend::toggle_fullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    must_draw_ = true;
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
        if (!wait) return std::nullopt;
        wait_for_event(screen, ms_to_blink_change(screen));
    }
}

void WindowBackend::pass_time(const ScreenState& screen, double seconds) {
    const double until = now_seconds() + seconds;
    for (;;) {
        pump(screen);
        draw_if_needed(screen, true);
        const double left_ms = (until - now_seconds()) * 1000.0;
        if (left_ms <= 0) return;
        int timeout = std::max(1, static_cast<int>(std::ceil(left_ms)));
        if (const int blink = ms_to_blink_change(screen); blink >= 0)
            timeout = std::min(timeout, blink);
        wait_for_event(screen, timeout);
    }
}

CloseChoice WindowBackend::ask_close(const ScreenState& screen) {
    enum : int { save_button, discard_button, back_button };
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, save_button, "Save"},
        {0, discard_button, "Close without saving"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, back_button, "Go back"},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                 window_,
                                 "ZADIRIZ",
                                 "Save the drawing before closing?",
                                 static_cast<int>(std::size(buttons)),
                                 buttons,
                                 nullptr};
    // The dialog needs the keyboard the window holds.
    set_keyboard_grab(false);
    int pressed = back_button;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        std::cerr << "zadiriz: cannot show the closing question (" << SDL_GetError() << ")\n";
        pressed = back_button;
    }
    // Keys that reached the window while the question stood were not meant
    // for the drawing: the question is modal, as a desktop's are.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    alt_number_.reset();
    set_keyboard_grab(true);
    must_draw_ = true;
    draw_if_needed(screen, true);
    switch (pressed) {
        case save_button: return CloseChoice::save;
        case discard_button: return CloseChoice::discard;
        default: return CloseChoice::go_back;
    }
}

}  // namespace

std::unique_ptr<Backend> make_window_backend(const WindowOptions& options, std::string& error) {
    auto backend = std::make_unique<WindowBackend>(options);
    if (!backend->open(error)) return nullptr;
    return backend;
}

}  // namespace zadiriz
