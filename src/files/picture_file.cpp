#include "files/picture_file.h"

#include <algorithm>
#include <span>

#include "files/file_names.h"
#include "shell/commands.h"
#include "shell/program.h"

namespace zadiriz {

using namespace failure_codes;

std::vector<std::uint8_t> picture_file_bytes(const VideoMemory& video) {
    std::vector<std::uint8_t> bytes = {picture_marker, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};
    bytes.reserve(picture_file_size);
    bytes.insert(bytes.end(), video.begin(), video.end());
    bytes.push_back(0x1A);
    return bytes;
}

void save_picture(Program& program, const std::string& name, const VideoMemory& video,
                  FailureSite site) {
    const int failure = program.platform.write_file(name, picture_file_bytes(video));
    if (failure == 0) {
        program.mark_drawing_saved();
        return;
    }
    program.fail(failure, site);
}

void save_picture(Program& program, const std::string& name) {
    save_picture(program, name, program.platform.video());
}

void load_picture(Program& program, const std::string& name, FailureSite site) {
    const FileRead file = program.platform.read_file(name, picture_file_size);
    // The host reads the whole file at once; a read that failed midway
    // still counts up to the bytes it delivered.
    const std::span<const std::uint8_t> bytes(file.bytes);
    const int past_end = file.failure != 0 ? file.failure : input_past_end;
    if (bytes.empty()) {
        program.fail(past_end, site);
        return;
    }
    if (bytes[0] != picture_marker) {
        program.fail(bad_file_mode, site);
        return;
    }
    if (bytes.size() < picture_header_size) {
        program.fail(past_end, site);
        return;
    }
    const int length = bytes[5] | (bytes[6] << 8);
    const std::size_t wanted = std::min(length, video_memory_size);
    const std::span<const std::uint8_t> image = bytes.subspan(picture_header_size);
    const std::size_t copied = std::min(wanted, image.size());
    program.platform.write_video(0, image.first(copied));
    if (copied < wanted) {
        program.fail(past_end, site);
        return;
    }
    program.mark_drawing_saved();
}

bool rename_dialog(Program& program) {
    auto& state = program.state;
    for (;;) {
        program.clear_status_band();
        const std::string stem = state.picture_name.substr(0, state.picture_name.find('.'));
        program.print_at(25, 1, "[" + stem + "] - RENAME FILE <Y/N> ");
        const std::string answer = program.read_status_line(1);
        if (is_escape(answer)) {
            program.toggle_cursor();
            program.reset_status_band();
            return false;
        }
        if (answer == "N") return true;
        program.clear_status_band();
        program.print_at(25, 1, "FILE NAME ");
        const FileNameAnswer name = parse_file_name(program);
        if (name.outcome != FileNameAnswer::Outcome::accepted) continue;
        state.picture_name = name.base_name + ".PIC";
        return true;
    }
}

ResumePoint load_command(Program& program) {
    for (;;) {
        if (!confirmed(program, "LOAD A FILE <Y/N> ")) {
            program.show_palette_legend();
            return ResumePoint::show_readout;
        }
        program.clear_status_band();
        program.print_at(25, 1, "FILE NAME ");
        const FileNameAnswer name = parse_file_name(program);
        if (name.outcome != FileNameAnswer::Outcome::accepted) continue;
        // Kept even when the load fails, so a later save goes to this name.
        program.state.picture_name = name.base_name + ".PIC";
        try {
            program.toggle_cursor();
            load_picture(program, program.state.picture_name, FailureSite::picture_load);
            program.toggle_cursor();
        } catch (const CommandUnwind& unwind) {
            if (unwind.to != FailureResume::load_command_start) throw;
            continue;
        }
        program.show_palette_legend();
        return ResumePoint::show_readout;
    }
}

}  // namespace zadiriz
