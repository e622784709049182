// SPDX-License-Identifier: GPL-2.0-or-later
// The program's own binary run as a user runs it, for the tests of its
// command line: the builds that have no binary to start leave out every
// test that includes this (tests/CMakeLists.txt).
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "harness.h"

namespace zadiriz::testing {

struct BinaryRun {
    int status;  // the exit status, -1 when a signal ended the program
    std::string output;
    std::string errors;
};

// Runs the binary with `arguments` in `folder`, standard input empty and its
// output streams kept in a folder of their own, so that they never show in
// `folder`; `shell_first` runs in the same shell just before it. A program
// that waits for ever is ended after 20 s.
inline BinaryRun run_binary(const std::string& arguments, const TempFolder& folder,
                            const std::string& shell_first = "") {
    const TempFolder streams;
    const auto output = streams.path() / "stdout.txt";
    const auto errors = streams.path() / "stderr.txt";
    const std::string command = "cd '" + folder.path().string() + "' && " + shell_first +
                                "timeout 20 '" ZADIRIZ_BINARY "' " + arguments + " </dev/null >'" +
                                output.string() + "' 2>'" + errors.string() + "'";
    const int raw = std::system(command.c_str());
    const auto text = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text(output), text(errors)};
}

}  // namespace zadiriz::testing
