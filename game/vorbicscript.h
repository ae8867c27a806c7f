// VorbicScript, the level-scripting language of the game.
//
// Pipeline. `load` reads a file and hands its text to `parse`, which lexes the
// whole text into a queue of tokens and then runs the program parser over it.
// The program parser reads the top level (DIM, CONST, IMPORT, FUNCTION); each
// function body goes to the statement parser, each expression to the
// operator-precedence expression parser, which folds operations on constants.
// The result is a syntax tree per function. On its first call (`run`,
// `invokeFunction` or a call in a script) a function's statements are compiled
// into a flat list of steps (`compileFunction`), which `runCode` runs one
// after another: blocks, branches, loops and exits become jumps between
// steps, and each step runs native code of its own, chosen when it is
// compiled. Expressions stay trees, which the steps evaluate. An IMPORT parses
// the named file completely, with a token queue of its own, before the
// importing file goes on.
//
// Ownership. The engine owns every syntax node, every function's record and
// every declared variable in arenas that only grow; nothing is freed before
// the engine is destroyed, so a syntax error part-way through a file leaks
// nothing, nodes that share operands (the copies of a SELECT selector) are
// freed exactly once, and the tables may hold raw pointers for the engine's
// whole life. Only the constant operands that folding merges are taken back,
// for the next nodes made. A node owns no memory: its name is a key of the
// engine's tables, and its lists chain their nodes, so that a long script's
// tree is a few compact blocks.
//
// Frames. All values of running calls live on one run-time stack. A call of a
// script function pushes its arguments, then the interpreter pushes the rest
// of the function's slots (parameters, the result variable named like the
// function, then its locals, in order of declaration). Slots are reached from
// the frame's base; the tables never change once a function has been parsed,
// so each variable reference resolves its slot or global when its function is
// compiled or on first execution, and keeps it. The steps reach the running
// frame through one pointer, found again wherever the frame changes or the
// stack may move (`locateFrame`). A call of a script function runs its steps
// within the native function that evaluates the call, so that deep recursion
// takes few native calls. A plain call (`plainCall`: of a defined script
// function, with no more arguments than its parameters, none of which calls)
// in an assignment `X = F(...)`, `X = L op F(...)` or `X = F(...) op G(...)`
// has a step of its own: compiling has checked the callee once, and an
// integer result goes to its variable or operation without a value between.
//
// Evaluation. A tree without calls whose leaves all hold integers is computed
// natively; any other goes through value objects. One function makes that
// choice for every statement, condition and argument, and both ways compute
// each operator through the same operation functions, so they cannot differ;
// constant folding while parsing uses the same evaluation. On the native way
// each operation node runs code of its own, chosen once its operands'
// variables are found, by its operator and by where each operand is (a frame
// slot, a global or constant, or another operation). An assignment or a test
// whose expression is one such operation has the choice made for its step:
// the step reads the operands and writes the variable where compiling found
// them, and divides by a constant by multiplying; an arithmetic step also
// divides a frame slot by a constant itself (`S + I MOD 7`), and a test of two
// comparisons joined by AND or OR runs both. Meeting anything but integers,
// such a step evaluates the expression in full, as any statement does.
//
// Stopping. Every statement, every body of a branch and every pass of a loop
// asks first whether the script must stop (`requestStop`, the step limit),
// whichever step runs it; a stop leaves each running function as EXIT
// FUNCTION does, so the call chain unwinds. While no stop is asked and no
// step limit is set, asking takes one load (`stopCauses`).
//
// Errors. Syntax errors are `VorbicSyntaxException`s raised through one
// function and caught only by the program parser; run-time errors are
// `VorbicRuntimeException`s caught by `run` or by whoever calls
// `invokeFunction`. The public operations report through `getLastError` and
// their result. Every error carries the line of the token or the call at
// fault, and a run-time error the file when it lies in an imported one; where
// the message alone does not say what is wrong (a name that names nothing, a
// text that ends too soon) a cause follows it, with names as the author wrote
// them. A script that fails to parse keeps none of its functions, so that none
// of it can run. Limits on nesting, recursion, frame size, text length, the
// size of a script and the text held at run time keep any script from
// crashing or exhausting the process; each is named with its reason in the
// source. Allocation failure all the same ends as an "Out of memory" error.
//
// Left out on purpose: arrays, a statement separator, line continuation,
// ELSEIF, CASE ELSE, short-circuit logic. The engine is used by one thread at
// a time; only `requestStop` may be called from another.

#ifndef VORBICSCRIPT_H
#define VORBICSCRIPT_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// ---------------------------------------------------------------- values

enum {
  TypeNone = 0,
  TypeInteger = 1,
  TypeString = 2,
  TypeFloat = 3
};

struct VorbicVariable {
  VorbicVariable();

  int getInteger() const;
  float getFloat() const;
  std::string& getString();
  void setInteger(int i);
  void setFloat(float f);
  void setString(const std::string& s);

  int8_t type;
  uint8_t global;
  uint8_t constant;
  int16_t index;
  int32_t integerValue;
  float floatValue;
  std::string stringValue;
};

// A game function callable from scripts: its arguments are the top `count`
// entries of the stack, the last argument on top; what it leaves in `result`
// is the value of the call.
using VorbicHostFunction = void (*)(std::vector<VorbicVariable>& stack, VorbicVariable& result, int count);

// ---------------------------------------------------------------- tokens

struct VorbicToken {
  int line;
  int type;
  std::string value;
  std::string written;  // a name as the script spells it, when that is not `value`

  const std::string& spelling() const { return written.empty() ? value : written; }
};

// Token kinds; several double as operation codes. The keyword table and the
// operator table in the source store these values: keep them in step.
enum {
  TokenSymbol = 0,
  TokenString = 1,
  TokenNumber = 2,
  TokenEndOfLine = 3,
  TokenIF = 4,
  TokenFOR = 5,
  TokenNEXT = 6,
  TokenELSE = 7,
  TokenEXIT = 8,
  TokenDIM = 9,
  TokenIMPORT = 10,
  TokenCONST = 11,
  TokenOR = 12,
  TokenAND = 13,
  TokenXOR = 14,
  TokenNOT = 15,
  TokenMOD = 16,
  TokenTO = 17,
  TokenCALL = 18,
  TokenLET = 19,
  TokenFUNCTION = 20,
  TokenEND = 21,
  TokenTHEN = 22,
  TokenSTEP = 23,
  TokenDO = 24,
  TokenLOOP = 25,
  TokenUNTIL = 26,
  TokenWHILE = 27,
  TokenWEND = 28,
  TokenSELECT = 29,
  TokenCASE = 30,
  TokenComma = 31,
  TokenOperator = 32,
  TokenLeftRoundBracket = 33,
  TokenRightRoundBracket = 34,
  TokenLeftSquareBracket = 35,
  TokenRightSquareBracket = 36,
  TokenEqual2 = 37,
  TokenLarger = 38,
  TokenLargerOrEqual = 39,
  TokenLess = 40,
  TokenLessOrEqual = 41,
  TokenNotEqual = 42,
  TokenColon = 43,
  TokenSemicolon = 44,
  TokenEqual = 45,
  TokenAssign = 46,
  TokenMul = 47,
  TokenDiv = 48,
  TokenAdd = 49,
  TokenSub = 50,
  TokenEnd = 51
};

// ---------------------------------------------------------------- syntax tree

enum {
  VorbicFunction = 0,
  VorbicAssignment = 1,
  VorbicCondition = 2,
  VorbicLoop = 3,
  VorbicScope = 4,
  VorbicVar = 5,
  VorbicConst = 6,
  VorbicCall = 7,
  VorbicEval = 8,
  VorbicExternal = 9,
  VorbicExit = 10,
  VorbicSelect = 11
};

struct VorbicSyntaxNode;
class VorbicScript;

// The native code of an operation node, see `integerFastPath`.
using VorbicNativeOperation = bool (*)(VorbicScript& script, VorbicSyntaxNode* p, int& out);

// The statements of a block or the arguments of a call, in order: the nodes
// chain through their `next`, so a list takes no memory of its own beyond its
// ends and its length. A node is in one list at most.
class VorbicNodeList {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = VorbicSyntaxNode*;
    using difference_type = std::ptrdiff_t;
    using pointer = VorbicSyntaxNode* const*;
    using reference = VorbicSyntaxNode* const&;

    explicit Iterator(VorbicSyntaxNode* node) : node(node) {}
    reference operator*() const { return node; }
    Iterator& operator++();
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return node == other.node; }
    bool operator!=(const Iterator& other) const { return node != other.node; }

   private:
    VorbicSyntaxNode* node;
  };

  void append(VorbicSyntaxNode* node);
  Iterator begin() const { return Iterator(first); }
  Iterator end() const { return Iterator(nullptr); }
  VorbicSyntaxNode* front() const { return first; }
  VorbicSyntaxNode* back() const { return last; }
  size_t size() const { return count; }

 private:
  VorbicSyntaxNode* first = nullptr;
  VorbicSyntaxNode* last = nullptr;
  uint32_t count = 0;
};

// One step of a function's code, see `compileFunction`: the statements of a
// function become a flat list of steps, which `runCode` runs in one loop, with
// blocks, branches and loop exits turned into jumps to other steps. Each step
// runs code of its own, chosen for it when it is compiled, and says which
// step comes next.
struct VorbicStep;
using VorbicStepCode = const VorbicStep* (*)(VorbicScript& script, const VorbicStep* step);

// Where a step finds an operand or puts a result, resolved when it is compiled.
struct VorbicStepOperand {
  int32_t place = 0;        // what the fields below hold, an `OperandPlace` of the source
  int32_t offset = 0;       // of a slot from the running frame's first, in bytes
  int32_t integer = 0;      // a constant's value, or a divisor's
  uint64_t multiplier = 0;  // of a divisor, also of a quotient's or remainder's, see `divisorPlace`
  union {
    VorbicVariable* value = nullptr;  // a global or a constant
    VorbicSyntaxNode* node;           // an operation, run by its native code
  };
};

struct VorbicStep {
  VorbicStepCode run;
  const VorbicStep* next;   // the step after it, or where the jump after it leads
  const VorbicStep* jump;   // where a jump, an exit or a failed test goes
  int32_t target;           // the index of `jump`, while the code is being made
  VorbicSyntaxNode* node;   // the statement, or the loop whose test the step runs
  VorbicStepOperand left;   // the operands of the statement's operation and its
  VorbicStepOperand right;  // result's variable, for the steps that read them
  VorbicStepOperand to;     // directly
};

using VorbicVariableTable = std::map<std::string, VorbicVariable*>;

// What only a function's node needs: a script function's variables by name,
// each with its frame slot, or a host function's callback. A name that is
// only called so far has one too, empty; so has a nested block with a DIM,
// for the names it declares.
struct VorbicFunctionRecord {
  VorbicVariableTable localVariables;
  int variableCount = 0;
  VorbicHostFunction host = nullptr;
  const std::string* file = nullptr;  // of a function defined in an imported file, for run-time errors
  std::string written;                // the name as defined or registered, for suggestions
  std::vector<VorbicStep> code;       // of a script function, made on its first call
};

// One node type serves every kind of node; each kind uses some of the fields.
// A script has far more expression nodes than anything else, so the node
// holds only small fields: names point into the engine's tables, lists chain
// their nodes, and a function's own fields sit in its record.
struct VorbicSyntaxNode {
  // A node in the function that `parent` is part of, if any.
  explicit VorbicSyntaxNode(const VorbicSyntaxNode* parent);

  int line;
  int sourceLine;  // line of an expression's or a call's tokens, for run-time errors
  int slot;        // resolved frame slot of a variable, or one of the marks in the source
  int depth;       // height of an expression tree, bounded against native recursion
  uint8_t type;
  uint8_t operation;
  bool callFree;  // an expression without calls: evaluating it runs no script code
  const std::string* name;  // a key of the engine's tables, which live as long as the node
  VorbicSyntaxNode* function;
  VorbicSyntaxNode* left;
  VorbicSyntaxNode* right;
  VorbicSyntaxNode* expression;
  VorbicSyntaxNode* conditionTrue;
  VorbicSyntaxNode* conditionFalse;
  // A constant's value; the variable that a reference or an assignment names,
  // as parsing found it, and the global it resolves to once run.
  VorbicVariable* value;
  VorbicNativeOperation native;  // of an operation
  VorbicSyntaxNode* next;        // in the list that holds the node
  VorbicNodeList sentences;
  VorbicNodeList parameters;
  VorbicFunctionRecord* record;  // of a function's node, else null but for a block with a DIM
};

inline VorbicNodeList::Iterator& VorbicNodeList::Iterator::operator++() {
  node = node->next;
  return *this;
}

inline void VorbicNodeList::append(VorbicSyntaxNode* node) {
  (last ? last->next : first) = node;
  last = node;
  ++count;
}

// ---------------------------------------------------------------- errors

class VorbicSyntaxException {
 public:
  VorbicSyntaxException(const std::string& error, const std::string& detail, int line, const std::string& cause = "");
  const std::string& getError() const { return error; }
  const std::string& getDetail() const { return detail; }
  int getLine() const { return line; }
  // What is wrong, where the message does not say it; empty otherwise.
  const std::string& getCause() const { return cause; }

 private:
  std::string error;
  std::string detail;
  int line;
  std::string cause;
};

class VorbicRuntimeException {
 public:
  VorbicRuntimeException(const std::string& error, const std::string& detail, const std::string& func, int line);
  const std::string& getError() const { return error; }
  const std::string& getDetail() const { return detail; }
  const std::string& getFunction() const { return func; }
  int getLine() const { return line; }
  // The imported file the line is in; empty for the file first loaded.
  const std::string& getFile() const { return file; }
  // Where an error raised without a line happened: the call that met it.
  void locate(const std::string& inFile, int atLine);
  // "LINE" or "LINE of FILE", as the error texts give the place.
  std::string place() const;

 private:
  std::string error;
  std::string detail;
  std::string func;
  int line;
  std::string file;
};

// ---------------------------------------------------------------- the engine

// Storage whose elements never move and live as long as it does, taken a
// block at a time: a deque would take a syntax node, larger than its blocks,
// from the allocator one by one, and give each back one by one.
template <typename T>
class VorbicArena {
 public:
  VorbicArena() = default;
  ~VorbicArena() {
    for (size_t i = 0; i < count; ++i) element(i)->~T();
  }
  VorbicArena(const VorbicArena&) = delete;
  VorbicArena& operator=(const VorbicArena&) = delete;

  template <typename... Arguments>
  T& emplace_back(Arguments&&... arguments) {
    if (count == blocks.size() * blockSize) {
      std::unique_ptr<Slot[]> block(new Slot[blockSize]);  // left uninitialised
      blocks.push_back(std::move(block));
    }
    T* made = new (element(count)) T(std::forward<Arguments>(arguments)...);
    ++count;
    return *made;
  }
  size_t size() const { return count; }

 private:
  static constexpr size_t blockSize = 256;  // elements
  struct Slot {
    alignas(T) unsigned char bytes[sizeof(T)];
  };
  T* element(size_t i) { return reinterpret_cast<T*>(blocks[i / blockSize][i % blockSize].bytes); }

  std::vector<std::unique_ptr<Slot[]>> blocks;
  size_t count = 0;
};

// Where a call was written: the file as `load` was given it (empty for text
// given to `parse`), kept by the engine, the call node, whose `sourceLine` is
// the call's line, and the called name as the script spells it there (as its
// definition spells it, for a function defined or built in before the call).
struct VorbicCallSite {
  const std::string* file;
  const VorbicSyntaxNode* call;
  const std::string* written;
};

class VorbicScript {
 public:
  VorbicScript();
  ~VorbicScript();
  VorbicScript(const VorbicScript&) = delete;
  VorbicScript& operator=(const VorbicScript&) = delete;

  std::string getLastError() const { return lastError; }
  // The cause that the last error text ends with, or empty when it names none.
  const std::string& getLastCause() const { return lastCause; }
  bool load(const std::string& file);
  bool parse(const std::string& code);
  bool addFunction(std::string name, VorbicHostFunction func);
  bool run(std::string name);
  VorbicVariable invokeFunction(const std::string& name, int paraCount);
  std::vector<VorbicVariable>& getRuntimeStack() { return runtimeStack; }
  static void toUpperString(std::string& str);

  // For tools that check scripts: every call parsed, in order of parsing. A
  // call's `expression` is its function's node: a host function is a
  // VorbicExternal node, a name called but never defined a placeholder of line -1.
  const std::vector<VorbicCallSite>& getCallSites() const { return callSites; }
  // What to tell the author of a call of a name that is neither a variable
  // nor a function: the name as written, and the nearest known name if one is close.
  std::string notDefinedText(const VorbicCallSite& site) const;

  // Asks the running script to end: every statement from now on returns at
  // once, so the call chain unwinds and `run` returns. Safe from any thread.
  void requestStop() { stopCauses.fetch_or(stopAsked, std::memory_order_relaxed); }
  // Ends the script the same way once this many statements have run in the
  // engine's life; 0 means no limit. Lets a caller bound untrusted scripts.
  void setStepLimit(unsigned long long steps);

 private:
  using TokenQueue = std::deque<VorbicToken>;
  using NamedVariable = VorbicVariableTable::value_type;

  void setLastError(const std::string& error, const std::string& detail, int line, const std::string& cause = "");
  void setLastErrorAt(const std::string& place, const std::string& error, const std::string& detail,
                      const std::string& cause);
  [[noreturn]] static void syntaxError(const std::string& error, const std::string& detail, int line,
                                       const std::string& cause = "");
  VorbicSyntaxNode* newNode(VorbicSyntaxNode* parent);
  VorbicSyntaxNode* newConstant(VorbicSyntaxNode* parent, const VorbicVariable& value);
  VorbicSyntaxNode* newVariableReference(VorbicSyntaxNode* parent, const NamedVariable& variable);
  VorbicSyntaxNode* newFunction(const std::string& name);
  const std::string& keepName(const std::string& name);
  VorbicVariable* newVariable();
  void claimSyntaxPart();
  void recycleConstant(VorbicSyntaxNode* node);
  const NamedVariable* declareLocal(VorbicSyntaxNode* owner, const std::string& name, int line);
  std::string nearestKnownName(const std::string& name) const;
  void forgetScript();
  [[noreturn]] void unfinishedText();
  void reportMissingFunction(const std::string& name);
  std::string bareCallCause(const VorbicSyntaxNode* call, bool inExpression) const;
  int laterDeclaration(const std::string& name) const;

  // lexer
  void beginScript();
  bool loadFile(const std::string& file);
  bool parseSource(std::string text);
  void lex(const std::string& code);
  void addToken(int line, const std::string& value);
  static int keywordKind(const std::string& word);
  VorbicToken& getToken();
  void popToken();

  // program parser
  bool parseSyntax();
  void parseDIM(VorbicSyntaxNode* func);
  void parseCONST(int line);
  void parseFUNCTION();
  void parseIMPORT();
  const NamedVariable* getVariable(VorbicSyntaxNode* p, const std::string& name, bool create, int line = 0);
  int expectEqualSign();
  void endLine();

  // statement parser
  void parseBody(VorbicSyntaxNode* parent);
  VorbicSyntaxNode* parseStatement(VorbicSyntaxNode* parent, const VorbicToken& tok);
  void parseIF(VorbicSyntaxNode* p);
  void parseFOR(VorbicSyntaxNode* parent, VorbicSyntaxNode* p);
  void parseDO(VorbicSyntaxNode* parent, VorbicSyntaxNode* p);
  void parseWHILE(VorbicSyntaxNode* parent, VorbicSyntaxNode* p);
  void parseSELECT(VorbicSyntaxNode* parent, VorbicSyntaxNode* p);
  void parseEXIT(VorbicSyntaxNode* p);
  VorbicSyntaxNode* parseNamedStatement(VorbicSyntaxNode* parent, VorbicSyntaxNode* p);
  VorbicSyntaxNode* parseScope(VorbicSyntaxNode* parent);
  VorbicSyntaxNode* parseCaseTest(VorbicSyntaxNode* parent, VorbicSyntaxNode* select, VorbicSyntaxNode* selector);
  void enterNesting(const VorbicToken& tok);

  // expression parser
  struct ExpressionParse;
  ExpressionParse& startExpression(VorbicSyntaxNode* context);
  VorbicSyntaxNode* parseExpression(VorbicSyntaxNode* p);
  void pushOperand(ExpressionParse& e);
  VorbicSyntaxNode* parseOperand(VorbicSyntaxNode* p);
  void applyPrefixOperators(ExpressionParse& e);
  void pushOperator(ExpressionParse& e, const std::string& op);
  void closeBracket(ExpressionParse& e);
  void reduceOperator(ExpressionParse& e);
  VorbicSyntaxNode* finishExpression(ExpressionParse& e);
  static int getOperatorPriority(const std::string& op);
  VorbicSyntaxNode* buildOperation(const std::string& op, VorbicSyntaxNode* left, VorbicSyntaxNode* right, int line,
                                   int sourceLine);
  VorbicSyntaxNode* fold(int operation, VorbicSyntaxNode* left, VorbicSyntaxNode* right, int sourceLine);
  VorbicSyntaxNode* makeOperation(int operation, VorbicSyntaxNode* left, VorbicSyntaxNode* right, int line,
                                  int sourceLine);
  void parseCALL(VorbicSyntaxNode* p, const VorbicToken& name, bool inExpression);

  // compiler
  struct CodeBuilder;
  void compileFunction(VorbicSyntaxNode* func);
  void compileSequence(VorbicSyntaxNode* first, const VorbicSyntaxNode* stop, CodeBuilder& code);
  void compileStatement(VorbicSyntaxNode* p, CodeBuilder& code);
  void compileAssignment(VorbicSyntaxNode* p, CodeBuilder& code);
  void compileBranch(VorbicSyntaxNode* p, CodeBuilder& code);
  void compileLoop(VorbicSyntaxNode* p, CodeBuilder& code);
  void compileExit(VorbicSyntaxNode* p, CodeBuilder& code);
  size_t addTest(int form, VorbicSyntaxNode* p, CodeBuilder& code);
  bool comparesLeaves(VorbicSyntaxNode* p);
  VorbicStepCode logicTestCode(int form, VorbicSyntaxNode* condition);
  static void fuseCount(VorbicStep& increment, const VorbicStep& test);
  bool operationOperands(VorbicSyntaxNode* operation, VorbicStep& step, int& leftPlace, int& rightPlace);
  int operandPlace(VorbicSyntaxNode* p, VorbicStepOperand& operand);
  static int divisorPlace(const VorbicSyntaxNode* p, VorbicStepOperand& operand);
  static int constantPlace(const VorbicSyntaxNode* p, int place, VorbicStepOperand& operand);
  int dividedPlace(VorbicSyntaxNode* p, VorbicStepOperand& operand);
  bool findVariable(VorbicSyntaxNode* p);

  // the steps
  VorbicVariable& frameSlot(const VorbicStepOperand& operand);
  template <int place>
  bool stepOperand(const VorbicStepOperand& operand, int& out);
  template <int place>
  VorbicVariable& stepTarget(const VorbicStepOperand& operand);
  static const VorbicStep* stepCheck(VorbicScript& script, const VorbicStep* step);
  static const VorbicStep* stepAssign(VorbicScript& script, const VorbicStep* step);
  static const VorbicStep* stepAssignValue(VorbicScript& script, const VorbicStep* step);
  static const VorbicStep* stepAssignCall(VorbicScript& script, const VorbicStep* step);
  static const VorbicStep* stepAssignOperandCall(VorbicScript& script, const VorbicStep* step);
  static const VorbicStep* stepAssignCalls(VorbicScript& script, const VorbicStep* step);
  static VorbicStepCode assignWithCallsCode(const VorbicSyntaxNode* expression);
  void assignInFull(VorbicSyntaxNode* p);
  template <int operation, int leftPlace, int rightPlace, int toPlace>
  static const VorbicStep* stepAssignOperation(VorbicScript& script, const VorbicStep* step);
  static VorbicStepCode assignOperationCode(int operation, int leftPlace, int rightPlace, int toPlace);
  template <int operation>
  static VorbicStepCode assignOperationAt(int leftPlace, int rightPlace, int toPlace);
  template <int operation>
  static VorbicStepCode divisorAssignAt(int leftPlace, int toPlace);
  template <int operation>
  static VorbicStepCode dividedAssignAt(int leftPlace, int rightPlace, int toPlace);
  static bool hasDividedCode(int operation);
  template <int operation, int counterPlace, int stepPlace, int limitPlace>
  static const VorbicStep* stepCountingLoop(VorbicScript& script, const VorbicStep* step);
  template <int operation>
  static VorbicStepCode countingLoopCode(int counterPlace, int stepPlace, int limitPlace);
  static const VorbicStep* stepCall(VorbicScript& script, const VorbicStep* step);
  template <int form>
  static const VorbicStep* stepTest(VorbicScript& script, const VorbicStep* step);
  template <int operation, int leftPlace, int rightPlace, int form>
  static const VorbicStep* stepCompare(VorbicScript& script, const VorbicStep* step);
  const VorbicVariable& leafOf(const VorbicSyntaxNode* p);
  bool leafComparison(const VorbicSyntaxNode* p, bool& holds);
  template <int logic, int form>
  static const VorbicStep* stepLogicTest(VorbicScript& script, const VorbicStep* step);
  template <int form>
  static VorbicStepCode compareCode(int operation, int leftPlace, int rightPlace);
  template <int operation, int form>
  static VorbicStepCode compareAt(int leftPlace, int rightPlace);
  template <int form>
  static const VorbicStep* afterTest(VorbicScript& script, const VorbicStep* step, bool holds);
  static const VorbicStep* stepJump(VorbicScript& script, const VorbicStep* step);
  static const VorbicStep* stepExit(VorbicScript& script, const VorbicStep* step);
  static const VorbicStep* stepUnknown(VorbicScript& script, const VorbicStep* step);
  static const VorbicStep* stepReturn(VorbicScript& script, const VorbicStep* step);

  // interpreter
  void invokeNode(VorbicSyntaxNode* func, const std::string& name, int paraCount, VorbicVariable& result, size_t keep);
  void invokeHost(VorbicSyntaxNode* func, int paraCount, VorbicVariable& result, size_t keep);
  void call(VorbicSyntaxNode* p, VorbicVariable& result);
  template <typename Take>
  void runFrame(VorbicSyntaxNode* func, size_t base, int paraCount, size_t keep, Take take);
  bool plainCall(VorbicSyntaxNode* p, int& out, std::optional<VorbicVariable>& value);
  static bool isPlainCall(const VorbicSyntaxNode* p);
  void assignIntegerWithCall(VorbicSyntaxNode* p, int left);
  void assignAfterInteger(VorbicSyntaxNode* p, int integer, VorbicVariable& value);
  void assignAfterLeft(VorbicSyntaxNode* p, const VorbicVariable& leftValue);
  void runCode(const VorbicStep* code);
  void assign(VorbicSyntaxNode* p);
  void assignValue(VorbicSyntaxNode* p);
  void callStatement(VorbicSyntaxNode* p);
  bool shouldStop();
  bool stopOrCount();
  void locateFrame();
  void checkRecursion(const std::string& name);
  [[noreturn]] static void recursionTooDeep(const std::string& name);

  // evaluation
  VorbicVariable evaluate(VorbicSyntaxNode* p);
  void evaluateInto(VorbicSyntaxNode* p, VorbicVariable& out);
  void evaluateInFull(VorbicSyntaxNode* p, VorbicVariable& out);
  void evaluateNode(VorbicSyntaxNode* p, VorbicVariable& out);
  bool integerFastPath(VorbicSyntaxNode* p, int& out);
  bool integerOperation(VorbicSyntaxNode* p, int& out);
  bool integerValueOf(VorbicSyntaxNode* p, int& out);
  template <int place>
  bool nativeOperand(VorbicSyntaxNode* p, int& out);
  template <int operation, int leftPlace, int rightPlace>
  static bool nativeOperation(VorbicScript& script, VorbicSyntaxNode* p, int& out);
  template <int operation>
  static VorbicNativeOperation nativeOperationAt(int leftPlace, int rightPlace);
  static bool chooseNativeOperation(VorbicScript& script, VorbicSyntaxNode* p, int& out);
  static bool generalNativeOperation(VorbicScript& script, VorbicSyntaxNode* p, int& out);
  void evaluateOperation(VorbicSyntaxNode* p, VorbicVariable& out);
  void operateOn(VorbicSyntaxNode* p, VorbicVariable& out);
  void operateAfterLeft(VorbicSyntaxNode* p, const VorbicVariable& leftValue, VorbicVariable& out);
  void noteText(size_t size, const VorbicSyntaxNode* where);
  void countLiveText(const VorbicSyntaxNode* where);
  VorbicVariable& getRuntimeVar(VorbicSyntaxNode* p);
  VorbicVariable& resolveVariable(VorbicSyntaxNode* p);
  bool isTrue(VorbicSyntaxNode* condition);
  bool valueIsTrue(VorbicSyntaxNode* condition);

  TokenQueue* currentTokenSet;
  std::unordered_map<std::string, VorbicSyntaxNode*> functions;  // every call of a script looks one up
  VorbicVariableTable globals;
  std::string lastError;
  std::string lastCause;
  std::vector<VorbicVariable> runtimeStack;

  VorbicArena<VorbicSyntaxNode> nodeArena;
  VorbicArena<VorbicFunctionRecord> functionRecords;
  std::unordered_set<std::string> keptNames;  // the names of nodes that no table holds
  VorbicArena<VorbicVariable> variableArena;
  std::vector<VorbicSyntaxNode*> spareNodes;   // taken back by constant folding
  std::vector<VorbicVariable*> spareVariables;
  // The chain of imports: each file's resolved path, and its name as `load`
  // was given it, kept in `fileNames`.
  struct FileBeingParsed {
    std::string resolved;
    const std::string* name;
  };
  std::vector<FileBeingParsed> filesBeingParsed;
  std::deque<std::string> fileNames;  // every file loaded, as `load` was given it
  const std::string noFileName;
  std::vector<VorbicCallSite> callSites;
  int textEndLine;                         // of the text being parsed: its last line
  const std::string* functionBeingParsed;  // its name as written, or null
  std::vector<std::string> functionsOfThisLoad;  // made by the load or parse under way, to forget if it fails
  std::vector<const VorbicSyntaxNode*> forgottenFunctions;  // defined by failed scripts, still named in suggestions
  std::vector<std::unique_ptr<ExpressionParse>> expressionStates;  // by depth of nesting
  size_t openExpressions;                                          // of those, in use
  size_t queuedTokens;  // in the queues of the files being parsed
  int parseNesting;
  size_t frameBase;
  VorbicVariable* frame;  // the slot at `frameBase`, see `locateFrame`
  int callDepth;
  const char* stackBase;
  // What can stop a script, so that a step asks with one load whether it
  // must look further: `stopAsked`, `limitSet`.
  enum : unsigned { stopAsked = 1, limitSet = 2 };
  std::atomic<unsigned> stopCauses;
  unsigned long long stepLimit;
  unsigned long long stepCount;
  size_t textSinceCount;     // bytes of text copied since the live text was last counted
  size_t textCountInterval;  // bytes of copying until the next count
  size_t heldText;           // bytes of text held by operands waiting for their other operand
};

#endif
