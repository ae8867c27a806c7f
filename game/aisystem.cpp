#include "aisystem.h"

