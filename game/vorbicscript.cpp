#include "vorbicscript.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace {

// Blocks, nested argument lists and imports inside each other while parsing.
// Parsing and running recurse natively once per level; a hundred levels are
// far beyond any level script and keep one function's recursion shallow.
constexpr int maxNestingDepth = 100;

// Height of one expression tree. Evaluation recurses once per level; a
// thousand levels stay within a few hundred kilobytes of native stack even
// under AddressSanitizer, and no hand-written expression comes near it.
constexpr int maxExpressionDepth = 1000;

// Script calls active at once. The script thread runs on an 8 MB stack; a
// script call takes about 0.35 KB of it, 2.6 KB under AddressSanitizer, so
// 1000 calls stay well within the bound below.
constexpr int maxCallDepth = 1000;

// Native stack that running script code may take, measured from the first
// call. Calls whose bodies nest deeply use more stack than the figure above
// assumes; this bound keeps them, too, within half of the 8 MB stack.
constexpr std::ptrdiff_t maxStackUse = 4 << 20;  // bytes

// Slots of one function's frame. A slot number is 16 bits wide, and every call
// pushes all slots, so the bound also caps the memory of deep recursion.
constexpr int maxFrameSlots = 4096;

// Length of a text value. A speech line takes a few hundred bytes; the bound
// keeps a concatenation in a loop from exhausting memory or time, since every
// concatenation copies its text.
constexpr size_t maxTextLength = 64 << 10;  // bytes

// Bytes of one script file or text. A level script takes some tens of
// kilobytes; the bound keeps a runaway file (a generator gone wrong, a file
// that is no script) from filling memory with tokens and nodes, which take
// up to some hundred times the bytes of their source.
constexpr size_t maxSourceBytes = 2 << 20;

// Tokens waiting in the queues of the files being parsed, the importing ones
// included. A real script has a token for every four or so bytes, so the
// bound admits a file of about the longest size above; a token takes about
// 50 bytes.
constexpr size_t maxQueuedTokens = 512 << 10;

// Syntax nodes and declared variables of everything one engine parses, since
// nothing parsed is freed while the engine lives. A level script needs a few
// thousand, a whole game some tens of thousands; a node takes about 150
// bytes, so the bound keeps the tree under some 80 MB.
constexpr size_t maxSyntaxParts = 512 << 10;

// Text held at once by all values of running scripts: frames, globals and
// operands waiting for their other operand. A level script holds a few
// kilobytes of names and speech lines; the bound keeps copies of long texts
// (every call copies its arguments and every assignment its value) from
// exhausting memory.
constexpr size_t maxLiveText = 16 << 20;  // bytes

// Text copied between two counts of the live text, at least. A count walks
// every value, so it waits for more copying the more values there are (64
// bytes a value, at most the bound above), which keeps its cost small; the
// live text can pass its bound by one such interval before a count notices.
constexpr size_t minTextCountInterval = 1 << 20;  // bytes

// The fixed error texts that several places raise, each written once.
namespace errorText {
constexpr char syntax[] = "Syntax error";
constexpr char assignToConstant[] = "Error, trying to assign a new value to a constant";
constexpr char nestingTooDeep[] = "Nesting too deep";
constexpr char outOfMemory[] = "Out of memory";
}  // namespace errorText

// Marks in a node's `slot` before and instead of a frame slot.
constexpr int unresolvedSlot = -2;
constexpr int globalSlot = -1;

// The functions that evaluate a call are inlined into each other, so that a
// script call takes few native calls. AddressSanitizer gives every value of
// the inlined functions a stack slot of its own, which would double the
// native stack a script call takes there: under it, the compiler chooses.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORBIC_SANITIZED_STACK
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VORBIC_SANITIZED_STACK
#endif
#ifdef VORBIC_SANITIZED_STACK
#define VORBIC_CALL_PATH inline
#else
#define VORBIC_CALL_PATH [[gnu::always_inline]] inline
#endif

// Runs a function when the scope is left, however it is left.
template <typename Action>
class ScopeExit {
 public:
  explicit ScopeExit(Action action) : action(std::move(action)) {}
  ~ScopeExit() { action(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  Action action;
};

bool isOperator(const VorbicToken& tok, const char* text) {
  return tok.type == TokenOperator && tok.value == text;
}

// An operand, or an operator other than the ")" that ends an argument list.
bool beginsExpression(const VorbicToken& tok) {
  switch (tok.type) {
    case TokenString:
    case TokenNumber:
    case TokenSymbol:
    case TokenOR:
    case TokenAND:
    case TokenXOR:
    case TokenNOT:
    case TokenMOD:
      return true;
    case TokenOperator:
      return tok.value != ")";
    default:
      return false;
  }
}

// The detail of an error about a size bound.
std::string moreThan(size_t bytes) { return "more than " + std::to_string(bytes) + " bytes"; }

// The imported file that the function of `p` was defined in, or empty.
const std::string& fileOf(const VorbicSyntaxNode* p) {
  static const std::string none;
  const VorbicSyntaxNode* f = p->function;
  return f && f->record && f->record->file ? *f->record->file : none;
}

}  // namespace

// ================================================================ values

VorbicVariable::VorbicVariable()
    : type(TypeNone), global(0), constant(0), index(0), integerValue(0), floatValue(0.0f) {}

namespace {

// Integers read from text saturate at the ends of the 32-bit range.
int integerFromText(const std::string& text) {
  long value = std::strtol(text.c_str(), nullptr, 10);
  value = std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  return static_cast<int>(value);
}

float floatFromText(const std::string& text) {
  double value = std::strtod(text.c_str(), nullptr);
  if (std::fabs(value) > std::numeric_limits<float>::max()) {
    return std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(std::signbit(value) ? -1 : 1));
  }
  return static_cast<float>(value);
}

// NaN reads as 0; floats beyond the 32-bit range saturate at its ends.
int integerFromFloat(float f) {
  if (std::isnan(f)) return 0;
  if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (f < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}

std::string textOf(const VorbicVariable& v) {
  switch (v.type) {
    case TypeInteger:
      return std::to_string(v.integerValue);
    case TypeString:
      return v.stringValue;
    case TypeFloat: {
      char buffer[64];  // "%f" of the largest float takes 47
      std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(v.floatValue));
      return buffer;
    }
    default:
      return "undefined";
  }
}

// Values move between variables without the declaration flags (a copy of a
// constant is no constant) and without the text cache of a non-text value.
void copyValue(VorbicVariable& to, const VorbicVariable& from) {
  to.type = from.type;
  to.integerValue = from.integerValue;
  to.floatValue = from.floatValue;
  if (from.type == TypeString) to.stringValue = from.stringValue;
}

void copyValue(VorbicVariable& to, VorbicVariable&& from) {
  to.type = from.type;
  to.integerValue = from.integerValue;
  to.floatValue = from.floatValue;
  if (from.type == TypeString) to.stringValue = std::move(from.stringValue);
}

}  // namespace

int VorbicVariable::getInteger() const {
  switch (type) {
    case TypeInteger:
      return integerValue;
    case TypeString:
      return integerFromText(stringValue);
    case TypeFloat:
      return integerFromFloat(floatValue);
    default:
      return 0;
  }
}

float VorbicVariable::getFloat() const {
  switch (type) {
    case TypeInteger:
      return static_cast<float>(integerValue);
    case TypeString:
      return floatFromText(stringValue);
    case TypeFloat:
      return floatValue;
    default:
      return std::numeric_limits<float>::quiet_NaN();
  }
}

std::string& VorbicVariable::getString() {
  if (type != TypeString) stringValue = textOf(*this);
  return stringValue;
}

void VorbicVariable::setInteger(int i) {
  integerValue = i;
  type = TypeInteger;
}

void VorbicVariable::setFloat(float f) {
  floatValue = f;
  type = TypeFloat;
}

void VorbicVariable::setString(const std::string& s) {
  stringValue = s;
  type = TypeString;
}

// ================================================================ tokens and tables

// Keyword table: an upper-cased word, or a punctuation character, becomes the
// token kind of the first row whose text it equals. Kinds in the header's enum.
static const struct TokenString {
  int token;
  char value[10];
} tokenStrings[] = {
    {TokenEndOfLine, "\n"}, {TokenIF, "IF"},         {TokenFOR, "FOR"},       {TokenNEXT, "NEXT"},
    {TokenELSE, "ELSE"},    {TokenEXIT, "EXIT"},     {TokenDIM, "DIM"},       {TokenIMPORT, "IMPORT"},
    {TokenCONST, "CONST"},  {TokenOR, "OR"},         {TokenAND, "AND"},       {TokenXOR, "XOR"},
    {TokenNOT, "NOT"},      {TokenMOD, "MOD"},       {TokenTO, "TO"},         {TokenCALL, "CALL"},
    {TokenLET, "LET"},      {TokenFUNCTION, "FUNCTION"}, {TokenEND, "END"},   {TokenTHEN, "THEN"},
    {TokenSTEP, "STEP"},    {TokenWHILE, "WHILE"},   {TokenDO, "DO"},         {TokenUNTIL, "UNTIL"},
    {TokenLOOP, "LOOP"},    {TokenSELECT, "SELECT"}, {TokenCASE, "CASE"},     {TokenWEND, "WEND"},
    {TokenComma, ","},      {TokenSemicolon, ";"},   {TokenColon, ":"},
};

// The characters that the lexer turns into one-character operator tokens.
static const char operators[] = "()[]=><+-*/";

// Operator table: priority (smaller binds more tightly) and the operation code
// stored in the node, by exact operator text. Codes in the header's enum.
static const struct OperatorPriority {
  char op[10];
  int pri;
  int opCode;
} opPriority[] = {
    {")", 0, TokenRightRoundBracket}, {"NOT", 2, TokenNOT},     {"*", 3, TokenMul},
    {"/", 3, TokenDiv},               {"MOD", 3, TokenMOD},     {"+", 4, TokenAdd},
    {"-", 4, TokenSub},               {"<", 6, TokenLess},      {"<=", 6, TokenLessOrEqual},
    {">", 6, TokenLarger},            {">=", 6, TokenLargerOrEqual}, {"=", 7, TokenEqual},
    {"<>", 7, TokenNotEqual},         {"AND", 8, TokenAND},     {"OR", 9, TokenOR},
    {"XOR", 9, TokenXOR},             {":=", 11, TokenAssign},  {",", 12, TokenComma},
    {"(", 99, TokenLeftRoundBracket},
};

// The first row of the operator table for an operator's text, or null. The
// first letter turns away nearly every row without a whole comparison.
static const OperatorPriority* findOperator(const std::string& op) {
  for (const auto& row : opPriority) {
    if (row.op[0] == op[0] && op == row.op) return &row;
  }
  return nullptr;
}

// ================================================================ syntax tree and errors

namespace {
const std::string noName;
}

VorbicSyntaxNode::VorbicSyntaxNode(const VorbicSyntaxNode* parent)
    : line(0),
      sourceLine(0),
      slot(unresolvedSlot),
      depth(1),
      type(0),
      operation(0),
      callFree(false),
      name(&noName),
      function(parent ? parent->function : nullptr),
      left(nullptr),
      right(nullptr),
      expression(nullptr),
      conditionTrue(nullptr),
      conditionFalse(nullptr),
      value(nullptr),
      native(nullptr),
      next(nullptr),
      record(nullptr) {}

VorbicSyntaxException::VorbicSyntaxException(const std::string& error, const std::string& detail, int line,
                                             const std::string& cause)
    : error(error), detail(detail), line(line), cause(cause) {}

VorbicRuntimeException::VorbicRuntimeException(const std::string& error, const std::string& detail,
                                               const std::string& func, int line)
    : error(error), detail(detail), func(func), line(line) {}

void VorbicRuntimeException::locate(const std::string& inFile, int atLine) {
  file = inFile;
  line = atLine;
}

std::string VorbicRuntimeException::place() const {
  return file.empty() ? std::to_string(line) : std::to_string(line) + " of " + file;
}

VorbicScript::VorbicScript()
    : currentTokenSet(nullptr),
      textEndLine(0),
      functionBeingParsed(nullptr),
      openExpressions(0),
      queuedTokens(0),
      parseNesting(0),
      frameBase(0),
      frame(nullptr),
      callDepth(0),
      stackBase(nullptr),
      stopCauses(0),
      stepLimit(0),
      stepCount(0),
      textSinceCount(0),
      textCountInterval(minTextCountInterval),
      heldText(0) {
  setLastError("No error.", "", -1);
}

VorbicScript::~VorbicScript() = default;

void VorbicScript::setLastError(const std::string& error, const std::string& detail, int line,
                                const std::string& cause) {
  setLastErrorAt(line == -1 ? "" : std::to_string(line), error, detail, cause);
}

// `place` is the line, with its file when that is an imported one, or empty
// for an error that lies on no line. A cause follows the detail, unless the
// detail already ends with it: a failed import's detail is the imported file's error.
void VorbicScript::setLastErrorAt(const std::string& place, const std::string& error, const std::string& detail,
                                  const std::string& cause) {
  lastError = place.empty() ? "" : "At line " + place + " : ";
  lastError += error + " : " + detail;
  lastCause = cause;
  const bool told =
      detail.size() >= cause.size() && detail.compare(detail.size() - cause.size(), cause.size(), cause) == 0;
  if (!told) lastError += (detail.empty() ? "" : " : ") + cause;
}

// Every syntax error leaves through here.
void VorbicScript::syntaxError(const std::string& error, const std::string& detail, int line,
                               const std::string& cause) {
  throw VorbicSyntaxException(error, detail, line, cause);
}

VorbicSyntaxNode* VorbicScript::newNode(VorbicSyntaxNode* parent) {
  if (spareNodes.empty()) {
    claimSyntaxPart();
    return &nodeArena.emplace_back(parent);
  }
  VorbicSyntaxNode* node = spareNodes.back();
  spareNodes.pop_back();
  *node = VorbicSyntaxNode(parent);
  return node;
}

VorbicSyntaxNode* VorbicScript::newConstant(VorbicSyntaxNode* parent, const VorbicVariable& value) {
  VorbicSyntaxNode* node = newNode(parent);
  node->type = VorbicConst;
  node->value = newVariable();
  *node->value = value;
  node->slot = globalSlot;  // read like a global, see `getRuntimeVar`
  node->callFree = true;
  return node;
}

VorbicSyntaxNode* VorbicScript::newVariableReference(VorbicSyntaxNode* parent, const NamedVariable& variable) {
  VorbicSyntaxNode* node = newNode(parent);
  node->type = VorbicVar;
  node->name = &variable.first;
  node->value = variable.second;
  node->callFree = true;
  return node;
}

// The node of a function by that name, with its record, entered in the table
// of functions; not yet defined.
VorbicSyntaxNode* VorbicScript::newFunction(const std::string& name) {
  VorbicSyntaxNode* node = newNode(nullptr);
  node->record = &functionRecords.emplace_back();
  const auto entry = functions.emplace(name, node).first;
  node->name = &entry->first;
  if (currentTokenSet) functionsOfThisLoad.push_back(name);
  return node;
}

// A lasting copy of a name that none of the tables holds.
const std::string& VorbicScript::keepName(const std::string& name) { return *keptNames.insert(name).first; }

VorbicVariable* VorbicScript::newVariable() {
  if (spareVariables.empty()) {
    claimSyntaxPart();
    return &variableArena.emplace_back();
  }
  VorbicVariable* variable = spareVariables.back();
  spareVariables.pop_back();
  *variable = VorbicVariable();
  return variable;
}

// Refuses one more node or variable beyond the bound while a text is parsed;
// the host functions, registered outside parsing, are not counted.
void VorbicScript::claimSyntaxPart() {
  if (!currentTokenSet || nodeArena.size() + variableArena.size() < maxSyntaxParts) return;
  static const VorbicToken noToken{0, TokenEnd, "", ""};
  const VorbicToken& at = currentTokenSet->empty() ? noToken : currentTokenSet->front();
  syntaxError("Script too large", at.value, at.line);
}

// Takes back a constant that folding has merged into another, for the next node made.
void VorbicScript::recycleConstant(VorbicSyntaxNode* node) {
  spareVariables.push_back(node->value);
  spareNodes.push_back(node);
}

// Gives `name` the next slot of `owner`'s frame.
auto VorbicScript::declareLocal(VorbicSyntaxNode* owner, const std::string& name, int line) -> const NamedVariable* {
  VorbicFunctionRecord& frame = *owner->record;
  if (frame.variableCount >= maxFrameSlots) syntaxError("Too many variables", name, line);
  VorbicVariable* variable = newVariable();
  variable->index = static_cast<int16_t>(frame.variableCount++);
  const auto entry = frame.localVariables.insert_or_assign(name, variable).first;
  return &*entry;
}

// ================================================================ lexer

namespace {

bool isWordCharacter(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '.';
}

// Asked twice for every token, so the characters are looked up in a table made once.
bool isOperatorCharacter(char ch) {
  static const auto isOperator = [] {
    std::array<bool, 256> table{};
    for (const char* op = operators; *op != '\0'; ++op) table[static_cast<unsigned char>(*op)] = true;
    return table;
  }();
  return isOperator[static_cast<unsigned char>(ch)];
}

// The merged operator pairs "<=", "<>" and ">=".
bool mergesWith(const std::string& last, const std::string& next) {
  return (last == "<" && (next == "=" || next == ">")) || (last == ">" && next == "=");
}

std::string unescape(const std::string& literal) {
  std::string text;
  const size_t closing = literal.size() - 1;
  for (size_t i = 1; i < closing; ++i) {
    char ch = literal[i];
    if (ch == '\\') {
      ch = literal[++i];
      if (ch == 'r') ch = '\r';
      if (ch == 't') ch = '\t';
      if (ch == 'n') ch = '\n';
    }
    text += ch;
  }
  return text;
}

// Reads a file up to its end, also one whose size is not known beforehand (a
// pipe, a file under /proc), and up to its first NUL byte. Beyond the longest
// script it stops, and the lexer reports the script as too long. The result is
// the system's error number, 0 when the file was read.
int readSource(const std::string& file, std::string& text) {
  errno = 0;
  const std::unique_ptr<FILE, int (*)(FILE*)> stream(std::fopen(file.c_str(), "rb"), std::fclose);
  if (!stream) return errno != 0 ? errno : EIO;
  char buffer[16 << 10];
  size_t count;
  while (text.size() <= maxSourceBytes && (count = std::fread(buffer, 1, sizeof buffer, stream.get())) > 0) {
    text.append(buffer, count);
  }
  text.resize(std::min(text.size(), text.find('\0')));
  // A folder, for one, opens but cannot be read.
  if (std::ferror(stream.get())) return errno != 0 ? errno : EIO;
  return 0;
}

}  // namespace

// A script given to `load` or `parse` that fails, imports and all, keeps
// none of its functions: no part of it can run.
bool VorbicScript::load(const std::string& file) {
  if (currentTokenSet) return loadFile(file);  // an import
  beginScript();
  const bool loaded = loadFile(file);
  if (!loaded) forgetScript();
  return loaded;
}

bool VorbicScript::parse(const std::string& code) {
  beginScript();
  bool parsed = false;
  try {
    parsed = parseSource(code.substr(0, maxSourceBytes + 1));
  } catch (const std::bad_alloc&) {
    setLastError(errorText::outOfMemory, "", -1);
  }
  if (!parsed) forgetScript();
  return parsed;
}

void VorbicScript::beginScript() { functionsOfThisLoad.clear(); }

// The functions the failed script defined or called leave the table. Their
// nodes stay, for the calls parsed before the error point to them, and so do
// their names: the nodes and the calls, which named them by the table's keys,
// take lasting copies.
void VorbicScript::forgetScript() {
  std::unordered_map<const std::string*, const std::string*> lasting;
  for (const std::string& name : functionsOfThisLoad) {
    const auto entry = functions.find(name);
    if (entry == functions.end()) continue;
    const std::string* copy = &keepName(name);
    lasting.emplace(&entry->first, copy);
    entry->second->name = copy;
    if (entry->second->line != -1) forgottenFunctions.push_back(entry->second);
    functions.erase(entry);
  }
  for (const VorbicCallSite& site : callSites) {
    const auto moved = lasting.find(site.call->name);
    // The engine made every call node; only the sites hand them out read-only.
    if (moved != lasting.end()) const_cast<VorbicSyntaxNode*>(site.call)->name = moved->second;
  }
  functionsOfThisLoad.clear();
}

bool VorbicScript::loadFile(const std::string& file) {
  try {
    std::string text;
    // The reason tells a missing file from one the player may not read.
    if (const int error = readSource(file, text)) {
      setLastError("Failed to open file.", file + ": " + std::strerror(error), -1);
      return false;
    }
    std::error_code error;
    const auto canonical = std::filesystem::weakly_canonical(file, error);
    const std::string resolved = error ? file : canonical.string();
    const auto sameFile = [&resolved](const FileBeingParsed& parsed) { return parsed.resolved == resolved; };
    if (std::any_of(filesBeingParsed.begin(), filesBeingParsed.end(), sameFile)) {
      setLastError("Circular import", file, -1);
      return false;
    }
    filesBeingParsed.push_back({resolved, &fileNames.emplace_back(file)});
    ScopeExit leave([this] { filesBeingParsed.pop_back(); });
    return parseSource(std::move(text));
  } catch (const std::bad_alloc&) {
    setLastError(errorText::outOfMemory, file, -1);
    return false;
  }
}

// Lexes `text` into a queue of its own, then parses the queue; the text is
// released first, so that the files it imports do not keep it meanwhile.
// Allocation failure passes to `load` or `parse`, whichever was called first.
bool VorbicScript::parseSource(std::string text) {
  TokenQueue queue;
  TokenQueue* const oldSet = currentTokenSet;
  const int oldEndLine = textEndLine;
  currentTokenSet = &queue;
  ScopeExit restore([&] {
    queuedTokens -= queue.size();
    currentTokenSet = oldSet;
    textEndLine = oldEndLine;
  });
  try {
    lex(text);
    std::string().swap(text);
    textEndLine = queue.empty() ? 1 : queue.back().line;
    return parseSyntax();
  } catch (const VorbicSyntaxException& e) {
    setLastError(e.getError(), e.getDetail(), e.getLine(), e.getCause());
    return false;
  }
}

void VorbicScript::lex(const std::string& code) {
  enum ParseState { ParseWord, ParseComment, ParseString };
  int line = 1;
  ParseState state = ParseWord;
  std::string token;
  // The token is copied, not moved: a buffer that a long text left in it would
  // go to a short token, and such buffers among the queue's blocks keep the
  // blocks, once parsed, from being reused for the syntax tree.
  auto flush = [&] {
    if (token.empty()) return;
    addToken(line, token);
    token.clear();
  };
  auto addLineEnd = [&] { addToken(line++, "\n"); };
  // Runs of characters that only go into the token, or only are skipped, are
  // taken whole. A run ends before the bound on the size, which the loop checks.
  auto runStop = [&](size_t i) { return i < maxSourceBytes ? std::min(code.size(), maxSourceBytes) : code.size(); };

  for (size_t i = 0; i < code.size(); ++i) {
    if (i == maxSourceBytes) syntaxError("Script too long", moreThan(maxSourceBytes), line);
    const char ch = code[i];
    if (state == ParseString) {
      // Up to the closing quote, line ends included.
      const size_t stop = runStop(i);
      const size_t quote = code.find('"', i);
      if (quote < stop) {
        token.append(code, i, quote + 1 - i);
        i = quote;
        flush();
        state = ParseWord;
      } else {
        token.append(code, i, stop - i);
        i = stop - 1;
      }
    } else if (ch == '\n' || ch == '\r') {
      if (ch == '\r' && i + 1 < code.size() && code[i + 1] == '\n') ++i;  // CR LF is one line end
      flush();
      addLineEnd();
      state = ParseWord;
    } else if (state == ParseComment) {
      i = std::min(code.find_first_of("\r\n", i), runStop(i)) - 1;
    } else if (ch == '\t' || ch == ' ') {
      flush();
    } else if (ch == '"') {
      flush();
      token = "\"";
      state = ParseString;
    } else if (ch == '\'') {
      flush();
      state = ParseComment;
    } else if (isWordCharacter(ch)) {
      const size_t stop = runStop(i);
      size_t end = i + 1;
      while (end < stop && isWordCharacter(code[end])) ++end;
      token.append(code, i, end - i);
      i = end - 1;
    } else {
      flush();
      addToken(line, std::string(1, ch));
    }
  }

  if (state == ParseString) syntaxError("Unclosed string.", "missing \"", line);
  // A last line without a line end is read as if it had one.
  if (!code.empty() && code.back() != '\n' && code.back() != '\r') {
    flush();
    addLineEnd();
  }
}

void VorbicScript::addToken(int line, const std::string& value) {
  if (value.empty()) return;
  TokenQueue& queue = *currentTokenSet;
  const bool isOperator = value.size() == 1 && isOperatorCharacter(value[0]);
  // Only operators merge: a string literal "<" before "=" stays a string.
  if (isOperator && !queue.empty() && queue.back().type == TokenOperator && mergesWith(queue.back().value, value)) {
    queue.back().value += value;
    return;
  }
  if (queuedTokens >= maxQueuedTokens) syntaxError("Too many tokens", value, line);
  ++queuedTokens;
  VorbicToken& token = queue.emplace_back();  // made in place: every token of a script passes here
  token.line = line;
  if (isOperator) {
    token.type = TokenOperator;
    token.value = value;
  } else if (value[0] == '"') {
    token.type = TokenString;
    token.value = unescape(value);
  } else if ((value[0] >= '0' && value[0] <= '9') || value[0] == '.') {
    token.type = TokenNumber;
    token.value = value;
  } else {
    token.value = value;
    toUpperString(token.value);
    token.type = keywordKind(token.value);
    if (token.type == TokenSymbol && token.value != value) token.written = value;
  }
}

// The kind of the first row of the keyword table whose text the word is, else
// a name. Every word of every script, every line end and comma too, is looked
// up: the rows are indexed once, a single character directly, and a longer
// word whose length and first character begin no row is a name at once.
int VorbicScript::keywordKind(const std::string& word) {
  constexpr size_t longest = sizeof tokenStrings[0].value - 1;
  struct Keywords {
    std::array<int, 256> singles{};  // by character, TokenSymbol where no row is one
    std::unordered_map<std::string, int> kinds;
    std::array<std::array<bool, 256>, longest + 1> begins{};  // by length, then first character
  };
  static_assert(TokenSymbol == 0, "the table of single characters starts as names");
  static const Keywords keywords = [] {
    Keywords table;
    for (const auto& row : tokenStrings) {
      const auto first = static_cast<unsigned char>(row.value[0]);
      const size_t length = std::strlen(row.value);
      if (length == 1 && table.singles[first] == TokenSymbol) table.singles[first] = row.token;
      table.kinds.emplace(row.value, row.token);
      table.begins[length][first] = true;
    }
    return table;
  }();
  if (word.empty() || word.size() > longest) return TokenSymbol;
  const auto first = static_cast<unsigned char>(word[0]);
  if (word.size() == 1) return keywords.singles[first];
  if (!keywords.begins[word.size()][first]) return TokenSymbol;
  const auto found = keywords.kinds.find(word);
  return found != keywords.kinds.end() ? found->second : TokenSymbol;
}

VorbicToken& VorbicScript::getToken() {
  if (currentTokenSet->empty()) unfinishedText();
  return currentTokenSet->front();
}

void VorbicScript::unfinishedText() {
  const std::string cause =
      functionBeingParsed ? "the text ends inside FUNCTION " + *functionBeingParsed +
                                ": an END FUNCTION, END IF, END SELECT, NEXT, LOOP or WEND is missing"
                          : "the text ends inside a declaration";
  syntaxError("Syntax not finished", "", textEndLine, cause);
}

void VorbicScript::popToken() {
  currentTokenSet->pop_front();
  --queuedTokens;
}

// ================================================================ program parser

// program: { NEWLINE | DIM names | CONST definitions | IMPORT path | FUNCTION definition }
bool VorbicScript::parseSyntax() {
  while (!currentTokenSet->empty()) {
    const VorbicToken& tok = getToken();
    const int line = tok.line;
    switch (tok.type) {
      case TokenEndOfLine:
        popToken();
        break;
      case TokenDIM:
        popToken();
        parseDIM(nullptr);
        break;
      case TokenIMPORT:
        popToken();
        parseIMPORT();
        break;
      case TokenCONST:
        popToken();
        parseCONST(line);
        break;
      case TokenFUNCTION:
        popToken();
        parseFUNCTION();
        break;
      default:
        syntaxError("unknown word", tok.value, tok.line);
    }
  }
  // Of the functions called but not defined, the first by name is reported.
  const std::string* missing = nullptr;
  for (const auto& [name, node] : functions) {
    if (node->line == -1 && (!missing || name < *missing)) missing = &name;
  }
  if (missing) {
    reportMissingFunction(*missing);
    return false;
  }
  return true;
}

// "Function not implemented", at the first call of the name. A call in the
// file that imports this one, made before the import, lies on no line here.
void VorbicScript::reportMissingFunction(const std::string& name) {
  const VorbicSyntaxNode* function = functions.at(name);
  const std::string* file = filesBeingParsed.empty() ? &noFileName : filesBeingParsed.back().name;
  for (const VorbicCallSite& site : callSites) {
    if (site.call->expression != function) continue;
    if (site.file == file) {
      setLastError("Function not implemented", name, site.call->sourceLine, notDefinedText(site));
    } else {
      setLastError("Function not implemented", name, -1,
                   *site.written + " is called at line " + std::to_string(site.call->sourceLine) + " of " +
                       *site.file + " before this file is imported, and this file does not define it: an IMPORT "
                       "must stand before the functions that call functions defined after it");
    }
    return;
  }
  setLastError("Function not implemented", name, -1);
}

// DIM [name] { , [name] } NEWLINE          (the line end is left for the caller)
void VorbicScript::parseDIM(VorbicSyntaxNode* func) {
  // Inside a nested block the names go to a table of the block's own, which
  // no lookup of a name reads: only a second DIM of the same block meets them.
  if (func && !func->record) func->record = &functionRecords.emplace_back();
  auto& table = func ? func->record->localVariables : globals;
  bool nameExpected = true;
  for (;;) {
    const VorbicToken& tok = getToken();
    if (tok.type == TokenSymbol && nameExpected) {
      if (table.count(tok.value)) syntaxError("Redim variable", tok.value, tok.line);
      if (func) {
        declareLocal(func, tok.value, tok.line);
      } else {
        VorbicVariable* variable = newVariable();
        variable->global = true;
        globals[tok.value] = variable;
      }
      nameExpected = false;
    } else if (tok.type == TokenComma) {
      nameExpected = true;
    } else if (tok.type == TokenEndOfLine) {
      return;
    } else {
      syntaxError(errorText::syntax, tok.value, tok.line);
    }
    popToken();
  }
}

// CONST name = constant-expression { , name = constant-expression } NEWLINE
void VorbicScript::parseCONST(int line) {
  // Constant values are parsed outside any function, so names resolve among the globals only.
  VorbicSyntaxNode* context = newNode(nullptr);
  context->line = line;
  bool nameExpected = true;
  for (;;) {
    const VorbicToken& tok = getToken();
    if (tok.type == TokenSymbol && nameExpected) {
      const std::string name = tok.value;
      if (globals.count(name)) syntaxError("Redefine variable", name, tok.line);
      popToken();
      const int equalLine = expectEqualSign();
      VorbicSyntaxNode* node = parseExpression(context);
      if (node->type != VorbicConst) syntaxError("Not a proper constant value", "=", equalLine);
      VorbicVariable* variable = newVariable();
      *variable = *node->value;
      recycleConstant(node);
      variable->constant = true;
      variable->global = true;
      globals[name] = variable;
      nameExpected = false;
    } else if (tok.type == TokenComma) {
      popToken();
      nameExpected = true;
    } else if (tok.type == TokenEndOfLine) {
      popToken();
      return;
    } else {
      syntaxError(errorText::syntax, tok.value, tok.line);
    }
  }
}

// IMPORT path          (full stops in the path stand for folders; ".fb" is appended)
void VorbicScript::parseIMPORT() {
  const VorbicToken& tok = getToken();
  std::string path = tok.value;
  const int line = tok.line;
  std::replace(path.begin(), path.end(), '.', '/');
  path += ".fb";
  enterNesting(tok);
  ScopeExit leave([this] { --parseNesting; });
  popToken();
  if (!load(path)) syntaxError("Failed to include the file " + path, lastError, line, lastCause);
}

// FUNCTION name [ ( { name | , } ) ] NEWLINE body END FUNCTION NEWLINE
void VorbicScript::parseFUNCTION() {
  const VorbicToken& tok = getToken();
  if (tok.type != TokenSymbol) syntaxError(errorText::syntax, tok.value, tok.line);
  const std::string name = tok.value;
  auto existing = functions.find(name);
  if (existing != functions.end() && existing->second->line != -1) syntaxError("Function redefined", name, tok.line);
  // A placeholder is filled in, so that the calls parsed before point to the definition.
  VorbicSyntaxNode* node = existing != functions.end() ? existing->second : newFunction(name);
  node->line = tok.line;
  node->type = VorbicFunction;
  node->function = node;
  node->record->variableCount = 0;
  node->record->written = tok.spelling();
  if (filesBeingParsed.size() > 1) node->record->file = filesBeingParsed.back().name;
  functionBeingParsed = &node->record->written;
  ScopeExit parsed([this] { functionBeingParsed = nullptr; });
  const int line = tok.line;
  popToken();

  if (getToken().type != TokenEndOfLine) {
    const VorbicToken& bracket = getToken();
    if (!isOperator(bracket, "(")) syntaxError("Syntax error, missing (", bracket.value, bracket.line);
    popToken();
    for (;;) {
      const VorbicToken& parameter = getToken();
      if (isOperator(parameter, ")")) {
        popToken();
        break;
      }
      if (parameter.type == TokenSymbol) {
        if (node->record->localVariables.count(parameter.value)) {
          syntaxError("Parameter redefined", parameter.value, parameter.line);
        }
        declareLocal(node, parameter.value, parameter.line);
      } else if (parameter.type != TokenComma) {
        syntaxError("Syntax error, unknown word", parameter.value, parameter.line);
      }
      popToken();
    }
  }
  endLine();
  getVariable(node, name, true, line);
  parseBody(node);
  const VorbicToken& end = getToken();
  if (end.type != TokenFUNCTION) syntaxError("Missing END FUNCTION", end.value, end.line);
  popToken();
  endLine();
}

// The variable by that name, local or global, with the name as its table keeps it.
// `line` is where the name stands, for the errors of a new local.
auto VorbicScript::getVariable(VorbicSyntaxNode* p, const std::string& name, bool create, int line)
    -> const NamedVariable* {
  VorbicSyntaxNode* f = p ? p->function : nullptr;
  if (f) {
    auto local = f->record->localVariables.find(name);
    if (local != f->record->localVariables.end()) return &*local;
  }
  auto global = globals.find(name);
  if (global != globals.end()) return &*global;
  if (!f || !create) return nullptr;
  if (functions.count(name) && name != *f->name) {
    syntaxError("Name conflicts against a function name.", name, line,
                "a function, or a built-in, has this name; a variable needs a name of its own");
  }
  return declareLocal(f, name, line);
}

// "="      (gives its line)
int VorbicScript::expectEqualSign() {
  const VorbicToken& equal = getToken();
  if (!isOperator(equal, "=")) syntaxError("Syntax error, missing '='", equal.value, equal.line);
  const int line = equal.line;
  popToken();
  return line;
}

// NEWLINE
void VorbicScript::endLine() {
  const VorbicToken& tok = getToken();
  if (tok.type != TokenEndOfLine) syntaxError("Need a new line at", tok.value, tok.line);
  popToken();
}

// Counts one more level of native recursion while parsing.
void VorbicScript::enterNesting(const VorbicToken& tok) {
  if (parseNesting >= maxNestingDepth) syntaxError(errorText::nestingTooDeep, tok.value, tok.line);
  ++parseNesting;
}

// ================================================================ statement parser

namespace {

bool beginsStatement(int type) {
  switch (type) {
    case TokenDIM:
    case TokenIF:
    case TokenFOR:
    case TokenDO:
    case TokenWHILE:
    case TokenSELECT:
    case TokenEXIT:
    case TokenLET:
    case TokenSymbol:
      return true;
    default:
      return false;
  }
}

VorbicVariable integerValue(int i) {
  VorbicVariable v;
  v.setInteger(i);
  return v;
}

}  // namespace

// body: { [statement] NEWLINE } END        (or up to a token that begins no statement)
void VorbicScript::parseBody(VorbicSyntaxNode* parent) {
  enterNesting(getToken());
  ScopeExit leave([this] { --parseNesting; });
  for (;;) {
    const VorbicToken& tok = getToken();
    if (tok.type == TokenEndOfLine) {
      popToken();
      continue;
    }
    if (tok.type == TokenEND) {
      popToken();
      return;
    }
    if (!beginsStatement(tok.type)) return;
    if (VorbicSyntaxNode* p = parseStatement(parent, tok)) parent->sentences.append(p);
    endLine();
  }
}

// statement: DIM … | IF … | FOR … | DO … | WHILE … | SELECT … | EXIT … | [LET] name …
VorbicSyntaxNode* VorbicScript::parseStatement(VorbicSyntaxNode* parent, const VorbicToken& tok) {
  if (tok.type == TokenDIM) {
    popToken();
    parseDIM(parent);
    return nullptr;
  }
  VorbicSyntaxNode* p = newNode(parent);
  p->line = tok.line;
  // A named statement takes the name it begins with, below.
  if (tok.type != TokenSymbol && tok.type != TokenLET) p->name = &keepName(tok.value);
  switch (tok.type) {
    case TokenIF:
      parseIF(p);
      return p;
    case TokenFOR:
      parseFOR(parent, p);
      return p;
    case TokenDO:
      parseDO(parent, p);
      return p;
    case TokenWHILE:
      parseWHILE(parent, p);
      return p;
    case TokenSELECT:
      parseSELECT(parent, p);
      return p;
    case TokenEXIT:
      parseEXIT(p);
      return p;
    default:
      return parseNamedStatement(parent, p);
  }
}

// body      (of a nested block, in a scope node of its own)
VorbicSyntaxNode* VorbicScript::parseScope(VorbicSyntaxNode* parent) {
  VorbicSyntaxNode* scope = newNode(parent);
  scope->type = VorbicScope;
  parseBody(scope);
  return scope;
}

// IF condition THEN NEWLINE body [ELSE NEWLINE body] END IF
void VorbicScript::parseIF(VorbicSyntaxNode* p) {
  p->type = VorbicCondition;
  popToken();
  p->expression = parseExpression(p);
  const VorbicToken& then = getToken();
  if (then.type != TokenTHEN) syntaxError("Syntax error, missing THEN", then.value, then.line);
  popToken();
  endLine();
  p->conditionTrue = parseScope(p);
  if (getToken().type == TokenELSE) {
    popToken();
    endLine();
    p->conditionFalse = parseScope(p);
  }
  const VorbicToken& end = getToken();
  if (end.type != TokenIF) syntaxError("Syntax error, missing END IF", end.value, end.line);
  popToken();
}

// FOR name = start TO limit [STEP step] NEWLINE body NEXT [name]
void VorbicScript::parseFOR(VorbicSyntaxNode* parent, VorbicSyntaxNode* p) {
  p->type = VorbicLoop;
  p->operation = TokenFOR;  // marks the counting loop
  popToken();
  const std::string name = getToken().value;
  const int nameLine = getToken().line;
  popToken();
  const int equalLine = expectEqualSign();

  const NamedVariable& counter = *getVariable(parent, name, true, nameLine);
  p->name = &counter.first;
  if (counter.second->constant) syntaxError(errorText::assignToConstant, "=", equalLine);
  VorbicSyntaxNode* start = newNode(parent);
  start->type = VorbicAssignment;
  start->name = &counter.first;
  start->value = counter.second;
  start->expression = parseExpression(parent);
  parent->sentences.append(start);

  const VorbicToken& to = getToken();
  if (to.type != TokenTO) syntaxError("Syntax error, missing 'TO'", to.value, to.line);
  popToken();
  VorbicSyntaxNode* limit = parseExpression(parent);

  VorbicSyntaxNode* stepNode;
  if (getToken().type == TokenSTEP) {
    popToken();
    stepNode = parseExpression(parent);
  } else {
    stepNode = newConstant(parent, integerValue(1));
  }
  VorbicSyntaxNode* increment = newNode(parent);
  increment->type = VorbicAssignment;
  increment->name = &counter.first;
  increment->value = counter.second;
  increment->expression = makeOperation(TokenAdd, newVariableReference(parent, counter), stepNode, p->line, p->line);
  endLine();

  p->conditionTrue = parseScope(parent);
  const VorbicToken& next = getToken();
  if (next.type != TokenNEXT) syntaxError("Syntax error, missing 'NEXT'", next.value, next.line);
  popToken();
  const VorbicToken& closing = getToken();
  if (closing.type == TokenSymbol) {
    if (closing.value != name) syntaxError("Syntax error, missing 'FOR' for NEXT", closing.value, closing.line);
    popToken();
  }
  p->conditionTrue->sentences.append(increment);

  // The direction is fixed here, from a constant step only.
  const bool downwards = stepNode->type == VorbicConst && stepNode->value->getInteger() < 0;
  p->expression = makeOperation(downwards ? TokenLargerOrEqual : TokenLessOrEqual,
                                newVariableReference(parent, counter), limit, p->line, p->line);
}

// DO (WHILE | UNTIL) condition NEWLINE body LOOP
// DO NEWLINE body LOOP [(WHILE | UNTIL) condition]      (without a condition it loops until EXIT DO)
void VorbicScript::parseDO(VorbicSyntaxNode* parent, VorbicSyntaxNode* p) {
  popToken();
  const VorbicToken& keyword = getToken();
  int form = keyword.type;
  const bool conditionFirst = form == TokenWHILE || form == TokenUNTIL;
  if (!conditionFirst && form != TokenEndOfLine) {
    syntaxError("Syntax error, missing 'WHILE' or 'UNTIL' for 'DO'", keyword.value, keyword.line);
  }
  popToken();
  if (conditionFirst) {
    p->expression = parseExpression(parent);
    endLine();
  }
  VorbicSyntaxNode* scope = parseScope(parent);
  const VorbicToken& loop = getToken();
  if (loop.type != TokenLOOP) syntaxError("Syntax error, missing 'LOOP' for 'DO'", loop.value, loop.line);
  popToken();
  if (!conditionFirst) {
    const VorbicToken& after = getToken();
    form = after.type;
    if (form == TokenWHILE || form == TokenUNTIL) {
      popToken();
      p->expression = parseExpression(parent);
    } else if (form == TokenEndOfLine) {
      form = TokenWHILE;
      p->expression = newConstant(parent, integerValue(1));
    } else {
      syntaxError("Syntax error, missing 'WHILE' or 'UNTIL' for 'LOOP'", after.value, after.line);
    }
  }
  (form == TokenUNTIL ? p->conditionFalse : p->conditionTrue) = scope;
  p->type = VorbicLoop;
}

// WHILE condition body WEND
void VorbicScript::parseWHILE(VorbicSyntaxNode* parent, VorbicSyntaxNode* p) {
  popToken();
  p->expression = parseExpression(parent);
  p->conditionTrue = parseScope(parent);
  const VorbicToken& wend = getToken();
  if (wend.type != TokenWEND) syntaxError("Syntax error, missing 'WEND' for 'WHILE'", wend.value, wend.line);
  popToken();
  p->type = VorbicLoop;
}

// SELECT CASE selector NEWLINE { CASE constant { , constant } NEWLINE body } END SELECT
void VorbicScript::parseSELECT(VorbicSyntaxNode* parent, VorbicSyntaxNode* p) {
  p->type = VorbicSelect;
  popToken();
  const VorbicToken& caseWord = getToken();
  if (caseWord.type != TokenCASE) syntaxError("Syntax error, missing 'CASE' for 'SELECT'", caseWord.value, caseWord.line);
  popToken();
  VorbicSyntaxNode* selector = parseExpression(parent);
  endLine();
  for (;;) {
    const VorbicToken& tok = getToken();
    if (tok.type == TokenEND) {
      popToken();
      const VorbicToken& select = getToken();
      if (select.type != TokenSELECT) syntaxError("Syntax error, missing 'SELECT' for 'END'", select.value, select.line);
      popToken();
      return;
    }
    if (tok.type != TokenCASE) syntaxError("Syntax error, missing 'CASE'", tok.value, tok.line);
    popToken();
    VorbicSyntaxNode* condition = newNode(parent);
    condition->type = VorbicCondition;
    condition->expression = parseCaseTest(parent, p, selector);
    while (getToken().type == TokenComma) {
      popToken();
      condition->expression =
          makeOperation(TokenOR, condition->expression, parseCaseTest(parent, p, selector), p->line, p->line);
    }
    endLine();
    VorbicSyntaxNode* body = parseScope(parent);
    VorbicSyntaxNode* exit = newNode(body);
    exit->type = VorbicExit;
    exit->operation = TokenSELECT;
    body->sentences.append(exit);
    condition->conditionTrue = body;
    p->sentences.append(condition);
    if (getToken().type == TokenSELECT) {
      popToken();
      return;
    }
  }
}

// constant      (one case value, compared with its own shallow copy of the selector)
VorbicSyntaxNode* VorbicScript::parseCaseTest(VorbicSyntaxNode* parent, VorbicSyntaxNode* select,
                                              VorbicSyntaxNode* selector) {
  const int line = getToken().line;
  VorbicSyntaxNode* value = parseExpression(parent);
  if (value->type != VorbicConst) syntaxError("Error: case value should be a constant", "", line);
  VorbicSyntaxNode* copy = newNode(nullptr);
  *copy = *selector;
  return makeOperation(TokenEqual, copy, value, select->line, select->line);
}

// EXIT (FUNCTION | DO | FOR)
void VorbicScript::parseEXIT(VorbicSyntaxNode* p) {
  popToken();
  const VorbicToken& kind = getToken();
  if (kind.type != TokenFUNCTION && kind.type != TokenDO && kind.type != TokenFOR) {
    syntaxError("Syntax error, invalid procedure", kind.value, kind.line);
  }
  p->type = VorbicExit;
  p->operation = kind.type;
  popToken();
}

// [LET] name = expression
// [LET] name [arguments] { , name … }        (further statements only after bracketed arguments)
VorbicSyntaxNode* VorbicScript::parseNamedStatement(VorbicSyntaxNode* parent, VorbicSyntaxNode* p) {
  if (getToken().type == TokenLET) {
    popToken();
    const VorbicToken& name = getToken();
    if (name.type != TokenSymbol) syntaxError("Syntax error, not a valid name", name.value, name.line);
  }
  for (;;) {
    const VorbicToken nameToken = getToken();
    const std::string& name = nameToken.value;
    p->sourceLine = nameToken.line;
    popToken();
    const VorbicToken& equal = getToken();
    if (isOperator(equal, "=")) {
      const NamedVariable& variable = *getVariable(parent, name, true, p->sourceLine);
      p->type = VorbicAssignment;
      p->name = &variable.first;
      p->value = variable.second;
      if (p->value->constant) syntaxError(errorText::assignToConstant, "=", equal.line);
      popToken();
      p->expression = parseExpression(p);
      return p;
    }
    p->type = VorbicCall;
    parseCALL(p, nameToken, false);
    if (getToken().type == TokenEndOfLine) return p;
    parent->sentences.append(p);
    p = newNode(parent);
    const VorbicToken& comma = getToken();
    if (comma.type != TokenComma) syntaxError("Error, should be endline or comma", comma.value, comma.line);
    popToken();
    const VorbicToken& next = getToken();
    if (next.type != TokenSymbol) syntaxError("Error, should be symbol after comma", next.value, next.line);
  }
}

// ================================================================ expression parser

int VorbicScript::getOperatorPriority(const std::string& op) {
  const OperatorPriority* row = findOperator(op);
  return row != nullptr ? row->pri : -1;
}

// The working state of one expression: the operands and the pending operators
// of an operator-precedence parser, and the prefix operators still to apply.
struct VorbicScript::ExpressionParse {
  void start(VorbicSyntaxNode* owner) {
    context = owner;
    sourceLine = owner->line;
    operands.clear();
    operators.clear();
    prefixOperators = 0;
    prefixOperatorsOutside.clear();
    lastIsOperator = true;
  }

  VorbicSyntaxNode* context;  // owner of the nodes; its line goes into the errors
  int sourceLine;             // line of the token being read
  std::vector<VorbicSyntaxNode*> operands;
  std::vector<std::string> operators;
  int prefixOperators;                      // waiting for the next operand
  std::vector<int> prefixOperatorsOutside;  // waiting outside each open bracket
  bool lastIsOperator;
};

// The state of a new expression inside those being parsed. Each depth keeps
// its state, so that the stacks of the many short expressions of a script
// reuse their storage instead of taking it from the allocator every time.
VorbicScript::ExpressionParse& VorbicScript::startExpression(VorbicSyntaxNode* context) {
  if (expressionStates.size() == openExpressions) expressionStates.push_back(std::make_unique<ExpressionParse>());
  ExpressionParse& e = *expressionStates[openExpressions++];
  e.start(context);
  return e;
}

// expression: operand { operator operand }
VorbicSyntaxNode* VorbicScript::parseExpression(VorbicSyntaxNode* p) {
  ExpressionParse& e = startExpression(p);
  ScopeExit finish([this] { --openExpressions; });
  for (;;) {
    const VorbicToken& tok = getToken();
    e.sourceLine = tok.line;
    switch (tok.type) {
      case TokenString:
      case TokenNumber:
      case TokenSymbol:
        pushOperand(e);
        break;
      case TokenOR:
      case TokenAND:
      case TokenXOR:
      case TokenNOT:
      case TokenMOD:
      case TokenOperator:
        // A bracket without its "(" closes the argument list around this expression.
        if (tok.value == ")" && e.prefixOperatorsOutside.empty()) return finishExpression(e);
        if (tok.value == ")") {
          closeBracket(e);
        } else {
          pushOperator(e, tok.value);
        }
        popToken();
        break;
      default:
        return finishExpression(e);
    }
  }
}

// operand: literal | variable | call
void VorbicScript::pushOperand(ExpressionParse& e) {
  VorbicSyntaxNode* operand = parseOperand(e.context);
  operand->sourceLine = e.sourceLine;
  e.operands.push_back(operand);
  applyPrefixOperators(e);
  e.lastIsOperator = false;
}

// prefix-operator operand      (an operation with the constant 0 on its left: - 5 is 0 - 5)
void VorbicScript::applyPrefixOperators(ExpressionParse& e) {
  for (; e.prefixOperators > 0; --e.prefixOperators) {
    VorbicSyntaxNode* zero = newConstant(e.context, integerValue(0));
    e.operands.insert(e.operands.empty() ? e.operands.end() : e.operands.end() - 1, zero);
    reduceOperator(e);
  }
}

// operator: "(" | prefix-operator | binary-operator       (binary after an operand, prefix before one)
void VorbicScript::pushOperator(ExpressionParse& e, const std::string& op) {
  if (op == "(") {
    e.prefixOperatorsOutside.push_back(e.prefixOperators);
    e.prefixOperators = 0;
  } else {
    const int priority = getOperatorPriority(op);
    if (!e.lastIsOperator && priority >= 0) {
      while (!e.operators.empty() && priority >= getOperatorPriority(e.operators.back())) reduceOperator(e);
    }
    if (e.lastIsOperator) ++e.prefixOperators;
  }
  e.lastIsOperator = true;
  e.operators.push_back(op);
}

// ( expression )      (at the ")"; the bracketed expression is then an operand)
void VorbicScript::closeBracket(ExpressionParse& e) {
  while (e.operators.back() != "(") reduceOperator(e);
  e.operators.pop_back();
  e.prefixOperators = e.prefixOperatorsOutside.back();
  e.prefixOperatorsOutside.pop_back();
  e.lastIsOperator = false;
  applyPrefixOperators(e);
}

// operand operator operand      (the top operator and the top two operands become one node)
void VorbicScript::reduceOperator(ExpressionParse& e) {
  const std::string& op = e.operators.back();
  const int line = e.sourceLine;
  if (e.operands.size() < 2) syntaxError("Syntax error: missing operand for", op, line);
  VorbicSyntaxNode* right = e.operands.back();
  e.operands.pop_back();
  VorbicSyntaxNode* left = e.operands.back();
  e.operands.back() = buildOperation(op, left, right, line, e.sourceLine);
  e.operators.pop_back();
}

// end of expression      (every pending operator is applied; exactly one tree must remain)
VorbicSyntaxNode* VorbicScript::finishExpression(ExpressionParse& e) {
  while (!e.operators.empty()) reduceOperator(e);
  if (e.operands.size() != 1) syntaxError("One or more operands are still in the stack", "", e.sourceLine);
  return e.operands.back();
}

// operand: string | number | variable | name arguments      (a name that is no variable is called)
VorbicSyntaxNode* VorbicScript::parseOperand(VorbicSyntaxNode* p) {
  const VorbicToken tok = getToken();
  popToken();
  VorbicVariable literal;
  switch (tok.type) {
    case TokenString:
      literal.setString(tok.value);
      return newConstant(p, literal);
    case TokenNumber:
      literal.setString(tok.value);
      if (tok.value.find('.') != std::string::npos) {
        literal.setFloat(literal.getFloat());
      } else {
        literal.setInteger(literal.getInteger());
      }
      literal.stringValue.clear();
      return newConstant(p, literal);
    default:
      break;
  }
  if (const NamedVariable* variable = getVariable(p, tok.value, false)) return newVariableReference(p, *variable);
  VorbicSyntaxNode* node = newNode(p);
  node->type = VorbicCall;
  parseCALL(node, tok, true);
  return node;
}

// An operation node, or its value when both operands are constants.
VorbicSyntaxNode* VorbicScript::buildOperation(const std::string& op, VorbicSyntaxNode* left, VorbicSyntaxNode* right,
                                               int line, int sourceLine) {
  const OperatorPriority* row = findOperator(op);
  if (row == nullptr) syntaxError("Internal error: failed to determine the operator", op, line);

  if (left->type == VorbicConst && right->type == VorbicConst) return fold(row->opCode, left, right, sourceLine);
  return makeOperation(row->opCode, left, right, line, sourceLine);
}

// The value of an operation on two constants, computed as at run time, goes
// into the left one's node; the right one's is taken back, so that a long
// expression of constants costs no more memory than a short one.
VorbicSyntaxNode* VorbicScript::fold(int operation, VorbicSyntaxNode* left, VorbicSyntaxNode* right, int sourceLine) {
  VorbicSyntaxNode folding(left);
  folding.left = left;
  folding.right = right;
  folding.type = VorbicEval;
  folding.operation = operation;
  folding.native = &chooseNativeOperation;
  folding.sourceLine = sourceLine;
  folding.callFree = true;
  try {
    *left->value = evaluate(&folding);
  } catch (const VorbicRuntimeException& e) {
    syntaxError(e.getError(), e.getDetail(), sourceLine);
  }
  recycleConstant(right);
  return left;
}

// An operation node; refuses trees too high to evaluate safely.
VorbicSyntaxNode* VorbicScript::makeOperation(int operation, VorbicSyntaxNode* left, VorbicSyntaxNode* right,
                                              int line, int sourceLine) {
  VorbicSyntaxNode* node = newNode(right);
  node->left = left;
  node->right = right;
  node->type = VorbicEval;
  node->operation = operation;
  node->native = &chooseNativeOperation;
  node->sourceLine = sourceLine;
  node->depth = 1 + std::max(left->depth, right->depth);
  node->callFree = left->callFree && right->callFree;
  if (node->depth > maxExpressionDepth) syntaxError(errorText::nestingTooDeep, "", line);
  return node;
}

// arguments: ( [expression { , expression }] ) | expression { , expression } NEWLINE | NEWLINE
// (`called` is the name of the function called, already read)
void VorbicScript::parseCALL(VorbicSyntaxNode* p, const VorbicToken& called, bool inExpression) {
  enterNesting(getToken());
  ScopeExit leave([this] { --parseNesting; });
  const std::string& name = called.value;
  const auto entry = functions.find(name);
  VorbicSyntaxNode* function;
  if (entry != functions.end()) {
    function = entry->second;
  } else {
    function = newFunction(name);
    function->line = -1;  // a placeholder, until the definition fills it in
  }
  p->expression = function;
  p->name = function->name;
  const std::string* file = filesBeingParsed.empty() ? &noFileName : filesBeingParsed.back().name;
  // Only a name not defined so far may need its spelling at this call, for an error.
  const bool known = function->line != -1;
  callSites.push_back({file, p, known ? &function->record->written : &keepName(called.spelling())});

  bool bracket = false;
  if (isOperator(getToken(), "(")) {
    bracket = true;
    popToken();
    if (isOperator(getToken(), ")")) {
      popToken();
      return;
    }
  } else if (getToken().type == TokenEndOfLine) {
    return;
  } else if (!beginsExpression(getToken())) {
    // A name that is no variable, with no argument after it: most often a
    // variable never declared, or a call that lacks its brackets.
    const VorbicToken& after = getToken();
    p->sourceLine = after.line;
    syntaxError("One or more operands are still in the stack", "", after.line, bareCallCause(p, inExpression));
  }
  for (;;) {
    VorbicSyntaxNode* argument = parseExpression(p);
    p->parameters.append(argument);
    p->depth = std::max(p->depth, argument->depth + 1);
    const VorbicToken& tok = getToken();
    if (p->depth > maxExpressionDepth) syntaxError(errorText::nestingTooDeep, "", tok.line);
    if (bracket && isOperator(tok, ")")) {
      popToken();
      return;
    }
    if (!bracket && tok.type == TokenEndOfLine) return;
    if (tok.type != TokenComma) {
      p->sourceLine = tok.line;
      syntaxError("Missing ',' before", tok.value, tok.line, bracket ? "" : bareCallCause(p, inExpression));
    }
    popToken();
  }
}

namespace {

std::string declaredLaterText(const std::string& written) {
  return written + " is declared further down the file: a top-level DIM or CONST must stand before the functions "
                   "that use it";
}

// Edits (a character added, dropped, changed, or two swapped) between two names.
size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
      const bool swapped = i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1];
      if (swapped) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// Edits a misspelling may have and still be taken for the name: none for the
// shortest names, where one edit makes another name.
size_t closeEnough(const std::string& name) { return name.size() >= 8 ? 2 : name.size() >= 4 ? 1 : 0; }

}  // namespace

// Why a call without brackets went wrong: what its name is, or is not.
std::string VorbicScript::bareCallCause(const VorbicSyntaxNode* call, bool inExpression) const {
  // The calls in its arguments come after it.
  const auto isThis = [call](const VorbicCallSite& site) { return site.call == call; };
  const VorbicCallSite& site = *std::find_if(callSites.rbegin(), callSites.rend(), isThis);
  const std::string& written = *site.written;
  const int declared = call->expression->line != -1 ? TokenFUNCTION : laterDeclaration(*call->name);
  if (declared == TokenDIM || declared == TokenCONST) return declaredLaterText(written);
  if (declared != TokenFUNCTION) return notDefinedText(site);
  if (!inExpression) return "";
  return written + " is a function; called without brackets it takes the rest of the line as its arguments: write " +
         written + "() or " + written + "(…)";
}

// How the rest of the file being parsed declares `name` at its top level: as
// a function (TokenFUNCTION), by a DIM or a CONST (their token kinds), or not at all (-1).
int VorbicScript::laterDeclaration(const std::string& name) const {
  bool inFunction = functionBeingParsed != nullptr;
  const VorbicToken* previous = nullptr;
  int statement = -1;  // the kind of the first token of the line
  for (const VorbicToken& tok : *currentTokenSet) {
    const bool lineStart = !previous || previous->type == TokenEndOfLine;
    if (lineStart) statement = tok.type;
    if (tok.type == TokenFUNCTION) inFunction = lineStart;  // FUNCTION begins a function, END FUNCTION ends it
    if (tok.type == TokenSymbol && tok.value == name) {
      if (statement == TokenFUNCTION && previous->type == TokenFUNCTION) return TokenFUNCTION;
      if (!inFunction && (statement == TokenDIM || statement == TokenCONST)) return statement;
    }
    previous = &tok;
  }
  return -1;
}

std::string VorbicScript::notDefinedText(const VorbicCallSite& site) const {
  if (globals.count(*site.call->name)) return declaredLaterText(*site.written);
  std::string text = *site.written + " is not defined (no variable, constant, function or built-in of that name)";
  const std::string nearest = nearestKnownName(*site.call->name);
  if (!nearest.empty()) text += "; did you mean " + nearest + "?";
  return text;
}

// The function or built-in whose name is nearest to `name`, as it is written,
// when it is close enough; empty otherwise. While a file is parsed, the
// functions it defines further down count too.
std::string VorbicScript::nearestKnownName(const std::string& name) const {
  std::string nearest;
  size_t best = closeEnough(name) + 1;
  auto consider = [&](const std::string& upper, const std::string& written) {
    const size_t distance = editDistance(name, upper);
    if (distance < best || (distance == best && !nearest.empty() && written < nearest)) {
      best = distance;
      nearest = written;
    }
  };
  auto considerFunction = [&](const std::string& upper, const VorbicSyntaxNode* node) {
    if (node->line == -1 || upper == name) return;
    consider(upper, node->record->written.empty() ? upper : node->record->written);
  };
  for (const auto& [upper, node] : functions) considerFunction(upper, node);
  for (const VorbicSyntaxNode* node : forgottenFunctions) considerFunction(*node->name, node);
  if (currentTokenSet) {
    const VorbicToken* previous = nullptr;
    for (const VorbicToken& tok : *currentTokenSet) {
      if (tok.type == TokenSymbol && previous && previous->type == TokenFUNCTION) consider(tok.value, tok.spelling());
      previous = &tok;
    }
  }
  return nearest;
}

// ================================================================ interpreter

void VorbicScript::toUpperString(std::string& str) {
  for (char& ch : str) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
}

bool VorbicScript::addFunction(std::string name, VorbicHostFunction func) {
  const std::string written = name;
  toUpperString(name);
  if (functions.count(name) || globals.count(name)) {
    setLastError("function redefined", name, -1);
    return false;
  }
  VorbicSyntaxNode* node = newFunction(name);
  node->type = VorbicExternal;
  node->record->host = func;
  node->record->written = written;
  return true;
}

bool VorbicScript::run(std::string name) {
  toUpperString(name);
  if (callDepth == 0) runtimeStack.clear();  // a host function may run a script inside a running one
  try {
    invokeFunction(name, 0);
    return true;
  } catch (const VorbicRuntimeException& e) {
    setLastErrorAt(e.place(), e.getFunction() + ": " + e.getError(), e.getDetail(), "");
    return false;
  }
}

VorbicVariable VorbicScript::invokeFunction(const std::string& name, int paraCount) {
  if (paraCount < 0 || static_cast<size_t>(paraCount) > runtimeStack.size()) {
    throw VorbicRuntimeException("Missing arguments", name, name, 0);
  }
  auto entry = functions.find(name);
  VorbicVariable result;
  try {
    invokeNode(entry == functions.end() ? nullptr : entry->second, name, paraCount, result, runtimeStack.size());
  } catch (const std::bad_alloc&) {
    throw VorbicRuntimeException(errorText::outOfMemory, name, name, 0);
  }
  return result;
}

// Runs the script function `func` on its `paraCount` arguments, the values
// from `base` up, and hands its result variable to `take` while the frame
// still holds it; the stack is then cut to `keep` values, however the call
// ends. The caller knows the frame's base: working it out again from the
// stack's size would take a division.
template <typename Take>
VORBIC_CALL_PATH void VorbicScript::runFrame(VorbicSyntaxNode* func, size_t base, int paraCount, size_t keep,
                                              Take take) {
  const size_t callerBase = frameBase;
  frameBase = base;
  ++callDepth;
  ScopeExit leave([&] {
    runtimeStack.resize(keep);
    frameBase = callerBase;
    locateFrame();
    --callDepth;
  });
  const int variableCount = func->record->variableCount;
  for (int slot = paraCount; slot < variableCount; ++slot) runtimeStack.emplace_back();
  locateFrame();
  std::vector<VorbicStep>& code = func->record->code;
  if (code.empty()) compileFunction(func);
  runCode(code.data());
  take(getRuntimeVar(func));
}

// Calls `func` with the top `paraCount` values of the stack as its arguments;
// its value goes to `result`, and the stack is then cut to `keep` values, so
// that a call's frame and its arguments go at once.
// Inlined into the call of a script function, so that a script call takes
// fewer native calls, which deep recursion makes costly: beyond a few dozen
// nested native calls, the processor no longer foresees where each returns.
VORBIC_CALL_PATH void VorbicScript::invokeNode(VorbicSyntaxNode* func, const std::string& name,
                                                            int paraCount, VorbicVariable& result, size_t keep) {
  if (!func) throw VorbicRuntimeException("Function not found", name, name, 0);
  if (func->type == VorbicExternal) {
    invokeHost(func, paraCount, result, keep);
    return;
  }
  if (func->type != VorbicFunction) throw VorbicRuntimeException("Not a valid function", name, name, 0);
  const int variableCount = func->record->variableCount;
  if (variableCount < paraCount) throw VorbicRuntimeException("Too many parameters", name, name, 0);
  checkRecursion(name);
  runFrame(func, runtimeStack.size() - paraCount, paraCount, keep,
           [&result](const VorbicVariable& value) { copyValue(result, value); });
}

void VorbicScript::invokeHost(VorbicSyntaxNode* func, int paraCount, VorbicVariable& result, size_t keep) {
  result.type = TypeNone;
  func->record->host(runtimeStack, result, paraCount);
  runtimeStack.resize(keep);  // the frames below the arguments stay where they are
  locateFrame();              // a host may have grown the stack, and so moved it
}

// The steps reach the running frame's slots through `frame`: after anything
// that changes `frameBase` or may move the stack, and before the next step
// runs, it is found again here.
inline void VorbicScript::locateFrame() { frame = runtimeStack.data() + frameBase; }

void VorbicScript::checkRecursion(const std::string& name) {
  const char* here = static_cast<const char*>(__builtin_frame_address(0));
  if (callDepth == 0) stackBase = here;
  if (callDepth >= maxCallDepth || stackBase - here > maxStackUse) recursionTooDeep(name);
}

void VorbicScript::recursionTooDeep(const std::string& name) {
  throw VorbicRuntimeException("Recursion too deep", name, name, 0);
}

// Inlined too, into the evaluation of a value and the steps that call.
VORBIC_CALL_PATH void VorbicScript::call(VorbicSyntaxNode* p, VorbicVariable& result) {
  // Arguments go straight onto the stack: frames are reached from their base,
  // so values above the running frame do not disturb its variables.
  const size_t base = runtimeStack.size();
  for (VorbicSyntaxNode* argument : p->parameters) {
    if (argument->callFree) {
      evaluateInto(argument, runtimeStack.emplace_back());
    } else {
      VorbicVariable value;  // a call inside may move the stack
      evaluateInto(argument, value);
      runtimeStack.push_back(std::move(value));
    }
  }
  try {
    invokeNode(p->expression, *p->name, static_cast<int>(p->parameters.size()), result, base);
  } catch (VorbicRuntimeException& e) {
    // The errors of calling itself (too many arguments, too deep) lie on this call's line.
    if (e.getLine() == 0) e.locate(fileOf(p), p->sourceLine);
    throw;
  }
  // A host function's text, or a copy of the global that a function returns, is new text.
  if (result.type == TypeString) noteText(result.stringValue.size(), p);
}

// A call that compiling found plain: of a defined script function, with no
// more arguments than it has parameters, none of which runs script code. It
// runs as `call` would, without the checks that compiling has made once and
// without a value of its own for an integer result: true with the value in
// `out`; otherwise `value` holds it.
VORBIC_CALL_PATH bool VorbicScript::plainCall(VorbicSyntaxNode* p, int& out, std::optional<VorbicVariable>& value) {
  const size_t base = runtimeStack.size();
  for (VorbicSyntaxNode* argument : p->parameters) evaluateInto(argument, runtimeStack.emplace_back());
  bool integer = false;
  try {
    checkRecursion(*p->name);
    runFrame(p->expression, base, static_cast<int>(p->parameters.size()), base, [&](const VorbicVariable& result) {
      integer = result.type == TypeInteger;
      if (integer) {
        out = result.integerValue;
      } else {
        copyValue(value.emplace(), result);
      }
    });
  } catch (VorbicRuntimeException& e) {
    if (e.getLine() == 0) e.locate(fileOf(p), p->sourceLine);
    throw;
  }
  if (!integer && value->type == TypeString) noteText(value->stringValue.size(), p);
  return integer;
}

bool VorbicScript::isPlainCall(const VorbicSyntaxNode* p) {
  if (!p || p->type != VorbicCall) return false;
  const VorbicSyntaxNode* func = p->expression;
  if (func->type != VorbicFunction || func->line == -1) return false;
  if (static_cast<size_t>(func->record->variableCount) < p->parameters.size()) return false;
  return std::all_of(p->parameters.begin(), p->parameters.end(),
                     [](const VorbicSyntaxNode* argument) { return argument->callFree; });
}

// Asked before every statement, so it is kept to one load while nothing can stop the script.
[[gnu::always_inline]] inline bool VorbicScript::shouldStop() {
  return stopCauses.load(std::memory_order_relaxed) != 0 && stopOrCount();
}

bool VorbicScript::stopOrCount() {
  return (stopCauses.load(std::memory_order_relaxed) & stopAsked) || (stepLimit != 0 && ++stepCount > stepLimit);
}

void VorbicScript::setStepLimit(unsigned long long steps) {
  stepLimit = steps;
  if (steps != 0) {
    stopCauses.fetch_or(limitSet, std::memory_order_relaxed);
  } else {
    stopCauses.fetch_and(~limitSet, std::memory_order_relaxed);
  }
}

// A call as a statement: its value is dropped.
void VorbicScript::callStatement(VorbicSyntaxNode* p) {
  VorbicVariable result;
  call(p, result);
}

[[gnu::always_inline]] inline void VorbicScript::assign(VorbicSyntaxNode* p) {
  int integer;
  if (integerFastPath(p->expression, integer)) {
    getRuntimeVar(p).setInteger(integer);
  } else {
    assignValue(p);
  }
}

VORBIC_CALL_PATH void VorbicScript::assignValue(VorbicSyntaxNode* p) {
  VorbicVariable value;
  if (p->expression->type == VorbicEval) {
    operateOn(p->expression, value);
  } else {
    evaluateNode(p->expression, value);
  }
  copyValue(getRuntimeVar(p), std::move(value));
}

// ================================================================ evaluation

namespace {

const std::string& functionName(const VorbicSyntaxNode* p) {
  static const std::string none;
  return p->function ? *p->function->name : none;
}

[[noreturn]] void operationError(const VorbicSyntaxNode* p, const char* error, const char* detail) {
  VorbicRuntimeException e(error, detail, functionName(p), p->sourceLine);
  e.locate(fileOf(p), p->sourceLine);
  throw e;
}

// Each operator's meaning is here once. The native integer path and the
// general evaluation of values of any kind both compute through these
// functions; they differ only in how they obtain the operands.

// 32-bit arithmetic wraps; it is done unsigned so that it is defined.
int wrap(uint32_t value) { return static_cast<int>(value); }

// Truncating division and its remainder, refused where they have no 32-bit result.
int integerDivision(const VorbicSyntaxNode* p, int l, int r) {
  const char* op = p->operation == TokenDiv ? "/" : "MOD";
  if (r == 0) operationError(p, "Division by zero", op);
  if (l == std::numeric_limits<int>::min() && r == -1) operationError(p, "Division overflow", op);
  return p->operation == TokenDiv ? l / r : l % r;
}

// The comparisons, for integers, floats and texts alike.
template <typename T>
[[gnu::always_inline]] inline bool compare(int operation, const T& l, const T& r) {
  switch (operation) {
    case TokenEqual:
      return l == r;
    case TokenNotEqual:
      return l != r;
    case TokenLess:
      return l < r;
    case TokenLessOrEqual:
      return l <= r;
    case TokenLarger:
      return l > r;
    default:
      return l >= r;
  }
}

// An operation on two integers; false for the codes that have no operation.
// Inlined into the native path, where it is most of the work; an operation
// known when it is compiled leaves no dispatch at all.
[[gnu::always_inline]] inline bool integerResult(int operation, const VorbicSyntaxNode* p, int l, int r, int& out) {
  switch (operation) {
    case TokenAdd:
      out = wrap(static_cast<uint32_t>(l) + static_cast<uint32_t>(r));
      return true;
    case TokenSub:
      out = wrap(static_cast<uint32_t>(l) - static_cast<uint32_t>(r));
      return true;
    case TokenMul:
      out = wrap(static_cast<uint32_t>(l) * static_cast<uint32_t>(r));
      return true;
    case TokenDiv:
      out = r > 0 ? l / r : integerDivision(p, l, r);  // a positive divisor always has a result
      return true;
    case TokenMOD:
      out = r > 0 ? l % r : integerDivision(p, l, r);
      return true;
    // Each comparison with its own code, so that the inlined comparison needs no second dispatch.
    case TokenEqual:
      out = compare(TokenEqual, l, r);
      return true;
    case TokenNotEqual:
      out = compare(TokenNotEqual, l, r);
      return true;
    case TokenLess:
      out = compare(TokenLess, l, r);
      return true;
    case TokenLessOrEqual:
      out = compare(TokenLessOrEqual, l, r);
      return true;
    case TokenLarger:
      out = compare(TokenLarger, l, r);
      return true;
    case TokenLargerOrEqual:
      out = compare(TokenLargerOrEqual, l, r);
      return true;
    case TokenNOT:
      out = r == 0;
      return true;
    case TokenAND:
      out = l & r;
      return true;
    case TokenOR:
      out = l | r;
      return true;
    case TokenXOR:
      out = l ^ r;
      return true;
    default:
      return false;
  }
}

[[gnu::always_inline]] inline bool integerResult(const VorbicSyntaxNode* p, int l, int r, int& out) {
  return integerResult(p->operation, p, l, r, out);
}

// Arithmetic on two floats, or a comparison giving 1.0 or 0.0.
float floatResult(int operation, float l, float r) {
  switch (operation) {
    case TokenAdd:
      return l + r;
    case TokenSub:
      return l - r;
    case TokenMul:
      return l * r;
    case TokenDiv:
      return l / r;
    default:
      return compare(operation, l, r) ? 1.0f : 0.0f;
  }
}

// The bytes that a value's text takes outside the value: short texts live inside it.
const size_t inlineTextCapacity = std::string().capacity();

size_t textBytes(const VorbicVariable& v) {
  const size_t capacity = v.stringValue.capacity();
  return capacity > inlineTextCapacity ? capacity : 0;
}

VorbicVariable concatenate(const VorbicSyntaxNode* p, const VorbicVariable& l, const VorbicVariable& r) {
  VorbicVariable result;
  result.type = TypeString;
  result.stringValue = l.stringValue;
  result.stringValue += r.type == TypeString ? r.stringValue : textOf(r);
  if (result.stringValue.size() > maxTextLength) operationError(p, "Text too long", "+");
  return result;
}

// How an operation reads its operands: as integers, floats or texts, or not at all.
enum class Reading { Integers, Floats, Texts, Nothing };

// The language's type rules. The kind of the left operand chooses the
// arithmetic and the ordering; a text on either side makes "=" and "<>"
// compare texts; MOD and the logical operators always read integers.
Reading readingOf(int operation, const VorbicVariable& l, const VorbicVariable& r) {
  switch (operation) {
    case TokenEqual:
    case TokenNotEqual:
      return l.type == TypeString || r.type == TypeString ? Reading::Texts : Reading::Integers;
    case TokenMOD:
    case TokenNOT:
    case TokenAND:
    case TokenOR:
    case TokenXOR:
      return Reading::Integers;
    case TokenAdd:
    case TokenSub:
    case TokenMul:
    case TokenDiv:
    case TokenLess:
    case TokenLessOrEqual:
    case TokenLarger:
    case TokenLargerOrEqual:
      break;
    default:
      return Reading::Nothing;
  }
  switch (l.type) {
    case TypeInteger:
      return Reading::Integers;
    case TypeString:
      return operation == TokenAdd ? Reading::Texts : Reading::Integers;
    case TypeFloat:
      return Reading::Floats;
    default:
      return Reading::Nothing;
  }
}

// `l` op `r` for values of any kind.
VorbicVariable applyOperation(const VorbicSyntaxNode* p, const VorbicVariable& l, const VorbicVariable& r) {
  VorbicVariable result;
  int integer;
  switch (readingOf(p->operation, l, r)) {
    case Reading::Integers:
      if (integerResult(p, l.getInteger(), r.getInteger(), integer)) result.setInteger(integer);
      break;
    case Reading::Floats:
      result.setFloat(floatResult(p->operation, l.floatValue, r.getFloat()));
      break;
    case Reading::Texts:
      if (p->operation == TokenAdd) return concatenate(p, l, r);
      result.setInteger(compare(p->operation, textOf(l), textOf(r)));
      break;
    case Reading::Nothing:
      break;
  }
  return result;
}

void combineValues(const VorbicSyntaxNode* p, const VorbicVariable& l, const VorbicVariable& r, VorbicVariable& out) {
  copyValue(out, applyOperation(p, l, r));
}

// Stores the result of `l` op `r` in `out`, which may be one of the operands;
// two integers, the commonest operands, without a call.
[[gnu::always_inline]] inline void combine(const VorbicSyntaxNode* p, const VorbicVariable& l, const VorbicVariable& r,
                                           VorbicVariable& out) {
  int integer;
  if (l.type == TypeInteger && r.type == TypeInteger && integerResult(p, l.integerValue, r.integerValue, integer)) {
    out.setInteger(integer);
  } else {
    combineValues(p, l, r, out);
  }
}

// `integer` op `out` into `out`, for an operation whose left operand was an
// integer held while the right one ran.
[[gnu::always_inline]] inline void combineAfterInteger(const VorbicSyntaxNode* p, int integer, VorbicVariable& out) {
  int result;
  if (out.type == TypeInteger && integerResult(p, integer, out.integerValue, result)) {
    out.setInteger(result);
  } else {
    combineValues(p, integerValue(integer), out, out);
  }
}

}  // namespace

VorbicVariable VorbicScript::evaluate(VorbicSyntaxNode* p) {
  VorbicVariable result;
  evaluateInto(p, result);
  return result;
}

// Evaluates `p` into `out`, a value that the caller owns and that nothing else reads meanwhile.
[[gnu::always_inline]] inline void VorbicScript::evaluateInto(VorbicSyntaxNode* p, VorbicVariable& out) {
  int integer;
  if (integerFastPath(p, integer)) {
    out.setInteger(integer);
    return;
  }
  evaluateInFull(p, out);
}

void VorbicScript::evaluateInFull(VorbicSyntaxNode* p, VorbicVariable& out) { evaluateNode(p, out); }

VORBIC_CALL_PATH void VorbicScript::evaluateNode(VorbicSyntaxNode* p, VorbicVariable& out) {
  switch (p->type) {
    case VorbicVar:
      copyValue(out, getRuntimeVar(p));
      break;
    case VorbicConst:
      copyValue(out, *p->value);
      break;
    case VorbicCall:
      call(p, out);
      return;
    case VorbicEval:
      evaluateOperation(p, out);
      return;
    default:
      throw VorbicRuntimeException("evaluate noneval sentence", *p->name, *p->name, p->line);
  }
  // Calls and operations count the text of their results themselves.
  if (out.type == TypeString) noteText(out.stringValue.size(), p);
}

// Both operands are evaluated, left first: there is no short-circuit. Variables
// and constants are read in place when nothing can run between reading them
// and using them; `out` holds an operand's value while the other one is read.
void VorbicScript::evaluateOperation(VorbicSyntaxNode* p, VorbicVariable& out) { operateOn(p, out); }

// The body of `evaluateOperation`, inlined where the operation is outermost:
// the calls among its operands then run in the same native function.
VORBIC_CALL_PATH void VorbicScript::operateOn(VorbicSyntaxNode* p, VorbicVariable& out) {
  static const VorbicVariable missing;
  auto isLeaf = [](const VorbicSyntaxNode* n) { return !n || n->type == VorbicVar || n->type == VorbicConst; };
  auto leafValue = [&](VorbicSyntaxNode* n) -> const VorbicVariable& {
    if (!n) return missing;
    return n->type == VorbicVar ? getRuntimeVar(n) : *n->value;
  };
  VorbicSyntaxNode* left = p->left;
  VorbicSyntaxNode* right = p->right;
  int integer;
  if (!isLeaf(right) && left && integerFastPath(left, integer)) {
    // `N * 2 + F(N)`: the left operand holds no text while the right one runs.
    evaluateNode(right, out);
    combineAfterInteger(p, integer, out);
  } else if (!isLeaf(right)) {
    VorbicVariable leftValue;
    // A call runs here, as the right operand does.
    if (left && left->type == VorbicCall) {
      call(left, leftValue);
    } else if (left) {
      evaluateInFull(left, leftValue);
    }
    operateAfterLeft(p, leftValue, out);
  } else if (isLeaf(left)) {
    combine(p, leafValue(left), leafValue(right), out);
  } else {
    evaluateNode(left, out);
    combine(p, out, leafValue(right), out);
  }
  if (out.type == TypeString) noteText(out.stringValue.size(), p);
}

// `leftValue` op the right operand of `p` into `out`. While the right operand
// runs script code, the left one holds its text outside the frames.
VORBIC_CALL_PATH void VorbicScript::operateAfterLeft(VorbicSyntaxNode* p, const VorbicVariable& leftValue,
                                                     VorbicVariable& out) {
  const size_t held = textBytes(leftValue);
  heldText += held;
  ScopeExit release([&] { heldText -= held; });
  evaluateNode(p->right, out);
  combine(p, leftValue, out, out);
}

// Counts text that an evaluation has copied or made; after enough of it, the
// text that all values hold is counted, and more than the bound is an error.
void VorbicScript::noteText(size_t size, const VorbicSyntaxNode* where) {
  textSinceCount += size;
  if (textSinceCount >= textCountInterval) countLiveText(where);
}

void VorbicScript::countLiveText(const VorbicSyntaxNode* where) {
  size_t live = heldText;
  for (const VorbicVariable& value : runtimeStack) live += textBytes(value);
  for (const auto& entry : globals) live += textBytes(*entry.second);
  textSinceCount = 0;
  // The more values a count walks, the more copying until the next one.
  textCountInterval = std::clamp(64 * (runtimeStack.size() + globals.size()), minTextCountInterval, maxLiveText);
  if (live > maxLiveText) {
    VorbicRuntimeException e("Too much text in use", moreThan(maxLiveText), functionName(where), where->sourceLine);
    e.locate(fileOf(where), where->sourceLine);
    throw e;
  }
}

// The one choice between the two ways of evaluating: a tree without calls
// whose leaves all hold integers is computed natively, without value objects;
// false once a leaf holds anything else, and the tree is then evaluated in
// full. Leaves are visited in evaluation order, so the errors met on the way
// are the ones that the full evaluation would raise.
[[gnu::always_inline]] inline bool VorbicScript::integerFastPath(VorbicSyntaxNode* p, int& out) {
  if (!p->callFree) return false;
  return p->type == VorbicEval ? p->native(*this, p, out) : integerValueOf(p, out);
}


[[gnu::always_inline]] inline bool VorbicScript::integerOperation(VorbicSyntaxNode* p, int& out) {
  int l;
  int r;
  return integerValueOf(p->left, l) && integerValueOf(p->right, r) && integerResult(p, l, r, out);
}

[[gnu::always_inline]] inline bool VorbicScript::integerValueOf(VorbicSyntaxNode* p, int& out) {
  // As `getRuntimeVar`, with the operations, which have no slot, told apart
  // only after the resolved leaves, the commonest nodes.
  const VorbicVariable* leaf;
  if (p->slot >= 0) {
    leaf = &runtimeStack[frameBase + p->slot];
  } else if (p->slot == globalSlot) {
    leaf = p->value;
  } else if (p->type == VorbicEval) {
    return p->native(*this, p, out);
  } else {
    leaf = &resolveVariable(p);
  }
  out = leaf->integerValue;
  return leaf->type == TypeInteger;
}

// An operation's native code is chosen by the operation and by where its
// operands are, once both are known: a slot of the frame, a value that stays
// in place (a global or a constant), or another operation, since a tree
// without calls has no other nodes.
namespace {
// A step's right operand may also be an integer constant, held in the step, a
// constant divisor, or a frame slot's quotient or remainder by one, see
// `divideByConstant`.
enum OperandPlace {
  FrameOperand,
  StoredOperand,
  OtherOperand,
  ConstantOperand,
  DivisorOperand,
  QuotientOperand,
  RemainderOperand,
  UnresolvedOperand
};

// The tables that choose a step's code by where its operands are list the
// places of a right operand in this order: `code(ARGUMENTS, place)` names each one's code.
#define VORBIC_BY_RIGHT_PLACE(code, ...)                                                            \
  {code(__VA_ARGS__, FrameOperand), code(__VA_ARGS__, StoredOperand), code(__VA_ARGS__, OtherOperand), \
   code(__VA_ARGS__, ConstantOperand)}

OperandPlace placeOf(const VorbicSyntaxNode* operand) {
  if (operand->slot >= 0) return FrameOperand;
  if (operand->slot == globalSlot) return StoredOperand;
  return operand->type == VorbicVar ? UnresolvedOperand : OtherOperand;
}
}  // namespace

template <int place>
[[gnu::always_inline]] inline bool VorbicScript::nativeOperand(VorbicSyntaxNode* p, int& out) {
  if constexpr (place == FrameOperand) {
    const VorbicVariable& leaf = runtimeStack[frameBase + p->slot];
    out = leaf.integerValue;
    return leaf.type == TypeInteger;
  } else if constexpr (place == StoredOperand) {
    out = p->value->integerValue;
    return p->value->type == TypeInteger;
  } else {
    return p->native(*this, p, out);
  }
}

template <int operation, int leftPlace, int rightPlace>
bool VorbicScript::nativeOperation(VorbicScript& script, VorbicSyntaxNode* p, int& out) {
  int l;
  int r;
  return script.nativeOperand<leftPlace>(p->left, l) && script.nativeOperand<rightPlace>(p->right, r) &&
         integerResult(operation, p, l, r, out);
}

template <int operation>
VorbicNativeOperation VorbicScript::nativeOperationAt(int leftPlace, int rightPlace) {
  static constexpr VorbicNativeOperation byPlaces[3][3] = {
      {&nativeOperation<operation, FrameOperand, FrameOperand>, &nativeOperation<operation, FrameOperand, StoredOperand>,
       &nativeOperation<operation, FrameOperand, OtherOperand>},
      {&nativeOperation<operation, StoredOperand, FrameOperand>, &nativeOperation<operation, StoredOperand, StoredOperand>,
       &nativeOperation<operation, StoredOperand, OtherOperand>},
      {&nativeOperation<operation, OtherOperand, FrameOperand>, &nativeOperation<operation, OtherOperand, StoredOperand>,
       &nativeOperation<operation, OtherOperand, OtherOperand>},
  };
  return byPlaces[leftPlace][rightPlace];
}

// The operations with code of their own for integer operands, in the
// operation nodes and in the steps alike.
#define VORBIC_INTEGER_OPERATIONS(X)                                                                        \
  X(TokenAdd) X(TokenSub) X(TokenMul) X(TokenDiv) X(TokenMOD) X(TokenEqual) X(TokenNotEqual) X(TokenLess) \
  X(TokenLessOrEqual) X(TokenLarger) X(TokenLargerOrEqual) X(TokenNOT) X(TokenAND) X(TokenOR) X(TokenXOR)

// The first native runs of an operation: variables are found on their first
// use, so the operation runs in general until both of its operands are
// known, and then chooses its code for good.
bool VorbicScript::chooseNativeOperation(VorbicScript& script, VorbicSyntaxNode* p, int& out) {
  const OperandPlace left = placeOf(p->left);
  const OperandPlace right = placeOf(p->right);
  if (left == UnresolvedOperand || right == UnresolvedOperand) return script.integerOperation(p, out);
  switch (p->operation) {
#define VORBIC_NATIVE(code)                           \
  case code:                                          \
    p->native = nativeOperationAt<code>(left, right); \
    break;
    VORBIC_INTEGER_OPERATIONS(VORBIC_NATIVE)
#undef VORBIC_NATIVE
    default:
      p->native = &generalNativeOperation;
  }
  return p->native(script, p, out);
}

// The codes without an operation have no value on the native path.
bool VorbicScript::generalNativeOperation(VorbicScript& script, VorbicSyntaxNode* p, int& out) {
  return script.integerOperation(p, out);
}

[[gnu::always_inline]] inline bool VorbicScript::isTrue(VorbicSyntaxNode* condition) {
  int integer;
  return integerFastPath(condition, integer) ? integer != 0 : valueIsTrue(condition);
}

// The general path of `isTrue`, kept out of the loops that inline the native one.
bool VorbicScript::valueIsTrue(VorbicSyntaxNode* condition) {
  VorbicVariable value;
  evaluateNode(condition, value);
  return value.getInteger() != 0;
}

// The storage of the variable that `p` names: a slot of the running frame or a
// global. A constant's node reads its value here too, like a global's.
[[gnu::always_inline]] inline VorbicVariable& VorbicScript::getRuntimeVar(VorbicSyntaxNode* p) {
  if (p->slot >= 0) return runtimeStack[frameBase + p->slot];
  if (p->slot == globalSlot) return *p->value;
  return resolveVariable(p);
}

// Finds a variable on its first use and keeps where it is: the tables no
// longer change once the function has been parsed.
VorbicVariable& VorbicScript::resolveVariable(VorbicSyntaxNode* p) {
  if (!findVariable(p)) {
    const VorbicSyntaxNode* f = p->function;
    throw VorbicRuntimeException("variable not found", *p->name, f ? *f->name : *p->name, f ? f->line : p->line);
  }
  return getRuntimeVar(p);
}

// Resolves the variable that `p` names, if there is one.
bool VorbicScript::findVariable(VorbicSyntaxNode* p) {
  if (p->slot != unresolvedSlot) return true;
  const VorbicSyntaxNode* f = p->function;
  if (f) {
    auto local = f->record->localVariables.find(*p->name);
    if (local != f->record->localVariables.end()) {
      p->slot = local->second->index;
      return true;
    }
  }
  auto global = globals.find(*p->name);
  if (global == globals.end()) return false;
  p->slot = globalSlot;
  p->value = global->second;
  return true;
}

// ================================================================ compiler

// A function's statements become steps on its first call, once its body is
// whole. Each step that begins a statement, a branch's body or a pass of a
// loop asks first whether the script must stop, as many times as the
// statements it stands for; stopping leaves the function, as EXIT FUNCTION
// does, and the next statement of the caller stops in turn. An exit jumps:
// EXIT FOR and EXIT DO to the end of the innermost loop, or outside any loop
// to the next statement of the function's body; EXIT FUNCTION to the end.
//
// An assignment or a test whose expression is one operation without calls
// reads its operands and writes its variable where they were found when
// compiled, with code chosen for the operator and for where each one is; as
// on the native path, two integers are combined there, and anything else is
// evaluated in full.

namespace {

// Where the steps find a frame slot, see `frameSlot`.
int32_t frameOffset(int slot) { return slot * static_cast<int32_t>(sizeof(VorbicVariable)); }

// What a step that tests a condition does before and after the test.
enum TestForm { BranchForm, BranchElseForm, LoopEnterForm, LoopAgainForm, UntilEnterForm, UntilAgainForm };

// The step code that `choose` gives for the test form `form`, which it takes
// as a constant, so that each form's code is chosen from its own template.
template <typename Choose>
VorbicStepCode byTestForm(int form, Choose choose) {
  switch (form) {
    case BranchForm:
      return choose(std::integral_constant<int, BranchForm>());
    case BranchElseForm:
      return choose(std::integral_constant<int, BranchElseForm>());
    case LoopEnterForm:
      return choose(std::integral_constant<int, LoopEnterForm>());
    case LoopAgainForm:
      return choose(std::integral_constant<int, LoopAgainForm>());
    case UntilEnterForm:
      return choose(std::integral_constant<int, UntilEnterForm>());
    default:
      return choose(std::integral_constant<int, UntilAgainForm>());
  }
}

}  // namespace

struct VorbicScript::CodeBuilder {
  explicit CodeBuilder(std::vector<VorbicStep>& steps) : steps(steps) {}

  size_t add(VorbicStepCode run, VorbicSyntaxNode* node) {
    steps.push_back({run, nullptr, nullptr, 0, node, {}, {}, {}});
    return steps.size() - 1;
  }
  int32_t here() const { return static_cast<int32_t>(steps.size()); }
  void land(const std::vector<size_t>& jumps) {
    for (size_t jump : jumps) steps[jump].target = here();
  }

  std::vector<VorbicStep>& steps;
  std::vector<size_t>* loopExits = nullptr;  // of the innermost loop, or of the body's statement
  std::vector<size_t>* selectExits = nullptr;
  std::vector<size_t> functionExits;
};

// The code is kept only once whole: an allocation that fails part-way leaves
// the function to be compiled again on its next call.
void VorbicScript::compileFunction(VorbicSyntaxNode* func) {
  std::vector<VorbicStep> steps;
  CodeBuilder code(steps);
  for (VorbicSyntaxNode* sentence : func->sentences) {
    std::vector<size_t> exits;
    code.loopExits = &exits;
    compileStatement(sentence, code);
    code.land(exits);
  }
  code.land(code.functionExits);
  code.add(&stepReturn, func);
  // A jump goes on to where it leads: the steps that lead to it go there at
  // once; those that lead to the end end the function themselves.
  const auto land = [&steps](size_t index) -> const VorbicStep* {
    while (steps[index].run == &stepJump) index = steps[index].target;
    return steps[index].run == &stepReturn ? nullptr : steps.data() + index;
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].jump = land(steps[i].target);
    steps[i].next = i + 1 < steps.size() ? land(i + 1) : nullptr;
  }
  func->record->code = std::move(steps);  // the steps stay where they are
}

// The statements from `first` on, up to `stop` or the end of their list.
void VorbicScript::compileSequence(VorbicSyntaxNode* first, const VorbicSyntaxNode* stop, CodeBuilder& code) {
  for (VorbicSyntaxNode* p = first; p != stop; p = p->next) compileStatement(p, code);
}

void VorbicScript::compileStatement(VorbicSyntaxNode* p, CodeBuilder& code) {
  switch (p->type) {
    case VorbicAssignment:
      compileAssignment(p, code);
      return;
    case VorbicCall:
      code.add(&stepCall, p);
      return;
    case VorbicCondition:
      compileBranch(p, code);
      return;
    case VorbicLoop:
      compileLoop(p, code);
      return;
    case VorbicScope:
      code.add(&stepCheck, p);
      compileSequence(p->sentences.front(), nullptr, code);
      return;
    case VorbicSelect: {
      std::vector<size_t> exits;
      std::vector<size_t>* const outer = code.selectExits;
      code.selectExits = &exits;
      code.add(&stepCheck, p);
      compileSequence(p->sentences.front(), nullptr, code);
      code.selectExits = outer;
      code.land(exits);
      return;
    }
    case VorbicExit:
      compileExit(p, code);
      return;
    case VorbicFunction:
    case VorbicVar:
      code.add(&stepCheck, p);
      return;
    default:
      code.add(&stepUnknown, p);
  }
}

void VorbicScript::compileAssignment(VorbicSyntaxNode* p, CodeBuilder& code) {
  VorbicSyntaxNode* expression = p->expression;
  VorbicStep& step = code.steps[code.add(expression->callFree ? &stepAssign : assignWithCallsCode(expression), p)];
  int leftPlace;
  int rightPlace;
  if (!findVariable(p) || !operationOperands(expression, step, leftPlace, rightPlace)) return;
  if (expression->operation == TokenDiv || expression->operation == TokenMOD) {
    rightPlace = step.right.place = divisorPlace(expression->right, step.right);
  }
  if (rightPlace == OtherOperand && hasDividedCode(expression->operation)) {
    rightPlace = step.right.place = dividedPlace(expression->right, step.right);
  }
  const int toPlace = p->slot >= 0 ? FrameOperand : StoredOperand;
  step.to.place = toPlace;
  step.to.offset = frameOffset(p->slot);
  step.to.value = p->value;
  if (VorbicStepCode run = assignOperationCode(expression->operation, leftPlace, rightPlace, toPlace)) step.run = run;
}

// The branch's step asks again whether to stop before the body it takes.
void VorbicScript::compileBranch(VorbicSyntaxNode* p, CodeBuilder& code) {
  const size_t branch = addTest(p->conditionFalse ? BranchElseForm : BranchForm, p, code);
  compileSequence(p->conditionTrue->sentences.front(), nullptr, code);
  if (!p->conditionFalse) {
    code.steps[branch].target = code.here();
    return;
  }
  const size_t skip = code.add(&stepJump, p);
  code.steps[branch].target = code.here();
  compileSequence(p->conditionFalse->sentences.front(), nullptr, code);
  code.steps[skip].target = code.here();
}

// A WHILE-form loop runs while its condition holds, an UNTIL-form loop until
// it does; a counting loop's last statement is its increment, which an exit skips.
void VorbicScript::compileLoop(VorbicSyntaxNode* p, CodeBuilder& code) {
  const bool counting = p->operation == TokenFOR;
  const bool runWhile = counting || p->conditionTrue != nullptr;
  VorbicSyntaxNode* body = runWhile ? p->conditionTrue : p->conditionFalse;
  if (!body) {
    code.add(&stepCheck, p);
    return;
  }
  const size_t enter = addTest(runWhile ? LoopEnterForm : UntilEnterForm, p, code);
  const int32_t bodyStart = code.here();
  std::vector<size_t> exits;
  std::vector<size_t>* const outer = code.loopExits;
  code.loopExits = &exits;
  VorbicSyntaxNode* increment = counting ? body->sentences.back() : nullptr;
  compileSequence(body->sentences.front(), increment, code);
  if (increment) compileAssignment(increment, code);
  const size_t again = addTest(runWhile ? LoopAgainForm : UntilAgainForm, p, code);
  code.steps[again].target = bodyStart;
  if (increment) fuseCount(code.steps[again - 1], code.steps[again]);
  code.loopExits = outer;
  code.land(exits);
  code.steps[enter].target = code.here();
}

void VorbicScript::compileExit(VorbicSyntaxNode* p, CodeBuilder& code) {
  std::vector<size_t>* exits;
  switch (p->operation) {
    case TokenSELECT:
      exits = code.selectExits;  // made only as the last statement of a CASE
      break;
    case TokenFOR:
    case TokenDO:
      exits = code.loopExits;
      break;
    case TokenFUNCTION:
      exits = &code.functionExits;
      break;
    default:
      code.add(&stepCheck, p);
      return;
  }
  exits->push_back(code.add(&stepExit, p));
}

// The usual counting loop, `v = v + s` then `v <= b` (or `v >= b`), with
// the variable and the step in place, runs its increment and its test in the
// increment's step, which reads the test's operands from the step after it.
void VorbicScript::fuseCount(VorbicStep& increment, const VorbicStep& test) {
  if (increment.run == &stepAssign || !increment.node->expression->callFree) return;  // no operands in place
  if (test.run == &stepTest<LoopAgainForm> || increment.node->expression->operation != TokenAdd) return;
  const auto same = [](const VorbicStepOperand& a, const VorbicStepOperand& b) {
    return a.place == b.place && a.offset == b.offset && a.value == b.value;
  };
  const VorbicStepOperand& counter = increment.to;
  const int stepPlace = increment.right.place;
  if (!same(increment.left, counter) || !same(test.left, counter)) return;
  if (stepPlace != FrameOperand && stepPlace != StoredOperand && stepPlace != ConstantOperand) return;
  const int operation = test.node->expression->operation;
  if (operation == TokenLessOrEqual) {
    increment.run = countingLoopCode<TokenLessOrEqual>(counter.place, increment.right.place, test.right.place);
  } else if (operation == TokenLargerOrEqual) {
    increment.run = countingLoopCode<TokenLargerOrEqual>(counter.place, increment.right.place, test.right.place);
  }
}

// A step of the form that tests the condition of `p`.
size_t VorbicScript::addTest(int form, VorbicSyntaxNode* p, CodeBuilder& code) {
  const size_t index = code.add(byTestForm(form, [](auto testForm) -> VorbicStepCode { return &stepTest<testForm>; }), p);
  VorbicStep& step = code.steps[index];
  int leftPlace;
  int rightPlace;
  if (!operationOperands(p->expression, step, leftPlace, rightPlace)) return index;
  const int operation = p->expression->operation;
  // An UNTIL-form test of one comparison runs as any test.
  VorbicStepCode run = byTestForm(form, [&](auto testForm) -> VorbicStepCode {
    if constexpr (testForm == UntilEnterForm || testForm == UntilAgainForm) {
      return nullptr;
    } else {
      return compareCode<testForm>(operation, leftPlace, rightPlace);
    }
  });
  if (!run) run = logicTestCode(form, p->expression);
  if (run) step.run = run;
  return index;
}

namespace {
bool isComparison(int operation) {
  return operation == TokenEqual || (operation >= TokenLarger && operation <= TokenNotEqual);
}
}  // namespace

// Whether `p` compares two variables or constants, each found now.
bool VorbicScript::comparesLeaves(VorbicSyntaxNode* p) {
  if (!p || p->type != VorbicEval || !isComparison(p->operation) || !p->left || !p->right) return false;
  const auto isLeaf = [this](VorbicSyntaxNode* n) {
    return (n->type == VorbicVar || n->type == VorbicConst) && findVariable(n);
  };
  return isLeaf(p->left) && isLeaf(p->right);
}

// The step of a test `A AND B` or `A OR B` of two comparisons of variables or
// constants, which runs them itself; null for any other test.
VorbicStepCode VorbicScript::logicTestCode(int form, VorbicSyntaxNode* condition) {
  const int operation = condition->operation;
  if (condition->type != VorbicEval || (operation != TokenAND && operation != TokenOR) || !condition->callFree ||
      !comparesLeaves(condition->left) || !comparesLeaves(condition->right)) {
    return nullptr;
  }
  return byTestForm(form, [operation](auto testForm) -> VorbicStepCode {
    return operation == TokenAND ? &stepLogicTest<TokenAND, testForm> : &stepLogicTest<TokenOR, testForm>;
  });
}

// Whether `operation` is one operation without calls whose operands the
// step can read directly; if so, where they are.
bool VorbicScript::operationOperands(VorbicSyntaxNode* operation, VorbicStep& step, int& leftPlace, int& rightPlace) {
  if (operation->type != VorbicEval || !operation->callFree || !operation->left || !operation->right) return false;
  leftPlace = step.left.place = operandPlace(operation->left, step.left);
  rightPlace = operandPlace(operation->right, step.right);
  rightPlace = step.right.place = constantPlace(operation->right, rightPlace, step.right);
  return leftPlace != UnresolvedOperand && rightPlace != UnresolvedOperand;
}

// An integer constant as a right operand is held in the step, which saves
// reading it and its kind: constants never change.
int VorbicScript::constantPlace(const VorbicSyntaxNode* p, int place, VorbicStepOperand& operand) {
  if (p->type != VorbicConst || p->value->type != TypeInteger) return place;
  operand.integer = p->value->integerValue;
  return ConstantOperand;
}

// A constant integer of at least 2 as the right operand of a division is a
// divisor: the step divides by multiplying with its reciprocal, for division
// takes the processor many times longer. The reciprocal m = ceil(2^64 / d)
// gives floor(x / d) as floor(x * m / 2^64) for every x below 2^32, and so
// for the magnitude of every 32-bit integer: m * d - 2^64 < d <= 2^32 bounds
// the error below one (Granlund and Montgomery, 1994).
int VorbicScript::divisorPlace(const VorbicSyntaxNode* p, VorbicStepOperand& operand) {
  if (p->type != VorbicConst || p->value->type != TypeInteger || p->value->integerValue < 2) return operand.place;
  operand.integer = p->value->integerValue;
  operand.multiplier = std::numeric_limits<uint64_t>::max() / static_cast<uint64_t>(operand.integer) + 1;
  return DivisorOperand;
}

// A frame slot divided by a constant divisor, `I MOD 7`, as the right operand
// of an arithmetic step: the step divides it itself, without the node's call.
int VorbicScript::dividedPlace(VorbicSyntaxNode* p, VorbicStepOperand& operand) {
  if (p->type != VorbicEval || (p->operation != TokenMOD && p->operation != TokenDiv)) return OtherOperand;
  VorbicStepOperand dividend;
  if (operandPlace(p->left, dividend) != FrameOperand || divisorPlace(p->right, operand) != DivisorOperand) {
    return OtherOperand;
  }
  operand.offset = dividend.offset;
  return p->operation == TokenMOD ? RemainderOperand : QuotientOperand;
}

// Resolves a variable now, as its first use would: the tables no longer change.
int VorbicScript::operandPlace(VorbicSyntaxNode* p, VorbicStepOperand& operand) {
  switch (p->type) {
    case VorbicConst:
      operand.value = p->value;
      return StoredOperand;
    case VorbicVar:
      if (!findVariable(p)) return UnresolvedOperand;
      operand.offset = frameOffset(p->slot);
      operand.value = p->value;
      return p->slot >= 0 ? FrameOperand : StoredOperand;
    case VorbicEval:
      operand.node = p;
      return OtherOperand;
    default:
      return UnresolvedOperand;
  }
}

// ================================================================ steps

void VorbicScript::runCode(const VorbicStep* code) {
  for (const VorbicStep* step = code; step; step = step->run(*this, step)) {
  }
}

namespace {

// `l` / `r` or `l` MOD `r` for the divisor `r` that `divisor` describes, see `divisorPlace`.
template <int operation>
[[gnu::always_inline]] inline int divideByConstant(int l, int r, const VorbicStepOperand& divisor) {
  const uint32_t magnitude = l < 0 ? 0u - static_cast<uint32_t>(l) : static_cast<uint32_t>(l);
  const auto quotient = static_cast<int>((static_cast<unsigned __int128>(magnitude) * divisor.multiplier) >> 64);
  const int truncated = l < 0 ? -quotient : quotient;  // below 2^31 in magnitude, for r is at least 2
  return operation == TokenDiv ? truncated : l - truncated * r;
}

}  // namespace

// An offset in bytes saves scaling the slot in every step that reads the frame.
[[gnu::always_inline]] inline VorbicVariable& VorbicScript::frameSlot(const VorbicStepOperand& operand) {
  return *reinterpret_cast<VorbicVariable*>(reinterpret_cast<char*>(frame) + operand.offset);
}

template <int place>
[[gnu::always_inline]] inline bool VorbicScript::stepOperand(const VorbicStepOperand& operand, int& out) {
  if constexpr (place == FrameOperand) {
    const VorbicVariable& leaf = frameSlot(operand);
    out = leaf.integerValue;
    return leaf.type == TypeInteger;
  } else if constexpr (place == StoredOperand) {
    out = operand.value->integerValue;
    return operand.value->type == TypeInteger;
  } else if constexpr (place == ConstantOperand || place == DivisorOperand) {
    out = operand.integer;
    return true;
  } else if constexpr (place == QuotientOperand || place == RemainderOperand) {
    const VorbicVariable& dividend = frameSlot(operand);
    out = divideByConstant<place == QuotientOperand ? TokenDiv : TokenMOD>(dividend.integerValue, operand.integer,
                                                                            operand);
    return dividend.type == TypeInteger;
  } else {
    return operand.node->native(*this, operand.node, out);
  }
}

template <int place>
[[gnu::always_inline]] inline VorbicVariable& VorbicScript::stepTarget(const VorbicStepOperand& operand) {
  if constexpr (place == FrameOperand) {
    return frameSlot(operand);
  } else {
    return *operand.value;
  }
}

const VorbicStep* VorbicScript::stepCheck(VorbicScript& script, const VorbicStep* step) {
  return script.shouldStop() ? nullptr : step->next;
}

const VorbicStep* VorbicScript::stepAssign(VorbicScript& script, const VorbicStep* step) {
  if (script.shouldStop()) return nullptr;
  script.assign(step->node);
  return step->next;
}

// An assignment of an expression with calls, which has no native path.
const VorbicStep* VorbicScript::stepAssignValue(VorbicScript& script, const VorbicStep* step) {
  if (script.shouldStop()) return nullptr;
  script.assignValue(step->node);
  return step->next;
}

// The rest of an assignment `X = L op F(...)` once L's integer and the call's
// value are known, the call's value not an integer or the operation not one
// on integers: as the operation and the assignment finish in general.
void VorbicScript::assignAfterInteger(VorbicSyntaxNode* p, int integer, VorbicVariable& value) {
  VorbicSyntaxNode* operation = p->expression;
  combineAfterInteger(operation, integer, value);
  if (value.type == TypeString) noteText(value.stringValue.size(), operation);
  copyValue(getRuntimeVar(p), std::move(value));
}

// `X = L op F(...)` with L's integer known and F a plain call.
VORBIC_CALL_PATH void VorbicScript::assignIntegerWithCall(VorbicSyntaxNode* p, int left) {
  VorbicSyntaxNode* operation = p->expression;
  int right = 0;
  int result;
  std::optional<VorbicVariable> value;
  const bool integer = plainCall(operation->right, right, value);
  if (integer && integerResult(operation, left, right, result)) {
    getRuntimeVar(p).setInteger(result);
    return;
  }
  if (integer) value.emplace(integerValue(right));
  assignAfterInteger(p, left, *value);
}

// The assignments whose calls are plain (see `plainCall`): `X = F(...)`,
// `X = L op F(...)` with L free of calls, and `X = F(...) op G(...)`. Integer
// results go straight to the variable; any other value finishes the
// assignment as the general path does.
const VorbicStep* VorbicScript::stepAssignCall(VorbicScript& script, const VorbicStep* step) {
  if (script.shouldStop()) return nullptr;
  VorbicSyntaxNode* p = step->node;
  int integer = 0;
  std::optional<VorbicVariable> value;
  if (script.plainCall(p->expression, integer, value)) {
    script.getRuntimeVar(p).setInteger(integer);
  } else {
    copyValue(script.getRuntimeVar(p), std::move(*value));
  }
  return step->next;
}

const VorbicStep* VorbicScript::stepAssignOperandCall(VorbicScript& script, const VorbicStep* step) {
  if (script.shouldStop()) return nullptr;
  VorbicSyntaxNode* p = step->node;
  int left;
  if (script.integerFastPath(p->expression->left, left)) {
    script.assignIntegerWithCall(p, left);
  } else {
    script.assignInFull(p);  // the left operand has no integer value, and the general path reads it again
  }
  return step->next;
}

const VorbicStep* VorbicScript::stepAssignCalls(VorbicScript& script, const VorbicStep* step) {
  if (script.shouldStop()) return nullptr;
  VorbicSyntaxNode* p = step->node;
  int left = 0;
  std::optional<VorbicVariable> value;
  if (script.plainCall(p->expression->left, left, value)) {
    script.assignIntegerWithCall(p, left);
  } else {
    script.assignAfterLeft(p, *value);
  }
  return step->next;
}

// The rest of `X = F(...) op G(...)` once F has given a value other than an integer.
void VorbicScript::assignAfterLeft(VorbicSyntaxNode* p, const VorbicVariable& leftValue) {
  VorbicSyntaxNode* operation = p->expression;
  VorbicVariable value;
  operateAfterLeft(operation, leftValue, value);
  if (value.type == TypeString) noteText(value.stringValue.size(), operation);
  copyValue(getRuntimeVar(p), std::move(value));
}

// The step of an assignment whose expression has calls.
VorbicStepCode VorbicScript::assignWithCallsCode(const VorbicSyntaxNode* expression) {
  if (isPlainCall(expression)) return &stepAssignCall;
  if (expression->type != VorbicEval || !expression->left || !isPlainCall(expression->right)) return &stepAssignValue;
  if (expression->left->callFree) return &stepAssignOperandCall;
  return isPlainCall(expression->left) ? &stepAssignCalls : &stepAssignValue;
}

// The general path of the steps that assign natively, kept out of their code.
void VorbicScript::assignInFull(VorbicSyntaxNode* p) { assignValue(p); }

template <int operation, int leftPlace, int rightPlace, int toPlace>
const VorbicStep* VorbicScript::stepAssignOperation(VorbicScript& script, const VorbicStep* step) {
  if (script.shouldStop()) return nullptr;
  int l;
  int r;
  int result;
  if constexpr (rightPlace == DivisorOperand) {
    if (script.stepOperand<leftPlace>(step->left, l) && script.stepOperand<rightPlace>(step->right, r)) {
      script.stepTarget<toPlace>(step->to).setInteger(divideByConstant<operation>(l, r, step->right));
      return step->next;
    }
  } else if (script.stepOperand<leftPlace>(step->left, l) && script.stepOperand<rightPlace>(step->right, r) &&
             integerResult(operation, step->node->expression, l, r, result)) {
    script.stepTarget<toPlace>(step->to).setInteger(result);
    return step->next;
  }
  script.assignInFull(step->node);
  return step->next;
}

template <int operation>
VorbicStepCode VorbicScript::assignOperationAt(int leftPlace, int rightPlace, int toPlace) {
#define VORBIC_ASSIGN_CODE(left, to, right) &stepAssignOperation<operation, left, right, to>
#define VORBIC_ASSIGN(to)                                         \
  {VORBIC_BY_RIGHT_PLACE(VORBIC_ASSIGN_CODE, FrameOperand, to),  \
   VORBIC_BY_RIGHT_PLACE(VORBIC_ASSIGN_CODE, StoredOperand, to), \
   VORBIC_BY_RIGHT_PLACE(VORBIC_ASSIGN_CODE, OtherOperand, to)}
  static constexpr VorbicStepCode byPlaces[2][3][4] = {VORBIC_ASSIGN(FrameOperand), VORBIC_ASSIGN(StoredOperand)};
#undef VORBIC_ASSIGN_CODE
#undef VORBIC_ASSIGN
  return byPlaces[toPlace][leftPlace][rightPlace];
}

template <int operation>
VorbicStepCode VorbicScript::divisorAssignAt(int leftPlace, int toPlace) {
  static constexpr VorbicStepCode byPlaces[2][3] = {
      {&stepAssignOperation<operation, FrameOperand, DivisorOperand, FrameOperand>,
       &stepAssignOperation<operation, StoredOperand, DivisorOperand, FrameOperand>,
       &stepAssignOperation<operation, OtherOperand, DivisorOperand, FrameOperand>},
      {&stepAssignOperation<operation, FrameOperand, DivisorOperand, StoredOperand>,
       &stepAssignOperation<operation, StoredOperand, DivisorOperand, StoredOperand>,
       &stepAssignOperation<operation, OtherOperand, DivisorOperand, StoredOperand>}};
  return byPlaces[toPlace][leftPlace];
}

template <int operation>
VorbicStepCode VorbicScript::dividedAssignAt(int leftPlace, int rightPlace, int toPlace) {
#define VORBIC_DIVIDED(to)                                                                 \
  {{&stepAssignOperation<operation, FrameOperand, QuotientOperand, to>,                    \
    &stepAssignOperation<operation, FrameOperand, RemainderOperand, to>},                  \
   {&stepAssignOperation<operation, StoredOperand, QuotientOperand, to>,                   \
    &stepAssignOperation<operation, StoredOperand, RemainderOperand, to>},                 \
   {&stepAssignOperation<operation, OtherOperand, QuotientOperand, to>,                    \
    &stepAssignOperation<operation, OtherOperand, RemainderOperand, to>}}
  static constexpr VorbicStepCode byPlaces[2][3][2] = {VORBIC_DIVIDED(FrameOperand), VORBIC_DIVIDED(StoredOperand)};
#undef VORBIC_DIVIDED
  return byPlaces[toPlace][leftPlace][rightPlace - QuotientOperand];
}

// The operations whose steps take a divided frame slot as their right operand, see `dividedPlace`.
bool VorbicScript::hasDividedCode(int operation) {
  return operation == TokenAdd || operation == TokenSub || operation == TokenMul;
}

// Null for the codes without an operation.
VorbicStepCode VorbicScript::assignOperationCode(int operation, int leftPlace, int rightPlace, int toPlace) {
  if (rightPlace == QuotientOperand || rightPlace == RemainderOperand) {
    switch (operation) {
      case TokenAdd:
        return dividedAssignAt<TokenAdd>(leftPlace, rightPlace, toPlace);
      case TokenSub:
        return dividedAssignAt<TokenSub>(leftPlace, rightPlace, toPlace);
      default:
        return dividedAssignAt<TokenMul>(leftPlace, rightPlace, toPlace);
    }
  }
  if (rightPlace == DivisorOperand) {
    return operation == TokenDiv ? divisorAssignAt<TokenDiv>(leftPlace, toPlace)
                                 : divisorAssignAt<TokenMOD>(leftPlace, toPlace);
  }
  switch (operation) {
#define VORBIC_ASSIGN(code) \
  case code:                \
    return assignOperationAt<code>(leftPlace, rightPlace, toPlace);
    VORBIC_INTEGER_OPERATIONS(VORBIC_ASSIGN)
#undef VORBIC_ASSIGN
    default:
      return nullptr;
  }
}

template <int operation, int counterPlace, int stepPlace, int limitPlace>
const VorbicStep* VorbicScript::stepCountingLoop(VorbicScript& script, const VorbicStep* step) {
  if (script.shouldStop()) return nullptr;
  int l;
  int r;
  if (script.stepOperand<counterPlace>(step->left, l) && script.stepOperand<stepPlace>(step->right, r)) {
    script.stepTarget<counterPlace>(step->to).setInteger(wrap(static_cast<uint32_t>(l) + static_cast<uint32_t>(r)));
  } else {
    script.assignInFull(step->node);
  }
  const VorbicStep* test = step->next;
  bool holds;
  if (script.stepOperand<counterPlace>(test->left, l) && script.stepOperand<limitPlace>(test->right, r)) {
    holds = compare(operation, l, r);
  } else {
    holds = script.valueIsTrue(test->node->expression);
  }
  return afterTest<LoopAgainForm>(script, test, holds);
}

template <int operation>
VorbicStepCode VorbicScript::countingLoopCode(int counterPlace, int stepPlace, int limitPlace) {
#define VORBIC_COUNT_CODE(counter, step, limit) &stepCountingLoop<operation, counter, step, limit>
#define VORBIC_COUNT_BY(counter)                                        \
  {VORBIC_BY_RIGHT_PLACE(VORBIC_COUNT_CODE, counter, FrameOperand),  \
   VORBIC_BY_RIGHT_PLACE(VORBIC_COUNT_CODE, counter, StoredOperand), \
   VORBIC_BY_RIGHT_PLACE(VORBIC_COUNT_CODE, counter, ConstantOperand)}
  static constexpr VorbicStepCode byPlaces[2][3][4] = {VORBIC_COUNT_BY(FrameOperand), VORBIC_COUNT_BY(StoredOperand)};
#undef VORBIC_COUNT_BY
#undef VORBIC_COUNT_CODE
  const int stepIndex = stepPlace == ConstantOperand ? 2 : stepPlace;  // a step is never an operation
  return byPlaces[counterPlace][stepIndex][limitPlace];
}

const VorbicStep* VorbicScript::stepCall(VorbicScript& script, const VorbicStep* step) {
  if (script.shouldStop()) return nullptr;
  script.callStatement(step->node);
  return step->next;
}

namespace {
// A test of whether a branch or loop is entered at all, rather than of whether
// a loop goes round again: it asks whether to stop before testing, and jumps
// past the block when the block is not entered.
constexpr bool testsEntry(int form) {
  return form == BranchForm || form == BranchElseForm || form == LoopEnterForm || form == UntilEnterForm;
}
}  // namespace

template <int form>
const VorbicStep* VorbicScript::stepTest(VorbicScript& script, const VorbicStep* step) {
  if (testsEntry(form) && script.shouldStop()) return nullptr;
  return afterTest<form>(script, step, script.isTrue(step->node->expression));
}

// A variable or a constant of a comparison that a logical test runs, see `comparesLeaves`.
[[gnu::always_inline]] inline const VorbicVariable& VorbicScript::leafOf(const VorbicSyntaxNode* p) {
  return p->slot >= 0 ? frame[p->slot] : *p->value;
}

// A comparison inside a logical test: false when an operand holds no integer.
[[gnu::always_inline]] inline bool VorbicScript::leafComparison(const VorbicSyntaxNode* p, bool& holds) {
  const VorbicVariable& l = leafOf(p->left);
  const VorbicVariable& r = leafOf(p->right);
  if (l.type != TypeInteger || r.type != TypeInteger) return false;
  holds = compare(p->operation, l.integerValue, r.integerValue);
  return true;
}

// The operands are only read, so the general path may evaluate the whole
// condition again once one holds anything but an integer.
template <int logic, int form>
const VorbicStep* VorbicScript::stepLogicTest(VorbicScript& script, const VorbicStep* step) {
  if (testsEntry(form) && script.shouldStop()) return nullptr;
  VorbicSyntaxNode* condition = step->node->expression;
  bool first;
  bool second;
  bool holds;
  if (script.leafComparison(condition->left, first) && script.leafComparison(condition->right, second)) {
    holds = logic == TokenAND ? first && second : first || second;
  } else {
    holds = script.valueIsTrue(condition);
  }
  return afterTest<form>(script, step, holds);
}

template <int operation, int leftPlace, int rightPlace, int form>
const VorbicStep* VorbicScript::stepCompare(VorbicScript& script, const VorbicStep* step) {
  if (testsEntry(form) && script.shouldStop()) return nullptr;
  int l;
  int r;
  bool holds;
  if (script.stepOperand<leftPlace>(step->left, l) && script.stepOperand<rightPlace>(step->right, r)) {
    holds = compare(operation, l, r);
  } else {
    holds = script.valueIsTrue(step->node->expression);
  }
  return afterTest<form>(script, step, holds);
}

template <int operation, int form>
VorbicStepCode VorbicScript::compareAt(int leftPlace, int rightPlace) {
#define VORBIC_COMPARE_CODE(left, right) &stepCompare<operation, left, right, form>
  static constexpr VorbicStepCode byPlaces[3][4] = {VORBIC_BY_RIGHT_PLACE(VORBIC_COMPARE_CODE, FrameOperand),
                                                    VORBIC_BY_RIGHT_PLACE(VORBIC_COMPARE_CODE, StoredOperand),
                                                    VORBIC_BY_RIGHT_PLACE(VORBIC_COMPARE_CODE, OtherOperand)};
#undef VORBIC_COMPARE_CODE
  return byPlaces[leftPlace][rightPlace];
}

// Null but for the comparisons.
template <int form>
VorbicStepCode VorbicScript::compareCode(int operation, int leftPlace, int rightPlace) {
  switch (operation) {
    case TokenEqual:
      return compareAt<TokenEqual, form>(leftPlace, rightPlace);
    case TokenNotEqual:
      return compareAt<TokenNotEqual, form>(leftPlace, rightPlace);
    case TokenLess:
      return compareAt<TokenLess, form>(leftPlace, rightPlace);
    case TokenLessOrEqual:
      return compareAt<TokenLessOrEqual, form>(leftPlace, rightPlace);
    case TokenLarger:
      return compareAt<TokenLarger, form>(leftPlace, rightPlace);
    case TokenLargerOrEqual:
      return compareAt<TokenLargerOrEqual, form>(leftPlace, rightPlace);
    default:
      return nullptr;
  }
}

// Where the test goes on to: into the body, asking first whether to stop, or
// past it.
template <int form>
[[gnu::always_inline]] inline const VorbicStep* VorbicScript::afterTest(VorbicScript& script, const VorbicStep* step,
                                                                        bool holds) {
  const bool enters = form == UntilEnterForm || form == UntilAgainForm ? !holds : holds;
  if (enters || form == BranchElseForm) {
    if (script.shouldStop()) return nullptr;
  }
  const bool atJump = testsEntry(form) ? !enters : enters;
  return atJump ? step->jump : step->next;
}

const VorbicStep* VorbicScript::stepJump(VorbicScript&, const VorbicStep* step) { return step->jump; }

const VorbicStep* VorbicScript::stepExit(VorbicScript& script, const VorbicStep* step) {
  return script.shouldStop() ? nullptr : step->jump;
}

const VorbicStep* VorbicScript::stepUnknown(VorbicScript& script, const VorbicStep* step) {
  if (script.shouldStop()) return nullptr;
  const VorbicSyntaxNode* p = step->node;
  throw VorbicRuntimeException("Unknown syntax", *p->name, *p->name, p->line);
}

const VorbicStep* VorbicScript::stepReturn(VorbicScript&, const VorbicStep*) { return nullptr; }
