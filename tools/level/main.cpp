// zendrik-level: plays a level against the real game without a window, on game
// time, and prints what the level printed and then the world as JSON.

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "game.h"
#include "gameclock.h"
#include "inputevent.h"
#include "lock.h"
#include "recording.h"
#include "timedinput.h"
#include "worldreport.h"

namespace {

using Zendrik::InputFile;

constexpr long long defaultFrames = 3600;  // a minute of game time
constexpr unsigned defaultSeed = 1;
constexpr int usageStatus = 2;

// The defaults 3600 and 1 are spelled out in this text, so a change to defaultFrames or
// defaultSeed has to be made here as well.
const char* const usageText =
    "usage: zendrik-level [--content DIR] [--frames N] [--seed N] [--input FILE] [--no-world]\n"
    "                     [--fail-on-error] [--draw] [SCRIPT]\n"
    "       zendrik-level [--content DIR] [--no-world] [--fail-on-error] [--draw] --replay FILE\n"
    "       zendrik-level --help\n"
    "\n"
    "Plays the level in the content folder DIR (default: the working directory)\n"
    "without a window: SCRIPT (default: ./script/main.fb in DIR) runs against the\n"
    "real game for N frames (default 3600; 60 frames are one second of game time)\n"
    "or until endgame, with the random generator seeded with N (default 1).\n"
    "SCRIPT and FILE are read relative to the working directory of the call.\n"
    "Prints what the level prints, then the world as JSON (left out with\n"
    "--no-world). The same level, seed and input print the same text.\n"
    "Frames are not drawn, as nobody sees them; --draw draws each on a page in\n"
    "memory as the window does, which changes nothing that is printed.\n"
    "\n"
    "The input FILE has one event per line, made right before frame FRAME\n"
    "(counted from 0) is played; # starts a comment:\n"
    "  FRAME key down|up KEY            e.g. 120 key down D\n"
    "  FRAME button left|right down|up  e.g. 301 button left down\n"
    "  FRAME pointer X Y                e.g. 300 pointer 640 310\n"
    "  FRAME close                      the window's close button\n"
    "KEY is one of A-Z, 0-9, ESC, SPACE, ENTER, TAB, LSHIFT, RSHIFT, LCONTROL,\n"
    "RCONTROL, ALT, LEFT, RIGHT, UP, DOWN; X and Y are screen pixels of the\n"
    "800x600 view. The game walks with A and D, jumps with W, reloads with R.\n"
    "\n"
    "--replay FILE plays a recording made by zendrik --record in the content it\n"
    "was made in: its seed, its input and its frames, then prints the world's\n"
    "digest, the line the game in the window printed at its end.\n"
    "\n"
    "Exit status: 0 after endgame or N frames, 1 when the script failed to load\n"
    "or stopped on an error (the run still goes on and prints the world),\n"
    "2 for a wrong command line, input file or recording (nothing is played).\n"
    "With --fail-on-error, also 1 when the level printed any other error or\n"
    "warning line: a map, picture, role or sound that is missing or does not load.\n";

// The defaults stand for options that were not given. An empty script, input or replay means "none
// named", and main and readInput test for exactly that. With a recording, main overwrites frames
// and seed before the game is set up.
struct Options {
  std::string content = ".";
  std::string script;
  std::string input;
  std::string replay;
  bool timed = false;  // --frames, --seed or --input, which a recording brings along
  long long frames = defaultFrames;
  unsigned seed = defaultSeed;
  bool world = true;
  bool draw = false;
  bool failOnError = false;
  bool help = false;
};

// Returns the exit status so that main can end with it directly. The text goes to the standard
// error here, which keeps the standard output for what the level prints.
int usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "zendrik-level: %s\n", problem.c_str());
  std::fputs(usageText, stderr);
  return usageStatus;
}

// A whole number, no larger than `most`.
std::optional<long long> count(const std::string& text, long long most) {
  long long value = 0;
  if (!Zendrik::readWholeNumber(text, value) || value > most) return {};
  return value;
}

// The problem, or empty when the command line reads.
std::string readOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // Each option whose branch below reads argv[++i] must be listed here. The check after it
    // refuses such an option as the last word; without it the branch would build a string from the
    // null pointer at argv[argc].
    const bool takesValue =
        word == "--content" || word == "--frames" || word == "--seed" || word == "--input" || word == "--replay";
    if (takesValue && i + 1 == argc) return word + " needs a value";
    if (word == "--content") {
      options.content = argv[++i];
    } else if (word == "--input") {
      options.input = argv[++i];
      options.timed = true;
    } else if (word == "--replay") {
      options.replay = argv[++i];
    } else if (word == "--frames" || word == "--seed") {
      const std::string value = argv[++i];
      // The seed's limit is the largest 32-bit unsigned value, so the cast to unsigned below loses
      // nothing: 4294967295 is taken, 4294967296 is refused. Frames stop at a thousand million.
      std::optional<long long> n = count(value, word == "--seed" ? 4294967295LL : 1000000000LL);
      if (!n) return word + " wants a whole number, not " + value;
      options.timed = true;
      if (word == "--frames")
        options.frames = *n;
      else
        options.seed = static_cast<unsigned>(*n);
    } else if (word == "--no-world") {
      options.world = false;
    } else if (word == "--draw") {
      options.draw = true;
    } else if (word == "--fail-on-error") {
      options.failOnError = true;
    } else if (word == "--help") {
      // Reading goes on after --help, so a wrong word behind it still ends in the usage error with
      // status 2 instead of the help.
      options.help = true;
    } else if (word.size() > 1 && word[0] == '-') {
      // A lone "-" has size 1, so it passes this test and is taken as the script's name.
      return "unknown option " + word;
    } else if (!options.script.empty()) {
      return "one script only: " + options.script + " and " + word;
    } else {
      options.script = word;
    }
  }
  // Tested after the loop, so the order of the words does not matter: "--replay r --seed 3" and
  // "--seed 3 --replay r" are both refused. It goes by timed rather than by the values, so "--seed
  // 1" is refused too, although 1 is the default.
  if (!options.replay.empty() && (options.timed || !options.script.empty()))
    return "--replay plays the content's own script with the recording's seed, input and frames";
  return "";
}

// No file name gives an input without events, which is a valid run. An empty optional means the
// problem has already been printed, so the caller only has to return its status.
std::optional<InputFile> readInput(const std::string& file) {
  if (file.empty()) return InputFile{};
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "zendrik-level: cannot read the input file %s\n", file.c_str());
    return {};
  }
  InputFile input = Zendrik::readInputFile(in, file);
  if (!input.problem.empty()) {
    std::fprintf(stderr, "zendrik-level: %s\n", input.problem.c_str());
    return {};
  }
  return input;
}

// The script thread takes its turn on each frame's game time before the frame
// is played; the frame then polls the input made for it. The turn after the
// last frame is given too: a game that its script ended there, as the
// recorded one did, ends so again.
Zendrik::RunSummary play(Zendrik::Game& game, const Options& options) {
  // The frame limit is tested between the turn and the frame, which is what grants the last turn.
  // With frames at 2, the script gets turns at frames 0, 1 and 2, but only frames 0 and 1 are
  // played.
  while (game.isRunning()) {
    // isRunning is asked again because the script may end the game during its turn; no further
    // frame is played then.
    if (!game.playTurn(Zendrik::ScriptSystem::turnPatience) || !game.isRunning()) break;
    if (game.getFrame() >= options.frames) break;
    game.playFrame(Zendrik::GameClock::framesPerSecond);
  }
  // The second value tells a game that ended from one that merely ran out of frames.
  return {game.getFrame(), !game.isRunning()};
}

// Resolves against the working directory of the moment, so it has to be called before main enters
// the content folder.
std::string fromCall(const std::string& path) { return std::filesystem::absolute(path).string(); }

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string problem = readOptions(argc, argv, options);
  if (!problem.empty()) return usage(problem);
  if (options.help) {
    std::fputs(usageText, stdout);
    return EXIT_SUCCESS;
  }
  std::optional<InputFile> input = readInput(options.input);
  if (!input) return usageStatus;
  std::optional<Zendrik::RecordingRead> replay;
  if (!options.replay.empty()) {
    // Both paths are passed as the caller typed them, so this too must come before the change of
    // directory.
    replay = Zendrik::loadRecording(options.replay, options.content);
    if (!replay->problem.empty()) {
      std::fprintf(stderr, "zendrik-level: %s\n", replay->problem.c_str());
      return usageStatus;
    }
    // Nothing from an input file is lost here, since readOptions refuses --input together with
    // --replay.
    input->events = replay->recording.events;
    options.seed = replay->recording.seed;
    options.frames = replay->recording.frames;
  }

  // The default script stays as it is, to be found from inside the content folder, while a named
  // one is fixed to the caller's directory. Called in /work with "--content lvl t.fb", the script
  // is /work/t.fb, not /work/lvl/t.fb.
  const std::string script = options.script.empty() ? Zendrik::ScriptSystem::mainScript : fromCall(options.script);
  std::error_code entered;
  std::filesystem::current_path(options.content, entered);
  if (entered) return usage("cannot enter the content folder " + options.content + ": " + entered.message());

  Zendrik::Game game{Zendrik::Game::WithoutDisplay{}};
  game.setSeed(options.seed);
  if (!game.startWithoutDisplay(script, options.draw)) {
    std::printf("Failed to create the memory page\n");
    return EXIT_FAILURE;
  }
  Zendrik::TimedInput source(input->events, replay ? Zendrik::TimedInput::KeepRecorded : Zendrik::TimedInput::FollowCrosshair);
  // Must be in place before play, whose first frame already polls the input.
  game.getInputSystem().setSource(source);
  Zendrik::RunSummary run = play(game, options);
  // The digest and the JSON both describe the world as this call leaves it, with the same run
  // summary.
  game.finishLevel();
  // Depends on the replay alone, so --no-world leaves the digest line in.
  if (replay) std::fputs(Zendrik::worldDigestLine(game.getWorld(), run).c_str(), stdout);
  if (options.world) std::fputs(Zendrik::worldReport(game.getWorld(), run).c_str(), stdout);
  std::fflush(stdout);
  // A script failure counts with or without the flag, while other problems count only with it: one
  // missing picture gives 0 normally and 1 under --fail-on-error. Whether the run ended by endgame
  // or by the frame limit plays no part.
  const bool failed = game.getScriptSystem().hasFailed() || (options.failOnError && Zendrik::problemCount() > 0);
  return failed ? EXIT_FAILURE : EXIT_SUCCESS;
}
