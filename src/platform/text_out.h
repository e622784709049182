// SPDX-License-Identifier: GPL-2.0-or-later
// Messages and logs, written a piece at a time: to a file descriptor, a line
// at a time, or into a string. The host's messages go through here rather
// than through the C++ streams, whose set-up (the locale and its facets)
// would otherwise be the biggest part of a headless run's memory.
#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace zadiriz {

class TextOut {
  public:
    // Into the open file `fd`, each line as it ends; closed at the end when
    // `owned`.
    explicit TextOut(int fd, bool owned = false) : fd_(fd), owned_(owned) {}
    // Appended to `text`.
    explicit TextOut(std::string& text) : text_(&text) {}
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;
    ~TextOut();

    TextOut& operator<<(std::string_view text);
    TextOut& operator<<(char c) { return *this << std::string_view(&c, 1); }
    TextOut& operator<<(const char* text) { return *this << std::string_view(text); }
    TextOut& operator<<(const std::string& text) { return *this << std::string_view(text); }
    template <std::integral Number>
    requires(!std::same_as<Number, char> && !std::same_as<Number, bool>) TextOut& operator<<(
        Number number) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
    }

    // Writes out what waits for the end of its line.
    void flush();
    // The errno of the first write that failed (what it held is lost); 0
    // while every write has gone out.
    int error() const { return error_; }

  private:
    int fd_ = -1;
    bool owned_ = false;
    std::string* text_ = nullptr;
    std::string pending_;
    int error_ = 0;
};

// A name (of a file, an option, a key script) as a message may show it: its
// control characters, and bytes that are not UTF-8, written as \xHH, so
// that a name holding an escape sequence cannot drive the terminal.
std::string printable_name(std::string_view name);

}  // namespace zadiriz
