/*
 * Freezes the game clock at a fixed second and empties the sound system for each test, then
 * restores both afterwards. With no sounds loaded, playing one reports it as not found, and
 * soundsPlayedBy reads the names back out of those reports.
 */
#include "combatfixture.h"

#include <cmath>
#include <sstream>

#include "gameclock.h"

namespace ZendrikTest {

void CombatTest::SetUp() {
  FighterTest::SetUp();
  firstId = Zendrik::objectIdGenerator;
  Zendrik::GameClock::set(startSecond);
  game().getSoundSystem().cleanup();
}

void CombatTest::TearDown() {
  Zendrik::SoundSystem& sounds = game().getSoundSystem();
  sounds.cleanup();
  sounds.initialize();
  Zendrik::GameClock::run();
}

std::vector<std::string> CombatTest::soundsPlayedBy(const std::function<void()>& act) {
  std::istringstream said([&act] {
    CapturedReports reports;
    act();
    return reports.text(Zendrik::OutputLine);
  }());
  const std::string missing = "sound not found: ";
  std::vector<std::string> played;
  for (std::string line; std::getline(said, line);)
    if (line.compare(0, missing.size(), missing) == 0) played.push_back(line.substr(missing.size()));
  return played;
}

void CombatTest::recolour(Zendrik::Player* p, int colour) {
  Zendrik::BlockSystem& blocks = game().getBlockSystem();
  // The collision map holds the outline in the old colour, so the fighter is taken off before the
  // change and entered again after it.
  blocks.removeObject(p);
  p->setColor(colour);
  blocks.addObject(p);
}

bool CombatTest::isFinite(const Zendrik::Object& o) {
  Vector p = o.getPosition();
  Vector v = o.getVelocity();
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace ZendrikTest
