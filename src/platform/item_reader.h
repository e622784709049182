// SPDX-License-Identifier: GPL-2.0-or-later
// Items of a sequential text file, as font and help files are read: a
// number or a text at a time, separated by commas and line ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zadiriz {

class ItemReader {
  public:
    // Texts longer than this are cut; the rest of the item is skipped.
    static constexpr std::size_t max_text_length = 255;

    // The data ends at its end or at the first end-of-file byte 0x1A. The
    // bytes must outlive the reader.
    explicit ItemReader(std::span<const std::uint8_t> bytes);

    // Blanks before the item are skipped. A text ends at a comma or a line
    // end (CR, LF or CR LF, which counts once) and loses its trailing
    // blanks; a text that begins with a double quote runs to the next
    // double quote, commas and line ends included, and whatever follows
    // the closing quote up to the next comma or line end is dropped.
    // Starting at the end of the data: failure 62, `text` unchanged.
    [[nodiscard]] int read_text(std::string& text);
    // Blanks and line ends before a number are skipped; a number item ends
    // like a text and also at a blank. Its value is read
    // from its start (sign, digits, one decimal point, an E or D exponent);
    // an item that does not begin with a number is 0; the value never passes
    // +-3.402823E+38, so callers check the range they need. Failure 62 as above.
    [[nodiscard]] int read_number(double& value);

    // Nothing more can be read: the end of the data is next.
    bool at_end() const { return position_ >= bytes_.size(); }
    std::size_t position() const { return position_; }

  private:
    void skip_blanks();
    // Consumes the comma or line end that ends an item, if it is next.
    void skip_delimiter();
    bool is_line_end(std::size_t at) const;

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace zadiriz
