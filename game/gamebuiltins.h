#ifndef ZENDRIK_GAMEBUILTINS_H
#define ZENDRIK_GAMEBUILTINS_H

#include "vorbicscript.h"

namespace Zendrik {

// Registers the game's built-in functions with `script`, in the order of
// their rows, and points them at the game. They run on the thread that runs
// the script; each takes the game lock for its own work only, never while it
// waits, and reads its arguments by the rules of `lastArguments`.
void registerBuiltins(VorbicScript& script);

}  // namespace Zendrik

#endif
