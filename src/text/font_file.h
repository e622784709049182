// Font files: for each of 101 character codes from the blank on, an advance
// in pixels and a glyph written in the drawing-command language. A record is
// two items, the advance and the glyph string, on one line with a comma
// between them or on two lines.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "interaction/failure_handler.h"

namespace zadiriz {

class Program;

inline constexpr int glyph_count = 101;
// Longest text item; longer ones are cut to this.
inline constexpr std::size_t max_text_item = 255;

using GlyphTable = std::array<std::string, glyph_count>;
using AdvanceTable = std::array<std::int16_t, glyph_count>;

// Reads the items of a sequential text file held in memory. Blanks before
// an item are skipped; an item ends at a comma or a line end, a number also
// at a blank. A text loses its trailing blanks, unless it begins with a
// double quote: then it runs to the next double quote and may hold commas.
// Reading when the data has ended gives failure 62.
class FontItemReader {
  public:
    explicit FontItemReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    struct NumberItem {
        int failure = 0;
        double value = 0;  // 0 for an item that does not begin with a number
    };
    struct TextItem {
        int failure = 0;
        std::string text;
    };

    NumberItem read_number();
    TextItem read_text();

  private:
    bool at_end() const { return pos_ >= bytes_.size(); }
    char peek() const { return static_cast<char>(bytes_[pos_]); }
    void skip_blanks();
    // Consumes a comma, or a line end (CR, LF or CR LF), if one stands here.
    void end_item();

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Where reading a font stopped: failure 0 after all 101 records, else the
// code and the step (the advance or the glyph of a record) that failed.
struct FontReadResult {
    int failure = 0;
    FailureSite site = FailureSite::font_width_read;
    int entry = glyph_count;  // the record that failed
};

// Fills both tables in record order; the entries before a failure keep their
// new values, the later ones what they held. Bytes after the 101st record
// are never looked at. An advance outside -32768..32767 is refused like a
// file that ends early.
FontReadResult read_font(std::span<const std::uint8_t> bytes, GlyphTable& glyphs,
                         AdvanceTable& advances);

// "ZIDO-" + number + ".FNT".
std::string font_file_name(std::string_view font_number);

// Loads the font named by state.font_number from the current drive (or the
// data folder). A failure goes to the failure handler; after the disk rows,
// which go on with disk_failed set, it returns false.
bool load_font(Program& program);

// The table entry of a character code 32..132, or -1.
int glyph_index(int character);
// In font "7", the entry of the shared strokes drawn before a capital, or -1.
int composite_part(std::string_view font_number, int index);

// Draws a glyph (with its composite part in font "7") in the colour, from
// the interpreter's pen. Returns 0, or 5 when a glyph string is refused.
int draw_glyph(Program& program, int index, int colour);

}  // namespace zadiriz
