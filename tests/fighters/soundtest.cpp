/*
 * Checks how sounds are registered under names, looked up, played and removed, and how single
 * files load as samples or as music. Most tests judge a play by the text it reports: an unknown
 * name produces a message, while a registered one produces none, even when its file failed to
 * load. Silence in the reports therefore shows that the name was found, not that anything was
 * heard.
 */
#include <gtest/gtest.h>

#include "sound.h"
#include "soundsystem.h"
#include "testsupport.h"

using namespace Zendrik;
using namespace ZendrikTest;

namespace {
// A MIDI file of one empty track.
void writeMidi(const std::string& path) {
  const unsigned char bytes[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0};
  // The length is passed explicitly because the data holds zero bytes; a string built from the
  // pointer alone would end at the first one, after four characters.
  writeTextFile(path, std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

std::string playAndSay(SoundSystem& sounds, const std::string& name) {
  CapturedReports reports;
  sounds.playSound(name);
  return reports.text();
}

class SoundTest : public testing::Test {
 protected:
  // Declared before the sounds, so the content directory is set up before them and outlives them.
  ScopedContentDir content{ScopedContentDir::DemoContent};
  SoundSystem sounds;
};
}  // namespace

TEST_F(SoundTest, AnUnknownNameIsReportedAndNothingPlays) {
  EXPECT_EQ(playAndSay(sounds, "gun"), "sound not found: gun\n");
  // Percent signs must come back unchanged: a name used as a printf format would be interpreted,
  // and %n would even write to memory.
  EXPECT_EQ(playAndSay(sounds, "%s%n"), "sound not found: %s%n\n");
}

TEST_F(SoundTest, NamesAreFoundExactly) {
  Sound* gun = sounds.addSound("gun", "sound/weapons/m4a1_unsil-1.wav");
  EXPECT_EQ(sounds.getSound("gun"), gun);
  EXPECT_EQ(sounds.getSound("Gun"), nullptr);
  EXPECT_EQ(sounds.getSound("GUN"), nullptr);
  EXPECT_EQ(playAndSay(sounds, "gun"), "");
}

TEST_F(SoundTest, NewSoundsTakeTheDefaults) {
  Sound* gun = sounds.addSound("gun", "sound/weapons/m4a1_unsil-1.wav");
  ASSERT_NE(gun->getSample(), nullptr);
  // In Allegro's terms these defaults are a centred pan, unchanged speed and full volume.
  EXPECT_EQ(gun->getPan(), 128);
  EXPECT_EQ(gun->getPitch(), 1000);
  EXPECT_EQ(gun->getVolume(), 255);
}

TEST_F(SoundTest, RemovingOneNameLeavesTheOtherOfTheSameFile) {
  sounds.addSound("pistol", "sound/weapons/p228-1.wav");
  sounds.addSound("pistol_reload", "sound/weapons/generic_reload.wav");
  sounds.addSound("gun_reload", "sound/weapons/generic_reload.wav");
  // Two names for one file get separate samples, so freeing one cannot take the other's data away.
  EXPECT_NE(sounds.getSound("pistol_reload")->getSample(), sounds.getSound("gun_reload")->getSample());
  sounds.removeSound("pistol");
  // Removing a name that is already gone must be harmless.
  sounds.removeSound("pistol");
  EXPECT_EQ(playAndSay(sounds, "pistol"), "sound not found: pistol\n");
  // The removed name is a prefix of this one, so removal has to match whole names.
  EXPECT_EQ(playAndSay(sounds, "pistol_reload"), "");
}

TEST_F(SoundTest, AMissingFileIsReportedOnceAndTheNamePlaysSilently) {
  CapturedReports reports;
  Sound* lost = sounds.addSound("gun", "sound/weapons/missing.wav");
  std::string said = reports.text(Zendrik::MessageBox);
  EXPECT_NE(said.find("failed to load sample file sound/weapons/missing.wav."), std::string::npos) << said;
  // A failed load still registers the name, which is why playing it below reports nothing, unlike
  // an unknown name.
  EXPECT_EQ(sounds.getSound("gun"), lost);
  EXPECT_EQ(playAndSay(sounds, "gun"), "");
  lost->stop();
}

TEST_F(SoundTest, AFileNameThatIsNotUtf8IsRefusedAndShownWithItsBadBytesReplaced) {
  CapturedReports reports;
  // 72 bytes of 0xff and one 0xa3 make 73 invalid bytes, each shown as one question mark below.
  Sound* lost = sounds.addSound("gun", std::string(72, '\xff') + "\xa3.wav");
  std::string said = reports.text(Zendrik::MessageBox);
  EXPECT_NE(said.find("failed to load sample file " + std::string(73, '?') + ".wav."), std::string::npos) << said;
  EXPECT_EQ(playAndSay(sounds, "gun"), "");
  lost->stop();
}

TEST_F(SoundTest, AFileWithoutWavInItsNameIsLoadedAsMusic) {
  writeMidi(content.file("tune.mid"));
  Sound tune;
  EXPECT_TRUE(tune.load("tune.mid"));
  EXPECT_EQ(tune.getSample(), nullptr);
  CapturedReports quiet;
  Sound notMusic;
  // This name also lacks "wav", so it is tried as music, and the failure comes back as false.
  EXPECT_FALSE(notMusic.load("sound/weapons/p228-1.midi"));
}

// Our own synthesised files: short, mono, at the rate they were written at.
TEST_F(SoundTest, EveryFileOfTheTableLoadsAsAShortSample) {
  for (const char* file : {"m4a1_unsil-1.wav", "p228-1.wav", "he_bounce-1.wav", "explode3.wav", "generic_reload.wav"}) {
    Sound s;
    ASSERT_TRUE(s.load(std::string("sound/weapons/") + file)) << file;
    SAMPLE* sample = s.getSample();
    EXPECT_EQ(sample->freq, 22050) << file;
    EXPECT_EQ(sample->bits, 16) << file;
    // The length counts samples, so at 22050 per second the bounds are 2205 and 66150: a tenth of
    // a second and three seconds.
    EXPECT_GT(sample->len, 22050u / 10) << file;
    EXPECT_LT(sample->len, 22050u * 3) << file;
  }
}

// The set-up reads the files on a thread of its own: whoever looks at once,
// as a weapon fired at the start does, finds every sound there.
TEST_F(SoundTest, TheTablesSoundsAreThereAtOnceAfterTheSetUp) {
  ASSERT_TRUE(sounds.initializeSilent());
  for (const char* name : {"gun", "pistol", "grenade_hitground", "grenade_explode", "pistol_reload", "gun_reload"}) {
    Sound* s = sounds.getSound(name);
    ASSERT_NE(s, nullptr) << name;
    // Finding the name is not enough, since a sound whose file failed to load keeps its name too.
    EXPECT_NE(s->getSample(), nullptr) << name;
  }
  EXPECT_EQ(playAndSay(sounds, "grenade_explode"), "");
}
