/*
 * Runs small scripts against a Game and checks what the built-in functions change, what they print
 * and how long they hold a script up. Most scripts come from withFighters, which places a hero and
 * a rival; the tests then fetch both through reader functions that return the ids kept in script
 * globals. The waiting tests start a script, step frames or set the game clock from outside it,
 * and ask whether it has finished. Code that strikes, moves or kills a fighter directly takes
 * gameLock first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "aiplayer.h"
#include "game.h"
#include "gameclock.h"
#include "gun.h"
#include "lock.h"
#include "presentbox.h"
#include "robot.h"
#include "scriptfixture.h"
#include "weapon.h"

using namespace ZendrikTest;
using Zendrik::Player;

namespace {

// A Main whose first lines place the hero (the main player, id in HERO) and a
// computer fighter (id in RIVAL), both standing on the floor.
std::string withFighters(const std::string& body) {
  // The ids go into globals declared ahead of Main, so that functions appended after this text can
  // read them. The body runs once both fighters exist, and it may be empty.
  return "DIM HERO, RIVAL\nFUNCTION Main()\n"
         "HERO = addPlayer(0, 7, \"soldier\", \"Hero\", 100, 440)\n"
         "RIVAL = addPlayer(1, 9, \"raider\", \"Rival\", 600, 440)\n" +
         body + "\nEND FUNCTION\n";
}

struct Effect {
  const char* name;
  std::string body;     // the rest of Main
  const char* printed;  // exactly; null when the check looks at it
  // Runs after the script has finished. It may be empty, as in the row on print formats, where the
  // printed text alone decides.
  std::function<void(Zendrik::Game&, Player& hero, Player& rival, const std::string& printed)> check;
};

// Functions that hand the script's globals to the test.
const std::string idReaders =
    "FUNCTION IDHERO()\nIDHERO = HERO\nEND FUNCTION\nFUNCTION IDRIVAL()\nIDRIVAL = RIVAL\nEND FUNCTION\n";

class BuiltinTest : public ScriptTest {
 protected:
  // Calls IDHERO or IDRIVAL and looks up the id it returns, so the loaded script must include
  // idReaders and its Main must already have placed the fighters.
  Player* global(const char* name) { return playerById(script->invokeFunction("ID" + std::string(name), 0).getInteger()); }
};

}  // namespace

TEST_F(BuiltinTest, EffectsOnTheGame) {
  // In the row on print formats, 110a12.500000 is 1, 1, 0, a, 1 and 2.500000 side by side: print
  // puts nothing between its arguments and gives a real number six decimals.
  const Effect effects[] = {
      {"addPlayer makes type 0 the main player and any other type a computer fighter", "", "",
       [](Zendrik::Game& g, Player& hero, Player& rival, const std::string&) {
         EXPECT_EQ(g.getMainPlayer(), &hero);
         EXPECT_EQ(dynamic_cast<Zendrik::AIPlayer*>(&hero), nullptr);
         EXPECT_NE(dynamic_cast<Zendrik::AIPlayer*>(&rival), nullptr);
         EXPECT_EQ(hero.getX(), 100);
         EXPECT_EQ(hero.getY(), 440);
         EXPECT_EQ(hero.getColor(), 7);
         EXPECT_EQ(rival.getName(), "Rival");
         EXPECT_EQ(rival.getRole(), "raider");
       }},
      {"a weapon given twice is one weapon with the bullets of both",
       "addPlayerWeapon HERO, 2, 30\naddPlayerWeapon HERO, 2, 30\naddPlayerWeapon HERO, 0, 30", "",
       [](Zendrik::Game&, Player& hero, Player&, const std::string&) {
         ASSERT_NE(dynamic_cast<Zendrik::Gun*>(hero.getWeapon(2)), nullptr);
         // Two grants of 30 add up to 60, while the grant for slot 0 leaves that slot empty.
         EXPECT_EQ(hero.getWeapon(2)->getBulletTotal(), 60);
         EXPECT_EQ(hero.getWeapon(0), nullptr);
       }},
      {"weapon codes outside the four slots are refused",
       "addPlayerWeapon HERO, 1, 5\nswitchWeapon HERO, 1\naddPlayerWeapon HERO, 4, 5\naddPlayerWeapon HERO, -1, 5\n"
       "switchWeapon HERO, 4\nswitchWeapon HERO, -2147483648",
       "",
       [](Zendrik::Game&, Player& hero, Player&, const std::string&) {
         // Only the first two calls name a slot from 0 to 3. The others must leave slot 1 in hand
         // with its 5 bullets.
         EXPECT_EQ(hero.getEquipment(), 1);
         EXPECT_EQ(hero.getWeapon(1)->getBulletTotal(), 5);
       }},
      {"playerDoAim takes y before x", "playerDoAim HERO, 100, 300", "",
       [](Zendrik::Game&, Player& hero, Player&, const std::string&) {
         EXPECT_EQ(hero.getAimX(), 300);
         EXPECT_EQ(hero.getAimY(), 100);
       }},
      {"more arguments than listed: the last ones count",
       "playerDoMove HERO, 900, 0\nplayerDoStop RIVAL, HERO\nsetPlayerHealth 12345, RIVAL, 42", "",
       [](Zendrik::Game&, Player& hero, Player& rival, const std::string&) {
         // Arguments count from the end: playerDoStop RIVAL, HERO stops HERO, and setPlayerHealth
         // 12345, RIVAL, 42 gives RIVAL 42 and ignores 12345.
         EXPECT_FALSE(hero.isPlayerActionOn());
         EXPECT_EQ(rival.getHealth(), 42);
       }},
      {"wrong ids change nothing, playerX gives no value, showObject says so",
       "setPlayerHealth 999, 5\nprint isNull(playerX(999)), isNull(playerY(999)), \"\\n\"\n"
       "box = addHiddenPresent(10, 20, 30, 40)\nprint isNull(playerX(box)), \"\\n\"\nsay 999, \"nobody\"\n"
       "showObject 999\nsetPlayerAIMode HERO, 1",
       "11\nadd hidden present 10, 20, 30, 40\n1\nObject not found 999\n",
       [](Zendrik::Game& g, Player& hero, Player&, const std::string&) {
         // 999 belongs to nothing, while box is a real object but no fighter, so playerX has to
         // check the kind of object as well as the id. The hero is no AIPlayer, so setPlayerAIMode
         // has nothing to switch.
         EXPECT_EQ(hero.getHealth(), 100);
         EXPECT_FALSE(g.getDialog().isVisible());
       }},
      {"playerX and playerY give the centre", "print playerX(HERO), \",\", playerY(HERO)", nullptr,
       [](Zendrik::Game&, Player& hero, Player&, const std::string& printed) {
         // The 100 and 440 given to addPlayer are what getX and getY return, not the centre, so
         // the expected text is built from the hero's own getters.
         EXPECT_EQ(printed, std::to_string(hero.getCentralX()) + "," + std::to_string(hero.getCentralY()));
       }},
      {"setPlayerAIMode takes a computer fighter over", "setPlayerAIMode RIVAL, 1", "",
       [](Zendrik::Game&, Player&, Player& rival, const std::string&) {
         EXPECT_TRUE(dynamic_cast<Zendrik::AIPlayer&>(rival).isUnderControl());
       }},
      {"die kills without an OnKill", "die RIVAL", "",
       [](Zendrik::Game& g, Player&, Player& rival, const std::string&) {
         EXPECT_FALSE(rival.isAlive());
         // A death by script queues no event, unlike the fatal hit in the last row.
         EXPECT_TRUE(g.getScriptSystem().getScriptEvents().empty());
       }},
      {"positions and sizes are bounded",
       "far = addPlayer(1, 1, \"soldier\", \"Far\", 2147483647, -2147483648)\nprint playerX(far) > 16000000, \"\\n\"\n"
       "box = addHiddenPresent(-2147483648, 2147483647, -5, 2147483647)\nplayerDoAim HERO, 2147483647, -2147483648\n"
       "playerDoMove HERO, 2147483647, 0",
       "1\nadd hidden present -16777216, 16777216, 0, 16777216\n",
       [](Zendrik::Game&, Player& hero, Player&, const std::string&) {
         // The limit is 1 << 24, or 16777216, either way. As y comes first, 2147483647 is cut to y
         // 16777216 and -2147483648 to x -16777216. Sizes have 0 as their lower bound, so a width
         // of -5 becomes 0.
         EXPECT_EQ(hero.getAimX(), -(1 << 24));
         EXPECT_EQ(hero.getAimY(), 1 << 24);
       }},
      {"lockControl and showRobot", "lockControl 1\nshowRobot 1", "",
       [](Zendrik::Game& g, Player&, Player&, const std::string&) {
         EXPECT_FALSE(g.canControl());
         EXPECT_TRUE(g.getRobot().isVisible());
       }},
      {"a present carries its picture", "print addPresent(\"medkit\", 10, 20)", nullptr,
       [](Zendrik::Game& g, Player&, Player&, const std::string& printed) {
         // The script prints the id that addPresent returned, and atoi turns it back into a number
         // for the lookup. The cast gives null both for an unknown id and for another kind of
         // object, so one assert covers both.
         auto* box = dynamic_cast<Zendrik::PresentBox*>(g.getObjectSystem().getObjectById(std::atoi(printed.c_str())));
         ASSERT_NE(box, nullptr);
         EXPECT_FALSE(box->isHidden());
         EXPECT_EQ(box->getX(), 10);
         EXPECT_EQ(box->getY(), 20);
       }},
      {"isNull and print formats", "DIM unset\nprint isNull(), isNull(unset), isNull(0), \"a\", 1, 2.5", "110a12.500000",
       nullptr},
      {"health saturates (this hit raises an OnKill: it comes last)", "setPlayerHealth HERO, -2147483647", "",
       [](Zendrik::Game&, Player& hero, Player&, const std::string&) {
         std::lock_guard<std::mutex> hold(Zendrik::gameLock);
         // The script asked for a health of -2147483647. Taking 2 or more from that would pass the
         // smallest int, -2147483648, and could wrap to a large positive health.
         hero.hit(hero.getCentralX(), hero.getY(), Vector());
         EXPECT_FALSE(hero.isAlive()) << "a hit that wrapped around would leave " << hero.getHealth();
       }},
  };
  for (const Effect& effect : effects) {
    SCOPED_TRACE(effect.name);
    // Each row gets a world of its own, so weapons, orders or an open dialog from one row cannot
    // decide the next.
    freshWorld();
    std::string code = withFighters(effect.body) + idReaders;
    // Goes on to the next row, where an ASSERT would end the whole table.
    if (!load(code)) continue;
    std::string printed = run();
    if (effect.printed != nullptr) {
      EXPECT_EQ(printed, effect.printed);
    }
    Player* hero = global("HERO");
    Player* rival = global("RIVAL");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(rival, nullptr);
    if (effect.check) effect.check(game(), *hero, *rival, printed);
  }
}

// A mission's result: the kills and headshots of whoever was the main player,
// through a new hero on a new map, and the game time.
TEST_F(BuiltinTest, TheResultCountsTheMainPlayersKillsThroughNewHeroesAndMaps) {
  // Tally returns both counts as one text, such as 3,1. NewHero stores new ids in HERO and RIVAL,
  // so global() finds the new fighters after each call.
  const std::string readers =
      "FUNCTION Tally()\nTally = \"\" + killCount() + \",\" + headshotCount()\nEND FUNCTION\n"
      "FUNCTION NewHero()\nloadMap \"map/range.map\"\nHERO = addPlayer(0, 7, \"soldier\", \"Hero\", 100, 400)\n"
      "RIVAL = addPlayer(1, 9, \"raider\", \"Rival\", 600, 400)\nEND FUNCTION\n";
  ASSERT_TRUE(load(withFighters("") + idReaders + readers));
  run();
  // The script declares Tally but the lookup asks for TALLY: function names are kept in upper
  // case.
  auto tally = [this] { return script->invokeFunction("TALLY", 0).getString(); };
  // The baseline for the checks below, which expect increases and not a start from zero.
  const std::string before = tally();
  // Blows that fell a fighter: one to the head, one to the feet.
  auto fell = [](Player& victim, Player& killer, bool toTheHead) {
    std::lock_guard<std::mutex> hold(Zendrik::gameLock);
    // With a health of 1 a single blow is fatal. hitBy names the killer, which decides whose kill
    // it is, and the height of the blow decides whether it is a headshot.
    victim.setHealth(1);
    victim.hitBy(&killer, victim.getCentralX(), toTheHead ? victim.getY() : victim.getY() + victim.getHeight() / 2,
                 Vector());
  };
  // If the tally was 3,1 at the start, counted(1, 1) gives 4,2.
  auto counted = [&](int kills, int headshots) {
    int k0 = 0, h0 = 0;
    std::sscanf(before.c_str(), "%d,%d", &k0, &h0);
    return std::to_string(k0 + kills) + "," + std::to_string(h0 + headshots);
  };
  fell(*global("RIVAL"), *global("HERO"), true);
  EXPECT_EQ(tally(), counted(1, 1));
  // A kill by a computer fighter is none of the player's.
  script->invokeFunction("NEWHERO", 0);
  fell(*global("HERO"), *global("RIVAL"), true);
  EXPECT_EQ(tally(), counted(1, 1));
  // The hero has just been felled, so the last kill needs a new one. A result of 2 and 1 shows
  // that the counts outlive two map loads, and that a blow to the feet adds a kill but no
  // headshot.
  script->invokeFunction("NEWHERO", 0);
  fell(*global("RIVAL"), *global("HERO"), false);
  EXPECT_EQ(tally(), counted(2, 1));

  // At 60 frames a second, frame 90 is 90 * 1000 / 60 = 1500 milliseconds. The clock is reached
  // through static calls and outlives the test, hence the call to run() at the end.
  Zendrik::GameClock::setFrame(90);
  ASSERT_TRUE(load("FUNCTION Main()\nprint gameTime()\nEND FUNCTION\n"));
  EXPECT_EQ(run(), "1500");
  Zendrik::GameClock::run();
}

// A full map refuses each further fighter but says so once, until a map is
// loaded again; a map that cannot be read leaves the world, and so the
// silence, as they were.
TEST_F(BuiltinTest, AFullMapSaysSoOnceAMap) {
  // Fill 1003 meets three refusals and prints one message. The failed load keeps the map full and
  // silent through Fill 2. The good load empties it, and the last of the 1001 gives the second
  // message.
  const std::string script =
      "FUNCTION Fill(N)\nDIM i\nFOR i = 1 TO N\naddPlayer 1, 12, \"raider\", \"Raider\", 600, 300\nNEXT\n"
      "END FUNCTION\n"
      "FUNCTION Main()\nloadMap \"map/range.map\"\nFill 1003\nloadMap \"map/no-such.map\"\nFill 2\n"
      "loadMap \"map/range.map\"\nFill 1001\nEND FUNCTION\n";
  ASSERT_TRUE(load(script));
  const std::string printed = run();
  EXPECT_EQ(countOf(printed, "addPlayer: this map holds 1000 fighters"), 2u) << printed;
}

namespace {
// A built-in with a fixed parameter list called with one argument too few:
// `below` is what its missing first argument would read if it looked under
// its own arguments, the last local of the calling function.
struct ShortCall {
  std::string call;
  std::string below;
};

// What a built-in that read the entry below would change: a fighter's state,
// the world, the speech box, the robot, control, the map and the game's run.
struct WorldState {
  int objects, health, equipment, aimX, mapWidth;
  bool hasGun, acting, alive, rivalControlled, dialog, robot, control;
  // Compares the whole state in one go. A field added to the struct has to be added here too, or a
  // change in it goes unnoticed.
  auto tied() const {
    return std::tie(objects, health, equipment, aimX, mapWidth, hasGun, acting, alive, rivalControlled, dialog, robot,
                    control);
  }
  bool operator==(const WorldState& o) const { return tied() == o.tied(); }
};

// The values must follow the order of the fields, since neighbours share a type and a swap would
// still compile. The acting flag is true only while both fighters carry out an order, so a stray
// stop of either one shows. The cast throws if rival is not a computer fighter.
WorldState stateOf(Zendrik::Game& g, Player& hero, Player& rival) {
  return {g.getObjectSystem().getObjectCount(),
          hero.getHealth(),
          hero.getEquipment(),
          hero.getAimX(),
          g.getMapSystem().getWidth(),
          hero.getWeapon(2) != nullptr,
          rival.isPlayerActionOn() && hero.isPlayerActionOn(),
          hero.isAlive(),
          dynamic_cast<Zendrik::AIPlayer&>(rival).isUnderControl(),
          g.getDialog().isVisible(),
          g.getRobot().isVisible(),
          g.canControl()};
}
}  // namespace

// Each call lacks its first argument while the caller's last local holds a value that would fit.
// If setPlayerHealth(5) took the entry below its own argument, it would find HERO there and set
// the hero's health to 5.
TEST_F(BuiltinTest, FewerArgumentsThanListedDoNothingAndLeaveTheCallersLocalsAlone) {
  // The touch command would create this file, so its absence at the end shows that system() ran
  // nothing.
  const std::string mark = content.file("commandran");
  const std::string map = content.file("other.map");
  writeTextFile(map, "0 900 600 0 0 0 0\n");
  // The second column holds script expressions, which is why texts carry quotes of their own. The
  // 1500 for delay is longer than the 1000 ms the test waits for Probe.
  const ShortCall calls[] = {
      {"system()", "\"touch " + mark + "\""},
      {"loadMap()", "\"" + map + "\""},
      {"addPlayer(7, \"soldier\", \"Extra\", 100, 440)", "0"},
      {"showObject()", "HIDDEN"},
      {"setPlayerHealth(5)", "HERO"},
      {"delay()", "1500"},
      {"addPlayerWeapon(2, 30)", "HERO"},
      {"switchWeapon(2)", "HERO"},
      {"playerDoAim(100, 300)", "HERO"},
      {"playerDoFire(600, 470)", "HERO"},
      {"playerDoMove(900, 0)", "HERO"},
      {"playerDoStop()", "RIVAL"},
      {"say(\"leaked\")", "HERO"},
      {"robotSay()", "\"leaked\""},
      {"waitForPlayerAction()", "RIVAL"},
      {"showRobot()", "1"},
      {"lockControl()", "1"},
      {"addPresent(10, 20)", "\"medkit\""},
      {"addHiddenPresent(2, 3, 4)", "1"},
      {"setPlayerAIMode(0)", "RIVAL"},
      {"die()", "HERO"},
      {"playerX()", "HERO"},
      {"playerY()", "HERO"},
  };
  for (const ShortCall& c : calls) {
    SCOPED_TRACE(c.call);
    freshWorld();
    // Both fighters walk under orders, so that a wait for an order would not end.
    std::string code = "DIM HIDDEN\n" +
        withFighters("HIDDEN = addHiddenPresent(0, 0, 1, 1)\naddPlayerWeapon HERO, 1, 10\nswitchWeapon HERO, 1\n"
                     "setPlayerAIMode RIVAL, 1\nplayerDoMove RIVAL, 1900, 0\nplayerDoMove HERO, 1500, 0") +
        "FUNCTION IDHIDDEN()\nIDHIDDEN = HIDDEN\nEND FUNCTION\n" + idReaders + "FUNCTION Probe()\nDIM result, first\nfirst = " + c.below +
        "\nprint first, \"|\"\nresult = " + c.call + "\nprint isNull(result), \"|\", first\nEND FUNCTION\n";
    if (!load(code)) continue;
    // Runs Main only. Probe is started further down, once the state before the short call has been
    // noted.
    run();
    Player* hero = global("HERO");
    Player* rival = global("RIVAL");
    ASSERT_TRUE(hero != nullptr && rival != nullptr);
    Zendrik::Object* hidden = objects().getObjectById(script->invokeFunction("IDHIDDEN", 0).getInteger());
    ASSERT_NE(hidden, nullptr);
    // Hidden so that a showObject() which picked up HIDDEN would make it visible again.
    hidden->hide();
    WorldState before = stateOf(game(), *hero, *rival);
    testing::internal::CaptureStdout();
    start("Probe");
    // A built-in that took up a stray id might wait for a fighter still on its long walk, so a
    // return in time is a check in itself.
    bool returned = waitUntilFinished(std::chrono::milliseconds(1000));
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(returned) << "waited";
    size_t bar = printed.find('|');
    ASSERT_NE(bar, std::string::npos) << printed;
    // Ids can differ from row to row, so the expected text is built from what Probe printed before
    // the call.
    std::string first = printed.substr(0, bar);
    EXPECT_EQ(printed, first + "|1|" + first);
    // A map loaded by mistake has taken the fighters away.
    ASSERT_EQ(global("HERO"), hero);
    ASSERT_EQ(global("RIVAL"), rival);
    EXPECT_TRUE(stateOf(game(), *hero, *rival) == before);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(std::filesystem::exists(mark));
  }
}

// Without the script thread, as a runner or a fuzz target runs a level.
TEST_F(BuiltinTest, QueuedEventsGoToTheGivenScriptsHandlersInTheOrderRaised) {
  ASSERT_TRUE(load("FUNCTION Main()\nEND FUNCTION\n"
                   "FUNCTION OnKill(id, x, y)\nprint \"kill \", id, \" \", x, \" \", y, \"\\n\"\nEND FUNCTION\n"
                   "FUNCTION OnPresent(id, x, y)\nprint \"present \", id, \"\\n\"\nEND FUNCTION\n"));
  Zendrik::ScriptSystem& scripts = game().getScriptSystem();
  // Earlier tests may have left events; a map load keeps them.
  testing::internal::CaptureStdout();
  scripts.handleQueuedEvents(*script);
  testing::internal::GetCapturedStdout();
  scripts.raise("OnKill", 1, 10, -1);
  scripts.raise("OnPresent", 2, 0, 0);
  // Stands between two handled events: it must be reported by name and must not keep the last
  // OnKill from its handler.
  scripts.raise("OnNoHandler", 3, 0, 0);
  scripts.raise("OnKill", 4, 40, -4);
  testing::internal::CaptureStdout();
  scripts.handleQueuedEvents(*script);
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed.find("kill 1 10 -1\npresent 2\n"), 0u) << printed;
  EXPECT_NE(printed.find("ONNOHANDLER"), std::string::npos) << printed;
  // The last line, newline included, is 13 characters long. Comparing just the tail leaves the
  // wording of the message before it open.
  EXPECT_EQ(printed.substr(printed.size() - 13), "kill 4 40 -4\n") << printed;
  EXPECT_TRUE(scripts.getScriptEvents().empty());
  // Each handler call has to clear away its arguments and result, or the stack would grow with
  // every event.
  EXPECT_TRUE(script->getRuntimeStack().empty());
}

namespace {
class WaitTest : public BuiltinTest {
 protected:
  // Long enough for a wait that is over to notice it, as it looks every 100 ms.
  static constexpr std::chrono::milliseconds notice{400};
  // A Main that says, in the hero's name, after the fighters are placed.
  void startSpeech(const std::string& speech) {
    // A failed ASSERT leaves this helper, so start() is not reached with a script that did not
    // load.
    ASSERT_TRUE(load(withFighters(speech)));
    start();
  }
};
}  // namespace

TEST_F(WaitTest, AFadeEndsAfterItsFrames) {
  for (const char* fade : {"fadeIn", "fadeOut"}) {
    SCOPED_TRACE(fade);
    ASSERT_TRUE(load(std::string("FUNCTION Main()\n") + fade + "\nEND FUNCTION\n"));
    // Noted before the start, so that the loop below can tell when the script has begun its fade.
    // Frames stepped earlier would not count towards it.
    Zendrik::FadeInOut before = game().getScreen().getFadeMode();
    start();
    while (game().getScreen().getFadeMode() == before) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // After 51 steps the script still waits, and one more ends the fade. The pause in between
    // gives it several looks at the screen, so that a script merely slow to notice does not pass
    // for one still waiting.
    EXPECT_FALSE(stepUntilFinished(51));
    EXPECT_FALSE(waitUntilFinished(notice));
    stepFrame();
    EXPECT_TRUE(waitUntilFinished(notice));
  }
}

TEST_F(WaitTest, SpeechEndsOnAClickOnceTheBoxHasStoodThirtyTicks) {
  for (const char* speech : {"say HERO, \"Hold the line.\"", "robotSay \"Hold the line.\""}) {
    SCOPED_TRACE(speech);
    freshWorld();
    startSpeech(speech);
    ASSERT_TRUE(waitUntilFinished(notice) == false);
    for (int tick = 0; tick < 10; ++tick) stepFrame();
    // Only 10 ticks have passed, and 12 after the steps below, so this press comes too early to
    // end the speech.
    pressFire(true);
    EXPECT_FALSE(stepUntilFinished(2));
    pressFire(false);
    // With the 12 ticks already gone, the box has now stood for 42, and a new press may close it.
    for (int tick = 0; tick < 30; ++tick) stepFrame();
    pressFire(true);
    EXPECT_TRUE(stepUntilFinished(2));
    // Let go so that the next speech does not begin with the button held.
    pressFire(false);
  }
}

TEST_F(WaitTest, SpeechEndsTheMainPlayersHeldControls) {
  // A Main without any speech, which only places the fighters. The loop below loads new scripts
  // into this same world and does not call freshWorld, since the hero has to stay.
  startSpeech("DIM done\ndone = 1");
  ASSERT_TRUE(waitUntilFinished(notice));
  Player* hero = game().getMainPlayer();
  ASSERT_NE(hero, nullptr);
  for (const char* speech : {"say HERO, \"Wait.\"", "robotSay \"Wait.\""}) {
    SCOPED_TRACE(speech);
    {
      std::lock_guard<std::mutex> hold(Zendrik::gameLock);
      // Leaves a walk and a shot held down for the speech to end. The lock is given up at the end
      // of the block, before the script starts.
      hero->moveRight(true);
      hero->fire(900, 400);
    }
    // The new script has globals of its own, so the hero's id is written into its source as a
    // number.
    ASSERT_TRUE(load(std::string("DIM HERO\nFUNCTION Main()\nHERO = ") + std::to_string(hero->getId()) + "\n" + speech +
                     "\nEND FUNCTION\n"));
    start();
    bool shown = false;
    // Looks up to 500 times, 2 ms apart, for about a second. The lock is held only for each look,
    // so the script can take it in between to put up the box.
    for (int look = 0; look < 500 && !shown; ++look) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      std::lock_guard<std::mutex> hold(Zendrik::gameLock);
      shown = game().getDialog().isVisible();
    }
    std::lock_guard<std::mutex> hold(Zendrik::gameLock);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(hero->isMovingRight());
    EXPECT_FALSE(hero->isFiring());
  }
}

TEST_F(WaitTest, DelayEndsByTheGameClock) {
  // The clock counts in seconds and stands still until it is set again. A delay of 1500 ms begun
  // at 1000 is due at 1001.5, so 1001 is too early and 1002 is enough.
  Zendrik::GameClock::set(1000);
  ASSERT_TRUE(load("FUNCTION Main()\ndelay 0\ndelay -5\nprint \"short\"\ndelay 1500\nEND FUNCTION\n"));
  testing::internal::CaptureStdout();
  start();
  EXPECT_FALSE(waitUntilFinished(notice));
  std::string printed = testing::internal::GetCapturedStdout();
  // Shows that delays of 0 and -5 return without the clock moving, and that the long delay has
  // been reached.
  EXPECT_EQ(printed, "short");
  Zendrik::GameClock::set(1001);
  EXPECT_FALSE(waitUntilFinished(notice));
  Zendrik::GameClock::set(1002);
  EXPECT_TRUE(waitUntilFinished(notice));
  Zendrik::GameClock::run();
}

TEST_F(WaitTest, AScriptedMoveEndsWithTheFighter) {
  // The wait for 999, which is no fighter, has to return by itself, or the walk after it would
  // never begin.
  ASSERT_TRUE(load(withFighters("waitForPlayerAction 999\nplayerDoMove RIVAL, 1900, 0\nwaitForPlayerAction RIVAL")));
  start();
  EXPECT_FALSE(stepUntilFinished(20));
  // The script is still inside Main, so the rival is taken from the list of players, where it
  // stands second, and not through a reader function.
  Player* rival = game().getPlayers().at(1);
  {
    std::lock_guard<std::mutex> hold(Zendrik::gameLock);
    ASSERT_TRUE(rival->isPlayerActionOn());
    // The walk to 1900 is far from over and a dead fighter will not finish it, so the death has to
    // end the wait.
    rival->die();
  }
  EXPECT_TRUE(waitUntilFinished(notice));
}

// The stand-in message box keeps its text, and stays up until told to close.
class MessageTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    log = content.file("messages.txt");
    closed = content.file("closed");
    // The message box finds its files through these two variables, so they are set before a test
    // starts a script.
    setenv("ZENDRIK_MESSAGE_LOG", log.c_str(), 1);
    setenv("ZENDRIK_MESSAGE_UNTIL", closed.c_str(), 1);
  }
  void TearDown() override {
    // Lets go a box that a failed test left open, before the base class tears down the world under
    // a script that still waits.
    writeTextFile(closed, "");
    BuiltinTest::TearDown();
    unsetenv("ZENDRIK_MESSAGE_LOG");
    unsetenv("ZENDRIK_MESSAGE_UNTIL");
  }
  // The box comes up in its own time, so this looks 200 times, 20 ms apart, for about 4 seconds.
  // An empty text is found in whatever the log holds, so boxShows("") waits just for the log to
  // exist.
  bool boxShows(const std::string& text) {
    for (int look = 0; look < 200; ++look) {
      if (std::filesystem::exists(log) && readTextFile(log).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  std::string log;
  std::string closed;
};

TEST_F(MessageTest, ScriptTextIsShownAsText) {
  // The percent signs have to arrive unchanged. Used as a format, the text would make %s and %n
  // look for arguments that are not there. The 7 follows directly, as message joins its arguments
  // without a space.
  ASSERT_TRUE(load("FUNCTION Main()\nmessage \"100%s %n\", 7\nEND FUNCTION\n"));
  start();
  EXPECT_TRUE(boxShows("100%s %n7"));
  // Creating this file closes the box, and only then can the script finish.
  writeTextFile(closed, "");
  EXPECT_TRUE(waitUntilFinished(std::chrono::milliseconds(3000)));
}

TEST_F(MessageTest, AFileThatCannotBeLoadedIsReportedOnceTheLockIsFree) {
  // Prepares the failures for the loop: a map that names a picture nobody made, an agent without
  // gun.bmp, and a ghost whose config names a sheet that does not exist. The present called
  // missing needs no preparation.
  writeTextFile(content.file("holes.map"), "0 900 600 0 0 0 1\nnothing.bmp 1 0 0 500 0 0 0 0\n");
  std::filesystem::remove(content.file("image/role/agent/gun.bmp"));
  writeTextFile(content.file("image/role/ghost/config.dat"), "1\n0 1 1 image/role/ghost/sheet.bmp 8\n0 0 36 60\n");
  for (const char* loading : {"loadMap \"holes.map\"", "addPresent \"missing\", 10, 20",
                              "addPlayer 0, 1, \"ghost\", \"Ghost\", 10, 20",
                              "addPlayerWeapon addPlayer(0, 1, \"agent\", \"Bare\", 10, 20), 2, 1"}) {
    SCOPED_TRACE(loading);
    freshWorld();
    // Both files are left over from the round before. The old closing file would let the new box
    // go at once, and the old log would satisfy boxShows before the new box is up.
    std::filesystem::remove(closed);
    std::filesystem::remove(log);
    ASSERT_TRUE(load(std::string("FUNCTION Main()\n") + loading + "\nEND FUNCTION\n"));
    start();
    ASSERT_TRUE(boxShows(""));
    // The box is up and waits: the main loop must still get its turn.
    EXPECT_TRUE(Zendrik::gameLock.try_lock());
    // Gives back what try_lock took, as the script may need the lock to finish once the box has
    // closed.
    Zendrik::gameLock.unlock();
    writeTextFile(closed, "");
    EXPECT_TRUE(waitUntilFinished(std::chrono::milliseconds(3000)));
  }
}
