// SPDX-License-Identifier: GPL-2.0-or-later
// The program: the services the commands work with, wired once, and the
// little state the whole program shares. A command is a routine over the
// services (interaction/services.h), or over the bundle of its family built
// from them, that ends by naming where the command loop resumes. Nothing here is global, so a test
// can make as many programs as it likes in one process.
#pragma once

#include <functional>

#include "interaction/services.h"

namespace zadiriz {

// What the close dialog needs beyond the services.
struct ProgramState {
    // For the window's close dialog: whether the command loop has been
    // reached, and, while a command runs, the cursor as the loop left it
    // when it began (the screen then is the history's command_start());
    // what the command has drawn since is not yet in the picture.
    bool drawing_started = false;
    bool command_running = false;
    // The close question stands: a repeated close asks nothing more.
    bool close_question_up = false;
    // The close's save is being written or its failure reported: a close
    // now is the user's insistence, and ends the program.
    bool close_save_running = false;
    Point command_start_cursor;
    bool command_start_cursor_shown = false;
};

class Program {
  public:
    explicit Program(Platform& platform);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // From the title screen to the end of the program. Returns when the
    // program ends or, headless, when the key script is used up.
    void run();

    Platform& platform;
    ProgramState state;
    Cursor cursor;
    Sounds sounds;
    StatusBand band;
    TypedInput input;
    FailureHandler failures;
    PictureHistory history;
    PictureFile picture;
    Patterns patterns;
    Fonts fonts;
    // The services above, from which each command's bundle is built.
    const Services services;

    // ---- The command loop ---------------------------------------------
    // Each command is a transaction of the picture's history: begun when
    // its key arrives, ended when it returns or a failure ends it.
    void command_loop(ResumePoint entry);

    // Called each time the command loop is about to wait for a command key,
    // so tests can check what every command leaves behind.
    std::function<void(const Program&)> after_command;

    // The picture the close dialog saves, as the save command saves it
    // (cursor taken off, status band blank): the screen of the command
    // loop, or, inside a command, the screen as that command found it.
    VideoMemory picture_to_keep() const;
    bool drawing_changed_since_saved() const;

  private:
    void start_up();
    // A command is about to run from the command loop.
    void begin_command();
    void end_command();
    // Where the cursor of picture_to_keep stands: as the command loop left
    // it while a command runs.
    Point kept_cursor() const;
    // The window is to be closed: ends the program, after the close dialog
    // when the drawing has changed since it was last saved or loaded.
    void on_close_requested();
};

}  // namespace zadiriz
