// SPDX-License-Identifier: GPL-2.0-or-later
// The picture being worked on as its file knows it: the file name, and the
// picture as it stood when it was last saved or loaded (to tell whether
// closing the window would lose anything). The file commands (files/) set
// it; the setup dialog, the close question and the recovery file read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/video_memory.h"

namespace zadiriz {

struct PictureFile {
    std::string name = "DEFAULT.PIC";
    // The name Enter gives at the setup dialog's first question, without
    // extension: DEFAULT, or the picture the program was started with.
    std::string start_name = "DEFAULT";
    std::vector<std::uint8_t> saved_drawing;
    void mark_saved(const VideoMemory& video) { saved_drawing.assign(video.begin(), video.end()); }
};

}  // namespace zadiriz
