// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/text_out.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace zadiriz {

// Text goes straight into a string, or waits in pending_ until a piece with a line feed sends it
// to the descriptor; the destructor writes out the rest before it closes a descriptor it owns.
TextOut::~TextOut() {
    flush();
    if (owned_) ::close(fd_);
}

TextOut& TextOut::operator<<(std::string_view text) {
    if (text_) {
        text_->append(text);
        return *this;
    }
    pending_.append(text);
    // Sends everything pending, even what follows the last line feed.
    if (text.find('\n') != std::string_view::npos) flush();
    return *this;
}

void TextOut::flush() {
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A message that cannot be written has nowhere else to go; a log
        // asks afterwards.
        if (n <= 0) {
            if (error_ == 0) error_ = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    pending_.clear();
}

namespace {

// The length of the UTF-8 sequence of a printable character at the start
// of `text`; 0 for a control character (C0, DEL or C1) or a byte that
// starts no valid sequence.
std::size_t printable_length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || text.size() < length) return 0;
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i) & 0x3F);
    }
    const std::uint32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < lowest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return code <= 0x9F ? 0 : length;
}

}  // namespace

std::string printable_name(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    while (!name.empty()) {
        const std::size_t length = printable_length(name);
        if (length > 0) {
            shown.append(name.substr(0, length));
            name.remove_prefix(length);
            continue;
        }
        const char digits[] = "0123456789abcdef";
        const auto byte = static_cast<std::uint8_t>(name.front());
        shown += "\\x";
        shown += digits[byte >> 4];
        shown += digits[byte & 15];
        name.remove_prefix(1);
    }
    return shown;
}

}  // namespace zadiriz
