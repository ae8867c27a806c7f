#ifndef ZENDRIK_ANIMATION_H
#define ZENDRIK_ANIMATION_H

#include <allegro.h>

#include <istream>
#include <string>
#include <vector>

namespace Zendrik {

// One numbered action of a sprite sheet: a row of frames cut out of one image.
// Owns the sheet and its frames.
struct AniAction {
  static constexpr int maxFrames = 20;

  AniAction() = default;
  ~AniAction();
  AniAction(const AniAction&) = delete;
  AniAction& operator=(const AniAction&) = delete;

  int index = 0;
  int frameCount = 0;
  int frameRate = 0;  // extra ticks each frame is held
  bool loop = false;
  BITMAP* pic = nullptr;
  BITMAP* sub[maxFrames] = {};
};

// A fighter's look: the actions of its role's description file, which one is
// showing, which way it faces, and the frame clock.
class Animation {
 public:
  Animation() = default;
  virtual ~Animation();
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  virtual void draw(BITMAP* dest, int x, int y);

  void load(const char* file);
  void setAction(int i);
  void setAction(int i, bool l);
  void setFrame(int i);
  void nextFrame();

  void setDirection(int d) { direction = d; }
  int getDirection() const { return direction; }
  int getAction() const { return action; }
  int getFrame() const { return frame; }
  // Size of the frame on show; 0 when no action is chosen or the frame is empty.
  int getFrameWidth() const;
  int getFrameHeight() const;

 private:
  BITMAP* currentFrame() const;
  bool readAction(std::istream& in, const char* file);
  void readFrames(std::istream& in, AniAction& a, const char* sheet);

  std::vector<AniAction*> actions;
  int action = 0;
  int frame = 0;
  int direction = 0;
  int actionCount = 0;
  int frameRate = 0;
  int timer = 0;
  AniAction* current = nullptr;
  bool loop = true;
};

}  // namespace Zendrik

#endif
