// `vorbic check` warns at every call of `system`, whose command runs with the
// player's rights; warnings alone leave the level passing.

#include <gtest/gtest.h>

#include "scriptrunner.h"

namespace {

TEST(VorbicCheck, WarnsAtEveryCallOfSystemWithItsCommandWhenFixed) {
  ScriptFolder folder;
  folder.write("main.fb", "CONST Listing = \"ls -l\"\nIMPORT lib\n" +
                              mainWith("DIM c\nsystem \"echo hi\"\nc = \"rm \" + \"x\"\nsystem c\nsystem Listing\n"
                                       "system \"ignored\", \"date\"\nsystem\nSYSTEM \"line\\nbreak\""));
  folder.write("LIB.fb", "FUNCTION Helper\n  system \"whoami\"\nEND FUNCTION\n");
  const ScriptResult result = folder.vorbicWithFindings("check main.fb");
  // The finding of LIB.fb comes first because the import stands before Main. A constant's text is
  // known while checking, but the variable c is not followed, even though it is set from literals
  // just before. With two arguments the last one is the command.
  EXPECT_EQ(result.output,
            "LIB.fb:2: warning: system runs \"whoami\" as the player, with the player's rights\n"
            "main.fb:5: warning: system runs \"echo hi\" as the player, with the player's rights\n"
            "main.fb:7: warning: system runs a command made at run time as the player, with the player's rights\n"
            "main.fb:8: warning: system runs \"ls -l\" as the player, with the player's rights\n"
            "main.fb:9: warning: system runs \"date\" as the player, with the player's rights\n"
            "main.fb:10: error: system takes 1 arguments, the call gives 0; it does nothing\n"
            "main.fb:11: warning: system runs \"line(end of line)break\" as the player, with the player's rights\n");
  // The call without an argument is an error, and that alone makes the exit code 1.
  EXPECT_EQ(result.exitCode, 1);
  folder.write("main.fb", mainWith("system \"echo hi\""));
  EXPECT_EQ(folder.vorbicWithFindings("check main.fb").exitCode, 0);
}

}  // namespace
