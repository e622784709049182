// SPDX-License-Identifier: GPL-2.0-or-later
// write_indexed_png for the build without libpng: the same file through the
// encoder of our own.
#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/png_encoder.h"
#include "platform/png_writer.h"

namespace zadiriz {

bool write_indexed_png(const std::filesystem::path& path, const IndexedFrame& frame,
                       std::string& error) {
    const std::vector<std::uint8_t> png = encode_indexed_png(frame);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (out) return true;
    error = std::strerror(errno);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return false;
}

}  // namespace zadiriz
