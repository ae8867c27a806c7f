#ifndef ZENDRIK_MENUSYSTEM_H
#define ZENDRIK_MENUSYSTEM_H

namespace Zendrik {

// Room for a menu; the game starts straight into play.
class MenuSystem {};

}  // namespace Zendrik

#endif
