#ifndef VORBIC_SCRIPTCHECK_H
#define VORBIC_SCRIPTCHECK_H

// The checks of `vorbic check` beyond the engine's own parse: where a parse
// error lies (through the chain of imports), calls of names that are neither
// defined nor built in, built-in calls that lack arguments, and the content
// that literal arguments name (maps, roles, present pictures) and team values,
// judged against a content folder with the game's own readers.
//
// Each finding is one line, "FILE:LINE: error: TEXT" or "FILE:LINE: warning:
// TEXT". An error is something the game refuses or silently skips: the level
// then does not do what it says. A warning is something the game copes with
// in a way the author may not expect.

#include <string>
#include <vector>

#include "vorbicscript.h"

struct Finding {
  bool error;
  std::string file;
  int line;  // 0 when the engine names no line
  std::string text;
};

std::string findingLine(const Finding& finding);

// Where the engine's parse error lies: the innermost file of a failed import
// and its line, told by the error's cause when the engine names one. `mainFile`
// is the file given to `load`. Empty when the error is only that functions were
// called but never defined: those are in `undefinedCalls`.
std::vector<Finding> parseErrorFindings(const VorbicScript& script, const std::string& mainFile);

// Every call of a name that is neither a variable nor a function, with the
// nearest known name when one is close.
std::vector<Finding> undefinedCalls(const VorbicScript& script);

// Built-in calls with too few arguments, and the content their literal
// arguments name, read relative to the working folder as the game reads them;
// calls of script functions with more arguments than they have parameters.
// Needs the game library initialised.
std::vector<Finding> builtinCallFindings(const VorbicScript& script);

// The game's sounds that are missing from the working folder's sound/weapons
// or do not load, each a finding of its file; nothing when the folder has no
// sound/weapons at all, as a folder of scripts alone has not. Needs the game
// library initialised.
std::vector<Finding> soundFindings();

#endif
