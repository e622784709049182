// Checks across commands written apart: after every way out of a command the
// cursor shows exactly once and the status band is back to its legend.
#include <cerrno>

#include "harness.h"

namespace zadiriz::testing {
namespace {

std::string legend_and_readout(int x, int y) {
    char readout[32];
    std::snprintf(readout, sizeof readout, "X%3d Y%3d |%2d", x, y, 1);
    return "1.GREEN 2.RED 3.BROWN    " + std::string(readout);
}

// Every pixel of the drawing area but the cursor's is 0; the cursor's is 3.
::testing::AssertionResult only_the_cursor_shows(const Session& session) {
    const auto& state = session.program.state;
    for (int y = 0; y <= drawing_area_bottom; ++y)
        for (int x = 0; x < 320; ++x) {
            const int expected = x == state.cursor_x && y == state.cursor_y ? 3 : 0;
            if (session.pixel(x, y) != expected)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << session.pixel(x, y);
        }
    return ::testing::AssertionSuccess();
}

struct WayOut {
    const char* keys;
    bool readout;  // whether the readout stands beside the legend
};

TEST(EveryWayOut, LeavesTheCursorShownOnceAndTheLegendBack) {
    const WayOut ways[] = {
        {"<F10><Esc>", true},
        {"<F10>1<Enter><Enter>n<Enter>", true},
        {"<F4><Esc>", true},
        {"<F4>1<Enter><Enter>n<Enter>", true},
        {"<Alt+3><Esc>", true},
        {"<F3><Esc>", true},
        {"<F5><Esc>", true},
        {"<F9><Esc>", true},
        {"<Ctrl+F8><Esc>", true},
        {"<Alt+E><Esc>", true},
        {"<Alt+G><Esc>n<Enter>", true},
        {"<Alt+T><Esc>n<Enter>", true},
        {"<Alt+S><Esc>", true},
        {"<Ctrl+F7><Esc>", true},
        {"<Ctrl+F5><Esc>", true},
        {"<Ctrl+F3><Esc>", true},
        {"<Ctrl+F4><Esc>", true},
        {"<F2><Esc>", true},
        {"<F6><Esc>", true},
        {"<F6>n<Enter>", true},
        {"<F7><Esc>", true},
        {"<Ctrl+F1><Esc>", true},
        {"<Ctrl+F1>n<Enter>", true},
        {"<Ctrl+F2><Esc>", true},
        {"<Ctrl+F2>x<Esc>", true},
        {"<Ctrl+F2>xxx", true},
        {"<Ctrl+F2><Alt+H><Esc><Esc>", true},
        {"<Alt+D><Esc>", true},
        {"<Alt+D>a<Enter>x", true},
        {"<Alt+D>1<Enter>x", true},
        {"<Alt+H><Esc>", true},
        {"<Ctrl+F1>y<Enter>NOFILE<Enter><Esc>", true},
        {"<Ctrl+F3>y<Enter>NOFILE<Enter>", true},
        {"<Ctrl+F3>NOFILE<Enter>", true},
        {"<F2>n<Enter>y<Enter>", true},
        {"<F2>y<Enter>OTHER<Enter>y<Enter>", true},
        {"<Alt+G><Alt+H><Esc><Esc>n<Enter>", true},
        {"<Alt+T><Alt+H><Esc><Esc>n<Enter>", true},
    };
    for (const WayOut& way : ways) {
        const auto session = run_from_loop(std::string("<Ctrl+PgDn>") + way.keys);
        EXPECT_EQ(session->program.state.active_tool, ActiveTool::none) << way.keys;
        EXPECT_TRUE(only_the_cursor_shows(*session)) << way.keys;
        EXPECT_EQ(session->row(25), legend_and_readout(session->program.state.cursor_x,
                                                       session->program.state.cursor_y))
            << way.keys;
    }
}

// The same after a failure the handler reports and the command survives.
TEST(EveryWayOut, AfterAReportedFailureTheCursorShowsOnce) {
    struct Failing {
        const char* keys;
        FileOperation operation;
        int error;
        bool status_message = true;
    };
    const Failing cases[] = {
        {"<F2>n<Enter>", FileOperation::open_write, EROFS},
        {"<F2>n<Enter>", FileOperation::write, ENOSPC},
        {"<F2>n<Enter>", FileOperation::open_write, ENODEV},
        {"<Ctrl+F1>y<Enter>HOUSE<Enter><Esc>", FileOperation::open_read, ENODEV},
        {"<Ctrl+F4>P<Enter><Esc>", FileOperation::open_write, EROFS},
        {"<Ctrl+F3>P<Enter><Esc>", FileOperation::open_read, ENODEV},
        {"<Alt+T>1<Enter><Esc>n<Enter>", FileOperation::open_read, ENODEV},
        {"<Alt+D>c<Enter>x", FileOperation::list, ENODEV, false},
    };
    for (const Failing& c : cases) {
        RunOptions options;
        options.files = {{"HOUSE.PIC", std::vector<std::uint8_t>(16392, 0)},
                         {"P.PTN", std::vector<std::uint8_t>(8000, 0)}};
        options.fault = [c](FileOperation operation, const std::filesystem::path& path) {
            const std::string name = path.filename().string();
            const bool data = name.ends_with(".HLP");
            return operation == c.operation && !data ? c.error : 0;
        };
        const auto session = run_from_loop(std::string("<Ctrl+PgDn>") + c.keys, options);
        EXPECT_EQ(session->messages().empty(), !c.status_message) << c.keys;
        EXPECT_EQ(session->program.state.active_tool, ActiveTool::none) << c.keys;
        EXPECT_TRUE(only_the_cursor_shows(*session)) << c.keys;
        EXPECT_EQ(session->row(25), legend_and_readout(160, 100)) << c.keys;
    }
}

}  // namespace
}  // namespace zadiriz::testing
