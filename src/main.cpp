// SPDX-License-Identifier: GPL-2.0-or-later
// zadiriz: the host program. Parses the command line, then hands over to
// the host's common steps (host/program_host.h): the drives, the back-end
// the options ask for, the run and the dumps.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "convert/conversion.h"
#include "host/backends.h"
#include "host/command_line.h"
#include "host/ending_signals.h"
#include "host/program_host.h"
#include "platform/platform.h"
#include "platform/text_out.h"

#ifndef ZADIRIZ_VERSION
#define ZADIRIZ_VERSION "0.0"
#endif

using namespace zadiriz;

int main(int argc, char** argv) {
    // A standard stream the caller closed is held, before the program opens
    // anything, by a socket connected to nothing: else the next file or
    // event descriptor would take its number, and messages, or a dump named
    // /dev/stdout, would go into it. Reading and writing the socket fail,
    // and unlike a file it cannot be opened again by a name (a tone log
    // named /dev/stdout).
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) (void)::socket(AF_UNIX, SOCK_STREAM, 0);
    // A file-size limit (ulimit -f) would otherwise kill the program in the
    // middle of a save; ignored, the write fails with EFBIG, a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // Likewise a log or a dump whose reader has gone away (a pipe closed
    // early): the write fails with EPIPE and is reported, instead of the
    // program ending at once and losing an unsaved drawing.
    std::signal(SIGPIPE, SIG_IGN);
    TextOut out(STDOUT_FILENO);
    TextOut errors(STDERR_FILENO);
    const CommandLineResult parsed =
        parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        // It quotes the arguments it refuses.
        errors << "zadiriz: " << printable_name(parsed.error) << '\n';
        return 2;
    }
    const CommandLine& options = parsed.options;
    if (options.help) {
        out << usage_text();
        return 0;
    }
    if (options.version) {
        out << "zadiriz " << ZADIRIZ_VERSION << '\n';
        return 0;
    }

    if (options.conversion) return run_conversion(*options.conversion, out, errors);

    // The process ends by the signal only once every object below is gone:
    // the back-end's finish() and destructor run at every ending (a window
    // closed, a sound device let go, a terminal put back).
    int ending_signal = 0;
    {
        // Before any thread starts, so that they all leave the signals to it.
        EndingSignals signals;
        Drives drives;
        int status = 0;
        if (!parsed.picture_error.empty()) {
            errors << "zadiriz: " << printable_name(parsed.picture_error) << '\n';
            // Started from a desktop, the window is the only place a user sees.
            if (chosen_backend(options.backend_settings).watched) {
                int window_status = 0;
                if (const auto backend = open_backend(options, drives, errors, window_status)) {
                    signals.set_wake([&backend] { backend->wake_up(); });
                    show_start_failure(*backend, drives, parsed.picture_error, &signals.received());
                    signals.set_wake(nullptr);
                }
            }
            status = 2;
        } else {
            mount_drives(options, drives);
            const auto backend = open_backend(options, drives, errors, status);
            if (!backend) return status;
            signals.set_wake([&backend] { backend->wake_up(); });
            try {
                status = run_program(options, *backend, drives, errors, {}, &signals.received());
            } catch (const ProgramSignalled& ended) {
                ending_signal = ended.signal;
            }
            // No wake may reach the back-end while it goes.
            signals.set_wake(nullptr);
        }
        // A signal that came as the program was ending still ends it as
        // its sender expects.
        if (ending_signal == 0) ending_signal = signals.received().load();
        if (ending_signal == 0) return status;
    }
    EndingSignals::end_by(ending_signal);
}
