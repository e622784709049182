#include "platform/item_reader.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/drives.h"

namespace zadiriz {

namespace {

constexpr std::uint8_t end_of_file_byte = 0x1A;
constexpr std::uint8_t quote = '"';

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Sign, digits with at most one point, then an optional E or D exponent;
// the first character that does not fit ends the number. The digits are
// converted as one decimal number, so that however many of them there are
// and however large the exponent, the value is a number of the item's sign
// (or 0), never infinity or not-a-number.
double number_value(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string number;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (is_digit(c)) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number.push_back(c);
    }
    if (!digits) return 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        bool negative_exponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            negative_exponent = text[j++] == '-';
        // Far past any digits an item can hold, and far from overflowing.
        long exponent = 0;
        bool exponent_digits = false;
        for (; j < text.size() && is_digit(text[j]); ++j) {
            exponent_digits = true;
            exponent = std::min(exponent * 10 + (text[j] - '0'), 1000000000L);
        }
        if (exponent_digits) number += (negative_exponent ? "e-" : "e") + std::to_string(exponent);
    }
    // Out of range gives HUGE_VAL or 0, as wanted; the digits are plain
    // ASCII with a point, as the "C" locale reads them.
    double value = std::strtod(number.c_str(), nullptr);
    // No item overflows: the largest single-precision number stands in.
    value = std::min(value, 3.402823e38);
    return negative ? -value : value;
}

}  // namespace

ItemReader::ItemReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
    const auto end = std::find(bytes_.begin(), bytes_.end(), end_of_file_byte);
    bytes_ = bytes_.first(static_cast<std::size_t>(end - bytes_.begin()));
}

bool ItemReader::is_line_end(std::size_t at) const {
    return at < bytes_.size() && (bytes_[at] == '\r' || bytes_[at] == '\n');
}

void ItemReader::skip_blanks() {
    while (position_ < bytes_.size() && bytes_[position_] == ' ') ++position_;
}

void ItemReader::skip_delimiter() {
    if (position_ >= bytes_.size()) return;
    if (bytes_[position_] == ',') {
        ++position_;
    } else if (bytes_[position_] == '\r') {
        ++position_;
        if (position_ < bytes_.size() && bytes_[position_] == '\n') ++position_;
    } else if (bytes_[position_] == '\n') {
        ++position_;
    }
}

int ItemReader::read_text(std::string& text) {
    if (at_end()) return failure_codes::input_past_end;
    skip_blanks();
    std::string item;
    if (position_ < bytes_.size() && bytes_[position_] == quote) {
        ++position_;
        while (position_ < bytes_.size() && bytes_[position_] != quote)
            item.push_back(static_cast<char>(bytes_[position_++]));
        if (position_ < bytes_.size()) ++position_;
        // Anything after the closing quote belongs to no item.
        while (position_ < bytes_.size() && bytes_[position_] != ',' && !is_line_end(position_))
            ++position_;
    } else {
        while (position_ < bytes_.size() && bytes_[position_] != ',' && !is_line_end(position_))
            item.push_back(static_cast<char>(bytes_[position_++]));
        while (!item.empty() && item.back() == ' ') item.pop_back();
    }
    skip_delimiter();
    if (item.size() > max_text_length) item.resize(max_text_length);
    text = std::move(item);
    return 0;
}

// Line ends before a number are passed over like blanks, so that a record
// may stand on two lines and empty lines between records do no harm.
int ItemReader::read_number(double& value) {
    while (position_ < bytes_.size() &&
           (bytes_[position_] == ' ' || bytes_[position_] == '\t' || is_line_end(position_)))
        ++position_;
    if (at_end()) return failure_codes::input_past_end;
    std::string item;
    while (position_ < bytes_.size() && bytes_[position_] != ',' && bytes_[position_] != ' ' &&
           !is_line_end(position_))
        item.push_back(static_cast<char>(bytes_[position_++]));
    // A number that ended at a blank may still be followed by its comma or
    // line end; the next item starts after it.
    skip_blanks();
    skip_delimiter();
    value = number_value(item);
    return 0;
}

}  // namespace zadiriz
