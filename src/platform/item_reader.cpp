// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/item_reader.h"

#include <algorithm>
#include <string>

#include "platform/decimal_number.h"
#include "platform/drives.h"

namespace zadiriz {

namespace {

constexpr std::uint8_t end_of_file_byte = 0x1A;
constexpr std::uint8_t quote = '"';

// No item overflows: the largest single-precision number stands in.
double number_value(const std::string& text) {
    return std::clamp(decimal_number(text), -3.402823e38, 3.402823e38);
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
