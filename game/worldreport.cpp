/*
 * Turns the world into JSON text, built by hand from strings. The small helpers each return a
 * finished piece: quoted escapes a text, field and flag put a name before a value, and joined sets
 * the separators. fighter and objectCounts combine these into objects, and worldReport wraps them
 * with the run's own figures. worldDigestLine digests that same text, so a changed name, order or
 * space here reaches the digest too.
 */
#include "worldreport.h"

#include <cstdio>
#include <typeinfo>
#include <vector>

#include "blood.h"
#include "digest.h"
#include "bullet.h"
#include "explosion.h"
#include "firestar.h"
#include "grenadethrown.h"
#include "objectsystem.h"
#include "player.h"
#include "presentbox.h"
#include "weapon.h"
#include "world.h"

namespace Zendrik {

namespace {
using Zendrik::Object;

// By weapon code, 0 to 3.
const char* const weaponNames[] = {"none", "pistol", "rifle", "grenades"};

// The kind's name in the report and the test an object must pass to count for it.
struct Kind {
  const char* name;
  bool (*is)(const Object*);
};

template <typename T>
bool isA(const Object* o) {
  return dynamic_cast<const T*>(o) != nullptr;
}

// Compares the exact type. A cast to Object would succeed for every object, and as the first entry
// in the table it would take them all.
bool isPiece(const Object* o) { return typeid(*o) == typeid(Object); }

// In the order reported; an object counts for the first kind it is.
const Kind kinds[] = {
    {"piece", isPiece},
    {"fighter", isA<Zendrik::Player>},
    {"present", isA<Zendrik::PresentBox>},
    {"bullet", isA<Zendrik::Bullet>},
    {"grenade", isA<Zendrik::GrenadeThrown>},
    {"explosion", isA<Zendrik::Explosion>},
    {"spark", isA<Zendrik::FireStar>},
    {"blood", isA<Zendrik::Blood>},
};

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      // An escape takes six characters and the closing zero, so eight are enough.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The value goes in as it is: a text must have been through quoted first.
std::string field(const char* name, const std::string& value) { return quoted(name) + ": " + value; }
std::string field(const char* name, long long value) { return field(name, std::to_string(value)); }
std::string flag(const char* name, bool value) { return field(name, std::string(value ? "true" : "false")); }

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? separator : "") + parts[i];
  return out;
}

std::string weaponsCarried(const Zendrik::Player& p) {
  std::vector<std::string> carried;
  // Starts at the pistol, as code 0 is no weapon, and leaves out empty slots. A fighter with only
  // a rifle and 30 bullets gives {"rifle": 30}.
  for (int code = Zendrik::EquipPistol; code <= Zendrik::EquipGrenade; ++code)
    if (const Zendrik::Weapon* w = p.getWeapon(code)) carried.push_back(field(weaponNames[code], w->getBulletTotal()));
  return "{" + joined(carried, ", ") + "}";
}

std::string fighter(const Zendrik::Player& p) {
  const int code = p.getEquipment();
  const Zendrik::Weapon* current = p.getCurrentWeapon();
  // The code is used as an index only when there is a weapon in hand.
  const std::string weapon = current != nullptr ? weaponNames[code] : "none";
  return "{" +
         joined({field("id", p.getId()), field("name", quoted(p.getName())), field("team", p.getColor()),
                 field("x", p.getCentralX()), field("y", p.getCentralY()), field("health", p.getHealth()),
                 flag("alive", p.isAlive()), field("weapon", quoted(weapon)),
                 field("ammunition", current != nullptr ? current->getBulletTotal() : 0),
                 field("weapons", weaponsCarried(p)), field("kills", p.getKills()),
                 field("headshots", p.getHeadshots())},
                ", ") +
         "}";
}

std::string objectCounts(const std::vector<Object*>& objects) {
  constexpr size_t kindCount = sizeof kinds / sizeof kinds[0];
  std::vector<int> counts(kindCount + 1, 0);  // the last for objects of no listed kind
  for (const Object* o : objects) {
    // An object that passes no test leaves k at kindCount, which is the extra last counter,
    // reported as "other".
    size_t k = 0;
    while (k < kindCount && !kinds[k].is(o)) ++k;
    ++counts[k];
  }
  std::vector<std::string> fields;
  for (size_t k = 0; k < kindCount; ++k) fields.push_back(field(kinds[k].name, counts[k]));
  fields.push_back(field("other", counts[kindCount]));
  return "{" + joined(fields, ", ") + "}";
}
}  // namespace

std::string worldReport(const World& world, const RunSummary& run) {
  // Without a main player the report says null and two zeros. The kills are this fighter's own,
  // not the world's running tally.
  const Zendrik::Player* main = world.getMainPlayer();
  std::vector<std::string> fighters;
  for (const Zendrik::Player* p : world.getPlayers()) fighters.push_back("    " + fighter(*p));
  std::vector<std::string> top = {
      field("frames", run.frames),
      flag("ended", run.ended),
      field("mainPlayer", main != nullptr ? std::to_string(main->getId()) : "null"),
      field("kills", main != nullptr ? main->getKills() : 0),
      field("headshots", main != nullptr ? main->getHeadshots() : 0),
      field("fighters", fighters.empty() ? "[]" : "[\n" + joined(fighters, ",\n") + "\n  ]"),
      field("objects", objectCounts(world.getObjects().getObjects())),
  };
  return "{\n  " + joined(top, ",\n  ") + "\n}\n";
}

std::string worldDigestLine(const World& world, const RunSummary& run) {
  return "World digest: " + digestOf(worldReport(world, run)) + "\n";
}

}  // namespace Zendrik
