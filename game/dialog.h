#ifndef ZENDRIK_DIALOG_H
#define ZENDRIK_DIALOG_H

#include <allegro.h>

namespace Zendrik {

// The speech box.
class Dialog {
 public:
  Dialog();
  ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  Dialog& hide();
  bool isVisible() const { return visible; }
  void move();
  void draw(BITMAP* dest, int cameraX, int cameraY);

 private:
  bool visible = false;
};

}  // namespace Zendrik

#endif
