// Texts of several lines in one-line places and in memo fields: line breaks shown as a
// sign and read back, a text the user did not touch written back exactly as it was, an
// edited memo without blanks at its ends.
#include <string>

#include <editors/ff_memotext.h>

#include "foxtest.h"

namespace {

class MemoTextTest : public foxtest::FoxTest {};

const std::string kSign = kFF_LineBreakSign;

TEST_F(MemoTextTest, LineBreaksShowAsASignInOneLineAndComeBack) {
  const struct {
    const char *stored;
    std::string shown;
  } cases[] = {
      {nullptr, ""},
      {"Rent", "Rent"},
      {"MUELLER\nMiete November", "MUELLER" + kSign + "Miete November"},
      {"a\r\nb\rc\n", "a" + kSign + "b" + kSign + "c" + kSign},
      {"\n\n", kSign + kSign},
  };
  for (const auto &c : cases) {
    const FXString shown = ffOneLineText(c.stored);
    EXPECT_EQ(c.shown, shown.text()) << (c.stored ? c.stored : "<null>");
    // Untouched: the stored text exactly, "\r" included.
    EXPECT_EQ(c.stored ? c.stored : "", std::string(ffTextFromOneLine(shown, c.stored).text()));
  }
  // Edited: the signs are line breaks again, and a text without them stays as typed.
  EXPECT_EQ("MUELLER\nMiete Dezember",
            std::string(ffTextFromOneLine(("MUELLER" + kSign + "Miete Dezember").c_str(), "MUELLER\nMiete").text()));
  EXPECT_EQ("  two  blanks ", std::string(ffTextFromOneLine("  two  blanks ", "x").text()));
}

TEST_F(MemoTextTest, AMemoFieldKeepsAnUntouchedTextAndTrimsAnEditedOne) {
  FXMainWindow *window = guitest::newWindow("memo", 300, 200);
  FXText *field = ffMemoField(window, nullptr, 0);
  guitest::showWindow(window);
  const char *stored = "  MUELLER\nMiete November\n";
  ffShowMemo(field, stored);
  EXPECT_EQ(stored, std::string(field->getText().text()));
  EXPECT_EQ(stored, std::string(ffMemoFromField(field, stored).text()));
  field->setText(" MUELLER\nMiete Dezember\n\n");
  EXPECT_EQ("MUELLER\nMiete Dezember", std::string(ffMemoFromField(field, stored).text()));
  ffShowMemo(field, nullptr);
  EXPECT_EQ("", std::string(ffMemoFromField(field, nullptr).text()));
  delete window;
}

}  // namespace
