#ifndef ZENDRIK_ANIMATION_H
#define ZENDRIK_ANIMATION_H

#include <allegro.h>

#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace Zendrik {

// A frame's place on its sheet, in pixels; (x2, y2) lies one past the frame's
// right and bottom edges.
struct FrameRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// One action record of a description file, as written.
struct ActionRecord {
  int index = 0;
  int frameRate = 0;
  int loopFlag = 0;
  std::string sheet;
  int frameCount = 0;             // as the record states it
  std::vector<FrameRect> frames;  // those read, at most the frame table's size
};

// What a description file holds. A file cut short keeps what was read of it,
// down to a record cut inside its frames; `cut` says where reading stopped.
struct AnimationDescription {
  enum Cut { NotCut, CutBeforeAction, CutInsideAction };
  int actionCount = 0;
  std::vector<ActionRecord> actions;
  Cut cut = NotCut;
};

// Reads a description without touching any image. An empty or unreadable
// stream gives no actions.
AnimationDescription readAnimationDescription(std::istream& in);
// What the player is told of a description cut short, naming it `shownFile`;
// empty when it is whole.
std::string cutMessage(const AnimationDescription& description, const std::string& shownFile);

// The columns of a frame its lowest painted rows take up: where the figure
// meets the floor, as drawn facing right.
struct Sole {
  int left = 0, right = 0;
};

// One numbered action of a sprite sheet: a row of frames cut out of one image.
// Owns its frames; the sheet is shared with every action that shows it.
struct AniAction {
  static constexpr int maxFrames = 20;

  AniAction() = default;
  ~AniAction();
  AniAction(const AniAction&) = delete;
  AniAction& operator=(const AniAction&) = delete;

  int index = 0;
  int frameCount = 0;
  int frameRate = 0;  // extra ticks each frame is held, never below 0
  bool loop = false;
  std::shared_ptr<BITMAP> pic;
  BITMAP* sub[maxFrames] = {};
  Sole soles[maxFrames] = {};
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
  // Loads the sheets a description names and cuts its frames; `file` names the
  // description in messages.
  void load(const AnimationDescription& description, const char* file);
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
  // The sole of the frame on show, in its columns as drawn, mirrored when the
  // figure faces left; a frame with nothing painted stands on its whole width.
  Sole getSole() const;

 private:
  BITMAP* currentFrame() const;
  bool addAction(const ActionRecord& record, const char* shownFile);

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
