// Turns what an XML reader found into XmlEvents, with the limits and flags applied.
#include "xml_event_sink.h"

#include <velkano/error.h>
#include <velkano/logger.h>

namespace velk_xml {

namespace {

bool isBlank(const std::string &text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

}  // namespace

EventSink::EventSink(XmlEvents &events, uint32_t flags, bool dropBlankRuns)
    : events_(events), flags_(flags), dropBlankRuns_(dropBlankRuns) {}

// Earlier events go out first, because flushStart reads the held tag through pendingIndex_; only
// then does flipping the index make the tag the reader filled through nextStart the pending one.
// The tag is held, not delivered, until the next event or endElement shows how it was written.
void EventSink::startElement() {
  beforeEvent();
  if (failed()) return;
  if (++depth_ > VELK_XML_MAX_DEPTH) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "XML document nested deeper than %d levels", VELK_XML_MAX_DEPTH);
    return fail(VELK_ERROR_BAD_DATA);
  }
  pendingIndex_ ^= 1;
  StartTag &tag = pending();
  for (size_t i = 0; i < tag.attributeCount; i++) {
    std::string &value = tag.attributes[i].second;
    // With VELK_XML_FLAGS_NO_DECODE the value, decoded by the reader, is escaped again, so the
    // size limit below applies to the escaped form.
    if (decodeOff()) {
      escaped_.clear();
      appendEscaped(escaped_, value, true);
      value.swap(escaped_);
    }
    if (value.size() > VELK_XML_MAX_TEXT_SIZE) return fail(VELK_ERROR_BAD_DATA);
  }
  held_ = true;
  lastWasStart_ = true;
}

void EventSink::deliverStart(bool emptyForm) {
  held_ = false;
  StartTag &tag = pending();
  // The callee sees exactly the tag's attributes: the unused entries stay aside.
  tag.attributes.swap(attributesHandedOver_);
  attributesHandedOver_.resize(tag.attributeCount);
  events_.line = tag.line;
  int rv = events_.startElement(tag.name.c_str(), attributesHandedOver_, emptyForm);
  tag.attributes.swap(attributesHandedOver_);
  deliver(rv);
}

// A held tag implies an empty text_, since text flushes the start before it collects bytes. The
// empty form can therefore deliver start and end back to back without beforeEvent, clearing
// lastWasStart_ itself.
void EventSink::endElement(const char *name, bool emptyForm) {
  if (failed()) return;
  depth_--;
  if (held_ && emptyForm) {
    lastWasStart_ = false;
    deliverStart(true);
    if (failed()) return;
    return deliver(events_.endElement(name, true));
  }
  beforeEvent(true);
  if (failed()) return;
  events_.line = line_;
  deliver(events_.endElement(name, false));
}

// The run is handed over from the collecting buffer itself, which keeps its room for the
// next run: a document of many small elements then costs no allocation per text.
void EventSink::flushText(bool atEndTag) {
  if (failed()) return;
  // With both flags set, a blank run survives only as an element's whole text: a space between a
  // start tag and its end tag is kept, one between two start tags is dropped.
  const bool keepBlank = (flags_ & VELK_XML_FLAGS_KEEP_BLANKS) &&
                         (!(flags_ & VELK_XML_FLAGS_KEEP_TEXT_BLANKS_ONLY) || (textAfterStart_ && atEndTag));
  if (dropBlankRuns_ && !keepBlank && isBlank(text_)) {
    text_.clear();
    return;
  }
  int rv;
  events_.line = textLine_;
  if (decodeOff()) {
    escaped_.clear();
    appendEscaped(escaped_, text_, false);
    text_.clear();
    rv = events_.text(escaped_);
  } else {
    rv = events_.text(text_);
    text_.clear();
  }
  deliver(rv);
}

void EventSink::textTooLong() {
  VELK_LOG_ERROR(VELK_LOGDOMAIN, "XML text longer than %u bytes", VELK_XML_MAX_TEXT_SIZE);
  fail(VELK_ERROR_BAD_DATA);
}

void EventSink::comment(const char *text) {
  // Runs even when comments are not wanted, so a comment still splits the text around it into two
  // runs.
  beforeEvent();
  if (failed() || !(flags_ & VELK_XML_FLAGS_HANDLE_COMMENTS)) return;
  events_.line = line_;
  deliver(events_.comment(text));
}

void EventSink::declaration(const char *version, const char *encoding, int standalone) {
  // Nothing is flushed first, so a declaration must come before any element or text is pending.
  if (failed() || !(flags_ & VELK_XML_FLAGS_HANDLE_HEADERS)) return;
  deliver(events_.declaration(version, encoding, standalone));
}

void EventSink::doctype() {
  VELK_LOG_ERROR(VELK_LOGDOMAIN, "XML document with a DOCTYPE refused");
  fail(VELK_ERROR_BAD_DATA);
}

void EventSink::entityDeclaration() {
  VELK_LOG_ERROR(VELK_LOGDOMAIN, "XML entity declaration refused");
  fail(VELK_ERROR_BAD_DATA);
}

}  // namespace velk_xml
