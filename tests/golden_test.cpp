// SPDX-License-Identifier: GPL-2.0-or-later
// Recorded runs: each key script in tests/golden (and the README's tour) is
// typed into the real binary, and its four dumps and the files it leaves on
// drive C must match the recorded ones byte for byte. A deliberate change of
// behaviour records them again: tests/golden/record.sh, or this test run with
// ZADIRIZ_RECORD_GOLDEN=1.
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "harness.h"
#include "platform/video_memory.h"

namespace zadiriz::testing {
namespace {

namespace fs = std::filesystem;

// Lists the key scripts, runs the binary on each in temporary folders and compares its five
// outputs with the files recorded under the same name. The outputs travel as pairs of extension
// and bytes, and the extension picks both the golden file and the way a difference is described.
// The describing functions run only after a comparison has failed, and they turn the first
// differing byte into a pixel or a line that a reader can look up.
const fs::path source_root = fs::path(ZADIRIZ_SOURCE_DATA_DIR).parent_path();
// Built from source_root, so it has to stay below it: constants in one file are initialised in the
// order they are written.
const fs::path golden_folder = source_root / "tests" / "golden";

using Bytes = std::vector<std::uint8_t>;

struct RecordedRun {
    std::string name;
    fs::path keys;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RecordedRun. Without it a failure would print the raw bytes of the struct.
void PrintTo(const RecordedRun& run, std::ostream* out) { *out << run.keys; }

std::vector<RecordedRun> recorded_runs() {
    std::vector<RecordedRun> runs = {{"tour", source_root / "docs" / "tour.keys"}};
    for (const auto& entry : fs::directory_iterator(golden_folder))
        if (entry.path().extension() == ".keys")
            runs.push_back({entry.path().stem().string(), entry.path()});
    // Directory order is unspecified, so the scripts are sorted to keep the test order stable. The
    // sort starts at the second entry and leaves the tour first.
    std::sort(runs.begin() + 1, runs.end(),
              [](const RecordedRun& a, const RecordedRun& b) { return a.name < b.name; });
    return runs;
}

// 64-bit FNV-1a: enough to tell two files apart in a listing.
std::string fingerprint(const Bytes& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    std::ostringstream out;
    out << std::hex << hash;
    return out.str();
}

// Drive C after the run: one line per file, name, size and fingerprint.
Bytes drive_listing(const fs::path& folder) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const Bytes bytes = read_file_bytes(entry.path());
        lines.push_back(entry.path().filename().string() + " " + std::to_string(bytes.size()) +
                        " " + fingerprint(bytes) + "\n");
    }
    // Sorted because the folder is read in no fixed order, and the listing is compared byte for
    // byte.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line;
    return {text.begin(), text.end()};
}

// The outputs of one run, by the extension their golden files carry.
std::vector<std::pair<std::string, Bytes>> run_binary(const RecordedRun& run) {
    // The dumps get a folder of their own, as anything written to the drive folder would appear in
    // the listing of drive C.
    TempFolder drive;
    TempFolder dumps;
    const fs::path fixtures = golden_folder / (run.name + ".drive");
    // The start files are optional. They are copied, so a script that overwrites or deletes one
    // leaves the recorded fixture as it was.
    if (fs::is_directory(fixtures))
        for (const auto& entry : fs::directory_iterator(fixtures))
            fs::copy_file(entry.path(), drive.path() / entry.path().filename());
    const std::string out = dumps.path().string() + "/out";
    const std::string command =
        "cd '" + drive.path().string() + "' && '" ZADIRIZ_BINARY "' --keys '" + run.keys.string() +
        "' --drive 'C=" + drive.path().string() + "' --dump-pic '" + out + ".pic' --dump-png '" +
        out + ".png' --dump-text '" + out + ".txt' --tone-log '" + out + ".tones' </dev/null >'" +
        out + ".stdout'";
    // The result is a wait status, not an exit code, so WIFEXITED must hold before WEXITSTATUS
    // means anything. GoogleTest's ASSERT macros need a void function, hence EXPECT here.
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
    std::vector<std::pair<std::string, Bytes>> outputs;
    for (const char* extension : {".pic", ".png", ".txt", ".tones"})
        outputs.emplace_back(extension, read_file_bytes(out + extension));
    outputs.emplace_back(".files", drive_listing(drive.path()));
    return outputs;
}

std::size_t first_difference(const Bytes& expected, const Bytes& actual) {
    // The comparison stops at the end of the shorter input. If 10 bytes are the start of 12, the
    // answer is 10, which is past the end of one of them, so callers must check it before
    // indexing.
    const auto [at, unused] =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    return static_cast<std::size_t>(at - expected.begin());
}

std::string describe_picture_difference(const Bytes& expected, const Bytes& actual) {
    const std::size_t at = first_difference(expected, actual);
    std::ostringstream out;
    out << "byte " << at;
    constexpr std::size_t header = 7;
    if (at >= header && at < header + video_memory_size && at < expected.size() &&
        at < actual.size()) {
        // Even rows fill the first bank and odd rows the second, with four pixels to a byte. An
        // offset of odd_rows_offset + bytes_per_row + 2 gives bank 1, row 1 * 2 + 1 = 3 and x = 2
        // * 4 = 8.
        const int offset = static_cast<int>(at - header);
        const int bank = offset / odd_rows_offset;
        const int row = (offset % odd_rows_offset) / bytes_per_row * 2 + bank;
        const int x = (offset % odd_rows_offset) % bytes_per_row * 4;
        for (int i = 0; i < 4; ++i) {
            // The leftmost pixel sits in the top two bits, so the shifts go 6, 4, 2, 0. A byte of
            // 0x1B holds the colours 0, 1, 2, 3 from left to right.
            const int shift = 6 - 2 * i;
            const int was = (expected[at] >> shift) & 3;
            const int now = (actual[at] >> shift) & 3;
            if (was != now) {
                out << ": pixel (" << x + i << ", " << row << ") is " << now << ", recorded "
                    << was;
                break;
            }
        }
    } else {
        out << " (the sizes are " << actual.size() << " and recorded " << expected.size() << ")";
    }
    return out.str();
}

struct Rgb {
    int width = 0;
    int height = 0;
    Bytes pixels;
};

std::optional<Rgb> decode_png(const Bytes& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
    // The format must be set before PNG_IMAGE_SIZE is used, because the macro works out the buffer
    // size from it. RGB makes three bytes a pixel, which the pixel arithmetic below counts on.
    image.format = PNG_FORMAT_RGB;
    Rgb rgb{static_cast<int>(image.width), static_cast<int>(image.height),
            Bytes(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, rgb.pixels.data(), 0, nullptr)) return {};
    return rgb;
}

std::string describe_png_difference(const Bytes& expected, const Bytes& actual) {
    std::ostringstream out;
    out << "byte " << first_difference(expected, actual);
    const std::optional<Rgb> was = decode_png(expected);
    const std::optional<Rgb> now = decode_png(actual);
    if (!was || !now) return out.str() + " (a PNG that does not decode)";
    if (was->width != now->width || was->height != now->height) {
        out << ": " << now->width << " by " << now->height << ", recorded " << was->width << " by "
            << was->height;
        return out.str();
    }
    const std::size_t at = first_difference(was->pixels, now->pixels);
    // Both pictures have the same size by now, so reaching the end means that all pixels agree and
    // only the compression or the metadata differs.
    if (at >= was->pixels.size()) return out.str() + " (the same pixels, encoded otherwise)";
    // In a picture 320 wide, byte 965 belongs to pixel 965 / 3 = 321, which is column 1 of row 1.
    const std::size_t pixel = at / 3;
    const auto colour = [pixel](const Rgb& rgb) {
        std::ostringstream text;
        text << "#" << std::hex << std::setw(6) << std::setfill('0')
             << (rgb.pixels[pixel * 3] << 16 | rgb.pixels[pixel * 3 + 1] << 8 |
                 rgb.pixels[pixel * 3 + 2]);
        return text.str();
    };
    out << ": pixel (" << pixel % static_cast<std::size_t>(was->width) << ", "
        << pixel / static_cast<std::size_t>(was->width) << ") is " << colour(*now) << ", recorded "
        << colour(*was);
    return out.str();
}

std::vector<std::string> lines_of(const Bytes& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    // Line ends are dropped here, so texts that differ only in a final line end give equal lines.
    // That is how describe_text_difference can find no differing line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string describe_text_difference(const Bytes& expected, const Bytes& actual) {
    const std::vector<std::string> was = lines_of(expected);
    const std::vector<std::string> now = lines_of(actual);
    // Runs to the end of the longer text, with a placeholder for the side that has run out, so
    // added or lost lines at the end are reported too.
    for (std::size_t i = 0; i < std::max(was.size(), now.size()); ++i) {
        const std::string a = i < was.size() ? was[i] : "(no line)";
        const std::string b = i < now.size() ? now[i] : "(no line)";
        if (a != b)
            return "line " + std::to_string(i + 1) + " is \"" + b + "\", recorded \"" + a + "\"";
    }
    return "the same lines, ended otherwise";
}

std::string describe_difference(const std::string& extension, const Bytes& expected,
                                const Bytes& actual) {
    if (extension == ".pic") return describe_picture_difference(expected, actual);
    if (extension == ".png") return describe_png_difference(expected, actual);
    return describe_text_difference(expected, actual);
}

class RecordedRuns : public ::testing::TestWithParam<RecordedRun> {};

TEST_P(RecordedRuns, GiveTheRecordedScreenTextTonesAndFiles) {
    const RecordedRun& run = GetParam();
    // Only the presence of the variable counts: setting it to 0 records as well.
    const bool record = std::getenv("ZADIRIZ_RECORD_GOLDEN") != nullptr;
    for (const auto& [extension, actual] : run_binary(run)) {
        const fs::path golden = golden_folder / (run.name + extension);
        if (record) {
            write_file_bytes(golden, actual);
            continue;
        }
        ASSERT_TRUE(fs::exists(golden)) << golden << " is not recorded";
        const Bytes expected = read_file_bytes(golden);
        EXPECT_TRUE(expected == actual)
            << run.name << extension << ": " << describe_difference(extension, expected, actual);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, RecordedRuns, ::testing::ValuesIn(recorded_runs()),
                         [](const ::testing::TestParamInfo<RecordedRun>& run) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name once, so a key script's file name must keep to that
                             // and must not be "tour".
                             return run.param.name;
                         });

}  // namespace
}  // namespace zadiriz::testing
