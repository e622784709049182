#include "files/picture_file.h"

namespace zadiriz {

std::vector<std::uint8_t> picture_file_bytes(const VideoMemory& video) {
    std::vector<std::uint8_t> bytes = {picture_marker, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};
    bytes.reserve(picture_file_size);
    bytes.insert(bytes.end(), video.begin(), video.end());
    bytes.push_back(0x1A);
    return bytes;
}

}  // namespace zadiriz
