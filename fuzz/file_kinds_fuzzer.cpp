// SPDX-License-Identifier: GPL-2.0-or-later
// Drives the whole program headless over files that are not what their
// names promise. The first bytes of the input choose what stands on drive C
// under each name the program reads or writes (nothing, a good file, a
// pipe, an endless device, a huge sparse file, a folder, links within and
// out of the drive); the rest is a key script typed from the command loop.
// Beyond surviving, a run must never change or create anything outside the
// drive, and must leave no temporary file of its own behind.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "headless_run.h"

namespace {

namespace fs = std::filesystem;
using namespace zadiriz;
using Bytes = std::vector<char>;

// As in the other program targets: more keys find nothing new.
constexpr std::size_t max_keys = 1000;
constexpr const char* start_keys = "<Space><Enter>n<Enter><Enter><Esc>";

// The names the keys can reach, and a good file of each kind.
constexpr std::array<const char*, 6> names = {"FUZZ.PIC",  "FUZZ.PTN",   "DEFAULT.PIC",
                                              "HOUSE.PIC", "ZIDO-1.FNT", "RIR-1.HLP"};

enum class Kind {
    none,
    regular,
    pipe,
    endless,
    huge,
    folder,
    link_out,
    dangling_link_out,
    link_within,
    link_to_link_out,
    link_to_folder_out,
    planted_temporary,
    count
};

const Bytes victim = {'v', 'i', 'c', 't', 'i', 'm'};

fs::path run_folder() {
    static const fs::path folder =
        fs::temp_directory_path() / ("zadiriz-fuzz-kinds-" + std::to_string(::getpid()));
    return folder;
}
fs::path drive_folder() { return run_folder() / "drive"; }
fs::path outside_folder() { return run_folder() / "outside"; }

Bytes read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_all(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Bytes good_file(const std::string& name) {
    if (name.ends_with(".PIC")) {
        Bytes file = {'\xFD', 0, '\xB8', 0, 0, 0, 0x40};
        for (int i = 0; i < 16384; ++i) file.push_back(static_cast<char>(i * 7));
        file.push_back(0x1A);
        return file;
    }
    if (name.ends_with(".PTN")) {
        Bytes file(8000, 0);
        file[0] = 8;
        file[2] = 4;
        return file;
    }
    return read_all(fs::path(ZADIRIZ_SOURCE_DATA_DIR) / name);
}

void make(const std::string& name, Kind kind, int n) {
    const fs::path path = drive_folder() / name;
    const fs::path out = outside_folder() / ("victim-" + std::to_string(n));
    std::error_code error;
    switch (kind) {
        case Kind::none:
        case Kind::count: break;
        case Kind::regular: write_all(path, good_file(name)); break;
        case Kind::pipe: ::mkfifo(path.c_str(), 0644); break;
        case Kind::endless: fs::create_symlink("/dev/zero", path, error); break;
        case Kind::huge:
            write_all(path, good_file(name));
            fs::resize_file(path, 40ULL << 30, error);
            break;
        case Kind::folder: fs::create_directory(path, error); break;
        case Kind::link_out: fs::create_symlink(out, path, error); break;
        case Kind::dangling_link_out:
            fs::create_symlink(outside_folder() / ("missing-" + std::to_string(n)), path, error);
            break;
        case Kind::link_within: {
            // Appended: g++ 12 at -O3 sees a false overlap (-Wrestrict) in
            // a literal joined to a temporary string.
            std::string target = "T";
            target += std::to_string(n);
            target += ".BIN";
            write_all(drive_folder() / target, good_file(name));
            fs::create_symlink(target, path, error);
            break;
        }
        case Kind::link_to_link_out: {
            std::string chain = "L";
            chain += std::to_string(n);
            chain += ".BIN";
            fs::create_symlink(out, drive_folder() / chain, error);
            fs::create_symlink(chain, path, error);
            break;
        }
        case Kind::link_to_folder_out: fs::create_symlink(outside_folder(), path, error); break;
        case Kind::planted_temporary:
            write_all(path, good_file(name));
            fs::create_symlink(out, drive_folder() / (name + ".zadiriz-new"), error);
            break;
    }
}

[[noreturn]] void finding(const std::string& what, const fs::path& path) {
    std::fprintf(stderr, "file_kinds: %s: %s\n", what.c_str(), path.c_str());
    std::abort();
}

// Every victim as it was, nothing new outside, no temporary file left in
// the drive: anything else is a finding.
void check_folders() {
    for (std::size_t n = 0; n < names.size(); ++n) {
        const fs::path path = outside_folder() / ("victim-" + std::to_string(n));
        if (read_all(path) != victim) finding("changed outside the drive", path);
    }
    for (const auto& entry : fs::directory_iterator(outside_folder()))
        if (!entry.path().filename().string().starts_with("victim-"))
            finding("made outside the drive", entry.path());
    for (const auto& entry : fs::directory_iterator(drive_folder())) {
        // The program's own new files are hidden; ".PIC" is a name a user
        // can give.
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".") && name.ends_with(".zadiriz-new"))
            finding("left in the drive", entry.path());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One byte per name chooses its kind.
    if (size < names.size()) return 0;
    const std::string keys(reinterpret_cast<const char*>(data) + names.size(), size - names.size());
    auto script = fuzzing::fuzz_script(start_keys + keys, max_keys);
    if (!script) return 0;

    fs::remove_all(run_folder());
    fs::create_directories(drive_folder());
    fs::create_directories(outside_folder());
    for (std::size_t n = 0; n < names.size(); ++n)
        write_all(outside_folder() / ("victim-" + std::to_string(n)), victim);
    for (std::size_t n = 0; n < names.size(); ++n)
        make(names[n], static_cast<Kind>(data[n] % static_cast<int>(Kind::count)),
             static_cast<int>(n));

    fuzzing::run_program_on(drive_folder(), std::move(*script));
    check_folders();
    fs::remove_all(run_folder());
    return 0;
}
