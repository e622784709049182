// The program: its whole state and the shared routines that every command
// uses. A command is a routine over this object that ends by naming where
// the command loop resumes. Nothing here is global, so a test can make as
// many programs as it likes in one process.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/draw_language.h"
#include "formats/font_format.h"
#include "interaction/failure_handler.h"
#include "platform/platform.h"

namespace zadiriz {

// The three ways back into the command loop.
enum class ResumePoint {
    show_cursor,   // toggle_cursor, show_cursor_readout, then wait for a key
    show_readout,  // show_cursor_readout, then wait for a key
    wait_key,      // wait for a key, nothing redrawn
};

// Which tool loop is running; none in the command loop.
enum class ActiveTool {
    none,
    line,
    box,
    circle,
    ellipse,
    erase,
    pattern_definition,
    block_definition,
    text
};

// Where a tool goes on after tool_key_handler has dealt with a key.
enum class ToolContinue { after_move, key_wait };

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

inline constexpr int drawing_area_bottom = 191;
inline constexpr int pattern_buffer_words = 4000;
inline constexpr int snapshot_size = 16000;

struct ProgramState {
    // Cursor: 0..319 by 0..191; whether it shows is not recorded, callers
    // pair their toggle_cursor calls.
    int cursor_x = 0;
    int cursor_y = 0;
    int step_size = 1;
    std::vector<std::uint8_t> cursor_sprite;
    ActiveTool active_tool = ActiveTool::none;
    int key_code = 0;

    int palette_choice = 0;
    int background_colour = 0;
    int tool_colour = 0;
    int draw_colour = 0;
    Point anchor;

    // Paint and spray: the colour that bounds the area they work on.
    int border_colour = 0;

    // The block, set only by the block tool: the smaller and the larger
    // corner coordinates, and their differences (not pixel counts).
    int block_left = 0;
    int block_top = 0;
    int block_right = 0;
    int block_bottom = 0;
    int block_width = 0;
    int block_height = 0;

    std::array<std::uint16_t, pattern_buffer_words> pattern_buffer{};
    std::array<std::uint8_t, snapshot_size> screen_snapshot{};

    std::string picture_name = "DEFAULT.PIC";
    // The name Enter gives at the setup dialog's first question, without
    // extension: DEFAULT, or the picture the program was started with.
    std::string start_name = "DEFAULT";
    std::string pattern_file_name;
    int help_page = 1;
    int disk_failed = 0;
    bool failure_handler_installed = false;

    // Text and fonts: the loaded font and its number as typed, the text
    // tool's colour and last character, and the glyph interpreter's pen,
    // scale and angle, which carry over from one glyph to the next.
    std::string font_number;
    GlyphTable glyph_table{};
    AdvanceTable advance_table{};
    int letter_colour = 0;
    int last_glyph = 0;
    DrawState draw_state;

    std::array<std::string, 2> legend_texts = {"1.GREEN 2.RED 3.BROWN    ",
                                               "1.CYAN 2.MAGENTA 3.WHITE "};

    // The drawing area as it stood when the picture was last saved or
    // loaded, to tell whether closing the window would lose anything.
    std::vector<std::uint8_t> saved_drawing;

    // For the window's close dialog: whether the command loop has been
    // reached, and, while a command runs, the screen and cursor as the loop
    // left them when it began; what the command has drawn since is not yet
    // in the picture.
    bool drawing_started = false;
    bool command_running = false;
    bool close_dialog_open = false;
    VideoMemory command_start_screen{};
    Point command_start_cursor;
};

class Program {
  public:
    explicit Program(Platform& platform);

    // From the title screen to the end of the program. Returns when the
    // program ends or, headless, when the key script is used up.
    void run();

    Platform& platform;
    ProgramState state;

    // ---- Status band (row 25 of the graphics screen) --------------------
    void beep();   // 870 Hz, 5 ticks
    void click();  // 870 Hz, 1 tick
    void clear_prompt_field();
    void clear_status_band();
    void reset_status_band();
    void show_palette_legend();
    void show_cursor_readout();
    void toggle_cursor();
    void plot_at_cursor();
    // Hides the text cursor, sets the position and writes the text.
    void print_at(int row, int column, std::string_view text);

    // ---- Cursor moves -------------------------------------------------
    static bool is_move_code(int code);
    // Changes the position for one of the eight move codes.
    void move_cursor(int code);
    // For rubber-band tools: moves or runs the step-rate command for the
    // extended key in state.key_code and says where the tool goes on.
    ToolContinue tool_key_handler();
    // Where the after-move step goes for the active tool.
    ToolContinue after_move_step() const;

    // ---- Typed answers -------------------------------------------------
    // The Esc character alone when the answer was escaped.
    std::string read_status_line(int max_length);
    std::string read_colour_digit();
    void step_rate_command();

    // ---- Snapshot -----------------------------------------------------
    void take_snapshot();
    void restore_snapshot();

    // ---- Failures -----------------------------------------------------
    // Hands a failure to the failure handler. Returns when the handler goes
    // on with the step after the failed one; otherwise it throws to the
    // resume point its table names (CommandUnwind) or ends the program.
    void fail(int code, FailureSite site);
    // Runs the platform operation's result through fail() when it failed.
    void check(int code, FailureSite site) {
        if (code != 0) fail(code, site);
    }
    [[noreturn]] void fatal_exit(int code, FailureSite site);
    // The last resort of row 14 and the common end of the program.
    [[noreturn]] void end_program();

    // ---- The command loop ---------------------------------------------
    void command_loop(ResumePoint entry);

    // Called each time the command loop is about to wait for a command key,
    // so tests can check what every command leaves behind.
    std::function<void(const Program&)> after_command;

    // The picture as it stands now counts as saved.
    void mark_drawing_saved();
    // The picture the close dialog saves, as the save command saves it
    // (cursor taken off, status band blank): the screen of the command
    // loop, or, inside a command, the screen as that command found it.
    VideoMemory picture_to_keep() const;
    bool drawing_changed_since_saved() const;

  private:
    void start_up();
    // A command is about to run from the command loop.
    void begin_command();
    // Where the cursor of picture_to_keep stands: as the command loop left
    // it while a command runs.
    Point kept_cursor() const;
    // The window is to be closed: ends the program, after the close dialog
    // when the drawing has changed since it was last saved or loaded.
    void on_close_requested();
};

// The answer of a question left with Esc: the Esc character alone.
inline bool is_escape(std::string_view answer) {
    return answer.size() == 1 && answer[0] == static_cast<char>(chars::escape);
}

// Clears the status band and asks `question` (such as "LINE OK  (Y/N) ")
// from column 1. Only N, n and Esc mean no; anything else, Enter alone
// included, keeps the result.
bool confirmed(Program& program, std::string_view question);

// Numeric value of a typed answer: blanks skipped, an optional sign, digits
// with at most one point and an optional exponent (E or D), or &H / &O
// whole numbers; 0 when the answer does not begin with a number.
double numeric_value(std::string_view answer);
// Rounds halves away from zero (0.5 gives 1, -0.5 gives -1, 0.4 gives 0).
int round_to_whole(double value);

}  // namespace zadiriz
