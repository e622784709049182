// SPDX-License-Identifier: GPL-2.0-or-later
// The entry point of a fuzz target in builds without libFuzzer: it runs the
// target once on each file named on the command line, so that the seed
// corpora are replayed by the ordinary tests (and under the sanitizers in a
// sanitizer build). The targets' drives live in a temporary folder of this
// run's own, removed at the end.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string folder_template = (fs::temp_directory_path() / "zadiriz-replay-XXXXXX").string();
    if (::mkdtemp(folder_template.data()) == nullptr) {
        std::cerr << "cannot make a temporary folder in " << fs::temp_directory_path() << '\n';
        return 1;
    }
    const fs::path folder = folder_template;
    ::setenv("TMPDIR", folder.c_str(), 1);
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << "cannot read " << argv[i] << '\n';
            status = 1;
            continue;
        }
        const std::vector<char> input{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
        std::cout << "replaying " << argv[i] << '\n' << std::flush;
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return status;
}
