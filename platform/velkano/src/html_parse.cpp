// HtmlParseParser of the HTML dialect of the layout context: a forgiving tokenizer that builds a
// tree of elements and texts. Unclosed elements close at their parent's end, a few
// elements close their open siblings (p, li, tr, td, th), nesting is bounded.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "html_internal.h"
#include "text_internal.h"

namespace velk_html {

namespace {

// The blanks that separate words and attributes. The two bytes of a UTF-8 no-break space are not
// among them, so "&nbsp;" glues its neighbours into one word.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The cast matters: bytes from 0x80 up can be negative as char, and passing a negative value to
// the cctype functions is undefined.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char &c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Appends a code point, U+FFFD for one that is no scalar value.
void appendCodePoint(uint32_t cp, std::string &out) {
  // Zero, surrogates and values past 0x10FFFF can all be written as numeric entities, so "&#0;"
  // and "&#xD800;" both end up as U+FFFD.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  velk_text::appendUtf8(out, cp);
}

// Elements that never have content.
bool isVoid(const std::string &tag) {
  return tag == "br" || tag == "img" || tag == "hr" || tag == "meta" || tag == "input" ||
         tag == "col" || tag == "link";
}

// Elements whose content is never shown.
bool isHidden(const std::string &tag) {
  return tag == "script" || tag == "style" || tag == "head" || tag == "title";
}

// Splits a text into words; the blanks between them are remembered, not kept.
void addText(Node &parent, std::string_view raw) {
  // Entities are decoded before splitting, so a blank written as "&#32;" separates words just like
  // a typed one.
  std::string text;
  decodeEntities(std::string(raw), text);
  Node node;
  node.isText = true;
  bool space = false;
  size_t i = 0;
  while (i < text.size()) {
    if (isSpace(text[i])) {
      space = true;
      i++;
      continue;
    }
    size_t end = i;
    while (end < text.size() && !isSpace(text[end])) end++;
    node.words.emplace_back(text, i, end - i);
    // Runs in step with words: spaceBefore[i] tells whether blanks stood before words[i]. For " a
    // b " the words are "a" and "b", both flags are true and trailingSpace is true.
    node.spaceBefore.push_back(space);
    space = false;
    i = end;
  }
  node.trailingSpace = space;
  // A text of blanks alone is still added, with no words and trailingSpace set, so the gap in
  // "<b>a</b> <i>b</i>" is not lost. Only a text that yields nothing at all is dropped.
  if (node.words.empty() && !space) return;
  if (node.words.empty()) node.spaceBefore.clear();
  parent.children.push_back(std::move(node));
}

// One pass over the input with a stack of open elements. The stack starts with the root, which is
// never popped, so its back is always a valid parent for new text and elements. The parser refers
// to the caller's characters without copying them.
class HtmlParseParser {
public:
  explicit HtmlParseParser(std::string_view html) : html_(html) { stack_.push_back(&root_); }

  // Text is not collected as it is read: textStart marks where the pending run began, and the run
  // is flushed when real markup or the end of the input is reached. Call it once, since it moves
  // the root out.
  Node run() {
    size_t textStart = 0;
    size_t pos = 0;
    while (pos < html_.size()) {
      if (html_[pos] != '<') {
        pos++;
        continue;
      }
      size_t after = 0;
      if (!atMarkup(pos, textStart, after)) {
        // A "<" that starts no markup only advances pos and leaves textStart alone, so "a < b"
        // stays one text.
        pos++;
        continue;
      }
      pos = after;
      textStart = pos;
    }
    flushText(textStart, html_.size());
    return std::move(root_);
  }

private:
  // Handles the markup at pos ("<" ...), after the text from textStart up to it, and sets
  // after to the position behind it; false when the "<" starts no markup and stays text.
  bool atMarkup(size_t pos, size_t textStart, size_t &after) {
    // Comments are tested before the general "<!" case, because that one ends at the first ">" and
    // would cut a comment such as "<!-- a > b -->" short.
    if (html_.compare(pos, 4, "<!--") == 0) {
      flushText(textStart, pos);
      const size_t end = html_.find("-->", pos + 4);
      // An unterminated comment swallows the rest of the input.
      after = end == std::string_view::npos ? html_.size() : end + 3;
      return true;
    }
    if (pos + 1 < html_.size() && (html_[pos + 1] == '!' || html_[pos + 1] == '?')) {
      flushText(textStart, pos);
      const size_t end = html_.find('>', pos);
      after = end == std::string_view::npos ? html_.size() : end + 1;
      return true;
    }
    bool closing = false;
    size_t p = pos + 1;
    if (p < html_.size() && html_[p] == '/') {
      closing = true;
      p++;
    }
    // A tag name must start with a letter, so "<3" and "</ p>" stay text.
    if (p >= html_.size() || !std::isalpha(static_cast<unsigned char>(html_[p]))) return false;
    const size_t nameStart = p;
    while (p < html_.size() && isNameChar(html_[p])) p++;
    const std::string tag = lower(html_.substr(nameStart, p - nameStart));
    std::vector<std::pair<std::string, std::string>> attributes;
    bool selfClosing = false;
    // The tag is read to its end before anything is flushed or changed. If it never ends, false
    // leaves both the tree and the pending text as they were.
    if (!readAttributes(p, attributes, selfClosing)) return false;
    after = p;
    // The text before the tag must be flushed before the stack changes: in "<p>x</p>" the "x" has
    // to land in the p that the closing tag is about to pop. Attributes of a closing tag are read
    // only to find its end and are then dropped.
    flushText(textStart, pos);
    if (closing)
      closeElement(tag);
    else
      openElement(tag, std::move(attributes), selfClosing);
    return true;
  }

  // Reads attributes up to and including ">" → false when the tag never ends.
  bool readAttributes(size_t &p, std::vector<std::pair<std::string, std::string>> &attributes,
                      bool &selfClosing) {
    while (p < html_.size()) {
      const char c = html_[p];
      if (isSpace(c)) {
        p++;
      } else if (c == '>') {
        p++;
        return true;
      } else if (c == '/') {
        selfClosing = true;
        p++;
      } else {
        // A slash counts as self-closing only if no attribute follows it, so "<a / b>" opens a
        // normal element while "<a b />" does not stay open.
        selfClosing = false;
        const size_t nameStart = p;
        while (p < html_.size() && !isSpace(html_[p]) && html_[p] != '=' && html_[p] != '>' &&
               html_[p] != '/')
          p++;
        if (p == nameStart) {  // a stray "=": skip it
          p++;
          continue;
        }
        std::string name = lower(html_.substr(nameStart, p - nameStart));
        while (p < html_.size() && isSpace(html_[p])) p++;
        // Stays empty for an attribute without "=", so a bare "checked" is present with an empty
        // value.
        std::string value;
        if (p < html_.size() && html_[p] == '=') {
          p++;
          while (p < html_.size() && isSpace(html_[p])) p++;
          if (p < html_.size() && (html_[p] == '"' || html_[p] == '\'')) {
            const char quote = html_[p++];
            const size_t end = html_.find(quote, p);
            // A quoted value may contain ">", so a missing closing quote means the tag has no end.
            if (end == std::string_view::npos) return false;
            decodeEntities(std::string(html_.substr(p, end - p)), value);
            p = end + 1;
          } else {
            // An unquoted value ends at a blank or ">" but not at a slash, which keeps paths
            // whole: "href=a/b" gives "a/b".
            const size_t valueStart = p;
            while (p < html_.size() && !isSpace(html_[p]) && html_[p] != '>') p++;
            decodeEntities(std::string(html_.substr(valueStart, p - valueStart)), value);
          }
        }
        attributes.emplace_back(std::move(name), std::move(value));
      }
    }
    return false;
  }

  // Text inside a hidden element is dropped here, while its tags still go through the stack so
  // that hiddenDepth_ can fall back to zero.
  void flushText(size_t start, size_t end) {
    if (end <= start || hiddenDepth_ > 0) return;
    addText(*stack_.back(), html_.substr(start, end - start));
  }

  // Index in the stack of the innermost open element named tag, searching no further
  // out than an element of stopTags; 0 when there is none.
  size_t findOpen(const std::string &tag, std::initializer_list<const char *> stopTags) const {
    for (size_t i = stack_.size() - 1; i > 0; i--) {
      if (stack_[i]->tag == tag) return i;
      for (const char *stop : stopTags)
        if (stack_[i]->tag == stop) return 0;
    }
    return 0;
  }

  // Pops until index elements remain, so the element at index is closed together with everything
  // nested in it. The callers pass at least 1, which keeps the root. hiddenDepth_ is lowered for
  // each hidden element popped, matching the increment in openElement.
  void popTo(size_t index) {
    while (stack_.size() > index) {
      if (isHidden(stack_.back()->tag)) hiddenDepth_--;
      stack_.pop_back();
    }
  }

  // Opening some elements ends an open sibling of theirs.
  void closeImplied(const std::string &tag) {
    // The stop tags keep the search within the current container. In "<ul><li>a<ul><li>b" the
    // inner li meets the inner ul first, gets 0 and leaves the outer li open.
    size_t open = 0;
    if (tag == "td" || tag == "th") {
      // The larger index is the innermost of the two cells; 0 from one search never hides a hit
      // from the other.
      open = std::max(findOpen("td", {"tr", "table"}), findOpen("th", {"tr", "table"}));
    } else if (tag == "tr") {
      open = findOpen("tr", {"table"});
    } else if (tag == "li") {
      open = findOpen("li", {"ul", "ol"});
    } else if (tag == "p" || tag == "table" || tag == "ul" || tag == "ol" || tag == "div" ||
               tag == "h1" || tag == "h2" || tag == "h3") {
      open = findOpen("p", {"td", "th", "li", "div", "table"});
    }
    if (open > 0) popTo(open);
  }

  void openElement(const std::string &tag,
                   std::vector<std::pair<std::string, std::string>> attributes, bool selfClosing) {
    closeImplied(tag);
    // The stack includes the root, so at most kMaxDepth elements are open at once. Implied closing
    // has already run, so a sibling it ended no longer counts.
    if (static_cast<int>(stack_.size()) > kMaxDepth) return;  // too deep: tag ignored
    Node node;
    node.tag = tag;
    node.attributes = std::move(attributes);
    Node &parent = *stack_.back();
    parent.children.push_back(std::move(node));
    // These are in the tree but never on the stack, so following text goes to their parent.
    if (selfClosing || isVoid(tag)) return;
    stack_.push_back(&parent.children.back());
    if (isHidden(tag)) hiddenDepth_++;
  }

  // Closes the innermost open element of that name and all inside it: "</b>" after "<b><i>" ends
  // both. A closing tag with no open match is ignored.
  void closeElement(const std::string &tag) {
    for (size_t i = stack_.size() - 1; i > 0; i--) {
      if (stack_[i]->tag == tag) {
        popTo(i);
        return;
      }
    }
  }

  std::string_view html_;
  Node root_;
  // Open elements; pointers stay valid because only the last element's children grow.
  std::vector<Node *> stack_;
  int hiddenDepth_ = 0;
};

}  // namespace

// Names are compared exactly and the parser stores them in lower case, so ask for lower case. Of
// duplicate attributes the first wins. The result points into the node; null means absent, unlike
// an empty value.
const std::string *Node::attribute(const char *name) const {
  for (const auto &[key, value] : attributes)
    if (key == name) return &value;
  return nullptr;
}

// Appends to out in a single pass, so decoded characters are not decoded again: "&amp;lt;" becomes
// "&lt;". Named entities are case-sensitive.
void decodeEntities(const std::string &text, std::string &out) {
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t amp = text.find('&', pos);
    if (amp == std::string::npos) {
      out.append(text, pos, std::string::npos);
      return;
    }
    out.append(text, pos, amp - pos);
    const size_t semi = text.find(';', amp);
    // The semicolon must lie within 10 characters of the ampersand, leaving at most 9 for the
    // name. That fits "#x10FFFF", which has 8, and keeps a far-off semicolon in plain text from
    // being taken as an end.
    if (semi != std::string::npos && semi - amp <= 10) {
      const std::string name = text.substr(amp + 1, semi - amp - 1);
      static const std::pair<const char *, uint32_t> named[] = {
          {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
      bool done = false;
      for (const auto &[entity, cp] : named) {
        if (name == entity) {
          appendCodePoint(cp, out);
          done = true;
          break;
        }
      }
      if (!done && name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits = name.substr(hex ? 2 : 1);
        // Seven digits at most give 0xFFFFFFF in hex, which fits in 32 bits, so std::stoul cannot
        // throw and the cast loses nothing. Checking each digit also rejects signs and blanks,
        // which std::stoul would accept.
        if (!digits.empty() && digits.size() <= 7 &&
            std::all_of(digits.begin(), digits.end(), [hex](char c) {
              return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                         : std::isdigit(static_cast<unsigned char>(c)) != 0;
            })) {
          appendCodePoint(static_cast<uint32_t>(std::stoul(digits, nullptr, hex ? 16 : 10)), out);
          done = true;
        }
      }
      if (done) {
        pos = semi + 1;
        continue;
      }
    }
    // Not an entity: the ampersand is kept and scanning resumes right behind it, so in "&&lt;" the
    // second one is still decoded.
    out += '&';
    pos = amp + 1;
  }
}

Node parseHtml(const char *html) {
  if (!html) return Node();
  return HtmlParseParser(html).run();
}

}  // namespace velk_html
