// The explanatory texts of dialogs: HTML shown as words, paragraphs and line breaks.
#include <dialogs/ff_infolabel.h>

#include <gtest/gtest.h>

namespace {

TEST(InfoText, MarkupBecomesLinesAndEntitiesTheirCharacters) {
  struct Case {
    const char *html;
    const char *shown;
  } cases[] = {
      {"Plain text.", "Plain text."},
      {"<p>One.</p><p><b>Two</b> words.</p>", "One.\nTwo words."},
      {"Line<br>break", "Line\nbreak"},
      {"<i>Finish</i> &amp; &lt;Cancel&gt;", "Finish & <Cancel>"},
      {"A stray & stays", "A stray & stays"},
      {"unclosed <b", "unclosed "},
  };
  for (const auto &c : cases) EXPECT_STREQ(c.shown, ffInfoText(c.html).text()) << c.html;
}

}  // namespace
