// Ctrl+F4 and Ctrl+F3: the whole pattern buffer, 4000 two-byte records, to
// and from a .PTN file.
#include "files/file_names.h"
#include "formats/pattern_format.h"
#include "patterns/patterns.h"
#include "shell/commands.h"

namespace zadiriz {

namespace {

using Outcome = FileNameAnswer::Outcome;

// Asks with `prompt` until a name is accepted or escaped; the name then
// becomes pattern_file_name.
bool ask_pattern_file_name(Program& program, std::string_view prompt) {
    for (;;) {
        program.clear_status_band();
        program.print_at(25, 1, prompt);
        const FileNameAnswer answer = parse_file_name(program);
        if (answer.outcome == Outcome::escaped) return false;
        if (answer.outcome == Outcome::accepted) {
            program.state.pattern_file_name = answer.base_name + ".PTN";
            return true;
        }
    }
}

}  // namespace

void store_pattern_records(Program& program, const FileRead& file) {
    ProgramState& state = program.state;
    store_pattern_bytes(state, pattern_records(file.bytes));
    // Bytes after the first 8000 are never needed, so a fault past them
    // does not count.
    if (file.failure != 0 && file.bytes.size() < pattern_buffer_bytes)
        program.fail(file.failure, FailureSite::pattern_load);
}

// A longer old file keeps its bytes after the records up to this size, which
// no pattern file comes near.
constexpr std::size_t max_kept_pattern_file = 1024 * 1024;

// The records overwrite the file in place: a longer old file keeps its bytes
// after the first 8000. The new contents are written beside the old file and
// replace it whole, so a save that fails leaves the old file as it was.
ResumePoint save_pattern_command(Program& program) {
    ProgramState& state = program.state;
    for (;;) {
        if (!ask_pattern_file_name(program, "SAVE PATTERN [Name] ")) break;
        state.disk_failed = 0;
        FileRead old = program.platform.read_file(state.pattern_file_name, max_kept_pattern_file);
        // Too big to copy beside itself: the save would need the room.
        if (old.failure == 0 && old.more_follows) old.failure = failure_codes::disk_full;
        if (old.failure == failure_codes::file_not_found) {
            old = {};
        } else if (old.failure != 0) {
            // The failure handler has reported a disk it could not use.
            program.fail(old.failure, FailureSite::pattern_save);
            continue;
        }
        const std::vector<std::uint8_t> bytes =
            pattern_file_bytes(pattern_bytes(state), std::move(old.bytes));
        FileOperation failed_at{};
        program.check(program.platform.write_file(state.pattern_file_name, bytes, &failed_at),
                      FailureSite::pattern_save);
        // A disk that refused the file at its opening leaves the name to be
        // asked again, as when the old file could not be read; once writing
        // had begun the command ends with the message.
        const bool at_opening =
            failed_at == FileOperation::list || failed_at == FileOperation::open_write;
        if (state.disk_failed == 1 && at_opening) continue;
        break;
    }
    program.reset_status_band();
    return ResumePoint::show_readout;
}

ResumePoint load_pattern_command(Program& program) {
    ProgramState& state = program.state;
    for (;;) {
        if (!ask_pattern_file_name(program, "LOAD PATTERN [Name] ")) break;
        state.disk_failed = 0;
        const FileRead file =
            program.platform.read_file(state.pattern_file_name, pattern_buffer_bytes);
        // Nothing arrived: the file could not be opened and the buffer stays
        // as it was. A missing file unwinds to the command loop.
        if (file.failure != 0 && file.bytes.empty()) {
            program.fail(file.failure, FailureSite::pattern_load);
            continue;
        }
        store_pattern_records(program, file);
        break;
    }
    program.reset_status_band();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz
