/*
 * Gives a test a private folder, plays a key script through the whole program and compares the
 * screens that result. Session does its work in the constructor: it parses the script, puts a
 * recorder between the platform and the scripted back-end, mounts and fills the drives, installs
 * the hooks and then runs the program. Everything taken from RunOptions must be in place before
 * that last call. Afterwards a test reads the state left in the session, or hands it to the pixel
 * comparisons, which stop at the first difference.
 */
#include "harness.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>

#include "shell/command_loop.h"

namespace zadiriz::testing {

namespace fs = std::filesystem;

std::vector<std::uint8_t> read_file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_file_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, and the counter the folders
    // within one program.
    path_ = fs::temp_directory_path() /
            ("zadiriz-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // An earlier process with the same id may have left this folder behind, and its files would
    // show up in the test.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The overload with an error code reports a failed removal without throwing; an exception
    // leaving a destructor would end the test program.
    std::error_code error;
    fs::remove_all(path_, error);
}

void TempFolder::write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    write_file_bytes(path_ / name, bytes);
}

std::vector<std::uint8_t> TempFolder::read(const std::string& name) const {
    return read_file_bytes(path_ / name);
}

namespace {
Platform::Options platform_options(const RunOptions& options) {
    Platform::Options result;
    result.monochrome = options.monochrome;
    return result;
}
}  // namespace

void MessageRecorder::pass_time(const ScreenState& screen, double seconds) {
    // Tones wait for the one before them; only the pause lasts exactly this.
    if (seconds == inner_.message_pause_seconds()) messages.push_back(screen_row_codes(screen, 25));
    inner_.pass_time(screen, seconds);
}

Session::Session(std::string_view script, RunOptions options)
    : items(parse_key_script(script, "test script")),
      backend(items),
      platform(recorder, drives, platform_options(options)),
      program(platform) {
    // C is mounted first so that an entry for C in options.drives takes its place; options.files
    // still go to this folder.
    drives.mount('C', folder.path());
    for (const auto& [letter, path] : options.drives) drives.mount(letter, path);
    drives.set_data_folder(options.data_folder.value_or(ZADIRIZ_SOURCE_DATA_DIR));
    for (const auto& [name, bytes] : options.files) folder.write(name, bytes);
    drives.fault = std::move(options.fault);
    // The command loop passes over the keys that name no command.
    program.after_command = [this](const Program&) {
        // Each call overwrites the answer, so the last one counts. With 5 items and 2 keys left,
        // the items at index 3 and 4 are looked at: a command key among them gives false, and an
        // empty rest gives true.
        ended_in_command_loop =
            std::all_of(items.end() - static_cast<std::ptrdiff_t>(backend.keys_left()), items.end(),
                        [](const ScriptItem& item) {
                            return item.kind == ScriptItem::Kind::wait || !item.key.extended() ||
                                   find_command(item.key.code) == nullptr;
                        });
    };
    if (options.before_run) options.before_run(program);
    program.run();
}

::testing::AssertionResult same_pixels(const VideoMemory& expected, const VideoMemory& actual) {
    // Pixels are compared, not bytes, so the parts of video memory that are never shown may
    // differ.
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (read_pixel(expected, x, y) != read_pixel(actual, x, y))
                return ::testing::AssertionFailure()
                       << "first pixel difference at x=" << x << ", y=" << y << ": expected "
                       << read_pixel(expected, x, y) << ", got " << read_pixel(actual, x, y);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult pixels_match(const Session& session, int left, int top,
                                        const std::vector<std::string>& rows) {
    for (std::size_t dy = 0; dy < rows.size(); ++dy) {
        for (std::size_t dx = 0; dx < rows[dy].size(); ++dx) {
            const char c = rows[dy][dx];
            const int expected = c == '.' ? 0 : c - '0';
            const int x = left + static_cast<int>(dx), y = top + static_cast<int>(dy);
            const int actual = session.pixel(x, y);
            if (actual != expected)
                return ::testing::AssertionFailure()
                       << "first pixel difference at x=" << x << ", y=" << y << ": expected "
                       << expected << ", got " << actual;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace zadiriz::testing
