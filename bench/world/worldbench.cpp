// One frame of the world: movement with collisions, drawing on an 800x600
// memory page with the camera at the map's centre, and removal of the dead.
//
// The scene keeps its density as it grows: for a scale k, a 2000k x 1000k
// map cut into 400 x 200 cells, each with a solid 200x20 piece and ten 8x8
// bodies released at rest above it (five columns 40 pixels apart, two rows
// 80 apart), so 25k^2 pieces and 250k^2 bodies. Each iteration builds the
// scene (not timed) and runs the first 600 frames after release: the bodies
// fall, land on the piece or on the body below, and rest.
//
// The Game is constructed for real, so run it with a display and the
// stand-in message box, from the build folder:
//   ../tests/support/withdisplay.sh bench/world/world_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "game.h"
#include "realbody.h"

namespace {

constexpr int framesPerRun = 600;
constexpr int pageWidth = 800;
constexpr int pageHeight = 600;

// A world object with a plain filled image of its own.
template <typename Base>
class Filled : public Base {
 public:
  Filled(int x, int y, int w, int h, int colour) {
    this->bitmap = Zendrik::sharePicture(create_bitmap(w, h));
    clear_to_color(this->bitmap.get(), colour);
    this->setX(x).setY(y).setWidth(w).setHeight(h);
    this->setCollidable(true).show();
  }
};

void buildScene(Zendrik::Game& game, int scale) {
  int mapWidth = 2000 * scale;
  int mapHeight = 1000 * scale;
  std::string map = "/tmp/zendrik-world-bench.map";
  std::FILE* file = std::fopen(map.c_str(), "w");
  std::fprintf(file, "0 %d %d 40 40 60 0\n", mapWidth, mapHeight);
  std::fclose(file);
  game.loadMap(map.c_str());
  std::remove(map.c_str());

  Zendrik::ObjectSystem& objects = game.getObjectSystem();
  for (int row = 0; row < 5 * scale; ++row)
    for (int col = 0; col < 5 * scale; ++col) {
      int cellX = col * 400;
      int cellY = row * 200;
      objects.addObject(new Filled<Zendrik::Object>(cellX + 100, cellY + 180, 200, 20, makecol(90, 90, 90)));
      for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 2; ++j)
          objects.addObject(
              new Filled<Zendrik::RealBody>(cellX + 120 + 40 * i, cellY + 10 + 80 * j, 8, 8, makecol(200, 60, 0)));
    }

  Zendrik::MapSystem& camera = game.getMapSystem();
  camera.setClientWidth(pageWidth).setClientHeight(pageHeight);
  camera.moveClientTo(mapWidth / 2, mapHeight / 2);
}

using Clock = std::chrono::steady_clock;

double since(Clock::time_point& mark) {
  Clock::time_point now = Clock::now();
  double seconds = std::chrono::duration<double>(now - mark).count();
  mark = now;
  return seconds;
}

void worldFrame(benchmark::State& state) {
  Zendrik::Game& game = Zendrik::Game::getInstance();
  int scale = static_cast<int>(state.range(0));
  BITMAP* page = create_bitmap(pageWidth, pageHeight);
  double moving = 0, drawing = 0, removing = 0;
  for (auto _ : state) {
    state.PauseTiming();
    buildScene(game, scale);
    state.ResumeTiming();
    Zendrik::ObjectSystem& objects = game.getObjectSystem();
    Zendrik::MapSystem& camera = game.getMapSystem();
    Clock::time_point mark = Clock::now();
    for (int frame = 0; frame < framesPerRun; ++frame) {
      objects.moveObjects();
      moving += since(mark);
      camera.draw(page);
      objects.drawObjects(page, camera.getClientX(), camera.getClientY());
      drawing += since(mark);
      objects.removeDeadObjects();
      removing += since(mark);
    }
    benchmark::DoNotOptimize(page->line[0][0]);
  }
  double frames = static_cast<double>(state.iterations()) * framesPerRun;
  state.counters["bodies"] = 250.0 * scale * scale;
  state.counters["frame_us"] = (moving + drawing + removing) / frames * 1e6;
  state.counters["move_us"] = moving / frames * 1e6;
  state.counters["draw_us"] = drawing / frames * 1e6;
  state.counters["remove_us"] = removing / frames * 1e6;
  destroy_bitmap(page);
}

BENCHMARK(worldFrame)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Like the program, the benchmark never deletes the game.
  new Zendrik::Game;
  set_color_depth(32);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
