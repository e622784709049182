#include "files/picture_file.h"

#include "files/file_names.h"
#include "shell/commands.h"
#include "shell/program.h"

namespace zadiriz {

using namespace failure_codes;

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
    PictureImage decoded = decode_picture(file.bytes);
    // The host reads the whole file at once; a read that failed midway
    // still counts up to the bytes it delivered.
    if (decoded.failure == input_past_end && file.failure != 0) decoded.failure = file.failure;
    program.platform.write_video(0, decoded.image);
    if (decoded.failure != 0) {
        program.fail(decoded.failure, site);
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
