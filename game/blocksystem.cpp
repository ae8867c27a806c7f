#include "blocksystem.h"

