#include "dialog.h"

#include "mapsystem.h"
#include "screen.h"

namespace Zendrik {

namespace {
constexpr int boxAlpha = 200;         // of 255
constexpr int earliestHideTicks = 30;  // a fire press meant for the game must not close a new box
}  // namespace

Dialog::~Dialog() {
  if (bitmap != nullptr) destroy_bitmap(bitmap);
}

Dialog& Dialog::setPosition(int px, int py) {
  x = px;
  y = py;
  return *this;
}

Dialog& Dialog::setText(const std::string& text) {
  message = text;
  cutLines();
  measure();
  bgColor = makecol(0, 0, 0);
  textColor = makecol(255, 255, 255);
  build();
  return *this;
}

// Every newline ends a line; a newline that is the last character starts none.
void Dialog::cutLines() {
  lines.clear();
  std::string::size_type start = 0;
  for (;;) {
    std::string::size_type end = message.find('\n', start);
    if (end == std::string::npos) {
      if (start < message.size() || lines.empty()) lines.push_back(message.substr(start));
      return;
    }
    lines.push_back(message.substr(start, end - start));
    start = end + 1;
  }
}

void Dialog::measure() {
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, text_length(font, line.c_str()));
  w = (cellSpace + margin) * 2 + widest;
  h = static_cast<int>(lines.size()) * (text_height(font) + cellSpace) + margin * 2 + cellSpace;
}

void Dialog::build() {
  if (bitmap != nullptr) destroy_bitmap(bitmap);
  bitmap = create_bitmap(w, h);
  if (bitmap == nullptr) return;
  clear_to_color(bitmap, makecol(255, 0, 255));
  rectfill(bitmap, margin, margin, w - margin - 1, h - margin - 1, bgColor);
  int textX = margin + cellSpace;
  int textY = margin + cellSpace;
  for (const std::string& line : lines) {
    textout_ex(bitmap, font, line.c_str(), textX, textY, textColor, -1);
    textY += text_height(font) + cellSpace;
  }
  y -= h;
  bool pastRightEdge = x + w - camera.getClientX() > camera.getClientWidth();
  if (pastRightEdge) x -= w;
  drawTail(pastRightEdge);
}

// The tail's tip is the box corner nearest the speaker.
void Dialog::drawTail(bool onRight) {
  if (onRight)
    triangle(bitmap, w - 1, h - 1, w - margin, h - margin - cellSpace, w - margin - cellSpace, h - margin, bgColor);
  else
    triangle(bitmap, 0, h - 1, margin, h - margin - cellSpace, margin + cellSpace, h - margin, bgColor);
}

// The box always shows white on black; the speaker's colour is not used.
Dialog& Dialog::setColor(int) { return *this; }

Dialog& Dialog::setDelay(int ticks) {
  delay = ticks;
  return *this;
}

Dialog& Dialog::show() {
  visible = true;
  counter = delay;
  return *this;
}

Dialog& Dialog::hide() {
  if (delay - counter >= earliestHideTicks) visible = false;
  return *this;
}

void Dialog::move() {
  if (!visible) return;
  --counter;
  if (counter < 0) visible = false;
}

void Dialog::draw(BITMAP* dest, int cameraX, int cameraY) {
  if (!visible || bitmap == nullptr) return;
  Screen::drawTranslucent(dest, bitmap, x - cameraX, y - cameraY, boxAlpha);
}

}  // namespace Zendrik
