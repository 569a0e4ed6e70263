// The print engine on cairo: runs, pages, fitting checks (with images of exact sizes, so
// that no installed font decides), the output files, and the cairo layout owner.
#include <cctype>
#include <climits>
#include <csignal>
#include <sys/resource.h>
#include <filesystem>
#include <map>
#include <sstream>

#include <print/br_htmlctx_cairo.h>

#include "print_test_support.h"

namespace {

using namespace printtest;
using brindortest::EngineTest;
using brindortest::LogCapture;

class PrintEngine : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    media_ = home_.file("media");
    std::filesystem::create_directories(media_);
    // The A4 content box at 72 units per inch is 481 x 728.
    writePng(media_ + "/fits.png", 479, 10);
    writePng(media_ + "/wide.png", 482, 10);
    writePng(media_ + "/high.png", 10, 729);
    writePng(media_ + "/small.png", 100, 10);
    writePng(home_.file("secret.png"), 485, 10);
  }

  Print newRun(BR_PRINT_DOC *doc, const std::string &file = "out.pdf") {
    Print print(BR_Print_newForPdf(home_.file(file).c_str(), doc));
    if (print) BR_Print_AddMediaPath(print.get(), media_.c_str());
    return print;
  }

  std::string media_;
};

TEST_F(PrintEngine, RunsNeedAFirstPageAndAWritableFile) {
  Doc onlyFollowing(BR_Print_GenerateTemplate_A4(72));
  BR_PrintPage_SetId(BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(onlyFollowing.get())), 2);
  {
    LogCapture log;
    EXPECT_EQ(nullptr, newRun(onlyFollowing.get()));
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "No first page in template"));
  }
  Doc a4(BR_Print_GenerateTemplate_A4(72));
  LogCapture log;
  EXPECT_EQ(nullptr, newRun(a4.get(), "missing/folder/out.pdf"));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Could not create Cairo context"));
}

TEST_F(PrintEngine, PagesAreCopiesOfTheTemplatePages) {
  Doc a4(BR_Print_GenerateTemplate_A4(72));
  BR_PrintBox_SetText(BR_PrintBox_List_First(BR_PrintPage_GetPrintBoxes(
                          BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(a4.get())))),
                      "from the template");
  Print print = newRun(a4.get());
  ASSERT_TRUE(print);
  BR_PRINT_PAGE_LIST *pages = BR_PrintDoc_GetPrintPages(BR_Print_GetCurrentDoc(print.get()));
  EXPECT_EQ(0, BR_PrintPage_GetId(BR_PrintPage_List_First(pages)));
  {
    LogCapture log;
    EXPECT_EQ(0, BR_Print_NextPage(print.get()));
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Warning, "No following page, looking for first page"));
  }
  EXPECT_EQ(2u, BR_PrintPage_List_GetCount(pages));
  EXPECT_EQ(2, BR_PrintPage_GetId(BR_PrintPage_List_Last(pages)));
  EXPECT_STREQ("from the template", BR_PrintBox_GetText(currentBox(print.get(), 0)));
  EXPECT_EQ(0, BR_Print_SetText(print.get(), 0, nullptr));
  EXPECT_EQ(nullptr, BR_PrintBox_GetText(currentBox(print.get(), 0)));
}

TEST_F(PrintEngine, CheckTextComparesTheLayoutWithTheBox) {
  Doc a4(BR_Print_GenerateTemplate_A4(72));
  Print print = newRun(a4.get());
  ASSERT_TRUE(print);
  const struct {
    const char *text;
    int result;
  } cases[] = {
      {"<img src=\"fits.png\">", 0},
      {"<img src=\"wide.png\">", BR_PRINT_CHECK_TOO_WIDE},
      {"<img src=\"high.png\">", BR_PRINT_CHECK_TOO_HIGH},
      {"<img src=\"wide.png\"><br><img src=\"high.png\">", BR_PRINT_CHECK_TOO_WIDE | BR_PRINT_CHECK_TOO_HIGH},
      // Names that leave the media folders are never loaded.
      {"<img src=\"../secret.png\">", 0},
      {"<img src=\"/etc/secret.png\">", 0},
      {"", 0},
  };
  for (const auto &c : cases) EXPECT_EQ(c.result, BR_Print_CheckText(print.get(), 0, c.text)) << c.text;
  EXPECT_EQ(nullptr, BR_PrintBox_GetText(currentBox(print.get(), 0)));  // checking changes nothing
  BR_PrintBox_SetWidth(currentBox(print.get(), 0), 2);  // no room at all once checked 2 smaller
  EXPECT_EQ(BR_PRINT_CHECK_TOO_WIDE, BR_Print_CheckText(print.get(), 0, ""));
  LogCapture log;
  EXPECT_EQ(VELK_ERROR_INVALID, BR_Print_CheckText(print.get(), 5, "x"));
  EXPECT_EQ(VELK_ERROR_INVALID, BR_Print_SetText(print.get(), 5, "x"));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Box 5 not found (page 1)"));
}

TEST_F(PrintEngine, FinishWritesEveryPageAtTheFirstPageSize) {
  for (const double dpi : {72.0, 300.0}) {
    Doc doc(BR_Print_GenerateTemplate_A4Letter(dpi));
    // A following page declared wider still prints at the first page's size.
    BR_PrintPage_SetWidth(BR_PrintPage_List_Last(BR_PrintDoc_GetPrintPages(doc.get())), 4000);
    const std::string file = "letter" + std::to_string(static_cast<int>(dpi)) + ".pdf";
    Print print = newRun(doc.get(), file);
    ASSERT_TRUE(print);
    ASSERT_EQ(0, BR_Print_SetText(print.get(), 0, "first page"));
    ASSERT_EQ(0, BR_Print_SetText(print.get(), 1, "<b>Header</b> <img src=\"small.png\">"));
    ASSERT_EQ(0, BR_Print_NextPage(print.get()));
    ASSERT_EQ(0, BR_Print_SetText(print.get(), 0, "second page"));
    ASSERT_EQ(0, BR_Print_Finish(print.get()));
    const std::string pdf = home_.file(file);
    EXPECT_EQ(2, pdfPages(pdf));
    // Template units are converted to points: A4 at any resolution is an A4 page.
    EXPECT_EQ(dpi == 72 ? "595 x 842 pts (A4)" : "595.2 x 841.92 pts (A4)", pdfPageSize(pdf));
    EXPECT_NE(std::string::npos, pdfText(pdf, 1).find("first page"));
    EXPECT_NE(std::string::npos, pdfText(pdf, 1).find("Header"));
    EXPECT_NE(std::string::npos, pdfText(pdf, 2).find("second page"));
  }
}

// A file that cannot be written whole (here beyond the process's file size limit) is
// reported, and the older file at the target stays as it was; a device is no target at all.
TEST_F(PrintEngine, WriteFailuresAreReported) {
  Doc a4(BR_Print_GenerateTemplate_A4(72));
  EXPECT_FALSE(Print(BR_Print_newForPdf("/dev/null", a4.get())));
  testsupport::writeFile(home_.file("out.pdf"), "older");
  Print print = newRun(a4.get());
  ASSERT_TRUE(print);
  ASSERT_EQ(0, BR_Print_SetText(print.get(), 0, "lost"));
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old);
  rlimit before {};
  getrlimit(RLIMIT_FSIZE, &before);
  rlimit small = before;
  small.rlim_cur = 512;
  setrlimit(RLIMIT_FSIZE, &small);
  const int rv = BR_Print_Finish(print.get());
  setrlimit(RLIMIT_FSIZE, &before);
  sigaction(SIGXFSZ, &old, nullptr);
  EXPECT_EQ(VELK_ERROR_IO, rv);
  print.reset();
  EXPECT_EQ("older", testsupport::readFile(home_.file("out.pdf")));
}

TEST_F(PrintEngine, PostScriptShowsNoImages) {
  Doc a4(BR_Print_GenerateTemplate_A4(72));
  Print print(BR_Print_newForPs(home_.file("out.ps").c_str(), a4.get()));
  ASSERT_TRUE(print);
  BR_Print_AddMediaPath(print.get(), media_.c_str());
  EXPECT_EQ(0, BR_Print_CheckText(print.get(), 0, "<img src=\"wide.png\">"));
  ASSERT_EQ(0, BR_Print_SetText(print.get(), 0, "text"));
  ASSERT_EQ(0, BR_Print_Finish(print.get()));
  EXPECT_EQ(0u, testsupport::readFile(home_.file("out.ps")).rfind("%!PS", 0));
}

TEST_F(PrintEngine, ImagesAreFoundBesideTheTemplate) {
  const std::string folder = home_.file("templates");
  for (const char *sub : {"", "/media", "/pics"}) std::filesystem::create_directories(folder + sub);
  writePng(folder + "/top.png", 485, 1);
  writePng(folder + "/media/inmedia.png", 485, 1);
  writePng(folder + "/pics/inpics.png", 485, 1);
  const struct {
    std::string fileName;
    const char *image;
    int result;
  } cases[] = {
      {folder + "/letter.db", "top.png", BR_PRINT_CHECK_TOO_WIDE},
      {folder + "/letter.db", "inmedia.png", BR_PRINT_CHECK_TOO_WIDE},
      {folder + "/letter.db", "inpics.png", BR_PRINT_CHECK_TOO_WIDE},
      {"letter.db", "top.png", 0},  // a bare file name gives no folder of its own
  };
  for (const auto &c : cases) {
    Doc a4(BR_Print_GenerateTemplate_A4(72));
    BR_PrintDoc_SetFileName(a4.get(), c.fileName.c_str());
    Print print(BR_Print_newForPdf(home_.file("m.pdf").c_str(), a4.get()));
    ASSERT_TRUE(print);
    const std::string text = std::string("<img src=\"") + c.image + "\">";
    EXPECT_EQ(c.result, BR_Print_CheckText(print.get(), 0, text.c_str())) << c.fileName << " " << c.image;
  }
}

TEST(HtmlCtxCairo, ColoursFontsAndMeasuring) {
  testsupport::TempDir dir;
  using Ctx = velk::XmlContextPtr;
  Ctx ctx(BR_HtmlCtxCairo_Pdf_new(0, dir.file("m.pdf").c_str(), 595, 842));
  ASSERT_TRUE(ctx);
  EXPECT_EQ(300, HtmlCtx_GetResolutionX(ctx.get()));
  const struct {
    const char *name;
    uint32_t value;
  } colours[] = {{"Red", 0xFF0000}, {"BLUE", 0x0000FF}, {"black", 0}, {"purple", 0xFFFFFF}};
  for (const auto &c : colours) EXPECT_EQ(c.value, BR_HtmlCtxCairo_GetColorFromName(ctx.get(), c.name)) << c.name;

  HTML_FONT *sans = BR_HtmlCtxCairo_GetFont(ctx.get(), "Sans", 30, 1);
  EXPECT_EQ(sans, BR_HtmlCtxCairo_GetFont(ctx.get(), "sans", 30, 1));
  EXPECT_NE(sans, BR_HtmlCtxCairo_GetFont(ctx.get(), "Sans", 30, 3));
  EXPECT_NE(BR_HtmlCtxCairo_GetFont(ctx.get(), "", 30, 0), BR_HtmlCtxCairo_GetFont(ctx.get(), "", 30, 0));

  EXPECT_EQ(0, BR_HtmlCtxCairo_GetTextWidth(ctx.get(), sans, "   "));
  EXPECT_LT(BR_HtmlCtxCairo_GetTextWidth(ctx.get(), sans, "i"), BR_HtmlCtxCairo_GetTextWidth(ctx.get(), sans, "iiii"));
  EXPECT_GT(BR_HtmlCtxCairo_GetTextHeight(ctx.get(), sans, "Xg"), 0);
  EXPECT_EQ(0, BR_HtmlCtxCairo_Finish(ctx.get()));

  Ctx ps(BR_HtmlCtxCairo_Ps_new(0, dir.file("m.ps").c_str(), 595, 842));
  ASSERT_TRUE(ps);
  EXPECT_EQ(nullptr, HtmlCtx_GetMediaPaths(ps.get()));
}

// One byte that starts no UTF-8 character (a Latin-1 "ß") is drawn as the replacement
// character; the rest of the page stays.
TEST_F(PrintEngine, InvalidUtf8IsDrawnAsTheReplacementCharacter) {
  for (const bool pdf : {true, false}) {
    Doc a4(BR_Print_GenerateTemplate_A4(300));
    const std::string file = home_.file(pdf ? "latin1.pdf" : "latin1.ps");
    Print print(pdf ? BR_Print_newForPdf(file.c_str(), a4.get()) : BR_Print_newForPs(file.c_str(), a4.get()));
    ASSERT_TRUE(print);
    EXPECT_EQ(0, BR_Print_CheckText(print.get(), 0, "Stra\xDF" "e <b>\xC3</b> and the rest"));
    ASSERT_EQ(0, BR_Print_SetText(print.get(), 0, "Stra\xDF" "e <b>\xC3</b> and the rest"));
    ASSERT_EQ(0, BR_Print_Finish(print.get()));
    const std::string written = testsupport::readFile(file);
    if (!pdf) {
      EXPECT_NE(std::string::npos, written.find("%%Page: 1"));  // a page was drawn
      continue;
    }
    const std::string text = pdfText(file);
    EXPECT_NE(std::string::npos, text.find("Stra\xEF\xBF\xBD" "e")) << text;
    EXPECT_NE(std::string::npos, text.find("and the rest")) << text;
  }
}

// A drawing step cairo refuses makes the run fail instead of leaving a blank page unseen.
TEST(HtmlCtxCairo, RefusedDrawingIsAnError) {
  testsupport::TempDir dir;
  velk::XmlContextPtr ctx(BR_HtmlCtxCairo_Pdf_new(0, dir.file("x.pdf").c_str(), 595, 842));
  ASSERT_TRUE(ctx);
  ASSERT_EQ(0, BR_HtmlCtxCairo_Finish(ctx.get()));
  HtmlCtx_SetText(ctx.get(), "drawn too late");
  HtmlCtx_Layout(ctx.get(), 500, 500);
  LogCapture log;
  EXPECT_EQ(VELK_ERROR_IO, BR_HtmlCtxCairo_Paint(ctx.get(), 10, 10));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Could not draw the print-out"));
}

// A word wider than its column is broken between characters: the other columns keep
// their room and everything stays on the page.
TEST_F(PrintEngine, WordsWiderThanTheirColumnAreBroken) {
  Doc a4(BR_Print_GenerateTemplate_A4(300));
  Print print = newRun(a4.get(), "wide.pdf");
  ASSERT_TRUE(print);
  std::string word;
  for (int i = 0; i < 40; i++) word += "Segment" + std::to_string(i);
  const std::string html = "<p>" + word + "</p><table><tr><td>" + word +
                           "</td><td align=\"right\">2.00 h</td><td align=\"right\">12.50 EUR</td>"
                           "<td>VAT 19%</td></tr></table>";
  EXPECT_EQ(0, BR_Print_CheckText(print.get(), 0, html.c_str()));
  ASSERT_EQ(0, BR_Print_SetText(print.get(), 0, html.c_str()));
  ASSERT_EQ(0, BR_Print_Finish(print.get()));
  const std::string text = pdfText(home_.file("wide.pdf"));
  for (const char *cell : {"2.00 h", "12.50 EUR", "VAT 19%"}) EXPECT_NE(std::string::npos, text.find(cell)) << cell;
  std::string joined;  // the pieces of the paragraph's word, put together again
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) joined += c;
  EXPECT_NE(std::string::npos, joined.find(word)) << text;
}

// A text higher than its box continues on following pages, cut between lines: every line
// is printed once, none below the box.
TEST_F(PrintEngine, TextHigherThanAPageContinuesOnTheNextPages) {
  Doc a4(BR_Print_GenerateTemplate_A4(72));
  Print print = newRun(a4.get(), "long.pdf");
  ASSERT_TRUE(print);
  std::string html = "<table><tr><td>";
  for (int i = 0; i < 150; i++) html += "Line" + std::to_string(i) + "<br>";
  html += "</td><td>99.00 EUR</td></tr></table>";
  ASSERT_EQ(BR_PRINT_CHECK_TOO_HIGH, BR_Print_CheckText(print.get(), 0, html.c_str()));
  ASSERT_EQ(0, BR_Print_SetText(print.get(), 0, html.c_str()));
  ASSERT_EQ(0, BR_Print_ContinueText(print.get(), 0));
  const int pages = static_cast<int>(BR_PrintPage_List_GetCount(BR_PrintDoc_GetPrintPages(BR_Print_GetCurrentDoc(print.get()))));
  EXPECT_GE(pages, 2);
  ASSERT_EQ(0, BR_Print_Finish(print.get()));
  const std::string pdf = home_.file("long.pdf");
  ASSERT_EQ(pages, pdfPages(pdf));
  std::map<std::string, int> words;  // blank-separated pieces of the text
  for (int page = 1; page <= pages; page++) {
    std::istringstream in(pdfText(pdf, page));
    for (std::string w; in >> w;) words[w]++;
  }
  for (int i = 0; i < 150; i++) EXPECT_EQ(1, words["Line" + std::to_string(i)]) << "Line" << i;
  EXPECT_EQ(1, words["99.00"]);
}

// Templates with sizes outside sane ranges are refused with a message; none of them may
// make the arithmetic of the layout overflow.
TEST_F(PrintEngine, HostileTemplateSizesAreRefused) {
  struct Case {
    const char *name;
    void (*damage)(BR_PRINT_PAGE *page, BR_PRINT_BOX *box, BR_PRINT_DOC *doc);
    bool refusedAtStart;  // else the box is refused when text is checked or painted
  };
  const Case cases[] = {
      {"page width 0", [](BR_PRINT_PAGE *p, BR_PRINT_BOX *, BR_PRINT_DOC *) { BR_PrintPage_SetWidth(p, 0); }, true},
      {"negative page height", [](BR_PRINT_PAGE *p, BR_PRINT_BOX *, BR_PRINT_DOC *) { BR_PrintPage_SetHeight(p, -842); }, true},
      {"page of 2e9 points", [](BR_PRINT_PAGE *p, BR_PRINT_BOX *, BR_PRINT_DOC *) { BR_PrintPage_SetWidth(p, 2000000000); }, true},
      {"page of INT_MAX", [](BR_PRINT_PAGE *p, BR_PRINT_BOX *, BR_PRINT_DOC *) { BR_PrintPage_SetHeight(p, INT_MAX); }, true},
      {"negative resolution", [](BR_PRINT_PAGE *, BR_PRINT_BOX *, BR_PRINT_DOC *d) { BR_PrintDoc_SetResolution(d, -72); }, true},
      {"font size 0", [](BR_PRINT_PAGE *, BR_PRINT_BOX *b, BR_PRINT_DOC *) { BR_PrintBox_SetFontSize(b, 0); }, false},
      {"negative font size", [](BR_PRINT_PAGE *, BR_PRINT_BOX *b, BR_PRINT_DOC *) { BR_PrintBox_SetFontSize(b, -11); }, false},
      {"font size INT_MAX", [](BR_PRINT_PAGE *, BR_PRINT_BOX *b, BR_PRINT_DOC *) { BR_PrintBox_SetFontSize(b, INT_MAX); }, false},
      {"box width INT_MAX", [](BR_PRINT_PAGE *, BR_PRINT_BOX *b, BR_PRINT_DOC *) { BR_PrintBox_SetWidth(b, INT_MAX); }, false},
      {"box height INT_MIN", [](BR_PRINT_PAGE *, BR_PRINT_BOX *b, BR_PRINT_DOC *) { BR_PrintBox_SetHeight(b, INT_MIN); }, false},
      {"box x INT_MAX", [](BR_PRINT_PAGE *, BR_PRINT_BOX *b, BR_PRINT_DOC *) { BR_PrintBox_SetX(b, INT_MAX); }, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Doc a4(BR_Print_GenerateTemplate_A4(72));
    BR_PRINT_PAGE *page = BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(a4.get()));
    c.damage(page, BR_PrintBox_List_First(BR_PrintPage_GetPrintBoxes(page)), a4.get());
    LogCapture log;
    Print print = newRun(a4.get(), "hostile.pdf");
    if (c.refusedAtStart) {
      EXPECT_FALSE(print);
      EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Print template"));
      continue;
    }
    ASSERT_TRUE(print);
    EXPECT_EQ(VELK_ERROR_INVALID, BR_Print_CheckText(print.get(), 0, "<h1>text</h1>"));
    ASSERT_EQ(0, BR_Print_SetText(print.get(), 0, "<h1>text</h1>"));
    EXPECT_EQ(VELK_ERROR_INVALID, BR_Print_Finish(print.get()));
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Print box 0"));
  }
}

// Writes the head of a PNG file declaring width x height pixels (no picture data).
void writePngHead(const std::string &path, uint32_t width, uint32_t height) {
  std::string head("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) head += static_cast<char>((v >> shift) & 0xFF);
  head += std::string("\x08\x02\0\0\0\0\0\0\0", 9);
  testsupport::writeFile(path, head);
}

// Pictures larger than 4096 pixels a side are not decoded (one of 20000 x 20000 would
// take 1.6 GB); their size is read from the file's head. A picture that is no regular file
// or no PNG is refused before any reader opens it again: a FIFO would block the run.
TEST_F(PrintEngine, RefusedPicturesAreNotLoaded) {
  writePngHead(media_ + "/huge.png", 20000, 20000);
  writePngHead(media_ + "/tall.png", 1, 4097);
  testsupport::writeFile(media_ + "/text.png", "no picture at all, but long enough for a head");
  std::filesystem::create_directories(media_ + "/folder.png");
  testsupport::FifoWatch fifo(media_ + "/fifo.png");
  Doc a4(BR_Print_GenerateTemplate_A4(72));
  Print print = newRun(a4.get());
  ASSERT_TRUE(print);
  const struct {
    const char *name;
    const char *logged;
  } cases[] = {
      {"huge.png", "larger than 4096 a side"},
      {"tall.png", "larger than 4096 a side"},
      {"text.png", "is no readable PNG file"},
      {"folder.png", "Unable to find the image file [folder.png]"},
      {"fifo.png", "is no readable PNG file"},
  };
  for (const auto &c : cases) {
    LogCapture log;
    const std::string html = std::string("<img src=\"") + c.name + "\">";
    EXPECT_EQ(0, BR_Print_CheckText(print.get(), 0, html.c_str())) << c.name;
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, c.logged)) << c.name;
  }
  EXPECT_FALSE(fifo.readerCame());
}

// Texts that cannot be drawn inside their box fail the run, naming the box: a font larger
// than the box, a box too low for one line, address and header texts higher or wider than
// boxes that do not continue. Nothing is drawn outside a box meanwhile.
TEST_F(PrintEngine, TextsThatDoNotFitABoxThatCannotContinueAreErrors) {
  writePng(media_ + "/banner.png", 1700, 10);
  std::string lines;
  for (int i = 0; i < 20; i++) lines += "Line " + std::to_string(i) + "<br>";
  struct Case {
    const char *name;
    int boxId;
    void (*damage)(BR_PRINT_BOX *box);
    std::string text;
    const char *message;
  };
  const Case cases[] = {
      {"font larger than its box", 1,
       [](BR_PRINT_BOX *b) {
         BR_PrintBox_SetWidth(b, 10);
         BR_PrintBox_SetHeight(b, 10);
         BR_PrintBox_SetFontSize(b, 3000);
       },
       "Header", "Print box 1 has a font of 3000 units, larger than the box's height of 10 units"},
      {"box too low for one line", 1, [](BR_PRINT_BOX *b) { BR_PrintBox_SetHeight(b, 47); }, "Header",
       "Print box 1 is 47 units high, too low for one line"},
      {"address higher than its box", 4, nullptr, lines, "Print box 4 on page 1: its text needs"},
      {"header wider than its box", 1, nullptr, "<img src=\"banner.png\">", "Print box 1 on page 1: its text needs"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Doc letter(BR_Print_GenerateTemplate_A4Letter(300));
    BR_PRINT_PAGE *first = BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(letter.get()));
    if (c.damage) c.damage(BR_PrintBox_List_GetById(BR_PrintPage_GetPrintBoxes(first), c.boxId));
    const std::string file = home_.file("box.pdf");
    Print print = newRun(letter.get(), "box.pdf");
    ASSERT_TRUE(print);
    ASSERT_EQ(0, BR_Print_SetText(print.get(), 0, "The letter's content"));
    ASSERT_EQ(0, BR_Print_SetText(print.get(), c.boxId, c.text.c_str()));
    LogCapture log;
    EXPECT_EQ(VELK_ERROR_INVALID, BR_Print_Finish(print.get()));
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, c.message));
    // A failed print-out writes no file.
    print.reset();
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  // A header that fits is no error.
  Doc letter(BR_Print_GenerateTemplate_A4Letter(300));
  Print print = newRun(letter.get(), "fits.pdf");
  ASSERT_TRUE(print);
  ASSERT_EQ(0, BR_Print_SetText(print.get(), 1, "<img src=\"small.png\"> Header"));
  EXPECT_EQ(0, BR_Print_Finish(print.get()));
}

// A text continued over pages whose picture is higher or wider than its box cannot be
// continued: ContinueText fails, naming the box.
TEST_F(PrintEngine, PicturesLargerThanTheBoxCannotBeContinued) {
  writePng(media_ + "/tall.png", 10, 800);
  for (const char *html : {"before<br><img src=\"tall.png\"><br>after", "<img src=\"wide.png\">"}) {
    SCOPED_TRACE(html);
    Doc a4(BR_Print_GenerateTemplate_A4(72));
    Print print = newRun(a4.get());
    ASSERT_TRUE(print);
    ASSERT_EQ(0, BR_Print_SetText(print.get(), 0, html));
    LogCapture log;
    EXPECT_EQ(VELK_ERROR_INVALID, BR_Print_ContinueText(print.get(), 0));
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Print box 0 on page "));
  }
}

}  // namespace
