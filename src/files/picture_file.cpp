// SPDX-License-Identifier: GPL-2.0-or-later
#include "files/picture_file.h"

#include "formats/colour_tag.h"
#include "interaction/commands.h"
#include "interaction/file_names.h"

namespace zadiriz {

namespace {

// A name with a path in it fails as it was typed; what is made of the name
// afterwards (the next save's offer, a recovery file) holds no path.
void drop_path_characters(PictureFile& picture) {
    std::erase_if(picture.name, [](char c) { return c == '/' || c == '\\'; });
}

}  // namespace

bool save_picture(const FileCommands& s, const std::string& name, const VideoMemory& video,
                  FailureSite site) {
    const int failure = s.drives.write_file(name, picture_file_bytes(video));
    if (failure == 0) {
        s.picture.mark_saved(s.canvas.video());
        return true;
    }
    drop_path_characters(s.picture);
    return s.failures.report(failure, site) != FailureOutcome::disk_failed;
}

bool save_picture(const FileCommands& s, const std::string& name) {
    return save_picture(s, name, s.canvas.video());
}

FailureOutcome load_picture(const FileCommands& s, const std::string& name, FailureSite site) {
    const FileRead file = s.drives.read_file(name, picture_file_size);
    // A read that failed midway still counts up to the bytes it delivered;
    // the failure rows of both load sites take any code.
    const PictureImage decoded = decode_picture(file.bytes);
    s.canvas.write_video(0, decoded.image);
    if (decoded.failure != 0) {
        drop_path_characters(s.picture);
        return s.failures.report(decoded.failure, site);
    }
    show_in_tagged_colours(s.canvas);
    s.picture.mark_saved(s.canvas.video());
    return FailureOutcome::go_on;
}

void show_in_tagged_colours(DrawingCanvas& canvas) {
    if (const auto tag = read_colour_tag(canvas.video()))
        canvas.set_colours(tag->background, tag->palette);
}

void keep_colour_tag_current(const TextScreen& screen_state, DrawingCanvas& canvas) {
    if (!read_colour_tag(canvas.video())) return;
    VideoMemory video = canvas.video();
    const ScreenState& screen = screen_state.screen();
    write_colour_tag(video, {screen.palette, screen.background_colour});
    canvas.write_video(colour_tag_offset,
                       std::span(video).subspan(colour_tag_offset, colour_tag_size));
}

bool rename_dialog(const FileCommands& s) {
    for (;;) {
        s.band.beep_and_clear();
        const std::string& name = s.picture.name;
        const std::string stem = name.substr(0, name.find('.'));
        s.band.print(1, "[" + stem + "] - RENAME FILE <Y/N> ");
        const std::string answer = s.input.read_status_line(1);
        if (is_escape(answer)) {
            s.cursor.toggle();
            s.band.beep_and_reset();
            return false;
        }
        if (answer == "N") return true;
        s.band.beep_and_clear();
        s.band.print(1, "FILE NAME ");
        const FileNameAnswer file_name = parse_file_name(s.input);
        if (file_name.outcome != FileNameAnswer::Outcome::accepted) continue;
        s.picture.name = file_name.base_name + ".PIC";
        return true;
    }
}

ResumePoint load_command(const FileCommands& s) {
    for (;;) {
        if (!s.input.confirmed("LOAD A FILE <Y/N> ")) {
            s.band.show_palette_legend();
            return ResumePoint::show_readout;
        }
        s.band.beep_and_clear();
        s.band.print(1, "FILE NAME ");
        const FileNameAnswer name = parse_file_name(s.input);
        if (name.outcome != FileNameAnswer::Outcome::accepted) continue;
        // Kept even when the load fails, so a later save goes to this name.
        s.picture.name = name.base_name + ".PIC";
        const FailureOutcome outcome = [&] {
            const CursorHidden hidden(s.cursor);
            return load_picture(s, s.picture.name, FailureSite::picture_load);
        }();
        // The handler has shown ".PIC FILE NOT FOUND!"; the question again.
        if (outcome == FailureOutcome::ask_again) continue;
        s.band.show_palette_legend();
        return ResumePoint::show_readout;
    }
}

}  // namespace zadiriz
