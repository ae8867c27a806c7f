#include "missionplayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

#include "testsupport.h"

namespace ZendrikTest {

namespace {

// The part of the screen the game draws on, below the heads-up bar.
constexpr int screenWidth = 800;
constexpr int screenHeight = 600;
constexpr int barBottom = 96;

// The shirts of the fighters' roles, as the content tool paints them.
constexpr Rgb raiderShirt{178, 40, 36};
constexpr Rgb heroShirt{92, 110, 52};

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
      if (!(pixelAt(shot, x, y) == colour)) continue;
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
    for (int x = 0; x < glyphSize; ++x) seen.push_back(pixelAt(shot, left + x, y) == Rgb{255, 255, 255});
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

}  // namespace

// The backdrop of the mission's maps, checked: a shirt's colour in the sky
// would be a fighter to the player.
std::set<int> fightBackdrop(const std::string& content) {
  std::set<int> backdrop = backdropColours(content);
  for (auto shirt : {raiderShirt, heroShirt})
    EXPECT_EQ(backdrop.count(shirt.r << 16 | shirt.g << 8 | shirt.b), 0u) << shirt.r << "," << shirt.g << "," << shirt.b;
  return backdrop;
}



void expectNoScriptFaults(const std::string& output) {
  for (const char* fault : {"Script error", "Runtime error", "Function not found", "Object not found"})
    EXPECT_EQ(output.find(fault), std::string::npos) << fault << ":\n" << output;
}

MissionPlayer::MissionPlayer(PlayedGame& game, std::set<int> backdrop, Pace pace)
    : game(game), backdrop(std::move(backdrop)), pace(pace), lastProgress(game.now()) {}

void MissionPlayer::fightWith(const std::string& key) {
  chosenWeapon = key;
  weaponKey = key;
}

bool MissionPlayer::playUntil(const std::string& line, Frames deadline) {
  size_t at;
  while ((at = game.output().find(line, progress)) == std::string::npos) {
    if (game.now() > deadline || game.hasEnded()) return false;
    noticeOutput();
    playAMoment();
  }
  progress = at + line.size();
  // The log shows where a slow run spent its time.
  std::printf("%4lld s  %s", game.now() / framesPerSecond, line.c_str());
  if (line.back() != '\n') std::printf("\n");
  std::fflush(stdout);
  return true;
}

void MissionPlayer::noticeOutput() {
  std::string output = game.output();
  if (output.size() == outputSeen) return;
  outputSeen = output.size();
  lastProgress = game.now();
  const size_t seen = countOf(output, "restarts\n");
  if (seen == restarts) return;
  restarts = seen;
  std::printf("%4lld s  restart %zu\n", game.now() / framesPerSecond, restarts);
  std::fflush(stdout);
  if (afterRestart) afterRestart(restarts);
  // The encounter starts afresh, and so does the choice of weapon.
  weaponKey = chosenWeapon;
  shotsSinceKill = 0;
}

void MissionPlayer::playAMoment() {
  PlayedGame::Picture shot = game.look();
  if (!shot) return;
  std::optional<Status> status = readStatus(shot.get());
  std::vector<Patch> raiders = standing(findPatches(shot.get(), raiderShirt));
  std::vector<Patch> heroes = standing(findPatches(shot.get(), heroShirt));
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
    lastProgress = game.now();
  }
  if (raiders.empty()) {
    sighted.reset();
    walk(stalled() ? -1 : +1, stuck, stuck, framesIn(std::chrono::milliseconds(700)));
    return;
  }
  // A raider just come into sight is taken in before anything is done about him.
  if (!sighted) sighted = game.now();
  if (game.now() - *sighted < pace.reaction) {
    game.wait(*sighted + pace.reaction - game.now());
    return;
  }
  const Patch* target = &raiders.front();
  for (const Patch& raider : raiders)
    if (std::abs(raider.centreX() - hero.centreX()) < std::abs(target->centreX() - hero.centreX())) target = &raider;
  // Just above the shirt: high on the body, where a hit does the most harm.
  int aimX = target->centreX(), aimY = target->top - 6;
  bool clear = clearLine(shot.get(), backdrop, hero.centreX(), hero.top + 18, aimX, aimY);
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
  const Frames steps = framesIn(std::chrono::milliseconds(300));
  if (clear) {
    volley = 0;
    walk(stalled() ? -toward : toward, true, false, steps);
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
  walk(backOff ? -toward : toward, stuck || (above && !backOff), stuck, steps);
}

// A long time without a kill or a word from the script: whatever the hero
// has been trying does not work from here, so for a while he goes the
// other way.
bool MissionPlayer::stalled() const {
  constexpr Frames patience = framesIn(std::chrono::seconds(25)), detour = framesIn(std::chrono::seconds(3));
  return (game.now() - lastProgress) % (patience + detour) >= patience;
}

// A few steps; a jump when walking got nowhere, held forward through the
// flight: over crates and low walls, up onto platforms. Pressed against a
// piece the hero has no speed to carry him over it, so he first steps back
// for a run-up.
void MissionPlayer::walk(int direction, bool jump, bool runUp, Frames steps) {
  constexpr Frames flight = framesIn(std::chrono::milliseconds(700));
  constexpr Frames runUpTime = framesIn(std::chrono::milliseconds(200));
  const char* key = direction > 0 ? "d" : "a";
  if (runUp) {
    const char* back = direction > 0 ? "a" : "d";
    game.keyDown(back);
    game.wait(runUpTime);
    game.keyUp(back);
  }
  game.keyDown(key);
  if (runUp) game.wait(runUpTime);
  if (jump) game.tapKey("w");
  game.wait(jump ? std::max(steps, flight) : steps);
  game.keyUp(key);
}

// Aimed shots: the recoil throws the crosshair, and while it trembles the
// game keeps moving the pointer onto it, so the next aim waits until it
// has settled.
// Many shots and no kill: the weapon may have run dry, so the other one
// takes over.
void MissionPlayer::fireAt(int x, int y) {
  constexpr int shotsBetweenWeaponKeys = 5;
  constexpr int shotsBeforeOtherWeapon = 30;
  constexpr Frames aimTime = framesIn(std::chrono::milliseconds(80));
  constexpr Frames settleTime = framesIn(std::chrono::milliseconds(250));
  if (++shotsSinceKill > shotsBeforeOtherWeapon) {
    weaponKey = weaponKey == "1" ? "2" : "1";
    shotsSinceKill = 0;
  }
  if (!weaponKey.empty() && shots++ % shotsBetweenWeaponKeys == 0) game.tapKey(weaponKey);
  game.moveMouse(x, y);
  game.wait(aimTime);
  game.wait(std::max<Frames>(0, lastShot + pace.shotGap - game.now()));
  game.mouseDown();
  game.wait(pace.trigger);
  game.mouseUp();
  lastShot = game.now();
  game.wait(settleTime);
}

namespace {
// The practice the sergeant asks for: a shot at the sky and a reload.
void practiseAimFireAndReload(PlayedGame& game) {
  game.moveMouse(600, 200);
  game.click();
  game.tapKey("r");
  ASSERT_TRUE(game.waitForOutput("Encounter 1: walk east past the crates\n", missionBound)) << game.output();
}
}  // namespace

void playOpening(PlayedGame& game) {
  ASSERT_TRUE(game.waitForOutput("Title card\n", missionBound)) << game.output();
  // Faded in, and past the speech box's first half second, which a click cannot close.
  game.wait(framesIn(std::chrono::seconds(2)));
  game.takePicture("demo-title.png");
  game.click();
  ASSERT_TRUE(game.waitForOutput("The mission begins\n", framesIn(std::chrono::seconds(4))))
      << "fire did not begin it\n" << game.output();
  ASSERT_TRUE(game.waitForOutput("Cut-scene\n", missionBound)) << game.output();
  // The hero walks up to the sergeant, who speaks.
  game.wait(framesIn(std::chrono::seconds(3)));
  game.takePicture("demo-intro.png");
  ASSERT_TRUE(game.waitForOutput("Practice: aim, fire and reload\n", missionBound)) << game.output();
  ASSERT_NO_FATAL_FAILURE(practiseAimFireAndReload(game));
}

void playToTheEnd(PlayedGame& game, MissionPlayer& player) {
  const Frames deadline = missionBound;
  player.fightWith("2");
  ASSERT_TRUE(player.playUntil("Encounter 1 begins\n", deadline)) << game.output();
  ASSERT_TRUE(player.playUntil("Encounter 1 won\n", deadline)) << game.output();
  ASSERT_TRUE(player.playUntil("Encounter 2 begins\n", deadline)) << game.output();
  player.fightWith("1");
  ASSERT_TRUE(player.playUntil("Raider down", deadline)) << game.output();
  game.takePicture("demo-fight.png");
  ASSERT_TRUE(player.playUntil("Encounter 2 won\n", deadline)) << game.output();
  ASSERT_TRUE(player.playUntil("Encounter 3 begins\n", deadline)) << game.output();
  ASSERT_TRUE(player.playUntil("Mission accomplished\n", deadline)) << game.output();
  game.wait(framesIn(std::chrono::seconds(1)));
  game.takePicture("demo-ending.png");
  ASSERT_TRUE(game.waitForOutput("Result: ", framesIn(std::chrono::seconds(30)))) << game.output();
  game.wait(framesIn(std::chrono::seconds(2)));
  game.takePicture("demo-result.png");
  game.click();
  EXPECT_EQ(game.waitForExit(framesIn(std::chrono::seconds(60))), 0);
}

void playASession(PlayedGame& game, std::set<int> backdrop) {
  const Frames second = framesPerSecond;
  ASSERT_TRUE(game.waitForOutput("Title card\n", missionBound)) << game.output();
  game.wait(2 * second);
  game.click();
  ASSERT_TRUE(game.waitForOutput("The mission begins\n", 4 * second)) << game.output();
  // Each line of the briefing closed once it can be, after half a second.
  for (int line = 0; line < 2; ++line) {
    game.wait(second + second / 2);
    game.click();
  }
  ASSERT_TRUE(game.waitForOutput("Practice: aim, fire and reload\n", missionBound)) << game.output();
  ASSERT_NO_FATAL_FAILURE(practiseAimFireAndReload(game));
  MissionPlayer player(game, std::move(backdrop));
  player.fightWith("2");
  ASSERT_TRUE(player.playUntil("Encounter 1 won\n", missionBound)) << game.output();
  for (const char* weapon : {"1", "2", "3", "4"}) {
    game.tapKey(weapon);
    game.moveMouse(700, 300);
    game.click();
    game.wait(second / 2);
  }
  game.tapKey("1");
  game.mouseDown();
  game.wait(second);
  game.mouseUp();
  game.tapKey("r");
  ASSERT_TRUE(player.playUntil("Encounter 2 begins\n", missionBound)) << game.output();
  // On east into the raiders' fire without a shot, over what is in the way,
  // until the hero falls.
  const Frames until = game.now() + 180 * second;
  while (game.output().find("restarts\n") == std::string::npos && game.now() < until && !game.hasEnded()) {
    game.keyDown("d");
    game.tapKey("w");
    game.wait(second / 2);
    game.keyUp("d");
    game.wait(second / 2);
  }
  ASSERT_NE(game.output().find("restarts\n"), std::string::npos) << game.output();
  // The session ends once the restart is over and the script waits for the
  // hero: script work cut off by the end of the game would run on for a
  // moment of the wall clock, and might not play back the same.
  const std::string announced = "Encounter 2: push on past the long platform\n";
  while (countOf(game.output(), announced) < 2 && game.now() < until && !game.hasEnded()) game.wait(second / 4);
  ASSERT_EQ(countOf(game.output(), announced), 2u) << game.output();
  game.wait(3 * second);
}

namespace {
const std::vector<std::string> openingLines{"Mission: Outpost Zendrik\n", "Title card\n",
                                            "The mission begins\n",      "Cut-scene\n",
                                            "Control handed back\n",     "Practice: aim, fire and reload\n",
                                            "Encounter 1: walk east past the crates\n"};
}  // namespace

void expectTheOpening(const std::string& output) {
  EXPECT_TRUE(printedInOrder(output, openingLines)) << output;
  expectNoScriptFaults(output);
}

void expectTheWholeMission(const std::string& output) {
  std::vector<std::string> lines = openingLines;
  lines.insert(lines.end(), {"Encounter 1 begins\n", "Encounter 1 won\n", "Practice: switch weapons\n",
                             "Encounter 2: push on past the long platform\n", "Encounter 2 begins\n",
                             "Encounter 2 won\n", "Encounter 3: into the yard\n", "The sentry is down\n",
                             "Picked up grenades\n", "On the ledge\n", "Encounter 3 begins\n",
                             "The captain attacks\n", "Reinforcements\n", "Encounter 3 won\n",
                             "Mission accomplished\n", "Result: "});
  EXPECT_TRUE(printedInOrder(output, lines)) << output;
  // The first encounter's supplies: picked up at once, or dropped again as
  // the second begins.
  for (const char* supply : {"Picked up the medical kit\n", "Picked up ammunition\n"})
    EXPECT_TRUE(printedInOrder(output, {"Encounter 1 won\n", supply, "Encounter 2 won\n"})) << supply << output;
  expectNoScriptFaults(output);
}

}  // namespace ZendrikTest
