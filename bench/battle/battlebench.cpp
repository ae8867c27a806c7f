// Frames of a battle: eight computer fighters with rifles, deciding by their
// own rules, stand on one floor around the main player, all within the camera's
// 800x600 view; the main player's health is restored before every frame, so
// the shooting goes on. Blood drops already lying on the floor, spread over the
// view, make the load. A frame is what the main loop does with the world:
// movement with collisions, drawing (the map's background, the objects and the
// bar) on a memory page, and removal of the dead.
//
//   battleFrames/N   600 frames on N resting drops
//   blastFrames      the 70 frames from the creation of one explosion at the
//                    main player's centre, among the eight, on 3,000 drops
//   expiryFrame      the one frame in which 3,000 drops spilled within one
//                    second reach the end of their minute
//   crowdFrames/N    600 frames of N computer fighters without weapons put
//                    down overlapping in one area around the main player, as a
//                    script that adds fighters in a loop puts them, from the
//                    frame they are put there; no drops
//
// Each repetition builds the scene afresh (not timed) from the same seed, with
// the game clock set by the benchmark: one second every 60 frames. Counters are
// in milliseconds per frame: frame_mean, frame_p99 and frame_max over the
// frames timed, and the means of the three phases; with 10 repetitions, read
// the median row. objects_end and page_hash (of the last frame's picture) show
// that the battle was fought and stay the same when only the speed changes.
//
// The Game is constructed for real and the fighters load the demo's roles, so
// run it with a display and the stand-in message box, from the build folder:
//   ../tests/support/withdisplay.sh bench/battle/battle_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "aiplayer.h"
#include "blood.h"
#include "explosion.h"
#include "game.h"
#include "gameclock.h"
#include "gun.h"
#include "infobar.h"

namespace {

using namespace Zendrik;

constexpr int mapWidth = 1600;
constexpr int mapHeight = 600;
constexpr int pageWidth = 800;
constexpr int pageHeight = 600;
constexpr int floorTop = 500;
constexpr int fighterHeight = 60;  // every demo role's frames are this tall
constexpr int mainPlayerX = 800;
constexpr int computerFighters = 8;
constexpr int fighterSpacing = 80;  // pixels between neighbours
constexpr int framesPerSecond = 60;
constexpr int settlingFrames = 60;  // untimed: the fighters land
constexpr int startSecond = 1000;
constexpr int bloodLifetime = 60;  // seconds
constexpr unsigned seed = 20240611;
constexpr int crowdFighters = 1000;
constexpr int crowdWidth = 40;  // pixels of floor they are spread over, around the main player

class Floor : public Object {
 public:
  Floor() {
    setX(0).setY(floorTop).setWidth(mapWidth).setHeight(mapHeight - floorTop);
    setCollidable(true).show();
  }
  void draw(BITMAP* dest, int x, int y) override {
    rectfill(dest, getX() - x, getY() - y, getX() + width - x, getY() + height - y, makecol(90, 90, 90));
  }
};

Player* addFighter(Game& game, Player* fighter, int x, int colour) {
  fighter->setX(x).setY(floorTop - fighterHeight - 10);
  fighter->setColor(colour);
  fighter->setWeapon(EquipGun, new Gun(fighter));
  fighter->getWeapon(EquipGun)->addBullets(100000);
  fighter->setEquipment(EquipGun);
  fighter->show();
  game.addPlayer(fighter);
  return fighter;
}

// Lies where a drop falling on the floor comes to rest, as if it had.
void addRestingDrop(ObjectSystem& objects, Object* floor, int x) {
  auto* drop = new Blood(x, floorTop + 1, Vector(0, 0));
  objects.addObject(drop);
  drop->handleCollision(OtherBelow, floor);
}

struct Battle {
  Object* floor;
  Player* mainPlayer;
  std::vector<AIPlayer*> computers;
};

Battle buildBattle(Game& game, int drops) {
  std::srand(seed);
  GameClock::set(startSecond);
  std::string map = "/tmp/zendrik-battle-bench.map";
  std::FILE* file = std::fopen(map.c_str(), "w");
  std::fprintf(file, "0 %d %d 40 40 60 0\n", mapWidth, mapHeight);
  std::fclose(file);
  game.loadMap(map.c_str());
  std::remove(map.c_str());

  ObjectSystem& objects = game.getObjectSystem();
  Battle battle;
  battle.floor = new Floor;
  objects.addObject(battle.floor);
  battle.mainPlayer = addFighter(game, new Player(game.getWorld(), "Main", "soldier"), mainPlayerX, makecol(40, 200, 40));
  game.setMainPlayer(battle.mainPlayer);
  for (int i = 0; i < computerFighters; ++i) {
    int side = i % 2 == 0 ? 1 : -1;
    int x = mainPlayerX + side * fighterSpacing * (i / 2 + 1);
    auto* computer = new AIPlayer(game.getWorld(), "Computer", "raider");
    addFighter(game, computer, x, makecol(220, 40, 40));
    battle.computers.push_back(computer);
  }

  MapSystem& camera = game.getMapSystem();
  camera.setClientWidth(pageWidth).setClientHeight(pageHeight);
  camera.moveClientTo(mainPlayerX, mapHeight / 2);
  for (int frame = 0; frame < settlingFrames; ++frame) {
    objects.moveObjects();
    objects.removeDeadObjects();
  }
  for (int i = 0; i < drops; ++i) addRestingDrop(objects, battle.floor, camera.getClientX() + std::rand() % pageWidth);
  return battle;
}

// The fighters overlap where they are put, and push each other apart as they
// land and walk: every push is a contact test between two fighters.
Battle buildCrowd(Game& game, int fighters) {
  Battle battle = buildBattle(game, 0);
  for (int i = 0; i < fighters; ++i) {
    auto* computer = new AIPlayer(game.getWorld(), "Crowd", "raider");
    computer->setX(mainPlayerX - crowdWidth / 2 + i * crowdWidth / fighters).setY(floorTop - fighterHeight - 10);
    computer->setColor(makecol(220, 40, 40));
    computer->show();
    game.addPlayer(computer);
  }
  return battle;
}

using Clock = std::chrono::steady_clock;

double since(Clock::time_point& mark) {
  Clock::time_point now = Clock::now();
  double ms = std::chrono::duration<double, std::milli>(now - mark).count();
  mark = now;
  return ms;
}

struct Phases {
  double moving = 0;
  double drawing = 0;
  double removing = 0;
  double total() const { return moving + drawing + removing; }
};

Phases battleFrame(Game& game, BITMAP* page) {
  ObjectSystem& objects = game.getObjectSystem();
  MapSystem& camera = game.getMapSystem();
  Phases phases;
  Clock::time_point mark = Clock::now();
  objects.moveObjects();
  phases.moving = since(mark);
  camera.draw(page);
  objects.drawObjects(page, camera.getClientX(), camera.getClientY());
  game.getInfoBar().draw(page);
  phases.drawing = since(mark);
  objects.removeDeadObjects();
  phases.removing = since(mark);
  return phases;
}

// Runs `frames` frames from `firstFrame` on, the clock moving on a second every
// 60 frames; `beforeFrame(k)` runs untimed before frame k.
template <typename BeforeFrame>
std::vector<Phases> runFrames(Game& game, Battle& battle, BITMAP* page, int firstFrame, int frames,
                              BeforeFrame beforeFrame) {
  std::vector<Phases> timed;
  for (int k = firstFrame; k < firstFrame + frames; ++k) {
    GameClock::set(startSecond + k / framesPerSecond);
    battle.mainPlayer->setHealth(100);
    beforeFrame(k);
    timed.push_back(battleFrame(game, page));
  }
  benchmark::DoNotOptimize(page->line[0][0]);
  return timed;
}

// Per repetition (one iteration each): frame mean, 99th percentile and
// slowest, and each phase's mean.
void report(benchmark::State& state, const std::vector<Phases>& timed, int drops, int objectsAfter) {
  std::vector<double> totals;
  Phases sum;
  for (const Phases& p : timed) {
    totals.push_back(p.total());
    sum.moving += p.moving;
    sum.drawing += p.drawing;
    sum.removing += p.removing;
  }
  std::sort(totals.begin(), totals.end());
  double n = static_cast<double>(timed.size());
  size_t p99 = std::min(totals.size() - 1, static_cast<size_t>(0.99 * n));
  state.counters["drops"] = drops;
  // The floor, nine fighters and the drops, and what the battle added or took away.
  state.counters["objects_end"] = objectsAfter;
  state.counters["frame_mean"] = sum.total() / n;
  state.counters["frame_p99"] = totals[p99];
  state.counters["frame_max"] = totals.back();
  state.counters["move_mean"] = sum.moving / n;
  state.counters["draw_mean"] = sum.drawing / n;
  state.counters["remove_mean"] = sum.removing / n;
}

// What the last frame showed, as a number: a change of speed that changes
// nothing a player sees leaves it as it was.
double pageHash(BITMAP* page) {
  std::uint32_t hash = 2166136261u;
  for (int y = 0; y < page->h; ++y)
    for (int x = 0; x < page->w; ++x) hash = (hash ^ static_cast<std::uint32_t>(getpixel(page, x, y))) * 16777619u;
  return hash;
}

template <typename Build, typename Run>
void measureScene(benchmark::State& state, int drops, Build build, Run run) {
  Game& game = Game::getInstance();
  BITMAP* page = create_bitmap(pageWidth, pageHeight);
  std::vector<Phases> timed;
  for (auto _ : state) {
    state.PauseTiming();
    Battle battle = build(game);
    state.ResumeTiming();
    timed = run(game, battle, page);
  }
  report(state, timed, drops, game.getObjectSystem().getObjectCount());
  state.counters["page_hash"] = pageHash(page);
  destroy_bitmap(page);
}

template <typename Run>
void measure(benchmark::State& state, int drops, Run run) {
  measureScene(state, drops, [drops](Game& game) { return buildBattle(game, drops); }, run);
}

void battleFrames(benchmark::State& state) {
  int drops = static_cast<int>(state.range(0));
  measure(state, drops, [](Game& game, Battle& battle, BITMAP* page) {
    return runFrames(game, battle, page, 0, 600, [](int) {});
  });
}

void blastFrames(benchmark::State& state) {
  measure(state, 3000, [](Game& game, Battle& battle, BITMAP* page) {
    return runFrames(game, battle, page, 0, 70, [&](int k) {
      if (k == 0)
        game.getObjectSystem().addObject(new Explosion(game.getWorld(), battle.computers.front(), battle.mainPlayer->getCentralX(),
                                                       battle.mainPlayer->getCentralY()));
    });
  });
}

// The resting drops were spilled at the start second: the frame at the
// second their minute is up removes them all.
void expiryFrame(benchmark::State& state) {
  measure(state, 3000, [](Game& game, Battle& battle, BITMAP* page) {
    return runFrames(game, battle, page, bloodLifetime * framesPerSecond, 1, [](int) {});
  });
}

void crowdFrames(benchmark::State& state) {
  const int fighters = static_cast<int>(state.range(0));
  measureScene(
      state, 0, [fighters](Game& game) { return buildCrowd(game, fighters); },
      [](Game& game, Battle& battle, BITMAP* page) { return runFrames(game, battle, page, 0, 600, [](int) {}); });
}

// One iteration is one repetition's run; the figures are the medians of 10.
void repeated(benchmark::internal::Benchmark* b) {
  b->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}

BENCHMARK(battleFrames)->Arg(1000)->Arg(3000)->Arg(10000)->Apply(repeated);
BENCHMARK(blastFrames)->Apply(repeated);
BENCHMARK(expiryFrame)->Apply(repeated);
BENCHMARK(crowdFrames)->Arg(crowdFighters)->Apply(repeated);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::filesystem::current_path(ZENDRIK_DEMO_CONTENT);
  // Like the program, the benchmark never deletes the game.
  auto* game = new Game;
  set_color_depth(32);
  game->getMapSystem().setClientWidth(pageWidth).setClientHeight(pageHeight);
  game->getInfoBar().initialize();
  game->getInfoBar().show();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
