// SPDX-License-Identifier: GPL-2.0-or-later
// Holds back what libraries write to standard error while SDL looks for a
// display or a sound device: the host reports a failure in one line of its
// own, and the probing of back-ends that are not there says nothing useful.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace zadiriz {

class QuietStandardError {
  public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace zadiriz
