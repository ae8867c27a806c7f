#include "menusystem.h"

