// Message frame and PIN/TAN security envelope of the online banking protocol.
#include "message.h"

#include <velkano/holders.h>
#include <velkano/text.h>
#include <velkano/vtime.h>

#include <algorithm>
#include <cstdio>

namespace zv::fints {
namespace {

// The text is copied into the returned string before the library buffer is released at the end of
// the function.
std::string timeText(const VELK_TIME *t, const char *tmpl) {
  velk::BufferPtr buf = velk::newBuffer(32);
  VELK_Time_toString(t, tmpl, buf.get());
  return VELK_Buffer_GetStart(buf.get());
}

// "PIN:1" for PIN only, "PIN:2" for a two-step TAN method.
Element securityProfile(const Signature &s) {
  return Element{Item("PIN"), Item(s.securityFunction == "999" ? "1" : "2")};
}

Element securityDate(const VELK_TIME *now) {
  return Element{Item("1"), Item(timeText(now, "YYYYMMDD")), Item(timeText(now, "hhmmss"))};
}

// The type letter is "S" when the signature header asks and "V" when the encryption header asks;
// the rest of the name is the same for both.
Element keyName(const Party &p, const char *type) {
  return Element{Item("280"), Item(p.bankCode), Item(p.userId), Item(type), Item("0"), Item("0")};
}

Segment signatureHeader(const Party &p, const Signature &s, const VELK_TIME *now) {
  Segment seg("HNSHK", 4);
  seg.add(securityProfile(s))
      .add({Item(s.securityFunction)})
      .add({Item(s.controlReference)})
      .add({"1"})                                   // signs header and data
      .add({"1"})                                   // role: issuer
      .add({Item("1"), Item(""), Item(p.systemId)})  // security identification
      .add({"1"})                                   // security reference number
      .add(securityDate(now))
      .add({"1", "999", "1"})   // hash algorithm (filler)
      .add({"6", "10", "16"})   // signature algorithm (filler)
      .add(keyName(p, "S"));
  return seg;
}

// Repeats the control reference of signatureHeader, which ties the two segments together. PIN and
// TAN share one element: without a TAN it has one item, with a TAN two. traceMessage blanks the
// secrets by the position of this element (index 3, after the segment head), so moving it means
// changing the trace as well.
Segment signatureTrailer(const Signature &s) {
  Segment seg("HNSHA", 2);
  Element secret{Item(s.pin)};
  if (!s.tan.empty())
    secret.push_back(Item(s.tan));
  seg.add({Item(s.controlReference)}).add({""}).add(std::move(secret));
  return seg;
}

Segment encryptionHeader(const Party &p, const Signature &s, const VELK_TIME *now) {
  Segment seg("HNVSK", 3);
  seg.add(securityProfile(s))
      .add({"998"})
      .add({"1"})
      .add({Item("1"), Item(""), Item(p.systemId)})
      .add(securityDate(now))
      .add({Item("2"), Item("2"), Item("13"), Item::bin(std::string(8, '\0')), Item("5"), Item("1")})
      .add(keyName(p, "V"))
      .add({"0"});
  // The envelope's two segments carry the fixed numbers 998 and 999, outside the running count
  // that buildMessage keeps for the others.
  seg.setNumber(998);
  return seg;
}

const size_t sizeDigits = 12;

}  // namespace

std::string buildMessage(const std::string &dialogId, int messageNumber, std::vector<Segment> orders,
                         const Party &party, const Signature *signature, const VELK_TIME *now) {
  // Number 1 is kept for the message header, which is built last because it states the total size.
  // Signed with one order, the count runs: signature header 2, order 3, signature trailer 4,
  // message trailer 5. Anonymous, it is order 2 and message trailer 3.
  int number = 2;
  std::string inner;
  if (signature != nullptr) {
    Segment head = signatureHeader(party, *signature, now);
    head.setNumber(number++);
    inner += writeSegment(head);
  }
  for (Segment &order : orders) {
    order.setNumber(number++);
    inner += writeSegment(order);
  }
  std::string body;
  if (signature != nullptr) {
    Segment tail = signatureTrailer(*signature);
    tail.setNumber(number++);
    inner += writeSegment(tail);
    Segment container("HNVSD", 1);
    container.setNumber(999);
    // Everything signed goes into the container as one binary item, the form openMessage unpacks
    // again for the bank's answers.
    container.add({Item::bin(inner)});
    body = writeSegment(encryptionHeader(party, *signature, now)) + writeSegment(container);
  } else {
    body = inner;
  }
  Segment trailer("HNHBS", 1);
  trailer.setNumber(number);
  trailer.add({Item(std::to_string(messageNumber))});
  body += writeSegment(trailer);

  auto header = [&](size_t total) {
    char size[sizeDigits + 1];
    // Zero padding keeps the field at a fixed width: 345 becomes "000000000345". The array has one
    // more place for the terminator.
    snprintf(size, sizeof(size), "%012zu", total);
    Segment h("HNHBK", 3);
    h.setNumber(1);
    h.add({Item(size)}).add({"300"}).add({Item(dialogId)}).add({Item(std::to_string(messageNumber))});
    return writeSegment(h);
  };
  // The header's own length does not depend on the figure it carries (always 12 digits).
  size_t total = header(0).size() + body.size();
  // The header is written twice: once with 0 to learn its length, now with the real total.
  return header(total) + body;
}

// The container's segments take the container's place, so the order of the message is kept and
// isWholeMessage can look for the header in front and the trailer at the end. *segments is
// assigned at the very end, so a message that does not parse leaves the caller's list as it was.
bool openMessage(std::string_view bytes, std::vector<Segment> *segments, std::string *error) {
  std::vector<Segment> outer;
  if (!parseSegments(bytes, &outer, error))
    return false;
  std::vector<Segment> result;
  for (Segment &s : outer) {
    if (s.code() == "HNVSK")
      continue;
    if (s.code() == "HNVSD") {
      std::vector<Segment> inner;
      if (!parseSegments(s.text(1), &inner, error))
        return false;
      for (Segment &i : inner)
        result.push_back(std::move(i));
      continue;
    }
    result.push_back(std::move(s));
  }
  *segments = std::move(result);
  return true;
}

bool isWholeMessage(std::string_view bytes, const std::vector<Segment> &segments, std::string *error) {
  if (segments.empty() || segments.front().code() != "HNHBK") {
    *error = "it has no message header";
    return false;
  }
  // Line breaks after the last segment are not counted by every bank.
  size_t received = bytes.size();
  while (received > 0 && (bytes[received - 1] == '\r' || bytes[received - 1] == '\n' || bytes[received - 1] == ' '))
    received--;
  const std::string &size = segments.front().text(1);
  // Checking for digits and length first keeps std::stoull from throwing: it gets neither an empty
  // text nor letters, and 12 digits fit into 64 bits.
  const bool readable = !size.empty() && size.size() <= 12 && size.find_first_not_of("0123456789") == std::string::npos;
  const unsigned long long announced = readable ? std::stoull(size) : 0;
  // Either count is accepted: with 500 bytes of which the last two are a line break, a header
  // announcing 500 or 498 passes.
  if (!readable || (announced != bytes.size() && announced != received)) {
    *error = "its header announces " + (readable ? std::to_string(announced) : std::string("no")) + " bytes, " +
             std::to_string(bytes.size()) + " arrived";
    return false;
  }
  if (segments.back().code() != "HNHBS") {
    *error = "its closing segment is missing";
    return false;
  }
  // Tracks whether the latest signature header was followed by its trailer. A message without any
  // signature passes.
  bool signatureOpen = false;
  for (const Segment &s : segments) {
    if (s.code() == "HNSHK")
      signatureOpen = true;
    else if (s.code() == "HNSHA")
      signatureOpen = false;
  }
  if (signatureOpen) {
    *error = "its signature has no closing segment";
    return false;
  }
  return true;
}

std::string latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // The unsigned type matters for the comparison and the shift. Each byte from 0x80 up becomes
  // two: 0xFC (ü) gives 0xC0 | 3 = 0xC3 and 0x80 | 0x3C = 0xBC.
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += char(c);
    } else {
      out += char(0xc0 | (c >> 6));
      out += char(0x80 | (c & 0x3f));
    }
  }
  return out;
}

namespace {

// Applies convert to every text item (binary data stay as they are).
template <typename Convert>
void convertTexts(std::vector<Segment> &segments, Convert convert) {
  for (Segment &s : segments)
    for (Element &e : s.elements)
      for (Item &i : e)
        if (!i.binary)
          i.value = convert(i.value);
}

std::string utf8ToLatin1(const std::string &text) {
  // Plain ASCII is the same in both encodings and skips the conversion.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return text;
  velk::BufferPtr buf = velk::newBuffer(uint32_t(text.size()) + 1);
  if (VELK_Text_FromUtf8("ISO-8859-1", text.data(), uint32_t(text.size()), buf.get()) < 0)
    return text;
  return std::string(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
}

}  // namespace

void textsFromLatin1(std::vector<Segment> &segments) {
  convertTexts(segments, [](const std::string &t) { return latin1ToUtf8(t); });
}

// Has to run before buildMessage, whose size field counts the bytes as written: "ü" is two bytes
// in UTF-8 but one in ISO-8859-1.
void textsToLatin1(std::vector<Segment> &segments) {
  convertTexts(segments, utf8ToLatin1);
}

std::string traceMessage(std::string_view bytes) {
  std::vector<Segment> segments;
  std::string error;
  if (!openMessage(bytes, &segments, &error))
    return "<message of " + std::to_string(bytes.size()) + " bytes that does not parse: " + error + ">";
  std::string out;
  for (Segment s : segments) {
    // The trailer's user-defined signature holds the PIN and the TAN.
    if (s.code() == "HNSHA" && s.elements.size() > 3)
      for (Item &i : s.elements[3])
        i = Item("***");
    // Items of up to 64 bytes stay whole; one of 1000 bytes is cut to its first 64 plus "...", 67
    // in all.
    for (Element &e : s.elements)
      for (Item &i : e)
        if (i.binary && i.value.size() > 64)
          i = Item::bin(i.value.substr(0, 64) + "...");
    out += writeSegment(s);
    out += '\n';
  }
  return out;
}

}  // namespace zv::fints
