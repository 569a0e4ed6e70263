// Tokens of the query language: fields, operators, joiners, parentheses and literals.
#include "query_lexer.h"

#include <strings.h>

namespace stv::query {

namespace {

// Plain ranges keep names ASCII and independent of the locale.
bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

Token make(Token::Kind kind, size_t offset, std::string text = std::string()) {
  Token token;
  token.kind = kind;
  token.offset = offset;
  token.text = std::move(text);
  return token;
}

Token makeOperator(Op op, size_t offset) {
  Token token = make(Token::Kind::Operator, offset);
  token.op = op;
  return token;
}

}  // namespace

// Moves pos_ past a token only when the token is good. A Bad token leaves it at the token's start,
// so calling again gives the same error and the caller must stop there.
Token Lexer::next() {
  while (isBlank(text_[pos_]))
    pos_++;
  size_t start = pos_;
  char c = text_[pos_];
  // The character after c is read only when c is not the terminator, so the lookahead stays inside
  // the text.
  char next = c != '\0' ? text_[pos_ + 1] : '\0';
  auto two = [&](Op op) {
    pos_ += 2;
    return makeOperator(op, start);
  };
  switch (c) {
  case '\0':
    // The position stays on the terminator, so further calls keep returning End.
    return make(Token::Kind::End, start);
  case '(':
    pos_++;
    return make(Token::Kind::Open, start);
  case ')':
    pos_++;
    return make(Token::Kind::Close, start);
  case '"':
    return quotedText(start);
  case '?':
    return operatorWord(start);
  case '=':
    // A single "=" is no operator and ends as Bad below, as do a single "!", "&" and "|".
    if (next == '=')
      return two(Op::Eq);
    break;
  case '!':
    if (next == '=')
      return two(Op::Ne);
    break;
  case '>':
    if (next == '=')
      return two(Op::Ge);
    pos_++;
    return makeOperator(Op::Gt, start);
  case '<':
    if (next == '=')
      return two(Op::Le);
    pos_++;
    return makeOperator(Op::Lt, start);
  case '&':
    if (next == '&') {
      pos_ += 2;
      return make(Token::Kind::And, start);
    }
    break;
  case '|':
    if (next == '|') {
      pos_ += 2;
      return make(Token::Kind::Or, start);
    }
    break;
  case '$': {
    size_t end = pos_ + 1;
    while (isNameChar(text_[end]))
      end++;
    // A lone "$" is refused, but a name may start with a digit: "$1" is the field "1".
    if (end == pos_ + 1)
      return make(Token::Kind::Bad, start, "field name expected after \"$\"");
    pos_ = end;
    return make(Token::Kind::Field, start, std::string(text_ + start + 1, end - start - 1));
  }
  default:
    // A minus sign belongs to the number only when a digit follows at once: "-5" is one token, "-
    // 5" is Bad. The digits are not checked for range here.
    if (isDigit(c) || (c == '-' && isDigit(next))) {
      size_t end = pos_ + 1;
      while (isDigit(text_[end]))
        end++;
      pos_ = end;
      return make(Token::Kind::Integer, start, std::string(text_ + start, end - start));
    }
    break;
  }
  return make(Token::Kind::Bad, start, "unexpected character");
}

// Takes the whole run of letters after "?" before comparing, so "?issetx" is unknown rather than
// "?isset" and a rest. Case is ignored.
Token Lexer::operatorWord(size_t start) {
  static const struct {
    const char *word;
    Op op;
  } words[] = {{"contains", Op::Contains}, {"matches", Op::Matches}, {"isset", Op::IsSet},
               {"isclear", Op::IsClear},   {"areset", Op::AreSet}};
  size_t end = start + 1;
  while ((text_[end] >= 'a' && text_[end] <= 'z') || (text_[end] >= 'A' && text_[end] <= 'Z'))
    end++;
  std::string word(text_ + start + 1, end - start - 1);
  for (const auto &w : words) {
    if (strcasecmp(word.c_str(), w.word) == 0) {
      pos_ = end;
      return makeOperator(w.op, start);
    }
  }
  return make(Token::Kind::Bad, start, "unknown operator");
}

Token Lexer::quotedText(size_t start) {
  std::string text;
  size_t p = start + 1;
  for (;;) {
    char c = text_[p];
    if (c == '\0')
      return make(Token::Kind::Bad, start, "unterminated text");
    if (c == '"')
      break;
    if (c == '\\') {
      // After a final backslash this reads the terminator, which the check below refuses, so the
      // scan cannot run past the end.
      char escaped = text_[p + 1];
      if (escaped != '"' && escaped != '\\')
        return make(Token::Kind::Bad, p, "bad escape sequence");
      text.push_back(escaped);
      p += 2;
      continue;
    }
    text.push_back(c);
    p++;
  }
  pos_ = p + 1;
  return make(Token::Kind::Text, start, std::move(text));
}

}  // namespace stv::query
