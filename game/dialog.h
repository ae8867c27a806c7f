#ifndef ZENDRIK_DIALOG_H
#define ZENDRIK_DIALOG_H

#include <allegro.h>

#include <string>
#include <vector>

namespace Zendrik {

class MapSystem;

// The speech box: a translucent bubble of text with a tail that points at the
// speaker. It hides itself after `delay` ticks, or earlier on a fire press.
class Dialog {
 public:
  // Kept inside the view of `camera`, which outlives it.
  explicit Dialog(const MapSystem& camera) : camera(camera) {}
  ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // The point the tail should touch, in map pixels; must come before setText,
  // which moves the box off this point.
  Dialog& setPosition(int px, int py);
  Dialog& setText(const std::string& text);
  Dialog& setColor(int color);
  Dialog& setDelay(int ticks);
  Dialog& show();
  Dialog& hide();
  bool isVisible() const { return visible; }
  const std::string& getText() const { return message; }
  void move();
  void draw(BITMAP* dest, int cameraX, int cameraY);

  int getX() const { return x; }
  int getY() const { return y; }
  int getWidth() const { return w; }
  int getHeight() const { return h; }
  const std::vector<std::string>& getLines() const { return lines; }
  BITMAP* getBitmap() const { return bitmap; }

 private:
  void cutLines();
  void measure();
  void build();
  void drawTail(bool onRight);

  const MapSystem& camera;
  std::string message;
  bool visible = false;
  int delay = 300;
  int counter = 0;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  int textColor = 0;
  int bgColor = 0;
  BITMAP* bitmap = nullptr;
  std::vector<std::string> lines;
  int cellSpace = 8;  // between lines, and between the bubble's edge and the text
  int margin = 10;    // transparent border that leaves room for the tail
};

}  // namespace Zendrik

#endif
