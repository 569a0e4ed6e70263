/*
 * Reduces HTML to plain text for a label that draws none of the markup. One pass copies
 * characters, turns some tags into newlines, drops the others and decodes three entities. The
 * label keeps the HTML beside the reduced text, so both are set together.
 */
#include "dialogs/ff_infolabel.h"

#include <strings.h>

FXString ffInfoText(const FXString &html) {
  FXString out;
  const char *s = html.text();
  for (FXint i = 0; i < html.length();) {
    if (s[i] == '<') {
      const FXint end = html.find('>', i);
      // A '<' that is never closed ends the text: "a<b" gives "a".
      if (end < 0) break;
      const FXString tag = html.mid(i + 1, end - i - 1);
      // "br" matches as a prefix, so "BR/" counts too. A bare "p" breaks only after some text:
      // "<p>A</p><p>B</p>" gives "A", a newline, "B".
      if (strncasecmp(tag.text(), "br", 2) == 0 || (strncasecmp(tag.text(), "p", 1) == 0 && out.length() > 0 &&
                                                    tag.length() == 1))
        out += '\n';
      i = end + 1;
      continue;
    }
    if (s[i] == '&') {
      static const struct {
        const char *name;
        char c;
      } entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}};
      bool done = false;
      for (const auto &e : entities) {
        const FXint n = static_cast<FXint>(strlen(e.name));
        if (strncmp(s + i, e.name, n) == 0) {
          out += e.c;
          // Skipping the whole entity prevents double decoding: "&amp;lt;" becomes "&lt;", not
          // "<".
          i += n;
          done = true;
          break;
        }
      }
      if (done) continue;
    }
    out += s[i++];
  }
  return out;
}

FXIMPLEMENT(FF_InfoLabel, FXLabel, nullptr, 0)

FF_InfoLabel::FF_InfoLabel(FXComposite *p, const FXString &text, FXuint opts, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXLabel(p, ffInfoText(text), nullptr, opts | JUSTIFY_LEFT | JUSTIFY_TOP, 0, 0, 0, 0, pl, pr, pt, pb),
      html(text) {}

void FF_InfoLabel::setHtml(const FXString &text) {
  html = text;
  setText(ffInfoText(text));
}
