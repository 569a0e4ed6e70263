/*
 * Walks the text once, copying characters and turning block tags into line feeds:
 * "<h1>A</h1><p>B</p>" becomes A, a blank line, then B. A null text gives an empty one.
 */
#include <app/ff_plaintext.h>

#include <cstring>
#include <string>

FXString FF_HtmlToPlainText(const char *html) {
  std::string out;
  for (const char *p = html; p && *p;) {
    if (*p == '<') {
      const char *end = strchr(p, '>');
      // A tag without its closing bracket ends the walk; the text from there on is dropped.
      if (end == nullptr)
        break;
      std::string tag(p + 1, end);
      // A heading or paragraph ends its line; a new block after text starts a blank line.
      if (tag == "/h1" || tag == "/h2" || tag == "/h3" || tag == "/p" || tag == "br" || tag == "br/")
        out += "\n";
      else if ((tag == "p" || tag == "h1" || tag == "h2" || tag == "h3") && !out.empty() && out.back() == '\n')
        out += "\n";
      p = end + 1;
    } else if (*p == '&') {
      static const char *const kEntities[][2] = {{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}};
      bool matched = false;
      for (const auto &e : kEntities) {
        if (strncmp(p, e[0], strlen(e[0])) == 0) {
          out += e[1];
          p += strlen(e[0]);
          matched = true;
          break;
        }
      }
      // An unknown entity stays as written, its ampersand copied like other text.
      if (!matched)
        out += *p++;
    } else {
      out += *p++;
    }
  }
  while (!out.empty() && out.back() == '\n')
    out.pop_back();
  return FXString(out.c_str());
}
