#pragma once
// Splits a query text into tokens.
#include "query_tree.h"

#include <cstddef>
#include <string>

namespace stv::query {

struct Token {
  enum class Kind { End, Field, Operator, And, Or, Open, Close, Text, Integer, Bad } kind =
      Kind::End;
  std::string text;  // Field: the name; Text: the unescaped text; Integer: the digits; Bad: why
  Op op = Op::Eq;    // Operator
  size_t offset = 0; // where the token starts
};

class Lexer {
public:
  explicit Lexer(const char *text) : text_(text) {}
  // The next token; Bad with a message for a text that is no token.
  Token next();

private:
  Token operatorWord(size_t start);
  Token quotedText(size_t start);
  const char *text_;
  size_t pos_ = 0;
};

}  // namespace stv::query
