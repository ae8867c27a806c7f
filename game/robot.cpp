/*
 * Loads the figure's one picture as soon as it is constructed.
 */
#include "robot.h"

namespace Zendrik {

Robot::Robot() { loadImage("./image/gui/ib.bmp"); }

}  // namespace Zendrik
