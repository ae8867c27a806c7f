#ifndef VORBIC_SYSTEMCALLS_H
#define VORBIC_SYSTEMCALLS_H

#include <vector>

#include "scriptcheck.h"
#include "vorbicscript.h"

// A warning at every call of `system`: the command runs as the player, with
// the player's rights, so whoever plays a level someone else wrote should know
// what it runs. The warning gives the command when it is fixed at parse time.
std::vector<Finding> systemCallWarnings(const VorbicScript& script);

#endif
