#include "clientnetwork.h"

