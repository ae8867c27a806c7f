#ifndef ZENDRIK_BLOCKSYSTEM_H
#define ZENDRIK_BLOCKSYSTEM_H

namespace Zendrik {

// Spatial grid of collidable objects and the collision map.
class BlockSystem {};

}  // namespace Zendrik

#endif
