// The program's only undo: the shown part of display memory, copied whole.
#include <algorithm>
#include <span>

#include "shell/program.h"

namespace zadiriz {

namespace {
constexpr int half = snapshot_size / 2;  // the 8000 shown bytes of each half
}

void Program::take_snapshot() {
    const VideoMemory& video = platform.video();
    std::copy_n(video.begin(), half, state.screen_snapshot.begin());
    std::copy_n(video.begin() + odd_rows_offset, half, state.screen_snapshot.begin() + half);
}

void Program::restore_snapshot() {
    const std::span<const std::uint8_t> snapshot(state.screen_snapshot);
    platform.write_video(0, snapshot.first(half));
    platform.write_video(odd_rows_offset, snapshot.last(half));
}

}  // namespace zadiriz
