/*
 * Writes small map texts to a file, loads them through the game and checks the world that results:
 * pieces, grid, collision map, camera size and drawn pixels. A text is seven header fields, the
 * last being the piece count, then per piece an image name, layer, type, x, y and four more
 * numbers. A bad header refuses the load and leaves the old world standing, while a damaged piece
 * record only ends the list. The CollisionMapSizeTest cases drive a BlockSystem directly, without
 * a game.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "player.h"
#include "timedinput.h"
#include "worldfixture.h"

namespace {

using Zendrik::Object;
using ZendrikTest::pixelAt;
using ZendrikTest::Rgb;
using ZendrikTest::writeTextFile;

// Fixture with two images for the map texts to name: a blue wall of 40x20 and a green bush of
// 10x30. The sizes matter, since the tests probe points inside these boxes.
class MapLoadTest : public ZendrikTest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ZendrikTest::writeImage(content.file("image/object/wall.bmp"), 40, 20, 0, 0, 255);
    ZendrikTest::writeImage(content.file("image/object/bush.bmp"), 10, 30, 0, 255, 0);
  }
  // Loads `text` as a map file, keeping what the loader printed.
  bool load(const std::string& text, std::string* printed = nullptr) {
    std::string map = content.file("level.map");
    writeTextFile(map, text);
    // Must exist before loadMap runs, so that the loader's messages are caught even when the
    // caller doesn't ask for them.
    ZendrikTest::CapturedReports reports;
    bool loaded = game().loadMap(map.c_str());
    if (printed != nullptr) *printed = reports.text();
    return loaded;
  }
  // Finds a piece by its place among those built, which works because ids are handed out in
  // creation order. A skipped record uses up no id.
  Object* piece(int index) { return objects().getObjectById(firstId + index); }
  // Ids of the pieces the next load creates start here.
  int firstId = 0;
  void expectPieces(int count) {
    EXPECT_EQ(objects().getObjectCount(), count);
    for (int i = 0; i < count; ++i) EXPECT_NE(piece(i), nullptr) << i;
  }
  // Call right before load(): the probe takes the next free id, so the first piece gets the one
  // after it. Any Object created in between would shift the numbering.
  void nextLoad() {
    Object probe;
    firstId = probe.getId() + 1;
  }
};

// Type 0 is a solid piece and type 1 a decoration. The type 2 record yields nothing, so four
// records give three objects and the bush is piece(1). The last record mixes tabs and line breaks
// to show that any white space separates fields.
TEST_F(MapLoadTest, BuildsPiecesInFileOrderAndSkipsUnknownTypes) {
  nextLoad();
  ASSERT_TRUE(load("7 1200 800 10 20 30 4\n"
                   "wall.bmp 1 0 100 200 0 0 0 0\n"
                   "bush.bmp 2 2 300 200 0 0 0 0\n"  // type 2: skipped
                   "bush.bmp 2 1 300 200 0 0 0 0\n"
                   "wall.bmp\t0 0\n500\n600 9 9 9 9\n"));
  EXPECT_EQ(game().getMapSystem().getWidth(), 1200);
  EXPECT_EQ(game().getMapSystem().getHeight(), 800);
  EXPECT_EQ(blocks().getCols(), 8);
  EXPECT_EQ(objects().getObjectCount(), 3);

  Object* wall = piece(0);
  Object* bush = piece(1);
  Object* lowerWall = piece(2);
  ASSERT_NE(wall, nullptr);
  ASSERT_NE(bush, nullptr);
  ASSERT_NE(lowerWall, nullptr);
  EXPECT_EQ(wall->getX(), 100);
  EXPECT_EQ(wall->getWidth(), 40);
  EXPECT_EQ(wall->getLayer(), ObjectLayer);
  EXPECT_TRUE(wall->isCollidable());
  EXPECT_TRUE(wall->isVisible());
  EXPECT_FALSE(bush->isCollidable());
  EXPECT_EQ(bush->getLayer(), EffectLayer);
  EXPECT_EQ(lowerWall->getY(), 600);
  EXPECT_EQ(lowerWall->getWidth(), 40);  // the picture the first wall has, read once
  // (110, 210) lies in the wall's box, x 100 to 139 and y 200 to 219. The bush covers (305, 210)
  // in the same way, but a decoration stays out of the grid.
  EXPECT_EQ(blocks().getObjectByPosition(110, 210), wall);
  EXPECT_EQ(blocks().getObjectByPosition(305, 210), nullptr);
  EXPECT_EQ(pixelAt(blocks().getBlockMap(), 100, 200), (Rgb{255, 255, 255}));

  // The background goes first because it would cover the pieces. With offset 0,0 page and map
  // coordinates agree, and the lower wall at y 600 falls just below the 600-row page.
  BITMAP* page = create_bitmap(800, 600);
  game().getMapSystem().draw(page);
  EXPECT_EQ(pixelAt(page, 0, 0), (Rgb{10, 20, 30}));
  objects().drawObjects(page, 0, 0);
  EXPECT_EQ(pixelAt(page, 100, 200), (Rgb{0, 0, 255}));
  EXPECT_EQ(pixelAt(page, 305, 210), (Rgb{0, 255, 0}));
  destroy_bitmap(page);
}

// A missing image doesn't fail the load: the piece stays in the world with width 0 and the grid
// still finds it at its own corner.
TEST_F(MapLoadTest, MissingPieceImageLeavesAnEmptySolidPiece) {
  nextLoad();
  ASSERT_TRUE(load("0 800 600 0 0 0 1 nothing.bmp 0 0 50 60 0 0 0 0"));
  ASSERT_NE(piece(0), nullptr);
  EXPECT_EQ(piece(0)->getWidth(), 0);
  EXPECT_EQ(blocks().getObjectByPosition(50, 60), piece(0));
}

// Puts something into each kind of state that a load has to clear (players, main player, a queued
// event, an open dialog), then loads twice more to see that objects and outlines go as well.
TEST_F(MapLoadTest, SecondMapWipesTheFirst) {
  auto* fighter = new Zendrik::Player(world());
  game().addPlayer(fighter);
  game().setMainPlayer(fighter);
  Zendrik::InputSystem& input = game().getInputSystem();
  Zendrik::InputSource& devices = input.getSource();
  Zendrik::TimedInput jump;
  input.setSource(jump);
  jump.setKey(KEY_W, true);
  input.doInput(game().getFrame());
  ASSERT_EQ(game().getEventSystem().getEventCount(), 1);
  jump.setKey(KEY_W, false);
  input.doInput(game().getFrame());
  // The game outlives this local input source, so the real devices are put back before the test
  // ends.
  input.setSource(devices);
  Zendrik::Dialog& dialog = game().getDialog();
  dialog.setDelay(100).show();
  for (int tick = 0; tick < 30; ++tick) dialog.move();  // the box refuses to hide sooner
  ASSERT_TRUE(load("0 2000 1000 0 0 0 2 wall.bmp 1 0 10 10 0 0 0 0 wall.bmp 1 0 500 10 0 0 0 0"));
  EXPECT_EQ(objects().getObjectCount(), 2);
  EXPECT_TRUE(game().getPlayers().empty());
  EXPECT_EQ(game().getMainPlayer(), nullptr);
  EXPECT_EQ(game().getEventSystem().getEventCount(), 0);
  EXPECT_FALSE(dialog.isVisible());

  nextLoad();
  ASSERT_TRUE(load("0 700 500 0 0 0 1 bush.bmp 1 1 0 0 0 0 0 0"));
  expectPieces(1);
  // The first wall of the previous map covered this point, and its outline began at (10, 10).
  // Finding neither shows that grid and collision map were both renewed, as the bush now at 0,0 is
  // a decoration and leaves no mark.
  EXPECT_EQ(blocks().getObjectByPosition(15, 15), nullptr);
  EXPECT_EQ(blocks().getCols(), 5);
  EXPECT_EQ(pixelAt(blocks().getBlockMap(), 10, 10), (Rgb{0, 0, 0}));
}

TEST_F(MapLoadTest, FileWithoutAValidHeaderIsRefusedAndChangesNothing) {
  ASSERT_TRUE(load("0 900 700 1 2 3 1 wall.bmp 1 0 10 10 0 0 0 0"));
  Object* kept = blocks().getObjectByPosition(15, 15);
  ASSERT_NE(kept, nullptr);
  // In order: missing fields, words in place of numbers, sizes of zero or less, a side of 32769,
  // and a number too big for int. Those at the end have sides of at most 32768 and are refused for
  // their area.
  const char* headers[] = {
      "",
      "0 900",
      "0 900 seven 1 2 3 0",
      "0 900 700 1 2 3 many",
      "0 0 700 0 0 0 0",
      "0 900 -4 0 0 0 0",
      "0 32769 700 0 0 0 0",
      "0 99999999999 700 0 0 0 0",
      // Collision maps too large to make, or too costly for a file of a few bytes.
      "0 32768 32768 0 0 0 0",
      "0 16384 16384 0 0 0 0",
      "0 32768 16383 0 0 0 0",
  };
  for (const char* header : headers) {
    std::string printed;
    EXPECT_FALSE(load(header, &printed)) << header;
    EXPECT_NE(printed.find("level.map"), std::string::npos) << printed;
    EXPECT_EQ(game().getMapSystem().getWidth(), 900) << header;
    EXPECT_EQ(objects().getObjectCount(), 1) << header;
    // Comparing the pointer, not just the count, shows that the old piece was kept and not
    // rebuilt.
    EXPECT_EQ(blocks().getObjectByPosition(15, 15), kept) << header;
  }
  ZendrikTest::CapturedReports reports;
  EXPECT_FALSE(game().loadMap(content.file("no-such.map").c_str()));
  const std::string printed = reports.text(Zendrik::OutputLine);
  EXPECT_NE(printed.find("no-such.map"), std::string::npos) << printed;
  EXPECT_EQ(objects().getObjectCount(), 1);
}

// The wall ends at 7990 by 3990, close to the far corner, so a collision map cut short on either
// side would lack its outline.
TEST_F(MapLoadTest, TheLargestBenchmarkMapGetsItsWholeCollisionMap) {
  ASSERT_TRUE(load("0 8000 4000 0 0 0 1 wall.bmp 1 0 7950 3970 0 0 0 0"));
  BITMAP* collisionMap = blocks().getBlockMap();
  ASSERT_NE(collisionMap, nullptr);
  EXPECT_EQ(collisionMap->w, 8000);
  EXPECT_EQ(collisionMap->h, 4000);
  EXPECT_EQ(pixelAt(collisionMap, 7950, 3970), (Rgb{255, 255, 255}));
}

// Whoever sizes a grid, the library is never asked for a bitmap whose byte
// count its int arithmetic cannot hold.
TEST(CollisionMapSizeTest, SizesTheLibraryCannotHoldGiveNoGridAndNoMap) {
  // 32768 x 32768 is 2^30 pixels, which at two bytes each makes 2^31 bytes, one more than an int
  // holds. The last two sizes have no area at all.
  const int sizes[][2] = {{32768, 32768}, {65536, 8192}, {2147483647, 2147483647}, {0, 600}, {800, -1}};
  for (const auto& size : sizes) {
    Zendrik::BlockSystem grid;
    ZendrikTest::CapturedReports reports;
    grid.prepareCollisionMap(size[0], size[1]);
    grid.initialize(size[0], size[1]);
    const std::string printed = reports.text(Zendrik::OutputLine);
    EXPECT_EQ(grid.getBlockMap(), nullptr) << size[0] << "x" << size[1];
    EXPECT_EQ(grid.getRows(), 0);
    EXPECT_EQ(grid.getCols(), 0);
    EXPECT_NE(printed.find("cannot be made"), std::string::npos) << printed;
    Object wall;
    wall.setX(10).setY(10).setWidth(40).setHeight(40);
    wall.setCollidable(true);
    // A grid without rows or a map must still accept objects and answer queries: the line hits
    // nothing and the lookup gives null.
    grid.addObject(&wall);
    int x = 0, y = 0;
    EXPECT_FALSE(grid.checkLineCollision(-1, 0, 0, 100, 100, &x, &y));
    EXPECT_EQ(grid.getObjectByPosition(20, 20), nullptr);
  }
}

// A collision map made ahead serves only a grid of its own size, and blank.
TEST(CollisionMapSizeTest, AMapMadeAheadServesOnlyItsOwnSize) {
  // 0,0 stands for no map made ahead. The others are the exact size, one smaller both ways, one
  // only too wide and one only too high.
  const int preparedSizes[][2] = {{0, 0}, {900, 700}, {700, 500}, {1000, 700}, {900, 800}};
  for (const auto& prepared : preparedSizes) {
    Zendrik::BlockSystem grid;
    if (prepared[0] > 0) grid.prepareCollisionMap(prepared[0], prepared[1]);
    grid.initialize(900, 700);
    BITMAP* collisionMap = grid.getBlockMap();
    ASSERT_NE(collisionMap, nullptr);
    EXPECT_EQ(collisionMap->w, 900) << prepared[0] << "x" << prepared[1];
    EXPECT_EQ(collisionMap->h, 700) << prepared[0] << "x" << prepared[1];
    Object wall;
    wall.setX(10).setY(10).setWidth(40).setHeight(40);
    wall.setCollidable(true);
    grid.addObject(&wall);
    EXPECT_EQ(pixelAt(collisionMap, 10, 10), (Rgb{255, 255, 255}));
    int x = 0, y = 0;
    // Colour -1 stops at anything drawn, so this long diagonal must find blank pixels. It passes
    // well below the wall: at x 49, the wall's right side, it is near y 664.
    EXPECT_FALSE(grid.checkLineCollision(-1, 0, 699, 899, 60, &x, &y)) << "met something at " << x << ", " << y;
    // The wall is declared after the grid and so is destroyed first; the grid must let go of it
    // before that.
    grid.removeObject(&wall);
  }
}

TEST_F(MapLoadTest, DamagedPieceListKeepsThePiecesReadBeforeTheDamage) {
  struct Case {
    const char* text;
    int pieces;
  };
  // Each text has a valid header, so the load succeeds and keeps what came before the damage. A
  // huge count simply ends with the text. In the fourth case the good third record is lost too,
  // because reading stops at "left". The extreme coordinates fit an int and are still refused.
  const Case cases[] = {
      {"0 800 600 0 0 0 -3 wall.bmp 1 0 10 10 0 0 0 0", 0},
      {"0 800 600 0 0 0 2147483647 wall.bmp 1 0 10 10 0 0 0 0", 1},
      {"0 800 600 0 0 0 3 wall.bmp 1 0 10 10 0 0 0 0 wall.bmp 1 0 90", 1},
      {"0 800 600 0 0 0 3 wall.bmp 1 0 10 10 0 0 0 0 wall.bmp 1 0 left 10 0 0 0 0 wall.bmp 1 0 10 10 0 0 0 0", 1},
      {"0 800 600 0 0 0 2 wall.bmp 1 0 10 10 0 0 0 0 wall.bmp 1 0 10 10 0 0 0 99999999999", 1},
      {"0 800 600 0 0 0 2 wall.bmp 1 0 10 10 0 0 0 0 wall.bmp 1 0 2147483647 10 0 0 0 0", 1},
      {"0 800 600 0 0 0 2 wall.bmp 1 0 10 10 0 0 0 0 wall.bmp 1 0 10 -2147483648 0 0 0 0", 1},
  };
  for (const Case& c : cases) {
    // Needed on every pass, since each load uses up ids.
    nextLoad();
    EXPECT_TRUE(load(c.text)) << c.text;
    expectPieces(c.pieces);
    EXPECT_EQ(game().getMapSystem().getWidth(), 800) << c.text;
  }
}

}  // namespace
