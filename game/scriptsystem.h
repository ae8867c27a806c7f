#ifndef ZENDRIK_SCRIPTSYSTEM_H
#define ZENDRIK_SCRIPTSYSTEM_H

namespace Zendrik {

// Runs the level script on its own thread beside the game loop.
class ScriptSystem {
 public:
  bool start();
  void stop();
};

}  // namespace Zendrik

#endif
