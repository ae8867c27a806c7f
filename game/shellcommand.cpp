#include "shellcommand.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

namespace Zendrik {

namespace {
// The shells running, each the leader of its command's process group. A
// shell is only forgotten before it is reaped, so its group id cannot have
// been given to another process while it is listed.
std::mutex commandsMutex;
std::vector<pid_t> runningShells;
bool ending = false;

// Between fork and exec only calls that are safe in a child of a threaded
// process: the group, the signal on the game's death, the signal state.
[[noreturn]] void becomeShell(const char* line) {
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int reset : {SIGINT, SIGQUIT, SIGPIPE}) signal(reset, SIG_DFL);
  execl("/bin/sh", "sh", "-c", line, static_cast<char*>(nullptr));
  _exit(127);
}

// Waits for the shell to end without reaping it, forgets it, then reaps it.
void awaitShell(pid_t shell) {
  siginfo_t info;
  while (waitid(P_PID, static_cast<id_t>(shell), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  {
    std::lock_guard<std::mutex> hold(commandsMutex);
    runningShells.erase(std::find(runningShells.begin(), runningShells.end(), shell));
  }
  while (waitpid(shell, nullptr, 0) < 0 && errno == EINTR) {
  }
}
}  // namespace

bool ShellCommand::run(const std::string& line) {
  pid_t shell;
  {
    std::lock_guard<std::mutex> hold(commandsMutex);
    if (ending) return true;
    shell = fork();
    if (shell == 0) becomeShell(line.c_str());
    if (shell < 0) return false;
    // Set from this side too: the game may end the group before the shell runs.
    setpgid(shell, shell);
    runningShells.push_back(shell);
  }
  awaitShell(shell);
  return true;
}

void ShellCommand::endAll(int signal) {
  std::lock_guard<std::mutex> hold(commandsMutex);
  ending = true;
  for (pid_t shell : runningShells) killpg(shell, signal);
}

}  // namespace Zendrik
