// The whole program after its command line is read: folders, log, seed, ads stand-in, the start scene,
// then the script (headless or in a window) and, in a window, play until it is closed.
#pragma once
#include <ostream>

#include "app/command_line.h"

// Exit status: 0 done, 1 a script step failed or the run could not go on, 2 bad input (arguments, the
// asset folder, the script file), 3 the player's progress could not be saved. Messages go to err as one
// line; dumps go to out.
int RunGame(const CommandLine& options, std::ostream& out, std::ostream& err);
