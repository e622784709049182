// SPDX-License-Identifier: GPL-2.0-or-later
// What a drawing run really does, timed through the real program: a cursor
// move with its readout, a typed answer, a character on the graphics screen,
// and a whole heavy run from the title on.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "shell/program.h"

namespace zadiriz {
namespace {

std::vector<Key> keys_of(std::string_view script) {
    std::vector<Key> keys;
    for (const ScriptItem& item : parse_key_script(script, "benchmark"))
        if (item.kind == ScriptItem::Kind::key) keys.push_back(item.key);
    return keys;
}

// Types `setup` once, untimed, then `round` over and over: each round is one
// iteration of the benchmark, so it times what the program does between
// the round's first key and the next one's, waiting for keys included.
class RepeatedRounds final : public Backend {
  public:
    RepeatedRounds(benchmark::State& state, std::string_view setup, std::string_view round)
        : state_(state), setup_(keys_of(setup)), round_(keys_of(round)) {}

    std::optional<HostEvent> next_event(const ScreenState&, bool) override {
        if (next_setup_ < setup_.size()) return key(setup_[next_setup_++]);
        if (next_round_ == round_.size()) next_round_ = 0;
        if (next_round_ == 0 && !state_.KeepRunning()) throw InputExhausted();
        return key(round_[next_round_++]);
    }
    void pass_time(const ScreenState&, double seconds) override { clock_ += seconds; }
    double now_seconds() const override { return clock_; }
    void start_tone(int, double) override {}
    double message_pause_seconds() const override { return 0; }
    // As headless runs do, so that the times are the program's own.
    bool shows_screen() const override { return false; }

  private:
    static HostEvent key(Key key) { return HostEvent{HostEvent::Kind::key, key}; }

    benchmark::State& state_;
    std::vector<Key> setup_, round_;
    std::size_t next_setup_ = 0, next_round_ = 0;
    double clock_ = 0;
};

// The title, the setup answers and Esc from the first help page.
constexpr std::string_view to_the_command_loop = "<Space><Enter>n<Enter><Enter><Esc>";

void run_rounds(benchmark::State& state, std::string_view setup, std::string_view round) {
    RepeatedRounds backend(state, setup, round);
    Drives drives;
    drives.set_data_folder(ZADIRIZ_SOURCE_DATA_DIR);
    Platform platform(backend, drives, {});
    Program program(platform);
    program.run();
}

// A step right and one back from the middle, each with the cursor drawn
// again and the position written on the status band: two moves a round.
void cursor_move_with_readout(benchmark::State& state) {
    run_rounds(state, std::string(to_the_command_loop) + "<Ctrl+PgDn>", "<Right><Left>");
}
BENCHMARK(cursor_move_with_readout);

// The step question answered with a number: F7, the typed digits, Enter.
void typed_answer_line(benchmark::State& state) {
    run_rounds(state, to_the_command_loop, "<F7>10<Enter>");
}
BENCHMARK(typed_answer_line);

void character_on_the_graphics_screen(benchmark::State& state) {
    HeadlessBackend backend{{}};
    Drives drives;
    Platform platform(backend, drives, {});
    platform.set_graphics_mode();
    char character = 'A';
    for (auto _ : state) {
        platform.locate(12, 20);
        platform.print(std::string_view(&character, 1));
        character = character == 'Z' ? 'A' : static_cast<char>(character + 1);
        benchmark::DoNotOptimize(platform.video().data());
    }
}
BENCHMARK(character_on_the_graphics_screen);

// bench/heavy_run.keys from the title screen to the end of the script, in
// the process so that start-up of the operating system's side is left out.
void heavy_drawing_run(benchmark::State& state) {
    std::ifstream in(ZADIRIZ_BENCH_DIR "/heavy_run.keys", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    const std::vector<ScriptItem> script = parse_key_script(text, "heavy_run.keys");
    for (auto _ : state) {
        HeadlessBackend backend{script};
        Drives drives;
        drives.set_data_folder(ZADIRIZ_SOURCE_DATA_DIR);
        Platform platform(backend, drives, {});
        Program program(platform);
        program.run();
        benchmark::DoNotOptimize(platform.video().data());
    }
    state.counters["keys"] = static_cast<double>(script.size());
}
BENCHMARK(heavy_drawing_run)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zadiriz
