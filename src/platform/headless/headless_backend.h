// SPDX-License-Identifier: GPL-2.0-or-later
// The back-end of tests and scripted runs: keys from a key script, virtual
// time, no window and no sound.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/backend.h"
#include "platform/backend_entry.h"
#include "platform/headless/key_script.h"

namespace zadiriz {

class HeadlessBackend final : public Backend {
  public:
    explicit HeadlessBackend(std::vector<ScriptItem> script) : script_(std::move(script)) {}

    std::optional<HostEvent> next_event(const ScreenState& screen, bool wait) override;
    void pass_time(const ScreenState&, double seconds) override { clock_seconds_ += seconds; }
    void wake_up() override {
        const std::lock_guard lock(wake_mutex_);
        woken_ = true;
        wake_.notify_all();
    }
    double now_seconds() const override { return clock_seconds_; }
    void start_tone(int, double) override {}
    double message_pause_seconds() const override { return 0; }
    bool shows_screen() const override { return false; }

    // Keys not yet taken by the program.
    std::size_t keys_left() const { return script_.size() - next_; }

  private:
    std::vector<ScriptItem> script_;
    std::size_t next_ = 0;
    double clock_seconds_ = 0;
    std::mutex wake_mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
};

// Chosen by --keys FILE or --headless.
extern const BackendEntry headless_backend_entry;

}  // namespace zadiriz
