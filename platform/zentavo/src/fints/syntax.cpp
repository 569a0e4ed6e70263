// Reading and writing segments of the online banking syntax.
#include "syntax.h"

#include <cstdlib>

namespace zv::fints {
namespace {

const std::string empty;
const Element noElement;
const char segmentCodeCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

int headerNumber(const Segment &s, size_t item) {
  const std::string &t = s.text(0, item);
  if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return std::atoi(t.c_str());
}

bool isSpecial(char c) {
  return c == '\'' || c == '+' || c == ':' || c == '?' || c == '@';
}

}  // namespace

Segment::Segment(const std::string &code, int version) {
  elements.push_back(Element{Item(code), Item("0"), Item(std::to_string(version))});
}

std::string Segment::code() const {
  return text(0, 0);
}
int Segment::number() const {
  return headerNumber(*this, 1);
}
int Segment::version() const {
  return headerNumber(*this, 2);
}
int Segment::reference() const {
  return headerNumber(*this, 3);
}

void Segment::setNumber(int number) {
  if (elements.empty())
    elements.emplace_back();
  if (elements[0].size() < 2)
    elements[0].resize(2);
  elements[0][1] = Item(std::to_string(number));
}

Segment &Segment::add(std::initializer_list<Item> items) {
  elements.emplace_back(items);
  return *this;
}

Segment &Segment::add(Element items) {
  elements.push_back(std::move(items));
  return *this;
}

const std::string &Segment::text(size_t index, size_t item) const {
  if (index >= elements.size() || item >= elements[index].size())
    return empty;
  return elements[index][item].value;
}

const Element &Segment::element(size_t index) const {
  return index < elements.size() ? elements[index] : noElement;
}

namespace {

// Reads one segment from pos (just after it on return). Empty items and elements are not
// stored (reading gives "" for them), so that a message of separators costs no memory per
// separator; *stored counts the items and elements the message made, against maxStoredParts.
bool parseSegment(std::string_view bytes, size_t &pos, Segment &seg, size_t *stored, std::string *error) {
  size_t element = 0, item = 0;  // where the item being read goes
  Item current;
  // Files the item just read; the empty items and elements before it are made with it.
  auto keep = [&]() {
    if (current.value.empty() && !current.binary)
      return true;
    const size_t elementsMade = element + 1 > seg.elements.size() ? element + 1 - seg.elements.size() : 0;
    const size_t itemsMade = element < seg.elements.size() && item < seg.elements[element].size()
                                 ? 0
                                 : item + 1 - (element < seg.elements.size() ? seg.elements[element].size() : 0);
    *stored += elementsMade + itemsMade;
    if (*stored > maxStoredParts) {
      *error = "too many data elements";
      return false;
    }
    if (elementsMade)
      seg.elements.resize(element + 1);
    Element &e = seg.elements[element];
    if (itemsMade)
      e.resize(item + 1);
    e[item] = std::move(current);
    current = Item();
    return true;
  };
  while (pos < bytes.size()) {
    const char c = bytes[pos];
    if (c == '?') {
      if (pos + 1 >= bytes.size()) {
        *error = "escape character at the end";
        return false;
      }
      current.value += bytes[pos + 1];
      pos += 2;
    } else if (c == '@' && current.value.empty() && !current.binary) {
      size_t close = bytes.find('@', pos + 1);
      std::string_view digits =
          close == std::string_view::npos ? std::string_view() : bytes.substr(pos + 1, close - pos - 1);
      if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        *error = "malformed binary length";
        return false;
      }
      size_t length = std::strtoul(std::string(digits).c_str(), nullptr, 10);
      if (length > bytes.size() - close - 1) {
        *error = "binary data past the end of the message";
        return false;
      }
      current.value.assign(bytes.substr(close + 1, length));
      current.binary = true;
      pos = close + 1 + length;
    } else if (c == ':' || c == '+' || c == '\'') {
      if (!keep())
        return false;
      pos++;
      if (c == '\'')
        return true;
      item = c == ':' ? item + 1 : 0;
      element += c == '+' ? 1 : 0;
    } else if (current.binary) {
      *error = "text after binary data";
      return false;
    } else {
      current.value += c;
      pos++;
    }
  }
  *error = "segment without end";
  return false;
}

}  // namespace

bool parseSegments(std::string_view bytes, std::vector<Segment> *segments, std::string *error) {
  if (bytes.size() > maxMessageBytes) {
    *error = "message too large";
    return false;
  }
  std::vector<Segment> result;
  size_t pos = 0, stored = 0;
  while (pos < bytes.size()) {
    // Blanks and line breaks between segments are tolerated.
    if (bytes[pos] == '\r' || bytes[pos] == '\n' || bytes[pos] == ' ') {
      pos++;
      continue;
    }
    Segment seg;
    if (!parseSegment(bytes, pos, seg, &stored, error))
      return false;
    // A segment code is a short word of letters and digits; anything else (an escaped line break,
    // a control byte) would not survive writing the segment back.
    if (seg.code().empty() || seg.code().size() > 16 ||
        seg.code().find_first_not_of(segmentCodeCharacters) != std::string::npos || seg.number() == 0) {
      *error = "segment without header";
      return false;
    }
    result.push_back(std::move(seg));
  }
  *segments = std::move(result);
  return true;
}

std::string escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (isSpecial(c))
      out += '?';
    out += c;
  }
  return out;
}

std::string writeSegment(const Segment &segment) {
  // Trailing empty elements and items are left out.
  size_t elementCount = segment.elements.size();
  auto isEmpty = [](const Element &e) {
    for (const Item &i : e)
      if (!i.value.empty() || i.binary)
        return false;
    return true;
  };
  while (elementCount > 1 && isEmpty(segment.elements[elementCount - 1]))
    elementCount--;
  std::string out;
  for (size_t e = 0; e < elementCount; e++) {
    if (e > 0)
      out += '+';
    const Element &element = segment.elements[e];
    size_t itemCount = element.size();
    while (itemCount > 1 && element[itemCount - 1].value.empty() && !element[itemCount - 1].binary)
      itemCount--;
    for (size_t i = 0; i < itemCount; i++) {
      if (i > 0)
        out += ':';
      const Item &item = element[i];
      if (item.binary)
        out += "@" + std::to_string(item.value.size()) + "@" + item.value;
      else
        out += escape(item.value);
    }
  }
  out += '\'';
  return out;
}

}  // namespace zv::fints
