// Recursive-descent parser of the query language; checks every operand against its field's type.
#include "query_lexer.h"
#include "query_tree.h"

#include <velkano/date.h>
#include <velkano/error.h>

#include <charconv>
#include <cstring>
#include <velkano/holders.h>
#include <string>

namespace stv::query {

namespace {

// Parentheses nest at most this deep, so that hostile texts cannot exhaust the stack.
constexpr int kMaxDepth = 200;
// A query holds at most this many conditions (QUERY.md), stored and in memory alike.
constexpr size_t kMaxConditions = 30000;

// Thrown by Parser::fail and caught in Parse, which turns it into an error code and text. The
// offset is that of the token the parser stood on.
struct ParseError {
  size_t offset;
  std::string message;
};

// Text, date, timestamp, value and integer fields take these six; Contains, Matches and Truth
// belong to neither this group nor the bit tests.
bool isRelational(Op op) {
  return op == Op::Eq || op == Op::Ne || op == Op::Gt || op == Op::Ge || op == Op::Lt ||
         op == Op::Le;
}

bool isBitTest(Op op) {
  return op == Op::IsSet || op == Op::IsClear || op == Op::AreSet;
}

// A whole text of an optional "-" and digits that fits 64 bits.
bool toInt64(const std::string &text, int64_t &out) {
  const char *begin = text.data();
  const char *end = begin + text.size();
  // std::from_chars accepts a leading "-" but no "+", so the plus is skipped by hand: "+5" gives
  // 5, while "+-5" is refused below.
  bool plus = begin != end && *begin == '+';
  if (plus)
    begin++;
  if (begin == end || (*begin == '-' && plus) || (*begin != '-' && (*begin < '0' || *begin > '9')))
    return false;
  auto result = std::from_chars(begin, end, out);
  // Both tests are needed: ec reports a number beyond 64 bits, ptr reveals trailing text, as in
  // "12x", where from_chars stops at the "x" without an error.
  return result.ec == std::errc() && result.ptr == end;
}

bool isDigits(const std::string &text) {
  if (text.empty())
    return false;
  for (char c : text)
    if (c < '0' || c > '9')
      return false;
  return true;
}

bool isValidDate(const std::string &text) {
  velk::DatePtr date(VELK_Date_fromString(text.c_str()));
  // Dates stay text and are compared as text, so the fixed width of eight is what makes text order
  // equal date order.
  return date != nullptr && text.size() == 8;
}

// Works with one token of lookahead: each parse method starts with token_ on the first token of
// its construct and returns with token_ on the first one after it. Errors leave by exception, so
// no method returns a null node.
class Parser {
public:
  Parser(const char *text, const FieldResolver &resolve) : lexer_(text), resolve_(resolve) {
    advance();
  }

  std::unique_ptr<Node> ParseAll() {
    std::unique_ptr<Node> root = parseJoined(Token::Kind::Or, 0);
    // Without this test a text such as "$a)" would pass with its tail ignored.
    if (token_.kind != Token::Kind::End)
      fail("\"&&\", \"||\" or the end expected");
    return root;
  }

private:
  [[noreturn]] void fail(const std::string &message) {
    // A token the lexer could not read carries the lexer's own message, which is more exact than
    // what the parser expected here.
    if (token_.kind == Token::Kind::Bad)
      throw ParseError{token_.offset, token_.text};
    throw ParseError{token_.offset, message};
  }

  void advance() { token_ = lexer_.Next(); }

  // A chain of operands joined by one joiner; "||" binds weaker than "&&". Nested groups
  // of the same joiner are merged so that evaluation depth stays with the parentheses.
  std::unique_ptr<Node> parseJoined(Token::Kind joiner, int depth) {
    // Precedence comes from the two levels: operands of "||" are whole "&&" chains, operands of
    // "&&" are primaries. "$a||$b&&$c" thus becomes Or[a, And[b, c]].
    auto parseOperand = [&]() {
      return joiner == Token::Kind::Or ? parseJoined(Token::Kind::And, depth) : parsePrimary(depth);
    };
    std::unique_ptr<Node> first = parseOperand();
    // A single operand is returned unwrapped, so an And or Or node has at least two children.
    if (token_.kind != joiner)
      return first;
    auto group = std::make_unique<Node>();
    group->kind = joiner == Token::Kind::Or ? Node::Kind::Or : Node::Kind::And;
    auto add = [&](std::unique_ptr<Node> child) {
      // Lifting one level is enough, because the child group was itself built here and holds no
      // child of its own kind. "($a||$b)||$c" gives one Or with three children.
      if (child->kind == group->kind) {
        for (auto &grandChild : child->children)
          group->children.push_back(std::move(grandChild));
      } else {
        group->children.push_back(std::move(child));
      }
    };
    add(std::move(first));
    while (token_.kind == joiner) {
      advance();
      add(parseOperand());
    }
    return group;
  }

  std::unique_ptr<Node> parsePrimary(int depth) {
    if (token_.kind == Token::Kind::Open) {
      // The outermost parenthesis is met at depth 0, so 200 levels pass and the 201st fails.
      if (depth >= kMaxDepth)
        fail("parentheses nested too deep");
      advance();
      std::unique_ptr<Node> inner = parseJoined(Token::Kind::Or, depth + 1);
      if (token_.kind != Token::Kind::Close)
        fail("\")\" expected");
      advance();
      return inner;
    }
    if (token_.kind != Token::Kind::Field)
      fail("\"$field\" or \"(\" expected");
    return parseCondition();
  }

  std::unique_ptr<Node> parseCondition() {
    // Counted over the whole text, not per group: condition 30000 is accepted, the next one fails
    // at its field token.
    if (++conditions_ > kMaxConditions)
      fail("more than " + std::to_string(kMaxConditions) + " conditions");
    auto node = std::make_unique<Node>();
    if (!resolve_(token_.text, node->field))
      fail("unknown field \"" + token_.text + "\"");
    advance();
    // A bare field is a truth test. It returns before setOperand, so it works even for field types
    // that setOperand refuses, such as binary.
    if (token_.kind != Token::Kind::Operator) {
      node->op = Op::Truth;
      return node;
    }
    node->op = token_.op;
    advance();
    if (token_.kind != Token::Kind::Text && token_.kind != Token::Kind::Integer)
      fail("quoted text or number expected");
    // Must run before advance(): it reads the literal out of token_, and its errors report the
    // offset of that token.
    setOperand(*node);
    advance();
    return node;
  }

  // Converts the literal at token_ to the operand of node's field type.
  void setOperand(Node &node) {
    bool quoted = token_.kind == Token::Kind::Text;
    const std::string &literal = token_.text;
    switch (node.field.type) {
    case kInt:
      if (!isRelational(node.op) && !isBitTest(node.op))
        fail("operator not defined for integer fields");
      // The quoted flag is not consulted here, so 5 and "5" are the same operand for an integer
      // field.
      if (!toInt64(literal, node.intOperand))
        fail("integer expected");
      return;
    case kText:
      if (isBitTest(node.op))
        fail("bit tests need an integer field");
      if (!quoted)
        fail("quoted text expected");
      node.textOperand = literal;
      return;
    case kDate:
      if (!isRelational(node.op))
        fail("operator not defined for date fields");
      if (!quoted || !isValidDate(literal))
        fail("date \"YYYYMMDD\" expected");
      node.textOperand = literal;
      return;
    case kTimestamp:
      if (!isRelational(node.op))
        fail("operator not defined for timestamp fields");
      // Shorter prefixes are accepted; only digits and length are checked, not the calendar. As
      // text, "20240101" sorts before every longer timestamp that starts with it.
      if (!quoted || !isDigits(literal) || literal.size() > 14)
        fail("timestamp \"YYYYMMDDhhmmss\" expected");
      node.textOperand = literal;
      return;
    case kValue:
      if (!isRelational(node.op))
        fail("operator not defined for value fields");
      node.valueOperand.reset(STV_Value_fromString(literal.c_str()));
      if (node.valueOperand == nullptr)
        fail("number expected");
      return;
    default:
      fail("field type cannot be compared");
    }
  }

  Lexer lexer_;
  // Held by reference, so the resolver must outlive the parser; Parse keeps the parser local to
  // its call.
  const FieldResolver &resolve_;
  size_t conditions_ = 0;
  Token token_;
};

}  // namespace

std::string TextForLog(const char *text) {
  constexpr size_t kMaxLogged = 200;
  if (text == nullptr)
    return std::string();
  // Reads one byte past the limit to tell a text of exactly 200 bytes, logged whole, from a longer
  // one, which is cut and marked. The rest of a long text is never scanned.
  std::string logged(text, strnlen(text, kMaxLogged + 1));
  if (logged.size() > kMaxLogged) {
    logged.resize(kMaxLogged);
    logged += "...";
  }
  return logged;
}

int Parse(const char *text, const FieldResolver &resolve, std::unique_ptr<Node> &root,
          std::string &error) {
  if (text == nullptr) {
    error = "no query text";
    return VELK_ERROR_BAD_DATA;
  }
  try {
    Parser parser(text, resolve);
    root = parser.ParseAll();
    return 0;
  } catch (const ParseError &e) {
    error = e.message + " at offset " + std::to_string(e.offset);
    // Clears a tree the caller may have passed in, so a failed parse cannot be mistaken for its
    // result.
    root.reset();
    return VELK_ERROR_BAD_DATA;
  }
}

}  // namespace stv::query
