#pragma once
// What both XML readers (the scanner for UTF-8 and expat for other encodings) hand their
// findings to: merges runs of text, holds a start tag back until it is known whether it
// was written <x/>, applies the depth and size limits and the reading flags, and turns it
// all into XmlEvents.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "xmlnode_internal.h"

namespace velk_xml {

// A start tag; its room is reused from tag to tag, so that reading an element allocates
// nothing here.
struct StartTag {
  std::string name;
  unsigned long line = 0;  // where its "<" stands
  std::vector<std::pair<std::string, std::string>> attributes;
  size_t attributeCount = 0;

  // The next attribute's room: its value emptied, its name the one it held before (the
  // reader sets it).
  std::pair<std::string, std::string> &addAttribute() {
    if (attributeCount == attributes.size()) attributes.emplace_back();
    auto &slot = attributes[attributeCount++];
    slot.second.clear();
    return slot;
  }
};

class EventSink {
public:
  EventSink(XmlEvents &events, uint32_t flags, bool dropBlankRuns);

  bool failed() const { return result_ < 0; }
  int result() const { return result_; }
  // Ends the reading with code (the first code given stays).
  void fail(int code) {
    if (result_ == 0) result_ = code;
  }

  // The reader fills this with the next start tag (name, attributes decoded), then calls
  // startElement.
  StartTag &nextStart() {
    StartTag &next = tags_[pendingIndex_ ^ 1];
    next.attributeCount = 0;
    return next;
  }
  void startElement();
  // emptyForm: the element was written <x/> (its start tag is still held).
  void endElement(const char *name, bool emptyForm);
  // Ends the element whose start tag is held, written <x/>.
  void endHeldElement() { endElement(pending().name.c_str(), true); }
  // line: where bytes begin (only looked at for the first piece of a run of text).
  void text(const char *bytes, size_t len, unsigned long line) {
    flushStart(false);
    if (failed()) return;
    if (text_.size() + len > VELK_XML_MAX_TEXT_SIZE) return textTooLong();
    if (text_.empty()) {
      textLine_ = line;
      textAfterStart_ = lastWasStart_;
    }
    text_.append(bytes, len);
  }
  // Whether the next text begins a run (its line is then wanted).
  bool startsTextRun() const { return text_.empty(); }
  // Whether a run of blanks beginning here and ending at a tag (an end tag: beforeEndTag)
  // would be dropped: the reader may then skip it without handing it over.
  bool dropsBlankRun(bool beforeEndTag) const {
    if (!dropBlankRuns_ || !text_.empty()) return false;
    if (!(flags_ & VELK_XML_FLAGS_KEEP_BLANKS)) return true;
    return (flags_ & VELK_XML_FLAGS_KEEP_TEXT_BLANKS_ONLY) && !(lastWasStart_ && beforeEndTag);
  }
  // The line of the next end tag or comment handed over.
  void setLine(unsigned long line) { line_ = line; }
  // The line where the reading stopped on a fault of the document.
  void failedAtLine(unsigned long line) { events_.line = line; }
  void comment(const char *text);
  void declaration(const char *version, const char *encoding, int standalone);
  void doctype();
  void entityDeclaration();

private:
  StartTag &pending() { return tags_[pendingIndex_]; }
  bool decodeOff() const { return (flags_ & VELK_XML_FLAGS_NO_DECODE) != 0; }
  void deliver(int rv) {
    if (rv < 0) fail(rv);
  }
  void textTooLong();
  void flushStart(bool emptyForm) {
    if (held_ && !failed()) deliverStart(emptyForm);
  }
  void deliverStart(bool emptyForm);
  // atEndTag: the run ends at an end tag (a run that began after a start tag is then that
  // element's whole text).
  void flushText(bool atEndTag);
  void beforeEvent(bool atEndTag = false) {
    flushStart(false);
    if (!text_.empty()) flushText(atEndTag);
    lastWasStart_ = false;
  }

  XmlEvents &events_;
  uint32_t flags_;
  bool dropBlankRuns_;
  int result_ = 0;
  int depth_ = 0;
  bool held_ = false;
  std::string text_;
  unsigned long textLine_ = 0;
  bool lastWasStart_ = false;    // the last tag read was a start tag, with nothing after it
  bool textAfterStart_ = false;  // the text being collected began right after a start tag
  unsigned long line_ = 0;
  // The held start tag and the room the reader fills with the next one, in turn.
  StartTag tags_[2];
  int pendingIndex_ = 0;
  std::string escaped_;
  std::vector<std::pair<std::string, std::string>> attributesHandedOver_;
};

}  // namespace velk_xml
