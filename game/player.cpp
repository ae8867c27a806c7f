#include "player.h"

