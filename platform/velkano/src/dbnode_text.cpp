// Configuration trees: the text form (writer and parser), as described in FORMATS.md.
#include "dbnode_tree.h"

#include <velkano/error.h>

#include <charconv>

namespace velk_db {

namespace {

void appendHexByte(unsigned char c, std::string &out) {
  static const char hexDigits[] = "0123456789abcdef";
  out += hexDigits[c >> 4];
  out += hexDigits[c & 0xf];
}

// Writer and parser share this set, so a name that appendName leaves bare is read back as one run.
// parseInteger uses it too, to catch letters stuck to a number.
bool isBareNameChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || c == ':' || c == '@' || c == '+';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A quoted text: quote and backslash escaped, control bytes as \n \r \t or \xHH; bytes
// from 0x80 up are written as they are.
void appendQuoted(std::string_view text, std::string &out) {
  out += '"';
  // The loop variable must be unsigned: as a signed char, bytes from 0x80 up would be negative and
  // fall into the c < 0x20 case below.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // The escape has a fixed width of two digits, so a digit after it stays text: byte 0x01
        // followed by 2 is written \x012 and read back as those same two characters.
        if (c < 0x20 || c == 0x7f) {
          out += "\\x";
          appendHexByte(c, out);
        } else {
          out += char(c);
        }
    }
  }
  out += '"';
}

void appendName(std::string_view name, std::string &out) {
  bool bare = !name.empty();
  for (unsigned char c : name) bare = bare && isBareNameChar(c);
  if (bare)
    out.append(name);
  else
    appendQuoted(name, out);
}

void appendValue(const Value &value, std::string &out) {
  switch (value.type) {
    case VELK_DB_NodeType_ValueInt: out += std::to_string(value.intValue); break;
    case VELK_DB_NodeType_ValueBin:
      out += "bin:\"";
      for (unsigned char c : value.bytes) appendHexByte(c, out);
      out += '"';
      break;
    default: appendQuoted(value.bytes, out); break;
  }
}

// Appends depth-first, straight to out, so after a failure out still holds the part written up to
// then. Depth 0 is the children of the starting node, without indent; each level below adds two
// spaces when the indent flag is set.
int writeChildren(const VELK_DB_NODE *node, uint32_t flags, int depth, std::string &out) {
  if (depth > VELK_DB_MAX_DEPTH) return VELK_ERROR_INVALID;
  const std::string indent =
      (flags & VELK_DB_FLAGS_INDENT) ? std::string(size_t(depth) * 2, ' ') : std::string();
  for (const NodePtr &child : node->children) {
    if (child->kind == NodeKind::Var) {
      out += indent;
      appendName(child->name, out);
      out += " = ";
      // A variable without values needs the explicit (), because parseValues demands a value or ()
      // after the equals sign.
      if (child->values.empty()) out += "()";
      for (size_t i = 0; i < child->values.size(); ++i) {
        if (i) out += ", ";
        appendValue(child->values[i], out);
      }
      out += '\n';
    } else if (flags & VELK_DB_FLAGS_WRITE_SUBGROUPS) {
      out += indent;
      appendName(child->name, out);
      out += " {\n";
      int rv = writeChildren(child.get(), flags, depth + 1, out);
      if (rv < 0) return rv;
      out += indent;
      out += "}\n";
      if (flags & VELK_DB_FLAGS_GROUP_BLANKLINE) out += '\n';
    }
  }
  return 0;
}

// Recursive-descent reader over the whole text; the first error ends it.
class Parser {
public:
  explicit Parser(std::string_view text) : text_(text) {}

  // Reads statements until the body ends. At depth 0 that is the end of the text, and a closing
  // brace is an error; deeper, it is the brace, and the end of the text is the error. openLine
  // serves only that last message.
  bool parseGroupBody(VELK_DB_NODE *group, int depth, int openLine) {
    ChildIndex vars(group, NodeKind::Var);  // a repeated name adds to its variable
    for (;;) {
      if (!skipBlanks()) return false;
      if (atEnd()) {
        if (depth == 0) return true;
        return fail("missing \"}\" for the group opened on line " + std::to_string(openLine));
      }
      if (peek() == '}') {
        if (depth == 0) return fail("\"}\" without an open group");
        ++pos_;
        return true;
      }
      std::string name;
      if (!parseName(name)) return false;
      if (!skipBlanks()) return false;
      if (atEnd()) return fail("expected \"=\" or \"{\" after the name");
      if (peek() == '{') {
        if (depth + 1 > VELK_DB_MAX_DEPTH)
          return fail("groups nested deeper than " + std::to_string(VELK_DB_MAX_DEPTH));
        const int line = line_;
        ++pos_;
        // Groups are not looked up by name: two blocks called a become two nodes, in the order
        // read.
        VELK_DB_NODE *child = appendChild(group, newNode(NodeKind::Group, name));
        if (!parseGroupBody(child, depth + 1, line)) return false;
      } else if (peek() == '=') {
        ++pos_;
        // The lookup ignores ASCII case, so Port = 1 followed by port = 2 leaves one variable Port
        // with the values 1 and 2.
        VELK_DB_NODE *var = vars.find(name);
        if (!var) {
          var = appendChild(group, newNode(NodeKind::Var, name));
          // The index does not watch the group, so a new variable must be added here or its next
          // repetition would become a second node.
          vars.add(var);
        }
        if (!parseValues(var->values)) return false;
      } else {
        return fail("expected \"=\" or \"{\" after the name");
      }
    }
  }

  int errorLine() const { return errorLine_; }
  const std::string &errorText() const { return errorText_; }

private:
  bool atEnd() const { return pos_ >= text_.size(); }
  char peek() const { return text_[pos_]; }

  // Records the line the reader has reached, which may lie well past the cause; the missing-brace
  // message therefore carries the opening line as well.
  bool fail(std::string message) {
    errorLine_ = line_;
    errorText_ = std::move(message);
    return false;
  }

  // Skips white space and comments; refuses NUL bytes.
  bool skipBlanks() {
    while (!atEnd()) {
      char c = peek();
      if (c == '\n') {
        // The one place where lines are counted. The count stays right because quoted and binary
        // values refuse a raw line feed.
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '#') {
        while (!atEnd() && peek() != '\n') {
          if (peek() == '\0') return fail("NUL byte in a comment");
          ++pos_;
        }
      } else if (c == '\0') {
        return fail("NUL byte in the text");
      } else {
        break;
      }
    }
    return true;
  }

  bool parseName(std::string &name) {
    if (peek() == '"') {
      if (!parseQuoted(name)) return false;
    } else {
      size_t start = pos_;
      while (!atEnd() && isBareNameChar(static_cast<unsigned char>(peek()))) ++pos_;
      name.assign(text_.substr(start, pos_ - start));
    }
    if (name.empty()) return fail("expected a name");
    // Applies to quoted names too: the slash separates path elements in splitPath, so such a node
    // could not be reached by path.
    if (name.find('/') != std::string::npos) return fail("\"/\" in a name");
    return true;
  }

  // Adds to values, which may hold earlier ones. The list goes on only after a comma, which may be
  // followed by a line break; a = 1 b = 2 on one line is thus two variables, and a trailing comma
  // fails in parseValue.
  bool parseValues(std::vector<Value> &values) {
    if (!skipBlanks()) return false;
    if (!atEnd() && peek() == '(') {
      ++pos_;
      if (!skipBlanks()) return false;
      if (atEnd() || peek() != ')') return fail("expected \")\" after \"(\"");
      ++pos_;
      return true;
    }
    for (;;) {
      Value value;
      if (!parseValue(value)) return false;
      values.push_back(std::move(value));
      if (!skipBlanks()) return false;
      if (atEnd() || peek() != ',') return true;
      ++pos_;
      if (!skipBlanks()) return false;
    }
  }

  bool parseValue(Value &value) {
    if (atEnd()) return fail("expected a value");
    char c = peek();
    if (c == '"') {
      value.type = VELK_DB_NodeType_ValueChar;
      return parseQuoted(value.bytes);
    }
    if (c == '-' || (c >= '0' && c <= '9')) return parseInteger(value);
    if (text_.substr(pos_, 4) == "bin:") {
      pos_ += 4;
      return parseBinary(value);
    }
    return fail("expected a value (a quoted text, an integer or bin:\"...\")");
  }

  // Integers are written in their one canonical form: no "+", no leading zeros, no "-0".
  bool parseInteger(Value &value) {
    size_t start = pos_;
    if (peek() == '-') ++pos_;
    while (!atEnd() && peek() >= '0' && peek() <= '9') ++pos_;
    std::string_view digits = text_.substr(start, pos_ - start);
    if (!atEnd() && isBareNameChar(static_cast<unsigned char>(peek())))
      return fail("bad integer (texts must be quoted)");
    int number = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec == std::errc::result_out_of_range) return fail("integer out of range");
    // Converting back and comparing enforces the canonical form: 007 gives 7 and -0 gives 0, both
    // unlike the input. A lone minus fails in from_chars.
    if (ec != std::errc() || ptr != digits.data() + digits.size() ||
        std::to_string(number) != digits)
      return fail("bad integer");
    value = intValue(number);
    return true;
  }

  bool parseBinary(Value &value) {
    if (atEnd() || peek() != '"') return fail("expected \" after bin:");
    ++pos_;
    value = binValue({});
    for (;;) {
      if (atEnd()) return fail("unterminated binary value");
      // Tested before a pair is taken, so bin:"" is an empty value. With an odd count, as in
      // bin:"abc", the closing quote becomes the second half of a pair and fails as a bad digit.
      if (peek() == '"') break;
      if (pos_ + 1 >= text_.size()) return fail("unterminated binary value");
      int high = hexValue(text_[pos_]);
      int low = hexValue(text_[pos_ + 1]);
      if (high < 0 || low < 0) return fail("bad hex digits in a binary value");
      value.bytes += char(high * 16 + low);
      pos_ += 2;
    }
    ++pos_;
    return true;
  }

  // Starts on the opening quote and appends to out, so callers pass an empty string. Raw tabs and
  // carriage returns are accepted, though the writer escapes them.
  bool parseQuoted(std::string &out) {
    ++pos_;  // opening quote
    for (;;) {
      if (atEnd()) return fail("unterminated quoted text");
      unsigned char c = static_cast<unsigned char>(peek());
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c == '\n') return fail("line feed inside a quoted text (write \\n)");
      if (c == '\0') return fail("NUL byte in a quoted text");
      if (c < 0x20 && c != '\t' && c != '\r') return fail("control byte in a quoted text");
      ++pos_;
      if (c != '\\') {
        out += char(c);
        continue;
      }
      if (atEnd()) return fail("unterminated quoted text");
      char e = peek();
      ++pos_;
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
          // Both digits must exist before either is read, and low is looked at only when high is
          // valid. \x41 gives 4 * 16 + 1 = 65, the letter A.
          int high = pos_ + 1 < text_.size() ? hexValue(text_[pos_]) : -1;
          int low = high >= 0 ? hexValue(text_[pos_ + 1]) : -1;
          if (low < 0) return fail("bad \\x escape (two hex digits expected)");
          if (high == 0 && low == 0) return fail("\\x00 in a quoted text");
          out += char(high * 16 + low);
          pos_ += 2;
          break;
        }
        default: return fail("unknown escape in a quoted text");
      }
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  int errorLine_ = 0;
  std::string errorText_;
};

}  // namespace

int writeText(const VELK_DB_NODE *node, uint32_t flags, std::string &out) {
  return writeChildren(node, flags, 0, out);
}

// On failure target keeps what was read before the error, which is why parseInto parses into a
// separate tree. errorLine and errorText are left alone on success.
int parseText(std::string_view text, VELK_DB_NODE *target, int &errorLine,
              std::string &errorText) {
  Parser parser(text);
  if (parser.parseGroupBody(target, 0, 0)) return 0;
  errorLine = parser.errorLine();
  errorText = parser.errorText();
  return VELK_ERROR_BAD_DATA;
}

}  // namespace velk_db
