// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/picture_format.h"

#include <algorithm>
#include <array>

#include "platform/failure_codes.h"

namespace zadiriz {

using namespace failure_codes;

namespace {
// Builds the bytes of a saved picture and takes such a file apart again; the writer and the exact
// header test share these seven bytes. Decoding asks less: it checks the marker alone, then reads
// the length word. It returns a view into the caller's bytes, so they must outlive it; the second
// overload copies that view into display memory, even when the file ended early.
constexpr std::array<std::uint8_t, picture_header_size> header = {picture_marker, 0x00, 0xB8, 0x00,
                                                                  0x00,           0x00, 0x40};
}  // namespace

std::vector<std::uint8_t> picture_file_bytes(const VideoMemory& video) {
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.reserve(picture_file_size);
    bytes.insert(bytes.end(), video.begin(), video.end());
    bytes.push_back(0x1A);
    return bytes;
}

bool has_picture_header(std::span<const std::uint8_t> file) {
    return file.size() >= header.size() && std::equal(header.begin(), header.end(), file.begin());
}

PictureImage decode_picture(std::span<const std::uint8_t> file) {
    if (file.empty()) return {input_past_end, {}};
    if (file[0] != picture_marker) return {bad_file_mode, {}};
    if (file.size() < picture_header_size) return {input_past_end, {}};
    // Low byte first: 0x00 then 0x40 give 0x4000, which is 16384.
    const int length = file[5] | (file[6] << 8);
    const std::size_t wanted = static_cast<std::size_t>(std::min(length, video_memory_size));
    const std::span<const std::uint8_t> image = file.subspan(picture_header_size);
    const std::size_t taken = std::min(wanted, image.size());
    // With a length of 16384 but 100 image bytes present, those 100 come back along with
    // input_past_end.
    return {taken < wanted ? input_past_end : 0, image.first(taken)};
}

int decode_picture(std::span<const std::uint8_t> file, VideoMemory& video) {
    const PictureImage decoded = decode_picture(file);
    std::copy(decoded.image.begin(), decoded.image.end(), video.begin());
    return decoded.failure;
}

}  // namespace zadiriz
