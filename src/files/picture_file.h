// The picture file: a seven-byte header, the 16384 bytes of display memory
// and an end-of-file byte, 16392 bytes in all. Also the commands that save
// and load whole pictures through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interaction/failure_handler.h"
#include "platform/video_memory.h"

namespace zadiriz {

class Program;

inline constexpr int picture_file_size = 16392;
inline constexpr int picture_header_size = 7;
inline constexpr std::uint8_t picture_marker = 0xFD;

// The file image of display memory: FD, segment B800, offset 0, length
// 16384 (all little-endian words), the memory unchanged, then 1A.
std::vector<std::uint8_t> picture_file_bytes(const VideoMemory& video);

// Writes `video` to the named file, replacing an old one only when the new
// one is whole. A failure goes to the failure handler at `site`; on success
// the drawing counts as saved.
void save_picture(Program& program, const std::string& name, const VideoMemory& video,
                  FailureSite site = FailureSite::picture_save);
// The whole display memory as it stands.
void save_picture(Program& program, const std::string& name);

// Reads the named picture file into display memory. The segment and offset
// words are ignored; the length word says how many image bytes follow, of
// which at most the 16384 of display memory are copied (a length of 0
// copies nothing). Whatever follows the image is never read. A file without
// the marker fails with 54 before anything changes; a file that ends early
// fails with 62 and leaves the bytes read so far on the screen. Failures go
// to the failure handler at `site`.
void load_picture(Program& program, const std::string& name, FailureSite site);

// Asks whether picture_name is to be changed before a save. False when the
// user pressed Esc: the caller's command is abandoned (the cursor has been
// taken off and the legend put back; the caller resumes at show_cursor).
bool rename_dialog(Program& program);

}  // namespace zadiriz
