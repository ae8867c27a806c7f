#include "servernetwork.h"

