#pragma once
// The wire syntax of the online banking messages: segments end with "'", data elements are
// separated by "+", the items of a data element group by ":", "?" makes the next of these
// characters (and "@") literal, and "@<length>@" is followed by that many raw bytes.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zv::fints {

// One item of a data element group: its text (unescaped) and whether it travels as binary.
struct Item {
  std::string value;
  bool binary = false;
  Item() = default;
  Item(std::string text) : value(std::move(text)) {}
  Item(const char *text) : value(text) {}
  static Item bin(std::string bytes) {
    Item i(std::move(bytes));
    i.binary = true;
    return i;
  }
};

// A data element (one item) or data element group (several).
using Element = std::vector<Item>;

struct Segment {
  // elements[0] is the header "code:number:version[:reference]".
  std::vector<Element> elements;

  Segment() = default;
  // A new segment with its header; the number is set when the message is put together.
  Segment(const std::string &code, int version);

  std::string code() const;
  int number() const;
  int version() const;
  // Number of the customer segment a bank segment answers, 0 when none.
  int reference() const;
  void setNumber(int number);

  // Appends a data element (or group) and returns the segment for chaining.
  Segment &add(std::initializer_list<Item> items);
  Segment &add(Element items);
  // Text of item of data element index (header = 0), "" when absent.
  const std::string &text(size_t index, size_t item = 0) const;
  // The data element (group) at index, empty when absent.
  const Element &element(size_t index) const;
};

// Limits of the parser: bank messages larger than this are refused, and so are messages that
// make more items and data elements than maxStoredParts (empty ones are not stored).
constexpr size_t maxMessageBytes = 16u * 1024u * 1024u;
constexpr size_t maxStoredParts = 1u << 20;

// Parses a stream of segments → true, or false with the reason (unterminated segment,
// binary length past the end or too large, a segment without header, too large input, too
// many data elements). Empty items and elements at the end of a group or segment are not
// kept: reading them gives "" as for any absent one.
bool parseSegments(std::string_view bytes, std::vector<Segment> *segments, std::string *error);

// The wire form of text: "?" before each of ' + : ? @.
std::string escape(std::string_view text);
// The wire form of one segment, with its terminating "'".
std::string writeSegment(const Segment &segment);

}  // namespace zv::fints
