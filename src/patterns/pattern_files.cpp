// SPDX-License-Identifier: GPL-2.0-or-later
// Ctrl+F4 and Ctrl+F3: the whole pattern buffer, 4000 two-byte records, to
// and from a .PTN file.
#include "formats/pattern_format.h"
#include "interaction/commands.h"
#include "interaction/tool_steps.h"
#include "patterns/patterns.h"

namespace zadiriz {

namespace {

// Asks with `prompt` until a name is accepted or escaped; the name then
// becomes the pattern file's name.
bool ask_pattern_file_name(const PatternTools& s, std::string_view prompt) {
    const std::optional<std::string> name = ask_file_name(s, prompt);
    if (!name) return false;
    s.patterns.name_file(*name + ".PTN");
    return true;
}

}  // namespace

FailureOutcome store_pattern_records(const PatternTools& s, const FileRead& file) {
    s.patterns.store(pattern_records(file.bytes));
    // Bytes after the first 8000 are never needed, so a fault past them
    // does not count.
    if (file.failure != 0 && file.bytes.size() < pattern_buffer_bytes)
        return s.failures.report(file.failure, FailureSite::pattern_load);
    return FailureOutcome::go_on;
}

// A longer old file keeps its bytes after the records up to this size, which
// no pattern file comes near.
constexpr std::size_t max_kept_pattern_file = 1024 * 1024;

// The records overwrite the old file's first 8000 bytes: a longer old file
// keeps its bytes after them. They are not written into the old file record
// by record, though, which on a full disk would leave it torn, the records
// written so far new and the rest old: the new contents are written beside
// it and replace it whole, so a save that fails leaves the old file as it
// was and no part of a new one.
ResumePoint save_pattern_command(const PatternTools& s) {
    for (;;) {
        if (!ask_pattern_file_name(s, "SAVE PATTERN [Name] ")) break;
        FileRead old = s.drives.read_file(s.patterns.file_name(), max_kept_pattern_file);
        // Too big to copy beside itself: the save would need the room.
        if (old.failure == 0 && old.more_follows) old.failure = failure_codes::disk_full;
        if (old.failure == failure_codes::file_not_found) {
            old = {};
        } else if (old.failure != 0) {
            // The failure handler has reported a disk it could not use.
            (void)s.failures.report(old.failure, FailureSite::pattern_save);
            continue;
        }
        const std::vector<std::uint8_t> bytes =
            pattern_file_bytes(s.patterns.buffer(), std::move(old.bytes));
        FileOperation failed_at{};
        const FailureOutcome outcome =
            s.failures.check(s.drives.write_file(s.patterns.file_name(), bytes, &failed_at),
                             FailureSite::pattern_save);
        // A disk that refused the file at its opening leaves the name to be
        // asked again, as when the old file could not be read; once writing
        // had begun the command ends with the message.
        const bool at_opening =
            failed_at == FileOperation::list || failed_at == FileOperation::open_write;
        if (outcome == FailureOutcome::disk_failed && at_opening) continue;
        break;
    }
    s.band.beep_and_reset();
    return ResumePoint::show_readout;
}

ResumePoint load_pattern_command(const PatternTools& s) {
    for (;;) {
        if (!ask_pattern_file_name(s, "LOAD PATTERN [Name] ")) break;
        const FileRead file = s.drives.read_file(s.patterns.file_name(), pattern_buffer_bytes);
        // Nothing arrived: the file could not be opened and the buffer stays
        // as it was. A missing file ends the command (the handler has put the
        // legend back); a disk failure asks for the name again.
        if (file.failure != 0 && file.bytes.empty()) {
            if (s.failures.report(file.failure, FailureSite::pattern_load) ==
                FailureOutcome::end_command)
                return ResumePoint::show_readout;
            continue;
        }
        if (store_pattern_records(s, file) == FailureOutcome::end_command)
            return ResumePoint::show_readout;
        break;
    }
    s.band.beep_and_reset();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz
