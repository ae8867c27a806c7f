/*
 * Carries the program from its command line to its exit status. The options are read first, and a
 * recording to be replayed is loaded and judged before the game object exists. The game is then
 * given a recorder or a playback source, and it starts only after that wiring. Recorder and
 * playback sit on main's stack, so both stay alive for the whole of the game's run.
 */
#include <allegro.h>

#include <cstdio>
#include <optional>
#include <string>

#include "game.h"
#include "recorder.h"
#include "recording.h"
#include "reporter.h"
#include "timedinput.h"
#include "worldreport.h"

namespace {

constexpr int usageStatus = 2;

const char* const usageText =
    "usage: zendrik [--record FILE | --replay FILE]\n"
    "\n"
    "Plays the level in the working directory (./script/main.fb) in a window.\n"
    "--record FILE writes the game to FILE as it is played, and --replay FILE\n"
    "plays such a recording back; both print the world's digest at the end.\n";

struct Options {
  std::string record;
  std::string replay;
};

// The problem, or empty when the command line reads.
std::string readOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word != "--record" && word != "--replay") return "unknown option " + word;
    // The next word is the file whatever it looks like: `--record --replay` records into a file
    // named --replay. A repeated option keeps its last file.
    if (i + 1 == argc) return word + " needs a file";
    (word == "--record" ? options.record : options.replay) = argv[++i];
  }
  if (!options.record.empty() && !options.replay.empty()) return "--record and --replay cannot go together";
  return "";
}

int refuse(const std::string& problem, bool withUsage) {
  std::fprintf(stderr, "zendrik: %s\n", problem.c_str());
  if (withUsage) std::fputs(usageText, stderr);
  return usageStatus;
}

}  // namespace

int main(int argc, char** argv) {
  // Line-buffered, so that whoever reads our output through a pipe sees each line at once.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Options options;
  const std::string problem = readOptions(argc, argv, options);
  if (!problem.empty()) return refuse(problem, true);
  // A recording that cannot be played is refused before anything is shown.
  std::optional<Zendrik::RecordingRead> replay;
  if (!options.replay.empty()) {
    replay = Zendrik::loadRecording(options.replay, ".");
    if (!replay->problem.empty()) return refuse(replay->problem, false);
  }
  // Owned by nobody: the library's exit handler shuts the library down.
  auto* game = new Zendrik::Game;
  Zendrik::Recorder recorder;
  if (!options.record.empty()) {
    if (!recorder.open(options.record, game->getSeed(), Zendrik::listContent(".")))
      return refuse("cannot write the recording " + options.record, false);
    game->getInputSystem().setRecorder(recorder);
  }
  // Built without a replay too, then from an empty list, and not made the game's source.
  Zendrik::TimedInput playback(replay ? replay->recording.events : std::vector<Zendrik::InputEvent>{},
                               Zendrik::TimedInput::KeepRecorded);
  if (replay) {
    // Seed, frame limit and input are set before the start, so that the replay has the recording's
    // values from its first frame.
    game->setSeed(replay->recording.seed);
    game->setFrameLimit(replay->recording.frames);
    game->getInputSystem().setSource(playback);
  }
  Zendrik::report(Zendrik::OutputLine, "Starting Zendrik ...");
  set_window_title("Collision Test");
  if (!game->start()) {
    Zendrik::report(Zendrik::OutputLine, "Failed to start game.");
    return 1;
  }
  if (!options.record.empty() || replay)
    std::fputs(Zendrik::worldDigestLine(game->getWorld(), {game->getFrame(), !game->isRunning()}).c_str(), stdout);
  return 0;
}
// Allegro wants this after main: on some platforms its header renames main, and the macro supplies
// the entry point the system calls.
END_OF_MAIN()
