// The print engine on cairo: runs, pages, fitting checks (with images of exact sizes, so
// that no installed font decides), the output files, and the cairo layout owner.
#include <filesystem>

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
    // The A4 content box at 72 units per inch is 484 x 729.
    writePng(media_ + "/fits.png", 482, 10);
    writePng(media_ + "/wide.png", 485, 10);
    writePng(media_ + "/high.png", 10, 730);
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
    ASSERT_EQ(0, BR_Print_SetText(print.get(), 1, "<b>Header</b> <img src=\"fits.png\">"));
    ASSERT_EQ(0, BR_Print_NextPage(print.get()));
    ASSERT_EQ(0, BR_Print_SetText(print.get(), 0, "second page"));
    ASSERT_EQ(0, BR_Print_Finish(print.get()));
    const std::string pdf = home_.file(file);
    EXPECT_EQ(2, pdfPages(pdf));
    EXPECT_EQ(dpi == 72 ? "597 x 842 pts (A4)" : "2490 x 3510 pts", pdfPageSize(pdf).substr(0, dpi == 72 ? 18 : 15));
    EXPECT_NE(std::string::npos, pdfText(pdf, 1).find("first page"));
    EXPECT_NE(std::string::npos, pdfText(pdf, 1).find("Header"));
    EXPECT_NE(std::string::npos, pdfText(pdf, 2).find("second page"));
  }
}

TEST_F(PrintEngine, WriteFailuresAreReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Doc a4(BR_Print_GenerateTemplate_A4(72));
  Print print(BR_Print_newForPdf("/dev/full", a4.get()));
  ASSERT_TRUE(print);
  ASSERT_EQ(0, BR_Print_SetText(print.get(), 0, "lost"));
  EXPECT_EQ(VELK_ERROR_IO, BR_Print_Finish(print.get()));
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

}  // namespace
