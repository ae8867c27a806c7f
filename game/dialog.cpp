#include "dialog.h"

namespace Zendrik {

Dialog::Dialog() = default;
Dialog::~Dialog() = default;

Dialog& Dialog::hide() {
  visible = false;
  return *this;
}

void Dialog::move() {}
void Dialog::draw(BITMAP*, int, int) {}

}  // namespace Zendrik
