// SPDX-License-Identifier: GPL-2.0-or-later
// write_indexed_png for the build without libpng: the same file through the
// encoder of our own, replaced whole as on the desktop. No iostreams: they
// would bring the whole of the locale machinery into the page's module.
#include "platform/file_replacing.h"
#include "platform/png_encoder.h"
#include "platform/png_writer.h"

namespace zadiriz {

bool write_indexed_png(const std::filesystem::path& path, const IndexedFrame& frame,
                       std::string& error) {
    const std::vector<std::uint8_t> png = encode_indexed_png(frame);
    error = write_output_file(path, png);
    return error.empty();
}

}  // namespace zadiriz
