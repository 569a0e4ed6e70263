// The job print-out on the letter template: items flowed over pages with the table head
// repeated, page numbers in the other boxes, texts from the job printed literally, the
// columns of the print table description, and the failures that end a print-out.
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>

#include <engine/be_utils.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_job_fns.h>
#include <engine/lib/book/be_tax.h>
#include <print/br_print_table_descr.h>
#include <strovia/value.h>
#include <velkano/i18n.h>

#include "print_test_support.h"

namespace {

using namespace printtest;
using brindortest::EngineTest;
using Descr = br::PrintTableDescrPtr;
using Commodities = be::CommodityListPtr;
using Taxes = be::TaxListPtr;
using brindortest::Job;

class JobPrint : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    BE_COMMODITY *euro = BE_Commodity_new();
    BE_Commodity_SetId(euro, 1);
    BE_Commodity_SetCode(euro, "EUR");
    BE_Commodity_List_Add(euro, commodities_.get());
    BE_TAX *vat = BE_Tax_new();
    BE_Tax_SetId(vat, 3);
    BE_Tax_SetName(vat, "VAT 19%");
    BE_Tax_List_Add(vat, taxes_.get());
  }

  // A job with items named "Item 1" ... "Item n", 2 hours each at 1.50 + i.
  Job newJob(int items) {
    Job job(BE_Job_new());
    BE_Job_SetCode(job.get(), "INV-7");
    BE_Job_SetAddressName(job.get(), "ACME & Sons");
    for (int i = 1; i <= items; i++) {
      BE_ITEM *item = BE_Item_new();
      BE_Item_SetName(item, ("Item " + std::to_string(i)).c_str());
      BE_Item_SetCode(item, ("C" + std::to_string(i)).c_str());
      brindortest::Value quantity = brindortest::value("2");
      BE_Item_SetValue(item, quantity.get());
      BE_Item_SetUnits(item, BE_Item_Units_Hours);
      brindortest::Value price = brindortest::value((std::to_string(i) + ".50").c_str());
      BE_Item_SetSellPriceValue(item, price.get());
      BE_Item_SetCommodityId(item, 1);
      BE_Item_SetSellTaxId(item, i % 2 ? 3 : 0);
      BE_Job_AddItem(job.get(), item);
    }
    return job;
  }

  Descr newDescr(const char *columns) {
    Descr descr(BR_PrintTableDescr_new());
    BR_PrintTableDescr_SetPrologue(descr.get(), "Invoice $(job/code) for $(job/addressName) $(page)");
    BR_PrintTableDescr_SetColumnList(descr.get(), columns);
    BR_PrintTableDescr_SetEpilogue(descr.get(), "Thank you, $(job/addressName).");
    return descr;
  }

  // The letter template (newLetter) printing into the file of the name in the home; the
  // letter is declared first so that it outlives the print.
  struct LetterPrint {
    Doc letter;
    std::string pdf;
    Print print;
  };
  LetterPrint letterPrint(const char *name) {
    LetterPrint out{newLetter(), home_.file(name), nullptr};
    out.print.reset(BR_Print_newForPdf(out.pdf.c_str(), out.letter.get()));
    return out;
  }
  // Tax 3 at 19 % and tax 4, "VAT 7%", at 7 %.
  void useTwoRates() {
    BE_TAX *reduced = BE_Tax_new();
    BE_Tax_SetId(reduced, 4);
    BE_Tax_SetName(reduced, "VAT 7%");
    brindortest::Value seven = brindortest::value("7");
    BE_Tax_SetAmount(reduced, seven.get());
    BE_Tax_List_Add(reduced, taxes_.get());
    brindortest::Value nineteen = brindortest::value("19");
    BE_Tax_SetAmount(BE_Tax_List_GetById(taxes_.get(), 3), nineteen.get());
  }
  // The text of the job printed with the taxes on the letter template into the file of the
  // name, empty when the print-out fails.
  std::string printedWithTaxes(const BR_PRINT_TABLEDESCR *descr, const BE_JOB *job, const char *name) {
    auto [letter, pdf, print] = letterPrint(name);
    EXPECT_TRUE(print);
    if (!print) return std::string();
    EXPECT_EQ(0, BR_Print_JobWithTaxes(print.get(), descr, commodities_.get(), taxes_.get(), job));
    return pdfText(pdf);
  }
  static void expectTexts(const std::string &text, std::initializer_list<const char *> expected) {
    for (const char *e : expected) EXPECT_NE(std::string::npos, text.find(e)) << e << "\n" << text;
  }

  // The letter template with a header naming the page and the recipient box the partner.
  Doc newLetter() {
    Doc doc(BR_Print_GenerateTemplate_A4Letter(72));
    for (BR_PRINT_PAGE *page = BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(doc.get())); page;
         page = BR_PrintPage_List_Next(page)) {
      BR_PRINT_BOX *footer = BR_PrintBox_new();
      BR_PrintBox_SetId(footer, 2);
      BR_PrintBox_SetY(footer, 800);
      BR_PrintBox_SetWidth(footer, 400);
      BR_PrintBox_SetHeight(footer, 30);
      BR_PrintBox_SetFontSize(footer, 10);
      BR_PrintBox_SetText(footer, "Invoice $(job/code) page $(page) of $(pages)");
      BR_PrintBox_List_Add(footer, BR_PrintPage_GetPrintBoxes(page));
    }
    BR_PrintBox_SetText(
        BR_PrintBox_List_GetById(
            BR_PrintPage_GetPrintBoxes(BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(doc.get()))), 4),
        "<b>$(job/addressName)</b>");
    return doc;
  }

  Commodities commodities_{BE_Commodity_List_new()};
  Taxes taxes_{BE_Tax_List_new()};
};

size_t count(const std::string &text, const std::string &part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
  return n;
}

// The text of every page of the file, each page checked for its footer naming it.
std::string textOfPagesWithFooters(const std::string &pdf) {
  const int pages = pdfPages(pdf);
  std::string all;
  for (int page = 1; page <= pages; page++) {
    const std::string text = pdfText(pdf, page);
    EXPECT_NE(std::string::npos, text.find(" page " + std::to_string(page) + " of " + std::to_string(pages)))
        << "footer of page " << page;
    all += text;
  }
  return all;
}

TEST_F(JobPrint, ItemsFlowOverPagesWithTheHeadRepeated) {
  auto [letter, pdf, print] = letterPrint("job.pdf");
  ASSERT_TRUE(print);
  Job job = newJob(60);
  Descr descr = newDescr("code\tname\tvalue\tsellPriceValue\tsellTaxName");
  ASSERT_EQ(0, BR_Print_JobWithTaxes(print.get(), descr.get(), commodities_.get(), taxes_.get(), job.get()));

  const int pages =
      static_cast<int>(BR_PrintPage_List_GetCount(BR_PrintDoc_GetPrintPages(BR_Print_GetCurrentDoc(print.get()))));
  EXPECT_GE(pages, 2);
  EXPECT_EQ(pages, pdfPages(pdf));
  std::string all;
  for (int page = 1; page <= pages; page++) {
    const std::string text = pdfText(pdf, page);
    EXPECT_NE(std::string::npos,
              text.find("Invoice INV-7 page " + std::to_string(page) + " of " + std::to_string(pages)))
        << "page " << page << text;
    // The heads name what their columns hold: the quantity and the line's net sum.
    EXPECT_EQ(1u, count(text, "Quantity")) << "the table head on page " << page;
    EXPECT_EQ(1u, count(text, "Net Sum")) << "the table head on page " << page;
    EXPECT_EQ(0u, count(text, "Price")) << "page " << page;
    all += text;
  }
  // Every row once, in order; amounts with their currency, quantities with their unit.
  size_t at = 0;
  for (int i = 1; i <= 60; i++) {
    const std::string name = "Item " + std::to_string(i) + " ";
    const size_t found = all.find(name, at);
    ASSERT_NE(std::string::npos, found) << name;
    EXPECT_EQ(1u, count(all, name)) << name;
    at = found;
  }
  EXPECT_NE(std::string::npos, all.find("2.00 h"));
  EXPECT_NE(std::string::npos, all.find("60.50 EUR"));
  EXPECT_EQ(30u, count(all, "VAT 19%"));  // every second item has a tax, the others an empty cell
  EXPECT_EQ(std::string::npos, all.find("$(item/"));
  EXPECT_EQ(1u, count(all, "Thank you, ACME & Sons."));
  // The prologue knows no page number; a variable without value prints empty.
  EXPECT_NE(std::string::npos, pdfText(pdf, 1).find("Invoice INV-7 for ACME & Sons"));
  EXPECT_EQ(std::string::npos, all.find("$("));
}

TEST_F(JobPrint, TextsOfTheJobArePrintedLiterally) {
  Doc letter = newLetter();
  std::filesystem::create_directories(home_.file("media"));
  writePng(home_.file("media/logo.png"), 50, 50);
  const std::string pdf = home_.file("literal.pdf");
  Print print(BR_Print_newForPdf(pdf.c_str(), letter.get()));
  ASSERT_TRUE(print);
  BR_Print_AddMediaPath(print.get(), home_.file("media").c_str());
  Job job = newJob(1);
  BE_Job_SetAddressName(job.get(), "<img src=\"logo.png\"><b>Evil</b>");
  ASSERT_EQ(0, BR_Print_Job(print.get(), newDescr("name\tsellTaxName").get(), commodities_.get(), job.get()));
  const std::string text = pdfText(pdf);
  EXPECT_NE(std::string::npos, text.find("<img src=\"logo.png\"><b>Evil</b>"));
  EXPECT_EQ(std::string::npos, text.find("$(item/sellTaxName)"));  // no tax list: an empty cell
}

TEST_F(JobPrint, ContentShapes) {
  const struct {
    const char *columns;
    int items;
    std::vector<const char *> present;
    std::vector<const char *> absent;
  } cases[] = {
      // No items: prologue, the head of an empty table, epilogue.
      {"code\tname", 0, {"Invoice INV-7", "Name", "Thank you"}, {"Item 1"}},
      // No columns: no table at all.
      {"", 2, {"Invoice INV-7", "Thank you"}, {"Item 1", "Name"}},
      // Empty names are skipped; a name without description gets a cell and an empty heading.
      {"\t\tname\t\tvalue_units", 1, {"Item 1 ", " h"}, {"$(item"}},
  };
  for (const auto &c : cases) {
    auto [letter, pdf, print] = letterPrint("shape.pdf");
    ASSERT_TRUE(print);
    Job job = newJob(c.items);
    ASSERT_EQ(0, BR_Print_Job(print.get(), newDescr(c.columns).get(), commodities_.get(), job.get())) << c.columns;
    const std::string text = pdfText(pdf);
    EXPECT_EQ(1, pdfPages(pdf)) << c.columns;
    for (const char *p : c.present) EXPECT_NE(std::string::npos, text.find(p)) << c.columns << ": " << p;
    for (const char *a : c.absent) EXPECT_EQ(std::string::npos, text.find(a)) << c.columns << ": " << a;
  }
}

TEST_F(JobPrint, FailuresEndThePrintOut) {
  // A template whose pages have no content box: nothing could ever be placed.
  Doc noContent(BR_Print_GenerateTemplate_A4(72));
  BR_PrintBox_SetId(BR_PrintBox_List_First(BR_PrintPage_GetPrintBoxes(
                        BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(noContent.get())))),
                    1);
  Print print(BR_Print_newForPdf(home_.file("none.pdf").c_str(), noContent.get()));
  ASSERT_TRUE(print);
  Job job = newJob(3);
  EXPECT_EQ(VELK_ERROR_INVALID, BR_Print_Job(print.get(), newDescr("name").get(), commodities_.get(), job.get()));
  EXPECT_EQ(1u, BR_PrintPage_List_GetCount(BR_PrintDoc_GetPrintPages(BR_Print_GetCurrentDoc(print.get()))));

  // A date variable whose value is no date.
  Doc letter = newLetter();
  Print second(BR_Print_newForPdf(home_.file("date.pdf").c_str(), letter.get()));
  ASSERT_TRUE(second);
  Descr descr = newDescr("name");
  BR_PrintTableDescr_SetPrologue(descr.get(), "$(job/code:DYYYY)");
  EXPECT_EQ(VELK_ERROR_BAD_DATA, BR_Print_Job(second.get(), descr.get(), commodities_.get(), job.get()));
}

// Fields without value print empty, in the rows and in every other box.
TEST_F(JobPrint, FieldsWithoutValuePrintEmpty) {
  Doc letter = newLetter();
  BR_PrintBox_SetText(
      BR_PrintBox_List_GetById(
          BR_PrintPage_GetPrintBoxes(BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(letter.get()))), 1),
      "Due [$(job/dueDate)] ref [$(job/nosuch)] default [$(job/nosuch?none)]");
  const std::string pdf = home_.file("empty.pdf");
  Print print(BR_Print_newForPdf(pdf.c_str(), letter.get()));
  ASSERT_TRUE(print);
  Job job = newJob(2);
  ASSERT_EQ(0, BR_Print_Job(print.get(), newDescr("code\teanCode\tname").get(), commodities_.get(), job.get()));
  const std::string text = pdfText(pdf);
  EXPECT_EQ(std::string::npos, text.find("$(")) << text;
  EXPECT_NE(std::string::npos, text.find("Due [] ref [] default [none]")) << text;
  EXPECT_NE(std::string::npos, text.find("Item 2")) << text;
}

// A name that is one long word breaks inside its column, and a row higher than a page
// continues on the next pages: amounts, prices and every word stay on the pages.
TEST_F(JobPrint, LongWordsAndRowsStayOnThePages) {
  auto [letter, pdf, print] = letterPrint("long.pdf");
  ASSERT_TRUE(print);
  Job job = newJob(3);
  std::string url = "https://example.org/";
  for (int i = 0; i < 12; i++) url += "averylongpathsegment" + std::to_string(i) + "/";
  std::string essay;
  for (int i = 0; i < 900; i++) essay += "w" + std::to_string(i) + " ";
  BE_ITEM *first = BE_Item_List_First(BE_Job_GetItems(job.get()));
  BE_Item_SetName(first, url.c_str());
  BE_Item_SetName(BE_Item_List_Next(first), essay.c_str());
  ASSERT_EQ(0, BR_Print_Job(print.get(), newDescr("name\tvalue\tsellPriceValue").get(), commodities_.get(), job.get()));
  EXPECT_GE(pdfPages(pdf), 3);
  const std::string all = textOfPagesWithFooters(pdf);
  for (const char *amount : {"1.50 EUR", "2.50 EUR", "3.50 EUR"}) EXPECT_EQ(1u, count(all, amount)) << amount;
  EXPECT_EQ(3u, count(all, "2.00 h"));
  std::string joined;  // the pieces of the broken word, put together again
  for (char c : pdfDrawnText(pdf))
    if (c != ' ' && c != '\n' && c != '\f') joined += c;
  EXPECT_NE(std::string::npos, joined.find(url)) << joined;
  std::map<std::string, int> words;  // blank-separated pieces of the text
  std::istringstream in(all);
  for (std::string w; in >> w;) words[w]++;
  for (int i = 0; i < 900; i++) EXPECT_EQ(1, words["w" + std::to_string(i)]) << "w" << i;
  EXPECT_EQ(1u, count(all, "Thank you, ACME & Sons."));
}

// The content boxes of the letter at 72 units per inch, top and bottom in points: the first
// page's below the addresses, the following pages' as high as the page allows.
constexpr double kFirstContentTop = 254, kFirstContentBottom = 697;
constexpr double kNextContentTop = 56, kNextContentBottom = 784;

// A prologue higher than the room left on the first page continues on the next pages as rows
// and the epilogue do: every word once, each inside its page's content box, clear of the
// footer below it.
TEST_F(JobPrint, LongPrologueContinuesOnTheNextPages) {
  auto [letter, pdf, print] = letterPrint("prologue.pdf");
  ASSERT_TRUE(print);
  Job job = newJob(3);
  Descr descr = newDescr("name\tvalue");
  std::string prologue;
  for (int i = 0; i < 1500; i++) prologue += "p" + std::to_string(i) + " ";
  BR_PrintTableDescr_SetPrologue(descr.get(), prologue.c_str());
  ASSERT_EQ(0, BR_Print_Job(print.get(), descr.get(), commodities_.get(), job.get()));
  EXPECT_GE(pdfPages(pdf), 3);
  std::map<std::string, int> seen;
  for (const PdfWord &w : pdfWords(pdf)) {
    if (w.text.size() < 2 || w.text[0] != 'p' || !std::isdigit(static_cast<unsigned char>(w.text[1]))) continue;
    seen[w.text]++;
    const double top = w.page == 1 ? kFirstContentTop : kNextContentTop;
    const double bottom = w.page == 1 ? kFirstContentBottom : kNextContentBottom;
    EXPECT_GE(w.yMin, top - 6) << w.text << " on page " << w.page;
    EXPECT_LE(w.yMax, bottom + 6) << w.text << " on page " << w.page;
  }
  for (int i = 0; i < 1500; i++) EXPECT_EQ(1, seen["p" + std::to_string(i)]) << "p" << i;
  const std::string all = textOfPagesWithFooters(pdf);
  for (const char *item : {"Item 1 ", "Item 2 ", "Item 3 ", "Thank you, ACME & Sons."})
    EXPECT_EQ(1u, count(all, item)) << item;
}

// A picture higher than the first page's content box that the following pages' box holds
// starts the next page; the table's head, its rows and the epilogue follow it there. No page
// ends with the table's head alone.
TEST_F(JobPrint, PictureTooHighForTheFirstPageMovesToTheNext) {
  std::filesystem::create_directories(home_.file("media"));
  writePng(home_.file("media/photo.png"), 10, 600);
  auto [letter, pdf, print] = letterPrint("photo.pdf");
  ASSERT_TRUE(print);
  BR_Print_AddMediaPath(print.get(), home_.file("media").c_str());
  Descr descr = newDescr("name");
  BR_PrintTableDescr_SetPrologue(descr.get(), "<img src=\"photo.png\">");
  Job job = newJob(3);
  ASSERT_EQ(0, BR_Print_Job(print.get(), descr.get(), commodities_.get(), job.get()));
  print.reset();
  const std::string all = textOfPagesWithFooters(pdf);
  for (const char *item : {"Item 1", "Item 2", "Item 3", "Thank you, ACME & Sons."})
    EXPECT_EQ(1u, count(all, item)) << item;
  EXPECT_EQ(std::string::npos, pdfText(pdf, 1).find("Item 1"));
  EXPECT_NE(std::string::npos, pdfText(pdf, 2).find("Item 1"));
  const BE_UTILS_FIELDDESCRIPTION *name =
      BE_Utils_GetItemFieldDescriptionByName(BE_Utils_GetItemFieldDescriptions(), "name");
  ASSERT_TRUE(name);
  const std::string head = VELK_I18N_Translate("brindor", name->header ? name->header : name->label);
  for (int page = 1; page <= pdfPages(pdf); page++) {
    const std::string text = pdfText(pdf, page);
    const size_t at = text.find(head);
    if (at != std::string::npos) EXPECT_NE(std::string::npos, text.find("Item ", at)) << "head alone on page " << page;
  }
}

// What cannot be drawn fails the print-out, naming the box, and leaves the file it was to
// replace as it was: a picture higher than any page in the prologue, and a content box too
// low for one line of its font (which would otherwise open a page for every row).
TEST_F(JobPrint, ContentThatCannotBeDrawnFailsThePrintOut) {
  std::filesystem::create_directories(home_.file("media"));
  writePng(home_.file("media/tall.png"), 10, 4096);
  const struct {
    const char *name;
    const char *prologue;
    int contentHeight;  // 0: as the template has it
  } cases[] = {
      {"picture higher than a page", "<img src=\"tall.png\"> after the picture", 0},
      {"content box one unit high", "Invoice", 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Doc letter = newLetter();
    if (c.contentHeight)
      for (BR_PRINT_PAGE *page = BR_PrintPage_List_First(BR_PrintDoc_GetPrintPages(letter.get())); page;
           page = BR_PrintPage_List_Next(page))
        BR_PrintBox_SetHeight(BR_PrintBox_List_GetById(BR_PrintPage_GetPrintBoxes(page), 0), c.contentHeight);
    testsupport::writeFile(home_.file("failed.pdf"), "kept");
    Print print(BR_Print_newForPdf(home_.file("failed.pdf").c_str(), letter.get()));
    ASSERT_TRUE(print);
    BR_Print_AddMediaPath(print.get(), home_.file("media").c_str());
    Descr descr = newDescr("name");
    BR_PrintTableDescr_SetPrologue(descr.get(), c.prologue);
    Job job = newJob(5);
    brindortest::LogCapture log;
    EXPECT_EQ(VELK_ERROR_INVALID, BR_Print_Job(print.get(), descr.get(), commodities_.get(), job.get()));
    EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Print box 0"));
    EXPECT_GE(3u, BR_PrintPage_List_GetCount(BR_PrintDoc_GetPrintPages(BR_Print_GetCurrentDoc(print.get()))));
    print.reset();
    EXPECT_EQ("kept", testsupport::readFile(home_.file("failed.pdf")));
    for (const std::string &name : testsupport::listFolder(home_.path()))
      EXPECT_TRUE(name == "failed.pdf" || name.find("failed") == std::string::npos) << name << " left behind";
  }
}

}  // namespace

namespace {

// The print-out's totals are the invoice's per rate, each rate's tax rounded once: 19 %
// lines of 10.05, 84.03 and 3 × 0.03 (net 94.17, 19 % = 17.8923 → 17.89) and 7 % lines of
// 0.07 and 33.33 (net 33.40, 7 % = 2.338 → 2.34); tax 20.23, gross 147.80. The lines' own
// tax sums (1.91, 15.97, 0.01 × 3, 0.00 and 2.33) would add up to 20.24.
TEST_F(JobPrint, TotalsArePerRate) {
  useTwoRates();
  Job job(BE_Job_new());
  BE_Job_SetCommodityId(job.get(), 1);
  const struct {
    uint32_t tax;
    const char *net, *lineTax;
  } lines[] = {{3, "10.05", "1.91"}, {3, "84.03", "15.97"}, {3, "0.03", "0.01"}, {3, "0.03", "0.01"},
               {3, "0.03", "0.01"},  {4, "0.07", "0"},      {4, "33.33", "2.33"}};
  for (const auto &l : lines) {
    BE_ITEM *item = BE_Item_new();
    BE_Item_SetName(item, "Line");
    BE_Item_SetCommodityId(item, 1);
    BE_Item_SetSellTaxId(item, l.tax);
    brindortest::Value net = brindortest::value(l.net), tax = brindortest::value(l.lineTax);
    BE_Item_SetSellPriceValue(item, net.get());
    BE_Item_SetSellTaxSumValue(item, tax.get());
    BE_Job_AddItem(job.get(), item);
  }
  Descr descr = newDescr("name\tsellPriceValue");
  BR_PrintTableDescr_SetEpilogue(
      descr.get(),
      "Net [$(job/netSum)] Tax [$(job/taxSum)] Gross [$(job/totalSum)] Rates [$(taxCount)]<br>"
      "[$(tax1/name)|$(tax1/rate)|$(tax1/net)|$(tax1/tax)|$(tax1/gross)]<br>"
      "[$(tax2/name)|$(tax2/rate)|$(tax2/net)|$(tax2/tax)|$(tax2/gross)]<br>"
      "[$(tax3/name)]");
  expectTexts(printedWithTaxes(descr.get(), job.get(), "rates.pdf"),
              {"Net [127.57 EUR] Tax [20.23 EUR] Gross [147.80 EUR] Rates [2]",
               "[VAT 19%|19|94.17 EUR|17.89 EUR|112.06 EUR]", "[VAT 7%|7|33.40 EUR|2.34 EUR|35.74 EUR]", "[]"});
}

TEST_F(JobPrint, RateRowsRepeatPerRateAndColumnsCarryTheirHeads) {
  // Items 1 and 3 at 19 %: 1.50 and 3.50 for 2 hours each; item 2 without tax: 2.50.
  Job job = newJob(3);
  BE_Job_SetCommodityId(job.get(), 1);
  useTwoRates();
  Descr descr = newDescr("value=Menge\tname=Bezeichnung\tsellUnitPrice=Einzelpreis\tsellPriceValue=Gesamt netto");
  BR_PrintTableDescr_SetEpilogue(descr.get(),
                                 "<table><tr><td>Satz</td></tr>"
                                 "<tr><td>Zeile [$(rate/name)|$(rate/net)|$(rate/tax)|$(rate/gross)]</td></tr>"
                                 "<tr><td>Ende [$(job/totalSum)]</td></tr></table>");
  const std::string text = printedWithTaxes(descr.get(), job.get(), "raterows.pdf");
  // Heads as the column list names them; unit price = net sum / quantity.
  expectTexts(text,
              {"Menge", "Bezeichnung", "Einzelpreis", "Gesamt netto", "2.00 h", "0.75 EUR", "1.75 EUR",
               "Zeile [VAT 19%|5.00 EUR|0.95 EUR|5.95 EUR]", "Zeile [|2.50 EUR|0.00 EUR|2.50 EUR]", "Ende [8.45 EUR]"});
  // One row per rate, none left with the rate's variable.
  EXPECT_EQ(std::string::npos, text.find("$(rate")) << text;
  EXPECT_EQ(std::string::npos, text.find("Zeile [VAT 7%")) << text;
}

}  // namespace

namespace {

// A template in German writes amounts with "." between thousands and "," before the cents,
// and dates day first; one without a language keeps the program's writing.
TEST_F(JobPrint, AmountsAndDatesFollowTheTemplatesLanguage) {
  const struct {
    const char *language, *net, *amount, *date;
  } cases[] = {
      {"de", "0.05", "[0,05 EUR]", "[01.12.2026]"},     {"de", "999", "[999,00 EUR]", "[01.12.2026]"},
      {"de", "1000", "[1.000,00 EUR]", "[01.12.2026]"}, {"de", "-1234567.8", "[-1.234.567,80 EUR]", "[01.12.2026]"},
      {"", "1234.56", "[1234.56 EUR]", "[2026/12/01]"},
  };
  int n = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.net);
    Job job(BE_Job_new());
    BE_Job_SetCommodityId(job.get(), 1);
    BE_Job_SetEnterDate(job.get(), brindortest::date("20261201").get());
    BE_ITEM *item = BE_Item_new();
    BE_Item_SetName(item, "Line");
    BE_Item_SetCommodityId(item, 1);
    BE_Item_SetSellPriceValue(item, brindortest::value(c.net).get());
    BE_Job_AddItem(job.get(), item);
    Descr descr = newDescr("name");
    BR_PrintTableDescr_SetLanguage(descr.get(), c.language);
    BR_PrintTableDescr_SetEpilogue(descr.get(), "Sum [$(job/totalSum)] Date [$(job/enterDate)]");
    const std::string text = printedWithTaxes(descr.get(), job.get(), ("style" + std::to_string(++n) + ".pdf").c_str());
    expectTexts(text, {c.amount, c.date});
  }
}

// Columns picked without a head of their own get the head of the template's language: a
// German document never shows English heads.
TEST_F(JobPrint, PickedColumnsTakeTheHeadsOfTheTemplatesLanguage) {
  Job job = newJob(2);
  BE_Job_SetCommodityId(job.get(), 1);
  Descr descr = newDescr("value\tname\tsellUnitPrice\tsellPriceValue");
  BR_PrintTableDescr_SetLanguage(descr.get(), "de");
  const std::string text = printedWithTaxes(descr.get(), job.get(), "germanheads.pdf");
  expectTexts(text, {"Menge", "Bezeichnung", "Einzelpreis", "Gesamt netto"});
  EXPECT_EQ(std::string::npos, text.find("Quantity")) << text;
  EXPECT_EQ(std::string::npos, text.find("Net Sum")) << text;
}

// A column of no field ("value_units") has an empty head of its own: the heads after it
// stand above their cells, and the unit price column is headed by its name.
TEST_F(JobPrint, EveryHeadStandsAboveItsCells) {
  Job job = newJob(1);
  BE_Job_SetCommodityId(job.get(), 1);
  auto [letter, pdf, print] = letterPrint("heads.pdf");
  ASSERT_TRUE(print);
  ASSERT_EQ(0, BR_Print_Job(print.get(), newDescr("value_units\tname\tsellUnitPrice").get(), commodities_.get(),
                            job.get()));
  double head = -1, cell = -1;
  for (const PdfWord &w : pdfWords(pdf)) {
    if (w.text == "Name") head = w.xMin;
    if (w.text == "Item" && cell < 0) cell = w.xMin;
  }
  ASSERT_GE(head, 0) << pdfText(pdf);
  ASSERT_GE(cell, 0) << pdfText(pdf);
  EXPECT_NEAR(cell, head, 0.5) << pdfText(pdf);
  expectTexts(pdfText(pdf), {"Unit Price"});
}

// Rows naming the due date as "payment/dueDate" print on an invoice or reminder only.
TEST_F(JobPrint, PaymentRowsPrintOnlyWhereMoneyIsAsked) {
  const struct {
    int type;
    bool shown;
  } cases[] = {{BE_Job_Type_Invoice, true},
               {BE_Job_Type_Reminder, true},
               {BE_Job_Type_Delivery, false},
               {BE_Job_Type_Request, false},
               {BE_Job_Type_Offer, false}};
  int n = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.type);
    Job job = newJob(1);
    BE_Job_SetType(job.get(), c.type);
    BE_Job_SetDueDate(job.get(), brindortest::date("20261215").get());
    Descr descr = newDescr("name");
    BR_PrintTableDescr_SetEpilogue(descr.get(),
                                   "<table><tr><td>Due [$(payment/dueDate)]</td></tr>"
                                   "<tr><td>End</td></tr></table>");
    const std::string text = printedWithTaxes(descr.get(), job.get(), ("due" + std::to_string(++n) + ".pdf").c_str());
    EXPECT_EQ(c.shown, text.find("Due [2026/12/15]") != std::string::npos) << text;
    EXPECT_EQ(std::string::npos, text.find("Due []")) << text;
    expectTexts(text, {"End"});
  }
}

}  // namespace
