#pragma once
// The parsed form of a query text, shared by the SQL translation and the in-memory evaluator.
#include <strovia/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <strovia/holders.h>

namespace stv::query {

// Column type codes the language knows.
enum FieldType { kInt = 1, kText = 2, kBinary = 3, kDate = 4, kTimestamp = 5, kValue = 6 };

enum class Op { Eq, Ne, Gt, Ge, Lt, Le, Contains, Matches, IsSet, IsClear, AreSet, Truth };

// A field the text names, as the caller resolved it.
struct Field {
  int type = 0;
  int index = -1;          // column position (SQL)
  void *handle = nullptr;  // the caller's expression (in memory)
};

struct Node {
  enum class Kind { And, Or, Condition } kind = Kind::Condition;
  std::vector<std::unique_ptr<Node>> children;  // And, Or
  // Condition: field, operator and the operand converted to the field's type.
  Field field;
  Op op = Op::Truth;
  int64_t intOperand = 0;                         // integer fields
  std::string textOperand;                        // text, date, timestamp; a value's exact text
  stv::ValuePtr valueOperand;  // value fields
};

// Maps a field name as written (without "$") to a field; false when the name is unknown.
using FieldResolver = std::function<bool(const std::string &name, Field &field)>;

// Parses text → 0 with root set, or -101 with a message in error.
int Parse(const char *text, const FieldResolver &resolve, std::unique_ptr<Node> &root,
          std::string &error);

// The start of a query text for log messages (long texts are cut).
std::string TextForLog(const char *text);

}  // namespace stv::query
