#include "scriptcheck.h"

#include <allegro.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <unordered_map>

#include "animation.h"
#include "mapsystem.h"
#include "scriptbuiltins.h"
#include "soundsystem.h"

namespace {

constexpr char includePrefix[] = "Failed to include the file ";
constexpr char notImplemented[] = "Function not implemented";

// The engine's error text: "At line N : ERROR : DETAIL", or "ERROR : DETAIL"
// when it names no line.
struct ErrorText {
  int line = -1;
  std::string rest;
};

ErrorText splitLine(const std::string& text) {
  static const std::string atLine = "At line ";
  ErrorText split{-1, text};
  if (text.compare(0, atLine.size(), atLine) != 0) return split;
  const size_t colon = text.find(" : ", atLine.size());
  if (colon == std::string::npos) return split;
  split.line = std::atoi(text.c_str() + atLine.size());
  split.rest = text.substr(colon + 3);
  return split;
}

// The value of an argument that parsing has fixed: a literal, a folded
// expression or a constant.
const VorbicVariable* fixedValue(const VorbicSyntaxNode* argument) {
  if (argument->type == VorbicConst) return argument->value;
  if (argument->type == VorbicVar && argument->value != nullptr && argument->value->constant) return argument->value;
  return nullptr;
}

const std::string* fixedText(const VorbicSyntaxNode* argument) {
  const VorbicVariable* value = fixedValue(argument);
  return value != nullptr && value->type == TypeString ? &value->stringValue : nullptr;
}

// The built-ins by the upper-case names the engine keeps them under.
std::map<std::string, const Zendrik::ScriptBuiltin*> builtinsByName() {
  std::map<std::string, const Zendrik::ScriptBuiltin*> builtins;
  for (const Zendrik::ScriptBuiltin& builtin : Zendrik::scriptBuiltinRows) {
    std::string name = builtin.name;
    VorbicScript::toUpperString(name);
    builtins.emplace(name, &builtin);
  }
  return builtins;
}

bool bitmapLoads(const std::string& file) {
  const std::unique_ptr<BITMAP, void (*)(BITMAP*)> bitmap(load_bitmap(file.c_str(), nullptr), destroy_bitmap);
  return bitmap != nullptr;
}

// The content named by literal arguments, each read once however often it is named.
class ContentJudge {
 public:
  // The first problem of each, empty when there is none.
  const std::string& map(const std::string& file) { return remembered(maps, file, &ContentJudge::judgeMap); }
  const std::string& role(const std::string& name) { return remembered(roles, name, &ContentJudge::judgeRole); }
  const std::string& picture(const std::string& name) {
    return remembered(pictures, name, &ContentJudge::judgePicture);
  }

 private:
  using Judged = std::unordered_map<std::string, std::string>;

  const std::string& remembered(Judged& judged, const std::string& name,
                                std::string (ContentJudge::*judge)(const std::string&)) {
    auto found = judged.find(name);
    if (found == judged.end()) found = judged.emplace(name, (this->*judge)(name)).first;
    return found->second;
  }

  // As the game's loadMap reads it, then each piece's image as the game loads it.
  std::string judgeMap(const std::string& file) {
    std::ifstream in(file);
    if (!in) return "Cannot open map file " + file;
    const Zendrik::MapFile map = Zendrik::readMapFile(in, file);
    if (!map.problem.empty()) return map.problem;
    for (const Zendrik::PieceRecord& piece : map.pieces) {
      if (piece.type != Zendrik::SolidPiece && piece.type != Zendrik::DecorationPiece) continue;
      const std::string image = "image/object/" + piece.name;
      if (!imageLoads(image)) return "map " + file + ": Failed to load bitmap " + image;
    }
    return "";
  }

  // As a fighter loads its role: the description, its sheets, and the walk
  // cycle (action 0) and the death (action 3) that every fighter plays.
  std::string judgeRole(const std::string& role) {
    const std::string file = "image/role/" + role + "/config.dat";
    std::ifstream in(file);
    if (!in) return "role " + role + ": cannot open " + file;
    const Zendrik::AnimationDescription description = Zendrik::readAnimationDescription(in);
    if (description.actions.empty()) return "role " + role + ": " + file + " describes no action";
    for (const Zendrik::ActionRecord& action : description.actions)
      if (!imageLoads(action.sheet)) return "role " + role + ": failed to load bitmap: " + action.sheet;
    const std::string cut = Zendrik::cutMessage(description, file);
    if (!cut.empty()) return "role " + role + ": " + cut;
    for (int needed : {0, 3}) {
      bool found = false;
      for (const Zendrik::ActionRecord& action : description.actions) found = found || action.index == needed;
      if (!found)
        return "role " + role + ": " + file + " has no action " + std::to_string(needed) +
               (needed == 0 ? " (walk and stand)" : " (death)");
    }
    return "";
  }

  std::string judgePicture(const std::string& name) {
    const std::string image = "image/object/" + name + ".bmp";
    return imageLoads(image) ? "" : "Failed to load bitmap " + image;
  }

  bool imageLoads(const std::string& file) {
    auto found = images.find(file);
    if (found == images.end()) found = images.emplace(file, bitmapLoads(file)).first;
    return found->second;
  }

  Judged maps, roles, pictures;
  std::unordered_map<std::string, bool> images;
};

// The collision map's own colours (black where nothing is, white around
// solid objects at the game's 24- and 32-bit depths, -1 outside the map): the
// game outlines a team of such a value in another colour.
std::string teamProblem(int team) {
  switch (team) {
    case 0:
      return "team 0 is the collision map's empty colour; the game outlines this team in another colour";
    case 0xffffff:
      return "team 16777215 is the collision map's outline colour of solid objects; the game outlines this team in "
             "another colour";
    case -1:
      return "team -1 is what the collision map reads outside the map; the game outlines this team in another "
             "colour, and its shots fly on past the map's edge";
    default:
      return "";
  }
}

void judgeCall(const VorbicCallSite& site, const Zendrik::ScriptBuiltin& builtin, ContentJudge& content,
               std::vector<Finding>& findings) {
  const VorbicSyntaxNode* call = site.call;
  const int wanted = builtin.parameters;
  const int given = static_cast<int>(call->parameters.size());
  auto report = [&](bool error, const std::string& text) {
    if (!text.empty()) findings.push_back({error, *site.file, call->sourceLine, text});
  };
  const std::string name = builtin.name;
  if (given < wanted) {
    report(true, name + " takes " + std::to_string(wanted) + " arguments, the call gives " + std::to_string(given) +
                     "; it does nothing");
    return;
  }
  // A built-in reads the last of its arguments.
  auto argument = [&](int i) { return *std::next(call->parameters.begin(), given - wanted + i); };
  if (name == "loadMap") {
    if (const std::string* file = fixedText(argument(0))) report(true, content.map(*file));
  } else if (name == "addPlayer") {
    if (const VorbicVariable* team = fixedValue(argument(1))) report(false, teamProblem(team->getInteger()));
    if (const std::string* role = fixedText(argument(2))) report(true, content.role(*role));
  } else if (name == "addPresent") {
    if (const std::string* picture = fixedText(argument(0))) report(true, content.picture(*picture));
  }
}

}  // namespace

// A finding keeps to one line: the detail of an error at a line end is a line feed.
std::string findingLine(const Finding& finding) {
  std::string line = finding.file + ":";
  if (finding.line > 0) line += std::to_string(finding.line) + ":";
  line += finding.error ? " error: " : " warning: ";
  for (char ch : finding.text) line += ch == '\n' ? std::string("(end of line)") : std::string(1, ch);
  return line;
}

std::vector<Finding> parseErrorFindings(const VorbicScript& script, const std::string& mainFile) {
  std::string file = mainFile;
  std::string importer;
  int importLine = 0;
  const std::string& cause = script.getLastCause();
  ErrorText error = splitLine(script.getLastError());
  // Down the chain of imports to the file where the error lies.
  while (error.line >= 0 && error.rest.compare(0, sizeof includePrefix - 1, includePrefix) == 0) {
    const size_t end = error.rest.find(".fb : ");
    if (end == std::string::npos) break;
    importer = file;
    importLine = error.line;
    file = error.rest.substr(sizeof includePrefix - 1, end + 3 - (sizeof includePrefix - 1));
    error = splitLine(error.rest.substr(end + 6));
  }
  const bool missingFunction = error.rest.compare(0, sizeof notImplemented - 1, notImplemented) == 0;
  // A function the imported file should have defined is the IMPORT's, as the cause says.
  if (missingFunction && error.line < 0 && !importer.empty() && !cause.empty())
    return {{true, importer, importLine, cause}};
  if (missingFunction) return {};
  if (!cause.empty()) return {{true, file, error.line, cause}};
  // An error without a line (a file that cannot be opened, a circular import)
  // belongs to the IMPORT that named the file.
  if (error.line < 0 && !importer.empty()) return {{true, importer, importLine, file + ": " + error.rest}};
  // An empty detail leaves the separator at the end.
  const size_t size = error.rest.size();
  if (size >= 3 && error.rest.compare(size - 3, 3, " : ") == 0) error.rest.resize(size - 3);
  return {{true, file, error.line, error.rest}};
}

std::vector<Finding> undefinedCalls(const VorbicScript& script) {
  std::vector<Finding> findings;
  for (const VorbicCallSite& site : script.getCallSites()) {
    const VorbicSyntaxNode* function = site.call->expression;
    if (function != nullptr && function->line == -1)
      findings.push_back({true, *site.file, site.call->sourceLine, script.notDefinedText(site)});
  }
  return findings;
}

// A script function's arguments fill its parameters, then its result and its
// locals; beyond those the call stops the script.
void judgeScriptCall(const VorbicCallSite& site, std::vector<Finding>& findings) {
  const VorbicFunctionRecord& function = *site.call->expression->record;
  const int given = static_cast<int>(site.call->parameters.size());
  if (given <= function.variableCount) return;
  findings.push_back({true, *site.file, site.call->sourceLine,
                      function.written + " takes at most " + std::to_string(function.variableCount) +
                          " arguments (its parameters, its result and its locals), the call gives " +
                          std::to_string(given) + ": the call stops the script with Too many parameters"});
}

std::vector<Finding> builtinCallFindings(const VorbicScript& script) {
  const std::map<std::string, const Zendrik::ScriptBuiltin*> builtins = builtinsByName();
  // Calls name their function's node: each is looked up by name once.
  std::unordered_map<const VorbicSyntaxNode*, const Zendrik::ScriptBuiltin*> builtinOf;
  ContentJudge content;
  std::vector<Finding> findings;
  for (const VorbicCallSite& site : script.getCallSites()) {
    const VorbicSyntaxNode* function = site.call->expression;
    if (function != nullptr && function->type == VorbicFunction && function->line != -1)
      judgeScriptCall(site, findings);
    if (function == nullptr || function->type != VorbicExternal) continue;
    auto known = builtinOf.find(function);
    if (known == builtinOf.end()) {
      auto builtin = builtins.find(*function->name);
      known = builtinOf.emplace(function, builtin != builtins.end() ? builtin->second : nullptr).first;
    }
    if (known->second != nullptr) judgeCall(site, *known->second, content, findings);
  }
  return findings;
}

std::vector<Finding> soundFindings() {
  std::vector<Finding> findings;
  std::error_code error;
  if (!std::filesystem::is_directory("sound/weapons", error)) return findings;  // a folder of scripts alone
  for (const std::string& file : Zendrik::SoundSystem::soundFiles()) {
    const std::unique_ptr<SAMPLE, void (*)(SAMPLE*)> sample(load_sample(file.c_str()), destroy_sample);
    if (!sample) findings.push_back({true, file, 0, "failed to load sample file " + file + "; the game plays it silently"});
  }
  return findings;
}
