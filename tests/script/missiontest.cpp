#include <allegro.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gameprocess.h"
#include "testsupport.h"

using namespace ZendrikTest;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

namespace {

// The whole mission, with room for restarted encounters.
constexpr milliseconds missionBound{1500000};

// The part of the screen the game draws on, below the heads-up bar.
constexpr int screenWidth = 800;
constexpr int screenHeight = 600;
constexpr int barBottom = 96;

struct Rgb {
  int r, g, b;
};
// The shirts of the fighters' roles, as the content tool paints them.
constexpr Rgb raiderShirt{178, 40, 36};
constexpr Rgb heroShirt{92, 110, 52};

bool hasColour(BITMAP* shot, int x, int y, Rgb colour) {
  int pixel = getpixel(shot, x, y);
  return getr(pixel) == colour.r && getg(pixel) == colour.g && getb(pixel) == colour.b;
}

// Where a colour lies on the screen: the boxes around its pixels, grouped
// where they are close together, so that a raider standing below a body
// lying on a platform is a patch of his own.
struct Patch {
  int left, right, top, bottom;
  int centreX() const { return (left + right) / 2; }
  int height() const { return bottom - top; }
};

std::vector<Patch> findPatches(BITMAP* shot, Rgb colour) {
  constexpr int cell = 4;
  constexpr int columns = screenWidth / cell, rows = screenHeight / cell;
  std::vector<Patch> cells(columns * rows, Patch{0, -1, 0, -1});
  for (int y = barBottom; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x) {
      if (!hasColour(shot, x, y, colour)) continue;
      Patch& box = cells[(y / cell) * columns + x / cell];
      if (box.right < box.left) box = {x, x, y, y};
      box = {std::min(box.left, x), std::max(box.right, x), std::min(box.top, y), std::max(box.bottom, y)};
    }
  // Cells holding the colour join their neighbours up to one empty cell away.
  std::vector<Patch> patches;
  std::vector<bool> seen(cells.size(), false);
  for (size_t start = 0; start < cells.size(); ++start) {
    if (seen[start] || cells[start].right < cells[start].left) continue;
    Patch patch = cells[start];
    std::vector<size_t> open{start};
    seen[start] = true;
    while (!open.empty()) {
      size_t at = open.back();
      open.pop_back();
      const Patch& box = cells[at];
      patch = {std::min(patch.left, box.left), std::max(patch.right, box.right), std::min(patch.top, box.top),
               std::max(patch.bottom, box.bottom)};
      int column = static_cast<int>(at) % columns, row = static_cast<int>(at) / columns;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          int c = column + dx, r = row + dy;
          if (c < 0 || c >= columns || r < 0 || r >= rows) continue;
          size_t next = static_cast<size_t>(r * columns + c);
          if (seen[next] || cells[next].right < cells[next].left) continue;
          seen[next] = true;
          open.push_back(next);
        }
    }
    patches.push_back(patch);
  }
  return patches;
}

// A standing fighter's shirt is taller than a fallen one's.
std::vector<Patch> standing(std::vector<Patch> patches) {
  constexpr int minimumShirtHeight = 14;
  std::vector<Patch> upright;
  for (const Patch& patch : patches)
    if (patch.height() >= minimumShirtHeight) upright.push_back(patch);
  return upright;
}

int rgbOf(BITMAP* picture, int x, int y) {
  int pixel = getpixel(picture, x, y);
  return getr(pixel) << 16 | getg(pixel) << 8 | getb(pixel);
}

// The colours behind the fight, which no shot meets: the mission maps'
// background colours and every colour of the pictures on their back layer
// (sky, distant hills and buildings), read from the maps and pictures.
std::set<int> backdropColours(const std::string& content) {
  std::set<int> colours;
  for (const char* map : {"map/outpost.map", "map/yard.map"}) {
    std::ifstream file(content + "/" + map);
    int header[7] = {};
    for (int& field : header) file >> field;
    colours.insert(header[3] << 16 | header[4] << 8 | header[5]);
    std::string name;
    int layer, rest[7];
    for (int piece = 0; piece < header[6] && file >> name >> layer; ++piece) {
      for (int& field : rest) file >> field;
      if (layer != 0) continue;
      BITMAP* picture = load_bitmap((content + "/image/object/" + name).c_str(), nullptr);
      if (picture == nullptr) continue;
      for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x)
          if (getpixel(picture, x, y) != bitmap_mask_color(picture)) colours.insert(rgbOf(picture, x, y));
      destroy_bitmap(picture);
    }
  }
  return colours;
}

// The backdrop of the mission's maps, checked: a shirt's colour in the sky
// would be a fighter to the player.
std::set<int> fightBackdrop(const std::string& content) {
  std::set<int> backdrop = backdropColours(content);
  for (auto shirt : {raiderShirt, heroShirt})
    EXPECT_EQ(backdrop.count(shirt.r << 16 | shirt.g << 8 | shirt.b), 0u) << shirt.r << "," << shirt.g << "," << shirt.b;
  return backdrop;
}

// Whether a shot from one point to another would meet nothing: every pixel
// on the line away from both ends shows the backdrop, with a few pixels of
// room above and below for the pieces' boxes, which reach past their pictures.
bool clearLine(BITMAP* shot, const std::set<int>& backdrop, int fromX, int fromY, int toX, int toY) {
  constexpr int endRoom = 24;
  constexpr int margin = 6;
  int length = std::max(std::abs(toX - fromX), std::abs(toY - fromY));
  for (int step = endRoom; step < length - endRoom; ++step) {
    int x = fromX + (toX - fromX) * step / length;
    int y = fromY + (toY - fromY) * step / length;
    for (int dy : {-margin, 0, margin})
      if (backdrop.count(rgbOf(shot, x, y + dy)) == 0) return false;
  }
  return true;
}

// The game's status line about the main player, read off the screen the way
// it is written: white text in the library's font, 8 pixels a character.
struct Status {
  int health = 0, kills = 0, x = 0, y = 0;
};

constexpr int glyphSize = 8;
const std::string statusAlphabet = " 0123456789-:HPKilshadoetXY";

// Which pixels of each character's cell the font sets.
const std::vector<std::vector<bool>>& glyphs() {
  static std::vector<std::vector<bool>> masks = [] {
    std::vector<std::vector<bool>> all;
    BITMAP* cell = create_bitmap(glyphSize, glyphSize);
    for (char character : statusAlphabet) {
      clear_to_color(cell, 0);
      textprintf_ex(cell, font, 0, 0, makecol(255, 255, 255), 0, "%c", character);
      std::vector<bool> mask;
      for (int y = 0; y < glyphSize; ++y)
        for (int x = 0; x < glyphSize; ++x) mask.push_back(getpixel(cell, x, y) != 0);
      all.push_back(mask);
    }
    destroy_bitmap(cell);
    return all;
  }();
  return masks;
}

char characterAt(BITMAP* shot, int left) {
  std::vector<bool> seen;
  for (int y = 0; y < glyphSize; ++y)
    for (int x = 0; x < glyphSize; ++x) seen.push_back(hasColour(shot, left + x, y, {255, 255, 255}));
  for (size_t i = 0; i < statusAlphabet.size(); ++i)
    if (glyphs()[i] == seen) return statusAlphabet[i];
  return '?';
}

std::optional<Status> readStatus(BITMAP* shot) {
  constexpr int left = 200, maxLength = 64;
  std::string text;
  for (int at = left; at < left + glyphSize * maxLength; at += glyphSize) text += characterAt(shot, at);
  Status status;
  int headshots = 0;
  if (std::sscanf(text.c_str(), "HP: %d  Kills: %d  Headshots: %d  X: %d  Y: %d", &status.health, &status.kills,
                  &headshots, &status.x, &status.y) != 5)
    return std::nullopt;
  return status;
}

long long secondsSince(steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::seconds>(steady_clock::now() - start).count();
}

bool printedInOrder(const std::string& output, const std::vector<std::string>& parts) {
  size_t at = 0;
  for (const std::string& part : parts) {
    at = output.find(part, at);
    if (at == std::string::npos) return false;
    at += part.size();
  }
  return true;
}

size_t countOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

void expectNoScriptFaults(const GameProcess& game) {
  for (const char* fault : {"Script error", "Runtime error", "Function not found", "Object not found"})
    EXPECT_EQ(game.output().find(fault), std::string::npos) << fault << ":\n" << game.output();
  EXPECT_EQ(game.errors().find("runtime error"), std::string::npos) << game.errors();
}

// How quickly the player at the controls acts.
struct Pace {
  milliseconds shotGap;   // at least this from one aimed shot to the next
  milliseconds reaction;  // from a raider coming into sight to acting on him
  milliseconds trigger;   // how long the button is held for a shot
};
// Practised: a shot as soon as the crosshair has settled.
constexpr Pace practised{milliseconds(0), milliseconds(0), milliseconds(150)};
// A newcomer to shooting games: one aimed shot a second at most, 400 ms to
// react, and a click short enough to loose one bullet of either gun.
constexpr Pace newcomer{milliseconds(1000), milliseconds(400), milliseconds(50)};

// A player at the keyboard and mouse: looks at the screen, walks east toward
// the next raider, jumping over what is in the way, and shoots once the line
// to the raider is clear. He never looks for cover.
class MissionPlayer {
 public:
  MissionPlayer(GameProcess& game, std::set<int> backdrop, steady_clock::time_point started, Pace pace = practised)
      : game(game), backdrop(std::move(backdrop)), started(started), pace(pace) {}

  // Plays until the script prints `line` after the line last waited for;
  // false when the bound runs out or the game ends first.
  bool playUntil(const std::string& line, steady_clock::time_point deadline) {
    size_t at;
    while ((at = game.output().find(line, progress)) == std::string::npos) {
      if (steady_clock::now() > deadline || game.waitForExit(milliseconds(0))) return false;
      std::string output = game.output();
      if (output.size() != outputSeen) {
        outputSeen = output.size();
        lastProgress = steady_clock::now();
        if (countOf(output, "restarts\n") != restarts) {
          restarts = countOf(output, "restarts\n");
          std::printf("%4lld s  restart %zu\n", secondsSince(started), restarts);
          std::fflush(stdout);
          if (afterRestart) afterRestart(restarts);
          // The encounter starts afresh, and so does the choice of weapon.
          weaponKey = chosenWeapon;
          shotsSinceKill = 0;
        }
      }
      playAMoment();
    }
    progress = at + line.size();
    // The log shows where a slow run spent its time.
    std::printf("%4lld s  %s", secondsSince(started), line.c_str());
    if (line.back() != '\n') std::printf("\n");
    std::fflush(stdout);
    return true;
  }

  // The key of the weapon to fight with; pressed again every few shots, as a
  // key pressed while someone speaks is lost.
  void fightWith(const std::string& key) {
    chosenWeapon = key;
    weaponKey = key;
  }

  size_t restartCount() const { return restarts; }
  // Called as each restart begins, with the number of restarts so far.
  void onRestart(std::function<void(size_t)> call) { afterRestart = std::move(call); }

  // A picture of the whole window, into the build folder.
  static void saveScreen(const std::string& name) { saveScreenTo(std::string(ZENDRIK_SCREENSHOT_DIR) + "/" + name); }
  static void saveScreenTo(const std::string& path) {
    runCommand("import -window root -crop 800x600+0+0 +repage '" + path + "' 2>/dev/null");
  }

 private:
  void playAMoment() {
    BITMAP* shot = game.screenshot();
    if (shot == nullptr) return;
    std::optional<Status> status = readStatus(shot);
    std::vector<Patch> raiders = standing(findPatches(shot, raiderShirt));
    std::vector<Patch> heroes = standing(findPatches(shot, heroShirt));
    Patch hero = heroes.empty() ? Patch{400, 436, 470, 490} : heroes.front();
    // Pressed against a piece the hero jitters by a pixel or two.
    constexpr int stuckDistance = 4;
    bool stuck = walked && status && lastX && std::abs(*lastX - status->x) < stuckDistance;
    // Caught in mid-jump the hero's picture says nothing of the storey he
    // fights on; where he last stood does.
    if (!standingTop || (status && lastY && *lastY == status->y)) standingTop = hero.top;
    lastX = status ? std::optional<int>(status->x) : std::nullopt;
    lastY = status ? std::optional<int>(status->y) : std::nullopt;
    walked = true;
    if (status && status->kills != kills) {
      kills = status->kills;
      shotsSinceKill = 0;
      volley = 0;
      lastProgress = steady_clock::now();
    }
    if (raiders.empty()) {
      destroy_bitmap(shot);
      sighted.reset();
      walk(stalled() ? -1 : +1, stuck, stuck, milliseconds(700));
      return;
    }
    // A raider just come into sight is taken in before anything is done about him.
    if (!sighted) sighted = steady_clock::now();
    if (steady_clock::now() - *sighted < pace.reaction) {
      destroy_bitmap(shot);
      std::this_thread::sleep_until(*sighted + pace.reaction);
      return;
    }
    const Patch* target = &raiders.front();
    for (const Patch& raider : raiders)
      if (std::abs(raider.centreX() - hero.centreX()) < std::abs(target->centreX() - hero.centreX())) target = &raider;
    // Just above the shirt: high on the body, where a hit does the most harm.
    int aimX = target->centreX(), aimY = target->top - 6;
    bool clear = clearLine(shot, backdrop, hero.centreX(), hero.top + 18, aimX, aimY);
    destroy_bitmap(shot);
    int toward = target->centreX() > hero.centreX() ? +1 : -1;
    // A clear line on the screen may still cross the box of a piece, which
    // reaches past its picture: shots that keep missing are spent there, so
    // after a volley the hero jumps toward the raider to shoot from elsewhere.
    constexpr int volleyLength = 8;
    if (clear && volley < volleyLength && !stalled()) {
      ++volley;
      walked = false;
      fireAt(aimX, aimY);
      return;
    }
    if (clear) {
      volley = 0;
      walk(stalled() ? -toward : toward, true, false, milliseconds(300));
      return;
    }
    // Cover in the way: close in, over it if need be. From close by, a raider
    // on a platform above the hero, or below the one he stands on, stays out
    // of sight behind its edge, so the hero takes turns at closing in (with
    // jumps toward one above) and backing off to see him from further out.
    constexpr int patience = 6;
    constexpr int storey = 40;
    bool otherStorey = std::abs(target->top - *standingTop) > storey;
    bool backOff = (otherStorey && blocked++ / patience % 2 == 1) || stalled();
    bool above = target->top < *standingTop - storey;
    walk(backOff ? -toward : toward, stuck || (above && !backOff), stuck, milliseconds(300));
  }

  // A long time without a kill or a word from the script: whatever the hero
  // has been trying does not work from here, so for a while he goes the
  // other way.
  bool stalled() const {
    constexpr milliseconds patience{25000}, detour{3000};
    return (steady_clock::now() - lastProgress) % (patience + detour) >= patience;
  }

  // A few steps; a jump when walking got nowhere, held forward through the
  // flight: over crates and low walls, up onto platforms. Pressed against a
  // piece the hero has no speed to carry him over it, so he first steps back
  // for a run-up.
  void walk(int direction, bool jump, bool runUp, milliseconds steps) {
    constexpr milliseconds flight{700}, runUpTime{200};
    const char* key = direction > 0 ? "d" : "a";
    if (runUp) {
      const char* back = direction > 0 ? "a" : "d";
      game.keyDown(back);
      std::this_thread::sleep_for(runUpTime);
      game.keyUp(back);
    }
    game.keyDown(key);
    if (runUp) std::this_thread::sleep_for(runUpTime);
    if (jump) game.tapKey("w");
    std::this_thread::sleep_for(jump ? std::max(steps, flight) : steps);
    game.keyUp(key);
  }

  // Aimed shots: the recoil throws the crosshair, and while it trembles the
  // game keeps moving the pointer onto it, so the next aim waits until it
  // has settled.
  // Many shots and no kill: the weapon may have run dry, so the other one
  // takes over.
  void fireAt(int x, int y) {
    constexpr int shotsBetweenWeaponKeys = 5;
    constexpr int shotsBeforeOtherWeapon = 30;
    constexpr milliseconds aimTime{80}, settleTime{250};
    if (++shotsSinceKill > shotsBeforeOtherWeapon) {
      weaponKey = weaponKey == "1" ? "2" : "1";
      shotsSinceKill = 0;
    }
    if (!weaponKey.empty() && shots++ % shotsBetweenWeaponKeys == 0) game.tapKey(weaponKey);
    game.moveMouse(x, y);
    std::this_thread::sleep_for(aimTime);
    std::this_thread::sleep_until(lastShot + pace.shotGap);
    game.mouseDown();
    std::this_thread::sleep_for(pace.trigger);
    game.mouseUp();
    lastShot = steady_clock::now();
    std::this_thread::sleep_for(settleTime);
  }

  GameProcess& game;
  std::set<int> backdrop;
  steady_clock::time_point started;
  Pace pace;
  steady_clock::time_point lastShot;
  std::optional<steady_clock::time_point> sighted;  // when the raiders now in sight came into it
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
  steady_clock::time_point lastProgress = steady_clock::now();
  size_t outputSeen = 0;
  size_t restarts = 0;
  std::function<void(size_t)> afterRestart;
};

// The opening, up to where the first encounter is announced: the title,
// begun with fire, the cut-scene, control handed back, and the pause to try
// aiming, firing and reloading.
void playOpening(GameProcess& game, milliseconds bound) {
  ASSERT_TRUE(game.waitForWindow());
  ASSERT_TRUE(game.waitForOutput("Title card\n", bound)) << game.output();
  // Faded in, and past the speech box's first half second, which a click cannot close.
  std::this_thread::sleep_for(milliseconds(2000));
  MissionPlayer::saveScreen("demo-title.png");
  game.click();
  ASSERT_TRUE(game.waitForOutput("The mission begins\n", milliseconds(4000))) << "fire did not begin it\n"
                                                                            << game.output();
  ASSERT_TRUE(game.waitForOutput("Cut-scene\n", bound)) << game.output();
  // The hero walks up to the sergeant, who speaks.
  std::this_thread::sleep_for(milliseconds(3000));
  MissionPlayer::saveScreen("demo-intro.png");
  ASSERT_TRUE(game.waitForOutput("Practice: aim, fire and reload\n", bound)) << game.output();
  game.moveMouse(600, 200);
  game.click();
  game.tapKey("r");
  ASSERT_TRUE(game.waitForOutput("Encounter 1: walk east past the crates\n", bound)) << game.output();
}

}  // namespace

TEST(DemoMission, TheOpeningHandsControlBackAndTeachesTheControls) {
  ScopedContentDir content(ScopedContentDir::DemoContent);
  GameProcess game(content.path());
  ASSERT_NO_FATAL_FAILURE(playOpening(game, missionBound));
  EXPECT_TRUE(printedInOrder(game.output(), {"Mission: Outpost Zendrik\n", "Title card\n", "The mission begins\n",
                                             "Cut-scene\n", "Control handed back\n",
                                             "Practice: aim, fire and reload\n",
                                             "Encounter 1: walk east past the crates\n"}))
      << game.output();
  expectNoScriptFaults(game);
}

// The demo as shipped, played to its end with the keyboard and the mouse: the
// intro, the three encounters on two maps, and the finale. A fallen hero only
// costs time: the mission restarts the encounter and the player goes on.
TEST(DemoMission, APlayerWithKeyboardAndMouseFightsThroughToTheEnd) {
  ScopedContentDir content(ScopedContentDir::DemoContent);
  // ZENDRIK_RECORD=FILE records the game played, to be played back later.
  const char* recording = std::getenv("ZENDRIK_RECORD");
  GameProcess::Options options;
  if (recording != nullptr) options.arguments = {"--record", recording};
  GameProcess game(content.path(), options);
  auto started = steady_clock::now();
  auto deadline = started + missionBound;
  ASSERT_NO_FATAL_FAILURE(playOpening(game, missionBound));

  MissionPlayer player(game, fightBackdrop(content.path()), started);
  player.fightWith("2");
  ASSERT_TRUE(player.playUntil("Encounter 1 begins\n", deadline)) << game.output();
  ASSERT_TRUE(player.playUntil("Encounter 1 won\n", deadline)) << game.output();
  ASSERT_TRUE(player.playUntil("Encounter 2 begins\n", deadline)) << game.output();
  player.fightWith("1");
  ASSERT_TRUE(player.playUntil("Raider down", deadline)) << game.output();
  MissionPlayer::saveScreen("demo-fight.png");
  ASSERT_TRUE(player.playUntil("Encounter 2 won\n", deadline)) << game.output();
  ASSERT_TRUE(player.playUntil("Encounter 3 begins\n", deadline)) << game.output();
  ASSERT_TRUE(player.playUntil("Mission accomplished\n", deadline)) << game.output();
  std::this_thread::sleep_for(milliseconds(1000));
  MissionPlayer::saveScreen("demo-ending.png");
  // The result card, closed with fire.
  ASSERT_TRUE(game.waitForOutput("Result: ", milliseconds(30000))) << game.output();
  std::this_thread::sleep_for(milliseconds(2000));
  MissionPlayer::saveScreen("demo-result.png");
  game.click();
  EXPECT_EQ(game.waitForExit(milliseconds(60000)), 0);

  std::string output = game.output();
  std::printf("Mission played in %lld s with %zu restarts\n", secondsSince(started), countOf(output, "restarts\n"));
  if (recording != nullptr) std::printf("The game printed:\n%s", output.c_str());
  EXPECT_TRUE(printedInOrder(output, {"Mission: Outpost Zendrik\n", "Title card\n", "The mission begins\n",
                                      "Cut-scene\n", "Control handed back\n",
                                      "Practice: aim, fire and reload\n", "Encounter 1: walk east past the crates\n",
                                      "Encounter 1 begins\n", "Encounter 1 won\n", "Practice: switch weapons\n",
                                      "Encounter 2: push on past the long platform\n", "Encounter 2 begins\n",
                                      "Encounter 2 won\n",
                                      "Encounter 3: into the yard\n", "The sentry is down\n", "Picked up grenades\n",
                                      "On the ledge\n", "Encounter 3 begins\n", "The captain attacks\n",
                                      "Reinforcements\n", "Encounter 3 won\n", "Mission accomplished\n",
                                      "Result: "}))
      << output;
  // The first encounter's supplies: picked up at once, or dropped again as
  // the second begins.
  for (const char* supply : {"Picked up the medical kit\n", "Picked up ammunition\n"})
    EXPECT_TRUE(printedInOrder(output, {"Encounter 1 won\n", supply, "Encounter 2 won\n"})) << supply << output;
  expectNoScriptFaults(game);
}

// The demo played by a newcomer: one sample of a game of chance, so not one
// of the suite's tests. tests/script/fairness.sh plays it several times side
// by side and counts the runs that meet the bar. With ZENDRIK_SHOTS set to a
// folder, pictures of the fights are saved there.
TEST(DemoMission, DISABLED_ANewcomerPlaysThroughToTheEnd) {
  ScopedContentDir content(ScopedContentDir::DemoContent);
  GameProcess game(content.path());
  auto started = steady_clock::now();
  auto deadline = started + missionBound;
  const char* shots = std::getenv("ZENDRIK_SHOTS");
  auto picture = [shots](const std::string& name) {
    if (shots != nullptr) MissionPlayer::saveScreenTo(std::string(shots) + "/" + name);
  };
  ASSERT_NO_FATAL_FAILURE(playOpening(game, missionBound));

  MissionPlayer player(game, fightBackdrop(content.path()), started, newcomer);
  // The robot's word and the fades take a few seconds; then the encounter's
  // start is in view again.
  player.onRestart([&picture](size_t restart) {
    std::this_thread::sleep_for(milliseconds(8000));
    picture("restart-" + std::to_string(restart) + ".png");
  });
  player.fightWith("2");
  ASSERT_TRUE(player.playUntil("Encounter 1 begins\n", deadline)) << game.output();
  ASSERT_TRUE(player.playUntil("Encounter 1 won\n", deadline)) << game.output();
  size_t firstFightRestarts = player.restartCount();
  picture("encounter1-won.png");
  ASSERT_TRUE(player.playUntil("Encounter 2 begins\n", deadline)) << game.output();
  player.fightWith("1");
  ASSERT_TRUE(player.playUntil("Raider down", deadline)) << game.output();
  picture("encounter2-raider-down.png");
  ASSERT_TRUE(player.playUntil("Encounter 2 won\n", deadline)) << game.output();
  ASSERT_TRUE(player.playUntil("Encounter 3 begins\n", deadline)) << game.output();
  ASSERT_TRUE(player.playUntil("Raider down", deadline)) << game.output();
  picture("encounter3-raider-down.png");
  ASSERT_TRUE(player.playUntil("Mission accomplished\n", deadline)) << game.output();
  std::printf("Newcomer: encounter 1 won after %zu restarts; mission accomplished after %zu restarts in %lld s\n",
              firstFightRestarts, player.restartCount(), secondsSince(started));
  ASSERT_TRUE(game.waitForOutput("Result: ", milliseconds(30000))) << game.output();
  game.click();
  EXPECT_EQ(game.waitForExit(milliseconds(60000)), 0);
  expectNoScriptFaults(game);
}
