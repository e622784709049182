#include "help/help_viewer.h"

#include "shell/program.h"

namespace zadiriz {

// The pages themselves come with the help files; until then there is
// nothing to show and the picture stays as it is.
void show_help(Program&) {}

}  // namespace zadiriz
