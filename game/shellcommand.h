#ifndef ZENDRIK_SHELLCOMMAND_H
#define ZENDRIK_SHELLCOMMAND_H

#include <csignal>
#include <string>

namespace Zendrik {

// The commands a level runs with `system`, which must not outlive the game.
// Each runs as `sh -c LINE` in a process group of its own, so that whatever
// it starts can be reached through the group; the game ends the groups of the
// commands still running when it ends, which also lets the script thread that
// waits for one go on to its end. A command of a game that dies without
// ending them is sent SIGTERM by the system (to its shell, which is all a
// process can ask for).
//
// Running in a group of its own, a command is not in the terminal's
// foreground: one that reads the terminal is stopped until the game ends it.
class ShellCommand {
 public:
  // Runs `line` and waits for the shell to end. Once the game has begun to
  // end commands, it runs nothing. False when no shell could be started.
  static bool run(const std::string& line);
  // Sends `signal` to the process group of every command still running, and
  // from now on runs no new command.
  static void endAll(int signal = SIGTERM);
};

}  // namespace Zendrik

#endif
