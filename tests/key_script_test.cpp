// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

namespace zadiriz {
namespace {

// Parses key scripts and compares the keys, waits and errors that come out. Items keep the order
// of the script, and one token can give several of them or none. keys_of takes the key of each
// item without looking at its kind, so it suits scripts without waits; the wait test looks at the
// items themselves. Malformed or overlong scripts end in a KeyScriptError with a place and a
// message.
std::vector<Key> keys_of(std::string_view script) {
    std::vector<Key> keys;
    for (const ScriptItem& item : parse_key_script(script, "t")) keys.push_back(item.key);
    return keys;
}

Key ext(int code) { return Key::extended_code(static_cast<std::uint8_t>(code)); }
Key chr(int c) { return Key::plain(static_cast<std::uint8_t>(c)); }

TEST(KeyScript, NamesGiveThePcKeyboardsCodes) {
    // Line ends give no key, and # starts a comment at the head of a line but is a plain key in
    // x#y. Ctrl with a letter gives its place in the alphabet, A as 1 and z as 26. Ctrl+Break
    // gives two keys, and a repeat of 0 gives none.
    const std::pair<const char*, std::vector<Key>> cases[] = {
        {"ab", {chr('a'), chr('b')}},
        {"a\nb\r\n", {chr('a'), chr('b')}},
        {"# comment <Bad\nx", {chr('x')}},
        {"x#y", {chr('x'), chr('#'), chr('y')}},
        {"<Enter><Esc><Tab><Backspace><Space>", {chr(13), chr(27), chr(9), chr(8), chr(32)}},
        {"<Up><Down><Left><Right>", {ext(72), ext(80), ext(75), ext(77)}},
        {"<Home><End><PgUp><PgDn><Ins><Del>",
         {ext(71), ext(79), ext(73), ext(81), ext(82), ext(83)}},
        {"<F1><F10><Shift+F1><Ctrl+F1><Alt+F10>", {ext(59), ext(68), ext(84), ext(94), ext(113)}},
        {"<Alt+Q><Alt+P><Alt+A><Alt+L><Alt+Z><Alt+M>",
         {ext(16), ext(25), ext(30), ext(38), ext(44), ext(50)}},
        {"<Alt+1><Alt+3><Alt+0>", {ext(120), ext(122), ext(129)}},
        {"<Ctrl+Home><Ctrl+End><Ctrl+PgDn><Ctrl+PgUp>", {ext(119), ext(117), ext(118), ext(132)}},
        {"<Ctrl+Left><Ctrl+Right>", {ext(115), ext(116)}},
        {"<Ctrl+A><Ctrl+z><Shift+a>", {chr(1), chr(26), chr('A')}},
        {"<Ctrl+Break>", {chr(3), ext(0)}},
        {"<Ctrl+2><Ctrl+6><Ctrl+Space><Alt+Esc>", {ext(3), chr(30), chr(32), chr(27)}},
        {"<Right*3>", {ext(77), ext(77), ext(77)}},
        {"<Code:200><Char:7><lt><enter>", {ext(200), chr(7), chr('<'), chr(13)}},
        {"<Right*0>", {}},
    };
    for (const auto& [script, expected] : cases) EXPECT_EQ(keys_of(script), expected) << script;
}

TEST(KeyScript, WaitsAreKeptAsWaits) {
    const auto items = parse_key_script("a<Wait:250>b", "t");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].kind, ScriptItem::Kind::wait);
    EXPECT_EQ(items[1].wait_ms, 250);
}

TEST(KeyScript, MalformedTokensNameLineAndColumn) {
    struct Case {
        const char* script;
        int line, column;
    };
    // Line and column count from 1. An unclosed token is reported at its opening bracket, a bad
    // name just after it, and a bad count or code where its number should begin, as column 8 for
    // the x after Right*. A minus sign is refused even in -0.
    const Case cases[] = {
        {"<Enter", 1, 1},     {"ab\n  <Bogus>", 2, 4}, {"<>", 1, 2},
        {"<Right*x>", 1, 8},  {"<Code:300>", 1, 7},    {"x\n<Wait:>", 2, 7},
        {"<Ctrl+F11>", 1, 2}, {"<Alt+Enter>", 1, 2},   {"<Enter\n>", 1, 1},
        {"<Shift+1>", 1, 2},  {"<Right*-5>", 1, 8},    {"<Right*-99999999>", 1, 8},
        {"<Code:-0>", 1, 7}};
    for (const Case& c : cases) {
        try {
            parse_key_script(c.script, "keys.txt");
            ADD_FAILURE() << "accepted " << c.script;
        } catch (const KeyScriptError& error) {
            EXPECT_EQ(error.line, c.line) << c.script;
            EXPECT_EQ(error.column, c.column) << c.script;
            EXPECT_TRUE(std::string(error.what()).starts_with("keys.txt:")) << error.what();
        }
    }
}

// A few hundred bytes of repeats would otherwise ask for many gigabytes.
TEST(KeyScript, RefusesMoreThanAMillionKeys) {
    std::string full;
    for (int i = 0; i < 10; ++i) full += "<Right*100000>";
    // Ten tokens of 100000 keys come to exactly 1000000, which is still accepted.
    EXPECT_EQ(parse_key_script(full, "t").size(), max_script_items);

    const std::string past[] = {full + "a", full + "\n<Wait:5>", "xy" + full, full + "<lt>"};
    // Each token in full has 14 characters, so ten fill columns 1 to 140 and the next item stands
    // at 141. The wait counts as an item too and fails at column 1 of its own line. With xy in
    // front, the tenth token goes past the limit, and it begins at 2 + 9 * 14 + 1 = 129.
    const int columns[] = {141, 1, 129, 141};
    for (int i = 0; i < 4; ++i) {
        try {
            parse_key_script(past[i], "keys.txt");
            ADD_FAILURE() << "accepted case " << i;
        } catch (const KeyScriptError& error) {
            EXPECT_EQ(error.column, columns[i]) << i;
            EXPECT_NE(std::string(error.what()).find("1000000"), std::string::npos) << error.what();
        }
    }
    std::string many;
    for (int i = 0; i < 300; ++i) many += "<Ctrl+End*100000>";
    EXPECT_THROW(parse_key_script(many, "t"), KeyScriptError);
}

}  // namespace
}  // namespace zadiriz
