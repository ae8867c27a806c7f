#include "inputsource.h"

namespace Zendrik {

// Only the devices can be asked to leave between polls; other sources say so
// at the poll of the frame their change is for.
bool InputSource::isLeaving() const { return false; }

}  // namespace Zendrik
