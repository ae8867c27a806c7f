#ifndef ZENDRIK_TEST_MISSIONPLAYER_H
#define ZENDRIK_TEST_MISSIONPLAYER_H

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "playedgame.h"

namespace ZendrikTest {

// The whole mission, with room for restarted encounters.
constexpr Frames missionBound = framesIn(std::chrono::seconds(1500));

// How quickly the player at the controls acts.
struct Pace {
  Frames shotGap;   // at least this from one aimed shot to the next
  Frames reaction;  // from a raider coming into sight to acting on him
  Frames trigger;   // how long the button is held for a shot
};
// Practised: a shot as soon as the crosshair has settled.
constexpr Pace practised{0, 0, framesIn(std::chrono::milliseconds(150))};
// A newcomer to shooting games: one aimed shot a second at most, 400 ms to
// react, and a click short enough to loose one bullet of either gun.
constexpr Pace newcomer{framesIn(std::chrono::seconds(1)), framesIn(std::chrono::milliseconds(400)),
                        framesIn(std::chrono::milliseconds(50))};

// The colours behind the fight on the mission's maps, which no shot meets,
// checked against the fighters' shirts: a shirt's colour in the sky would be
// a fighter to the player. Reads the maps and pictures of `content`.
std::set<int> fightBackdrop(const std::string& content);

// A player at the keyboard and mouse: looks at the screen, walks east toward
// the next raider, jumping over what is in the way, and shoots once the line
// to the raider is clear. He never looks for cover.
class MissionPlayer {
 public:
  MissionPlayer(PlayedGame& game, std::set<int> backdrop, Pace pace = practised);

  // Plays until the script prints `line` after the line last waited for;
  // false when the frame `deadline` comes or the game ends first.
  bool playUntil(const std::string& line, Frames deadline);
  // The key of the weapon to fight with; pressed again every few shots, as a
  // key pressed while someone speaks is lost.
  void fightWith(const std::string& key);

  size_t restartCount() const { return restarts; }
  // Called as each restart begins, with the number of restarts so far.
  void onRestart(std::function<void(size_t)> call) { afterRestart = std::move(call); }

 private:
  void noticeOutput();
  void playAMoment();
  bool stalled() const;
  void walk(int direction, bool jump, bool runUp, Frames steps);
  void fireAt(int x, int y);

  PlayedGame& game;
  std::set<int> backdrop;
  Pace pace;
  Frames lastShot = 0;
  std::optional<Frames> sighted;  // when the raiders now in sight came into it
  size_t progress = 0;
  std::string chosenWeapon;
  std::string weaponKey;  // the chosen one, or the other when it seems to have run dry
  int shots = 0;
  int kills = 0;
  int shotsSinceKill = 0;
  int volley = 0;
  int blocked = 0;
  std::optional<int> lastX;
  std::optional<int> lastY;
  std::optional<int> standingTop;  // the hero's top on the screen where he last stood
  bool walked = false;
  Frames lastProgress;
  size_t outputSeen = 0;
  size_t restarts = 0;
  std::function<void(size_t)> afterRestart;
};

// The opening, up to where the first encounter is announced: the title,
// begun with fire, the cut-scene, control handed back, and the pause to try
// aiming, firing and reloading. Pictures of the title and the cut-scene.
void playOpening(PlayedGame& game);
// The rest of the mission as a practised player plays it: the three
// encounters on two maps and the finale, and the result card closed with
// fire. A fallen hero only costs time: the mission restarts the encounter
// and the player goes on. Pictures of a fight, the ending and the result.
void playToTheEnd(PlayedGame& game, MissionPlayer& player);

// A session of the demo that touches every control: the opening with its
// cut-scene and the robot's speech closed by fire, the walk through the first
// encounter's trigger and the fight won, every weapon key with shots, a
// burst and a reload, and a fall in the second encounter and its restart.
void playASession(PlayedGame& game, std::set<int> backdrop);

// The script printed the lines of the opening, or of the whole mission, in
// their order, and no script fault.
void expectTheOpening(const std::string& output);
void expectTheWholeMission(const std::string& output);
void expectNoScriptFaults(const std::string& output);

}  // namespace ZendrikTest

#endif
