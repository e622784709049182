// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/decimal_number.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>
#include <version>

namespace zadiriz {

namespace {
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The power of ten of the first digit that is not 0 (digits and at most one
// point, with such a digit among them): 2 for 123.4, -3 for 0.0012.
long order_of(const std::string& digits) {
    const std::size_t point = std::min(digits.find('.'), digits.size());
    const std::size_t first = digits.find_first_not_of("0.");
    return first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
}
}  // namespace

double decimal_number(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string number;
    bool digits = false, point = false, nonzero = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (is_digit(c)) {
            digits = true;
            nonzero = nonzero || c != '0';
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number.push_back(c);
    }
    if (!digits) return 0;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        bool negative_exponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            negative_exponent = text[j++] == '-';
        // Far past any digits a number can hold, and far from overflowing.
        for (; j < text.size() && is_digit(text[j]); ++j)
            exponent = std::min(exponent * 10 + (text[j] - '0'), 1000000000L);
        if (negative_exponent) exponent = -exponent;
    }
    // Taken before the exponent is appended: where the result overflows,
    // this says whether it was too large or too small.
    const long order = nonzero ? order_of(number) : 0;
    // Appended in two steps: g++ 12 at -O3 sees a false overlap (-Wrestrict)
    // in a literal joined to a temporary string.
    number += 'e';
    number += std::to_string(exponent);
    double value = 0;
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    const bool out_of_range = error == std::errc::result_out_of_range;
#else
    // The web build's standard library reads no floating point with
    // from_chars. strtod reads the same digits; nothing in the program sets
    // a locale, so the point is the C locale's.
    errno = 0;
    value = std::strtod(number.c_str(), nullptr);
    const bool out_of_range = errno == ERANGE;
#endif
    if (out_of_range)
        value = nonzero && order + exponent >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

}  // namespace zadiriz
