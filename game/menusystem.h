#ifndef ZENDRIK_MENUSYSTEM_H
#define ZENDRIK_MENUSYSTEM_H

namespace Zendrik {

// Room for a menu; the game starts straight into its level script.
class MenuSystem {};

}  // namespace Zendrik

#endif
