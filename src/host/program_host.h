// SPDX-License-Identifier: GPL-2.0-or-later
// What every host does around its back-end, so that a new back-end is one
// more way to make a Backend and nothing else: the drives of the command
// line with the data folder, the platform with its options and tone log,
// the run of the program, and the dumps at its end.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "host/command_line.h"
#include "platform/backend.h"
#include "platform/drives.h"
#include "platform/text_out.h"

namespace zadiriz {

class Program;

// Installed: <prefix>/bin/zadiriz finds <prefix>/share/zadiriz. From the
// build tree: the source tree's data folder. Empty when neither is there.
std::filesystem::path find_data_folder();

// The drives the command line mounts (a picture's folder is drive C), and
// the data folder.
void mount_drives(const CommandLine& options, Drives& drives);

// The back-end the command line asks for (host/backends.h). Returns nullptr
// after one line on `errors`, with the exit status in `status` (2 for a bad
// key script).
std::unique_ptr<Backend> open_backend(const CommandLine& options, const Drives& drives,
                                      TextOut& errors, int& status);

// Shows on the back-end's text screen why the program cannot start (one
// line of the host's, wrapped), and waits for a key or a close request;
// an ending signal ends the wait too.
void show_start_failure(Backend& backend, Drives& drives, const std::string& why,
                        const std::atomic<int>* ending_signal = nullptr);

// Runs the program on the back-end from the title to its end and writes the
// dumps the command line names. `attach`, when given, sees the program
// before it starts (a host's hooks into it). Returns the exit status.
// `ending_signal`, when given, is the number of a signal that is to end the
// program (0 until one comes): the unsaved drawing is then kept in a
// recovery file (on a drive, else in user_state_folder()), the back-end is
// finished, the file is named on `errors`, the dumps are written, and
// ProgramSignalled is thrown on for the caller to end as the signal does,
// once it has let go of the back-end.
int run_program(const CommandLine& options, Backend& backend, Drives& drives, TextOut& errors,
                const std::function<void(Program&)>& attach = {},
                const std::atomic<int>* ending_signal = nullptr);

}  // namespace zadiriz
