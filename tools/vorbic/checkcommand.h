// The forms of `vorbic check`, read alike by `vorbic`, which hands them on,
// and by `vorbic-check`, which may also be started by hand.
#ifndef CHECKCOMMAND_H
#define CHECKCOMMAND_H

#include <optional>
#include <string>
#include <vector>

struct CheckCommand {
  std::string contentFolder;  // empty: the working folder
  std::string file;
};

// `check FILE` or `check --content DIR FILE`; nothing for any other arguments.
inline std::optional<CheckCommand> checkCommand(const std::vector<std::string>& arguments) {
  if (arguments.size() == 2 && arguments[0] == "check" && arguments[1].rfind("--", 0) != 0)
    return CheckCommand{"", arguments[1]};
  if (arguments.size() == 4 && arguments[0] == "check" && arguments[1] == "--content")
    return CheckCommand{arguments[2], arguments[3]};
  return std::nullopt;
}

#endif
