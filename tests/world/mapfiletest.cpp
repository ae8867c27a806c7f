/*
 * Reads map texts from memory and compares everything the reader returns, flattened into one line,
 * with an expected line. One table holds the cases, and each goes through a string stream, the
 * reader and describe in turn. The expected lines are joined from shared parts for the usual
 * record and the two messages, so the wording of the messages is checked along with the values.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "mapsystem.h"

namespace {

using Zendrik::MapFile;

// A read file as one line: the header's fields, then " / " and each record's
// fields, then " ! " and the problem; or "refused: " and the problem.
std::string describe(const MapFile& map) {
  // A refused map is described by its problem alone, so these cases say nothing about what its
  // header or pieces then hold.
  if (!map.hasValidHeader) return "refused: " + map.problem;
  const Zendrik::MapHeader& h = map.header;
  std::ostringstream out;
  out << h.type << ' ' << h.width << ' ' << h.height << ' ' << h.red << ' ' << h.green << ' ' << h.blue << ' '
      << h.count;
  for (const Zendrik::PieceRecord& p : map.pieces) {
    out << " / " << p.name << ' ' << p.layer << ' ' << p.type << ' ' << p.x << ' ' << p.y;
    // The unused fields are printed too, so a reader that dropped or swapped them would fail the
    // bush.bmp record with 1 2 3 4.
    for (int field : p.unused) out << ' ' << field;
  }
  // A problem after a valid header means the list was cut short; the pieces printed before the
  // mark are the ones kept.
  if (!map.problem.empty()) out << " ! " << map.problem;
  return out.str();
}

const std::string refused =
    "refused: Map file level.map has no valid header (type, size of 1 to 32768 pixels a side and 67108864 in all, "
    "colour, count); not loaded";

// Records count from 1: when the second of three is cut off, the line shows one piece and then
// names record 2.
std::string damagedFrom(int record) {
  return " ! Map file level.map: piece record " + std::to_string(record) +
         " cannot be read or lies too far out; the pieces from it on are left out";
}

struct MapFileCase {
  const char* text;
  std::string read;
};

TEST(MapFileTest, ReadsHeaderAndRecordsOrNamesTheFirstProblem) {
  const std::string wall = " / wall.bmp 1 0 10 10 0 0 0 0";
  // The area limit is met exactly by 32768 x 2048 and by 8192 x 8192, both 67108864 pixels; 8193 x
  // 8192 gives 67117056 and is refused although each side alone is allowed. A count of -3 is kept
  // as read, but yields no records and no problem even when one follows.
  const MapFileCase cases[] = {
      // Any whitespace separates fields; records of every type are kept.
      {"7 1200 800 10 20 30 3\nwall.bmp 1 0 100 200 0 0 0 0\r\nbush.bmp\t2 2 -5 -6 1 2 3 4\n\nwall.bmp 0 1\n500\n600 "
       "9 9 9 9\n",
       "7 1200 800 10 20 30 3 / wall.bmp 1 0 100 200 0 0 0 0 / bush.bmp 2 2 -5 -6 1 2 3 4 / wall.bmp 0 1 500 600 9 9 9 9"},
      {"0 800 600 0 0 0 0", "0 800 600 0 0 0 0"},
      {"0 800 600 0 0 0 -3 wall.bmp 1 0 10 10 0 0 0 0", "0 800 600 0 0 0 -3"},
      {"0 800 600 -20 300 255 0", "0 800 600 -20 300 255 0"},  // the builder clamps colours
      {"0 800 600 0 0 0 1 wall.bmp 1 0 10 10 0 0 0 0 and more", "0 800 600 0 0 0 1" + wall},
      // The largest maps.
      {"0 32768 2048 0 0 0 0", "0 32768 2048 0 0 0 0"},
      {"0 8192 8192 0 0 0 0", "0 8192 8192 0 0 0 0"},
      {"0 1 32768 0 0 0 0", "0 1 32768 0 0 0 0"},
      // Headers that are refused.
      {"", refused},
      {"0 900", refused},
      {"0 900 700 1 2 3", refused},
      {"0 900 seven 1 2 3 0", refused},
      {"0 900 700 1 2 3 many", refused},
      {"0 0 700 0 0 0 0", refused},
      {"0 900 -4 0 0 0 0", refused},
      {"0 32769 1 0 0 0 0", refused},
      {"0 99999999999 700 0 0 0 0", refused},
      {"0 32768 32768 0 0 0 0", refused},
      {"0 16384 16384 0 0 0 0", refused},
      {"0 32768 16383 0 0 0 0", refused},
      {"0 8193 8192 0 0 0 0", refused},
      // Damaged records: those before the damage are kept.
      {"0 800 600 0 0 0 1 wall.bmp", "0 800 600 0 0 0 1" + damagedFrom(1)},
      {"0 800 600 0 0 0 2147483647 wall.bmp 1 0 10 10 0 0 0 0", "0 800 600 0 0 0 2147483647" + wall + damagedFrom(2)},
      {"0 800 600 0 0 0 3 wall.bmp 1 0 10 10 0 0 0 0 wall.bmp 1 0 90", "0 800 600 0 0 0 3" + wall + damagedFrom(2)},
      {"0 800 600 0 0 0 3 wall.bmp 1 0 10 10 0 0 0 0 wall.bmp 1 0 left 10 0 0 0 0 wall.bmp 1 0 10 10 0 0 0 0",
       "0 800 600 0 0 0 3" + wall + damagedFrom(2)},
      {"0 800 600 0 0 0 2 wall.bmp 1 0 10 10 0 0 0 0 wall.bmp 1 0 10 10 0 0 0 99999999999",
       "0 800 600 0 0 0 2" + wall + damagedFrom(2)},
      // Positions reach 2^24 pixels either way.
      {"0 800 600 0 0 0 1 far.bmp 1 0 16777216 -16777216 0 0 0 0",
       "0 800 600 0 0 0 1 / far.bmp 1 0 16777216 -16777216 0 0 0 0"},
      {"0 800 600 0 0 0 2 wall.bmp 1 0 10 10 0 0 0 0 far.bmp 1 0 16777217 10 0 0 0 0",
       "0 800 600 0 0 0 2" + wall + damagedFrom(2)},
      {"0 800 600 0 0 0 1 far.bmp 1 0 10 -16777217 0 0 0 0", "0 800 600 0 0 0 1" + damagedFrom(1)},
      {"0 800 600 0 0 0 1 far.bmp 1 0 10 -2147483648 0 0 0 0", "0 800 600 0 0 0 1" + damagedFrom(1)},
  };
  for (const MapFileCase& c : cases) {
    // A new stream for each case keeps the position and error state of one reading out of the
    // next.
    std::istringstream in(c.text);
    EXPECT_EQ(describe(Zendrik::readMapFile(in, "level.map")), c.read) << c.text;
  }
}

}  // namespace
