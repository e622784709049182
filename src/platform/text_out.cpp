// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/text_out.h"

#include <unistd.h>

#include <cerrno>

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
        // write may take only part of the text, so the loop goes on from `done`.
        const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A message that cannot be written has nowhere else to go.
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    pending_.clear();
}

}  // namespace zadiriz
