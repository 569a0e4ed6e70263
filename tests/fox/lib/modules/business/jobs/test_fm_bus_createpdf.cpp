// "Create PDF" on the task page, chosen from the job's menu as a user does: every job type
// prints with its ready German template into its documents folder, the job keeps the
// document's name, and the PDF read back holds A4 pages, the sums per tax rate worked out
// here in German writing ("1.153,36", "01.12.2026"), the due date only where payment is
// asked for, page number and job number on every page, the sender's tax and bank data and the
// recipient inside the window of a window envelope.
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include <dialogs/business/ff_editjob.h>
#include <dialogs/business/ff_editpayment.h>
#include <editors/ff_partneredit.h>
#include <editors/ff_valueedit.h>
#include <engine/be_engine.h>
#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_price.h>
#include <engine/lib/book/be_tax.h>
#include <tables/ff_itemtable.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <modules/business/fm_bus_jobdocs.h>
#include <velkano/dbnode.h>

#include "../../../../../lib/brindor/print/print_test_support.h"
#include "business_documents.h"
#include "cell_typing.h"
#include "jobpage_fixture.h"
#include "user_actions.h"

namespace {

using jobtest::JobPageTest;
using BusCreatePdfPage = FM_BusinessTaskPage;

class CreatePdfTest : public JobPageTest {
protected:
  void SetUp() override {
    JobPageTest::SetUp();
    fullRate_ = bizdocs::addRate(book_.get(), "USt 19 %", "19");
    reducedRate_ = bizdocs::addRate(book_.get(), "USt 7 %", "7");
    ASSERT_NE(0u, fullRate_);
    ASSERT_NE(0u, reducedRate_);
    ASSERT_EQ(0, bizdocs::writeSender());
  }

  // A job of a new task of the side with the lines (each repeated times) → its id.
  uint32_t addPrintedJob(bool buys, int type, const char *code, int times = 1) {
    be::JobPtr job(BE_Job_new());
    BE_Job_SetTaskId(job.get(), addTask(buys));
    BE_Job_SetType(job.get(), type);
    BE_Job_SetPartnerId(job.get(), partner_);
    BE_Job_SetCommodityId(job.get(), eur_);
    BE_Job_SetCode(job.get(), code);
    BE_Job_SetEnterDate(job.get(), brindortest::date("20261201").get());
    BE_Job_SetAddressName(job.get(), "Müller & Söhne GmbH");
    BE_Job_SetAddressStreetNum(job.get(), "Hauptstraße 5");
    BE_Job_SetAddressZipCode(job.get(), "80331");
    BE_Job_SetAddressLocation(job.get(), "München");
    BE_Job_SetDueDate(job.get(), brindortest::date("20261215").get());
    for (int t = 0; t < times; t++) {
      for (const bizdocs::Line &line : bizdocs::kLines) {
        BE_ITEM *item = BE_Item_new();
        BE_Item_SetName(item, line.name);
        BE_Item_SetValue(item, brindortest::value(line.quantity).get());
        // An incoming job prints what the business pays: its lines' buy side.
        BE_Item_SetSellPriceValue(item, brindortest::value(buys ? "999.99" : line.net).get());
        BE_Item_SetBuyPriceValue(item, brindortest::value(line.net).get());
        BE_Item_SetSellTaxId(item, line.reduced ? reducedRate_ : fullRate_);
        BE_Item_SetBuyTaxId(item, line.reduced ? reducedRate_ : fullRate_);
        BE_Item_SetSellAccountId(item, incomeAccount_);
        BE_Item_SetBuyAccountId(item, expenseAccount_);
        BE_Item_SetCommodityId(item, eur_);
        BE_Item_List_Add(item, BE_Job_GetItems(job.get()));
      }
    }
    EXPECT_EQ(0, BE_Book_ApplyJob(book_.get(), job.get(), nullptr, 1));
    return BE_Job_GetId(job.get());
  }

  // Chooses "Create PDF" on the job's row → the path of the job's document afterwards, empty
  // when the job names none.
  std::string createPdf(bool buys, uint32_t jobId) {
    const std::string expected = fmJobDocumentName(storedJob(jobId).get());
    pick(buys, jobId);
    EXPECT_TRUE(command(buys, BusCreatePdfPage::ID_CREATE_PDF));
    be::JobPtr job = storedJob(jobId);
    const char *doc = BE_Job_GetDocName(job.get());
    if (doc == nullptr || *doc == 0) return std::string();
    EXPECT_EQ(expected, doc);
    return std::string(BE_GetUserDataFolder()) + "/documents/saved/" + BE_Job_Type_toString(BE_Job_GetType(job.get())) +
           "/" + doc;
  }

  uint32_t fullRate_ = 0, reducedRate_ = 0;
};

// The line of text that holds every one of the words, empty when none does.
std::string lineWith(const std::string &text, const std::vector<std::string> &words) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    bool all = true;
    for (const std::string &w : words) all = all && line.find(w) != std::string::npos;
    if (all) return line;
    start = end + 1;
  }
  return std::string();
}

// Every page of the PDF carries "Seite i von n", the document's name with the job's code
// and the sender's VAT id and IBAN.
void expectEveryPageMarked(const std::string &pdf, const std::string &title, const std::string &code) {
  const int pages = printtest::pdfPages(pdf);
  ASSERT_GT(pages, 0);
  for (int page = 1; page <= pages; page++) {
    const std::string text = printtest::pdfText(pdf, page);
    EXPECT_NE(std::string::npos, text.find("Seite " + std::to_string(page) + " von " + std::to_string(pages)))
        << pdf << " page " << page << "\n"
        << text;
    EXPECT_NE(std::string::npos, text.find(title + " " + code)) << pdf << " page " << page;
    EXPECT_NE(std::string::npos, text.find("DE123456789")) << pdf << " page " << page;
    EXPECT_NE(std::string::npos, text.find("DE02370501980001802057")) << pdf << " page " << page;
  }
}

struct TypeCase {
  bool buys;
  int type;
  const char *title;  // the heading of its ready template
  bool priced;        // lines with prices and sums per rate
  bool asksPayment;   // the due date in the information block
};

TEST_F(CreatePdfTest, EveryJobTypePrintsItsDocumentOnA4WithTheSumsPerRate) {
  const TypeCase cases[] = {
      {false, BE_Job_Type_Request, "Anfrage", false, false},
      {false, BE_Job_Type_Offer, "Angebot", true, false},
      {false, BE_Job_Type_Order, "Auftrag", true, false},
      {true, BE_Job_Type_Order, "Bestellung", true, false},
      {false, BE_Job_Type_Confirmation, "Auftragsbestätigung", true, false},
      {false, BE_Job_Type_Release, "Freigabe", false, false},
      {false, BE_Job_Type_Delivery, "Lieferschein", false, false},
      {false, BE_Job_Type_Invoice, "Rechnung", true, true},
      // A cancellation of no invoice takes back its lines with negative amounts.
      {false, BE_Job_Type_Cancellation, "Stornierung", true, false},
      // What the business received prints as a record of it, never as its own demand.
      {true, BE_Job_Type_Offer, "Eingangsbeleg", true, false},
      {true, BE_Job_Type_Delivery, "Eingangsbeleg", true, false},
      {true, BE_Job_Type_Invoice, "Eingangsbeleg", true, true},
  };
  int n = 0;
  for (const TypeCase &c : cases) {
    const std::string code = "D-" + std::to_string(++n);
    const uint32_t id = addPrintedJob(c.buys, c.type, code.c_str());
    foxtest::MessageBoxes boxes;
    const std::string pdf = createPdf(c.buys, id);
    SCOPED_TRACE(c.title);
    ASSERT_FALSE(pdf.empty());
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ("595.28 x 841.89 pts (A4)", printtest::pdfPageSize(pdf));
    EXPECT_EQ(1, printtest::pdfPages(pdf));
    const std::string text = printtest::pdfText(pdf);
    EXPECT_NE(std::string::npos, text.find(c.title + std::string(" Nr. ") + code)) << text;
    expectEveryPageMarked(pdf, c.title, code);
    EXPECT_NE("", lineWith(text, {"Datum", "01.12.2026"})) << text;
    if (c.asksPayment)
      EXPECT_NE("", lineWith(text, {"Fällig am", "15.12.2026"})) << text;
    else
      EXPECT_EQ(std::string::npos, text.find("Fällig am")) << text;
    if (c.buys && c.type != BE_Job_Type_Order) {
      EXPECT_EQ(std::string::npos, text.find("Bitte zahlen")) << text;
      EXPECT_EQ(std::string::npos, text.find("berechnen wir")) << text;
      EXPECT_EQ(std::string::npos, text.find("999,99")) << text;
    }
    if (c.type == BE_Job_Type_Cancellation) {
      EXPECT_NE("", lineWith(text, {"USt 19 %", "-107,69 €", "-20,46 €", "-128,15 €"})) << text;
      EXPECT_NE("", lineWith(text, {"Summe", "-125,03 €", "-21,67 €", "-146,70 €"})) << text;
    } else if (c.priced) {
      EXPECT_NE("", lineWith(text, {"USt 19 % (19 %)", "107,69 €", "20,46 €", "128,15 €"})) << text;
      EXPECT_NE("", lineWith(text, {"USt 7 % (7 %)", "17,34 €", "1,21 €", "18,55 €"})) << text;
      EXPECT_NE("", lineWith(text, {"Summe", "125,03 €", "21,67 €", "146,70 €"})) << text;
      // The line's unit price and its net sum under heads that name them.
      EXPECT_NE("", lineWith(text, {"Menge", "Einzelpreis", "Gesamt netto"})) << text;
      EXPECT_NE("", lineWith(text, {"2", "2,36 €", "4,72 €"})) << text;
    } else {
      EXPECT_EQ(std::string::npos, text.find("128,15")) << text;
    }
  }
}

TEST_F(CreatePdfTest, ALongInvoiceMarksEveryPageAndPutsTheRecipientInTheWindow) {
  // 45 lines: 9 times the five, sums 9 times theirs with the tax of each rate computed once.
  const uint32_t id = addPrintedJob(false, BE_Job_Type_Invoice, "R-2026-45", 9);
  const std::string pdf = createPdf(false, id);
  ASSERT_FALSE(pdf.empty());
  EXPECT_GE(printtest::pdfPages(pdf), 2);
  expectEveryPageMarked(pdf, "Rechnung", "R-2026-45");
  const std::string text = printtest::pdfText(pdf);
  // 19 %: 969.21 net, 184.1499 → 184.15 tax; 7 %: 156.06 net, 10.9242 → 10.92 tax; German
  // writing groups thousands with "." and separates cents with ",".
  EXPECT_NE("", lineWith(text, {"USt 19 %", "969,21 €", "184,15 €", "1.153,36 €"})) << text;
  EXPECT_NE("", lineWith(text, {"USt 7 %", "156,06 €", "10,92 €", "166,98 €"})) << text;
  EXPECT_NE("", lineWith(text, {"Summe", "1.125,27 €", "195,07 €", "1.320,34 €"})) << text;
  EXPECT_NE(std::string::npos, text.find("bis zum 15.12.2026")) << text;
  EXPECT_NE(std::string::npos, text.find("IBAN DE02370501980001802057")) << text;

  // DIN 5008 form B: the window shows 20 to 105 mm from the left, 45 to 90 mm from the top.
  const double mm = 72 / 25.4;
  int inWindow = 0;
  for (const printtest::PdfWord &w : printtest::pdfWords(pdf)) {
    if (w.page != 1) continue;
    if (w.text == "München" || w.text == "Hauptstraße" || w.text == "Müller") {
      EXPECT_GE(w.xMin, 20 * mm) << w.text;
      EXPECT_LE(w.xMax, 105 * mm) << w.text;
      EXPECT_GE(w.yMin, 45 * mm) << w.text;
      EXPECT_LE(w.yMax, 90 * mm) << w.text;
      inWindow++;
    }
  }
  EXPECT_EQ(3, inWindow);
}

// The columns stand alike on every page, whatever the lines of each page hold: short lines
// on the first page, long names and large amounts on the next ones.
TEST_F(CreatePdfTest, TheColumnsStandAlikeOnEveryPage) {
  be::JobPtr job(BE_Job_new());
  BE_Job_SetTaskId(job.get(), addTask(false));
  BE_Job_SetType(job.get(), BE_Job_Type_Invoice);
  BE_Job_SetCommodityId(job.get(), eur_);
  BE_Job_SetCode(job.get(), "R-W");
  for (int i = 0; i < 60; i++) {
    BE_ITEM *item = BE_Item_new();
    BE_Item_SetName(item, i < 8 ? "Brot" : "Hochzeitstorte mit Marzipan, Füllung und Verzierung nach Wahl");
    BE_Item_SetValue(item, brindortest::value(i < 8 ? "1" : "1000").get());
    BE_Item_SetSellPriceValue(item, brindortest::value(i < 8 ? "1.00" : "123456.78").get());
    BE_Item_SetSellTaxId(item, fullRate_);
    BE_Item_SetCommodityId(item, eur_);
    BE_Item_List_Add(item, BE_Job_GetItems(job.get()));
  }
  ASSERT_EQ(0, BE_Book_ApplyJob(book_.get(), job.get(), nullptr, 1));
  const std::string pdf = createPdf(false, BE_Job_GetId(job.get()));
  ASSERT_FALSE(pdf.empty());
  ASSERT_GE(printtest::pdfPages(pdf), 2);
  // Each head starts where it starts on page 1.
  std::map<std::string, std::map<int, double>> headAt;
  for (const printtest::PdfWord &w : printtest::pdfWords(pdf))
    if (w.text == "Menge" || w.text == "Bezeichnung" || w.text == "Einzelpreis" || w.text == "Steuer")
      headAt[w.text].emplace(w.page, w.xMin);
  ASSERT_EQ(4u, headAt.size());
  for (const auto &[head, pages] : headAt) {
    ASSERT_GE(pages.size(), 2u) << head;
    for (const auto &[page, x] : pages) EXPECT_NEAR(pages.begin()->second, x, 0.5) << head << " on page " << page;
  }
}

// The recipient after DIN 5008: name and department each on a line of its own, no empty
// line for a missing value, and the country only for a letter abroad.
TEST_F(CreatePdfTest, TheRecipientStandsLineByLine) {
  const struct {
    const char *dept, *country;
    std::vector<std::string> lines;  // the address lines in the window, in order
  } cases[] = {
      {"Einkauf", "Deutschland", {"Müller & Söhne GmbH", "Einkauf", "Hauptstraße 5", "80331 München"}},
      {nullptr, nullptr, {"Müller & Söhne GmbH", "Hauptstraße 5", "80331 München"}},
      {"Einkauf", "Österreich", {"Müller & Söhne GmbH", "Einkauf", "Hauptstraße 5", "80331 München", "Österreich"}},
  };
  int n = 0;
  for (const auto &c : cases) {
    const uint32_t id = addPrintedJob(false, BE_Job_Type_Invoice, ("A-" + std::to_string(++n)).c_str());
    be::JobPtr job = storedJob(id);
    BE_Job_SetAddressDept(job.get(), c.dept);
    BE_Job_SetAddressCountry(job.get(), c.country);
    ASSERT_EQ(0, BE_Book_WriteJob(book_.get(), BE_BOOK_TABLE_TYPE_JOB, job.get(), 1));
    const std::string pdf = createPdf(false, id);
    ASSERT_FALSE(pdf.empty());
    // The words inside the window, line by line from the top.
    const double mm = 72 / 25.4;
    std::vector<std::pair<double, std::string>> words;
    for (const printtest::PdfWord &w : printtest::pdfWords(pdf))
      if (w.page == 1 && w.xMin >= 20 * mm && w.xMax <= 105 * mm && w.yMin >= 62 * mm && w.yMax <= 90 * mm)
        words.emplace_back(w.yMin, w.text == "&amp;" ? "&" : w.text);  // the word list is XML
    std::vector<std::string> lines;
    double lineTop = -100;
    for (const auto &[top, word] : words) {
      if (top - lineTop > 2) {
        lines.push_back(word);
        lineTop = top;
      } else {
        lines.back() += " " + word;
      }
    }
    EXPECT_EQ(c.lines, lines) << (c.country ? c.country : "(none)");
  }
}

// An invoice in yen prints whole yen and states its tax in euro too, from the book's price
// of that day; without that price it is not made, and the missing price is named.
TEST_F(CreatePdfTest, AnInvoiceInYenStatesItsTaxInEuro) {
  const uint32_t jpy = addCurrency("JPY", "¥");
  {
    be::CommodityPtr yen;
    BE_COMMODITY *raw = nullptr;
    ASSERT_EQ(0, BE_Book_ReadCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, jpy, &raw));
    yen.reset(raw);
    BE_Commodity_SetSmallestUnit(yen.get(), brindortest::value("1").get());
    ASSERT_EQ(0, BE_Book_WriteCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, yen.get(), 1));
  }
  be::JobPtr job(BE_Job_new());
  BE_Job_SetTaskId(job.get(), addTask(false));
  BE_Job_SetType(job.get(), BE_Job_Type_Invoice);
  BE_Job_SetPartnerId(job.get(), partner_);
  BE_Job_SetCommodityId(job.get(), jpy);
  BE_Job_SetCode(job.get(), "R-JP-1");
  BE_Job_SetEnterDate(job.get(), brindortest::date("20261201").get());
  BE_ITEM *item = BE_Item_new();
  BE_Item_SetName(item, "Matcha");
  BE_Item_SetValue(item, brindortest::value("3").get());
  BE_Item_SetSellPriceValue(item, brindortest::value("1333").get());
  BE_Item_SetSellTaxId(item, fullRate_);
  BE_Item_SetCommodityId(item, jpy);
  BE_Item_List_Add(item, BE_Job_GetItems(job.get()));
  ASSERT_EQ(0, BE_Book_ApplyJob(book_.get(), job.get(), nullptr, 1));
  const uint32_t id = BE_Job_GetId(job.get());
  {
    foxtest::MessageBoxes boxes;
    EXPECT_EQ("", createPdf(false, id));
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Price Missing", boxes.boxes()[0].title);
    EXPECT_EQ("The document is not made: an invoice in another currency than the euro states its tax in euro too, "
              "and the book has no price of JPY in EUR on 01.12.2026.\nPlease enter that price first.",
              boxes.boxes()[0].text);
  }
  be::PricePtr price(BE_Price_new());
  BE_Price_SetCommodityId(price.get(), jpy);
  BE_Price_SetPriceCommodityId(price.get(), eur_);
  BE_Price_SetPriceAmount(price.get(), brindortest::value("0.0061").get());
  BE_Price_SetDate(price.get(), brindortest::date("20261201").get());
  ASSERT_EQ(0, BE_Book_AddPrice(book_.get(), BE_BOOK_TABLE_TYPE_SHAREPRICE, price.get(), 1));
  const std::string pdf = createPdf(false, id);
  ASSERT_FALSE(pdf.empty());
  const std::string text = printtest::pdfText(pdf);
  // 1333 × 19 % = 253.27 → 253 yen; 253 × 0.0061 = 1.5433 → 1.54 euro. The unit price
  // 1333 ÷ 3 keeps its decimals.
  EXPECT_NE("", lineWith(text, {"3", "Matcha", "444,3333 ¥", "1.333 ¥"})) << text;
  EXPECT_NE("", lineWith(text, {"Summe", "1.333 ¥", "253 ¥", "1.586 ¥"})) << text;
  EXPECT_NE("", lineWith(text, {"Umsatzsteuer in Euro (1 JPY = 0,0061 EUR am 01.12.2026)", "1,54 €"})) << text;
}

// A command's reload keeps the rows the user opened: the tree does not fold up.
TEST_F(CreatePdfTest, TheRowsLeftOpenStayOpenAfterCreatePdf) {
  const uint32_t first = addPrintedJob(false, BE_Job_Type_Invoice, "R-A");
  const uint32_t second = addPrintedJob(false, BE_Job_Type_Invoice, "R-B");
  pick(false, second);  // its task's row opens to show it
  FF_JobTree *tree = side(false)->getJobTree();
  ASSERT_NE(nullptr, tree->findTaskItemById((int)taskOf(second)));
  ASSERT_TRUE(tree->findTaskItemById((int)taskOf(second))->isExpanded());
  EXPECT_FALSE(createPdf(false, first).empty());
  ASSERT_NE(nullptr, tree->findTaskItemById((int)taskOf(second)));
  EXPECT_TRUE(tree->findTaskItemById((int)taskOf(second))->isExpanded());
  EXPECT_TRUE(tree->findTaskItemById((int)taskOf(first))->isExpanded());
}

// A job may have been printed elsewhere: marking it is offered with or without a document.
TEST_F(CreatePdfTest, MarkedAsPrintedIsOfferedWithOrWithoutADocument) {
  const uint32_t id = addPrintedJob(false, BE_Job_Type_Invoice, "R-1");
  pick(false, id);
  EXPECT_TRUE(command(false, BusCreatePdfPage::ID_MARK_PRINTED));
  EXPECT_TRUE(BE_Job_GetFlags(storedJob(id).get()) & BE_JOB_FLAGS_PRINTED);
  pick(false, id);
  EXPECT_TRUE(command(false, BusCreatePdfPage::ID_MARK_PRINTED));
  EXPECT_FALSE(BE_Job_GetFlags(storedJob(id).get()) & BE_JOB_FLAGS_PRINTED);
  EXPECT_FALSE(createPdf(false, id).empty());
}

// ---- a whole sale through the menus and dialogs, as a user makes it ----

// Today as a German document writes it.
std::string germanToday() {
  velk::DatePtr today(VELK_Date_CurrentDate());
  velk::BufferPtr buf = velk::newBuffer(16);
  VELK_Date_toStringWithTemplate(today.get(), "DD.MM.YYYY", buf.get());
  return VELK_Buffer_GetStart(buf.get());
}

// The text with every run of blanks and line ends made one blank.
std::string flat(const std::string &text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (!(blank && !out.empty() && out.back() == ' ')) out += blank ? ' ' : c;
  }
  return out;
}

std::string fileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SaleTest : public CreatePdfTest {
protected:
  void SetUp() override {
    CreatePdfTest::SetUp();
    customer_ = addPartnerWith({.firstName = "Paul",
                                .lastName = "Weber",
                                .addresses = {{.flags = BE_ADDRESS_FLAGS_BILLING | BE_ADDRESS_FLAGS_DELIVERY,
                                               .street = "Domstrasse 9",
                                               .city = "Koeln"}},
                                .bankAccounts = {},
                                .commodity = eur_});
    standard_ = bizdocs::addRate(book_.get(), "Regelsteuersatz", "19");
    exempt_ = bizdocs::addRate(book_.get(), "Steuerfrei nach 4 Nr. 8 UStG", "0");
    addTemplate("T1", "Kaffee, gemahlen", "8.40", standard_);
    addTemplate("T0", "Gutschein", "10.00", exempt_);
  }
  void addTemplate(const char *code, const char *name, const char *price, uint32_t tax) {
    be::ItemPtr t(BE_Item_new());
    BE_Item_SetCode(t.get(), code);
    BE_Item_SetName(t.get(), name);
    BE_Item_SetCommodityId(t.get(), eur_);
    BE_Item_SetSellPriceValue(t.get(), brindortest::value(price).get());
    BE_Item_SetSellTaxId(t.get(), tax);
    BE_Item_SetSellAccountId(t.get(), incomeAccount_);
    ASSERT_EQ(0, BE_Book_AddItem(book_.get(), BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, t.get(), 1));
  }

  // Edits a cell of the job dialog's item table as a user does: click, F2, the text, Return.
  static void enterCell(FF_ItemTable *table, int row, int col, const std::string &text) {
    ASSERT_TRUE(foxtest::userOpenCell(table, row, col, foxtest::CellOpening::F2)) << row << "/" << col;
    usersteps::retype(table->getCurrentEditor(), text);
    guitest::user::key(KEY_Delete);
    guitest::user::key(KEY_Return);
  }
  // The job dialog the command opens: the code typed, then what fill does, then Ok.
  void inJobDialog(const std::string &code, std::function<void(FF_EditJob *)> fill = nullptr) {
    guitest::laterWithModal<FF_EditJob>([code, fill](FF_EditJob *d) {
      usersteps::retype(d->getCodeField(), code);
      if (fill) fill(d);
      usersteps::ok(d);
      EXPECT_FALSE(d->FXWindow::shown()) << code << " refused";
      if (d->FXWindow::shown()) usersteps::cancel(d);
    });
  }
  // The stored job of the code, 0 when none.
  uint32_t jobIdOf(const std::string &code) {
    be::JobListPtr list(BE_Job_List_new());
    EXPECT_EQ(0, BE_Book_ReadJobList(book_.get(), BE_BOOK_TABLE_TYPE_JOB, list.get()));
    for (const BE_JOB *j = BE_Job_List_First(list.get()); j; j = BE_Job_List_Next(j))
      if (BE_Job_GetCode(j) && code == BE_Job_GetCode(j)) return BE_Job_GetId(j);
    return 0;
  }
  // The stored job of the type in the task of the job, 0 when none.
  uint32_t jobOfType(uint32_t taskId, int type) {
    be::JobListPtr list(BE_Job_List_new());
    EXPECT_EQ(0, BE_Book_ReadJobList(book_.get(), BE_BOOK_TABLE_TYPE_JOB, list.get()));
    for (const BE_JOB *j = BE_Job_List_First(list.get()); j; j = BE_Job_List_Next(j))
      if (BE_Job_GetTaskId(j) == taskId && BE_Job_GetType(j) == type) return BE_Job_GetId(j);
    return 0;
  }

  uint32_t customer_ = 0, standard_ = 0, exempt_ = 0;
};

TEST_F(SaleTest, AWholeSalePrintsWhatTheCustomerAndTheTaxOfficeRead) {
  const std::string today = germanToday();
  // The offer: the customer, two coffee at 8.40 (16.80, 19 %) and a voucher of 10.00 (0 %).
  inJobDialog("A-1", [](FF_EditJob *d) {
    usersteps::retype(d->getPartnerField(), "Weber");
    guitest::user::key(KEY_Return);
    EXPECT_NE(0u, d->getPartnerField()->getPartnerId());
    FF_ItemTable *t = d->getItemTable();
    enterCell(t, 0, 0, "T1");
    enterCell(t, 0, 3, "2");
    enterCell(t, 1, 0, "T0");
  });
  ASSERT_TRUE(command(false, BusCreatePdfPage::ID_NEW_TASK_OFFER));
  const uint32_t offer = jobIdOf("A-1");
  ASSERT_NE(0u, offer);
  // Order, delivery and invoice, each made from the one before; the invoice counts five.
  pick(false, offer);
  inJobDialog("B-1");
  ASSERT_TRUE(command(false, BusCreatePdfPage::ID_ADD_ORDER));
  pick(false, jobIdOf("B-1"));
  inJobDialog("L-1");
  ASSERT_TRUE(command(false, BusCreatePdfPage::ID_ADD_DELIVERY));
  pick(false, jobIdOf("L-1"));
  inJobDialog("R-1", [](FF_EditJob *d) { enterCell(d->getItemTable(), 0, 3, "5"); });
  ASSERT_TRUE(command(false, BusCreatePdfPage::ID_ADD_INVOICE));
  const uint32_t invoice = jobIdOf("R-1");
  ASSERT_NE(0u, invoice);

  // 2 × 8.40 = 16.80, tax 19 % 3.192 → 3.19; 0 %: 10.00; gross 29.99.
  const std::string offerPdf = createPdf(false, offer);
  ASSERT_FALSE(offerPdf.empty());
  std::string text = printtest::pdfText(offerPdf);
  EXPECT_NE("", lineWith(text, {"2", "Kaffee, gemahlen", "8,40 €", "16,80 €"})) << text;
  EXPECT_NE("", lineWith(text, {"Summe", "26,80 €", "3,19 €", "29,99 €"})) << text;

  // The invoice: 5 × 8.40 = 42.00, tax 7.98; 10.00 at 0 %; gross 59.98 — with every field
  // of §14 (4) UStG.
  const std::string invoicePdf = createPdf(false, invoice);
  ASSERT_FALSE(invoicePdf.empty());
  text = printtest::pdfText(invoicePdf);
  EXPECT_NE(std::string::npos, text.find("Bäckerei Groß")) << text;             // the sender
  EXPECT_NE(std::string::npos, text.find("Marktstraße 3")) << text;
  EXPECT_NE("", lineWith(text, {"Paul Weber"})) << text;                          // the recipient
  EXPECT_NE("", lineWith(text, {"Domstrasse 9"})) << text;
  EXPECT_NE("", lineWith(text, {"Koeln"})) << text;
  EXPECT_NE(std::string::npos, text.find("DE123456789")) << text;               // VAT id
  EXPECT_NE("", lineWith(text, {"Datum", today})) << text;                       // date of issue
  EXPECT_NE(std::string::npos, text.find("Rechnung Nr. R-1")) << text;          // number
  EXPECT_NE("", lineWith(text, {"5", "Kaffee, gemahlen", "8,40 €", "42,00 €"})) << text;  // quantity, kind
  EXPECT_NE("", lineWith(text, {"1", "Gutschein", "10,00 €", "10,00 €"})) << text;
  EXPECT_NE(std::string::npos, text.find("Leistungsdatum: " + today)) << text;  // date of supply
  EXPECT_NE("", lineWith(text, {"Regelsteuersatz (19 %)", "42,00 €", "7,98 €", "49,98 €"})) << text;
  EXPECT_NE("", lineWith(text, {"Steuerfrei nach 4 Nr. 8 UStG (0 %)", "10,00 €", "0,00 €", "10,00 €"})) << text;
  EXPECT_NE("", lineWith(text, {"Summe", "52,00 €", "7,98 €", "59,98 €"})) << text;

  // A partial payment of 20.00: the confirmation names the invoice, what is paid and open.
  pick(false, invoice);
  guitest::laterWithModal<FF_EditPayment>([](FF_EditPayment *d) {
    usersteps::retype(d->getAmountEdit(), "20.00 EUR");
    usersteps::ok(d);
    if (d->FXWindow::shown()) usersteps::cancel(d);
  });
  ASSERT_TRUE(command(false, BusCreatePdfPage::ID_ADD_PAYMENT));
  const uint32_t payment = jobOfType(taskOf(invoice), BE_Job_Type_Payment);
  ASSERT_NE(0u, payment);
  const std::string paymentPdf = createPdf(false, payment);
  ASSERT_FALSE(paymentPdf.empty());
  text = printtest::pdfText(paymentPdf);
  EXPECT_NE("", lineWith(text, {"Paul Weber"})) << text;
  EXPECT_NE("", lineWith(text, {"Domstrasse 9"})) << text;
  EXPECT_NE(std::string::npos, text.find("Zahlung von 20,00 €")) << text;
  EXPECT_NE("", lineWith(text, {"Rechnung Nr. R-1 vom " + today, "59,98 €"})) << text;
  EXPECT_NE("", lineWith(text, {"davon bezahlt", "20,00 €"})) << text;
  EXPECT_NE("", lineWith(text, {"noch offen", "39,98 €"})) << text;
  EXPECT_EQ(std::string::npos, text.find("Nr. \n")) << text;

  // The reminder asks for the open 39.98 with the invoice's number by a later day.
  pick(false, invoice);
  inJobDialog("M-1");
  ASSERT_TRUE(command(false, BusCreatePdfPage::ID_ADD_REMINDER));
  const uint32_t reminder = jobIdOf("M-1");
  ASSERT_NE(0u, reminder);
  EXPECT_GT(VELK_Date_Compare(BE_Job_GetDueDate(storedJob(reminder).get()),
                              BE_Job_GetEnterDate(storedJob(reminder).get())),
            0);
  const std::string reminderPdf = createPdf(false, reminder);
  ASSERT_FALSE(reminderPdf.empty());
  text = printtest::pdfText(reminderPdf);
  EXPECT_NE("", lineWith(text, {"Paul Weber"})) << text;
  EXPECT_NE(std::string::npos, text.find("Zahlungserinnerung Nr. M-1")) << text;
  EXPECT_NE("", lineWith(text, {"Rechnung Nr. R-1 vom " + today, "59,98 €"})) << text;
  EXPECT_NE("", lineWith(text, {"noch offen", "39,98 €"})) << text;
  EXPECT_NE(std::string::npos, flat(text).find("mit der Rechnungsnummer R-1 als Verwendungszweck")) << text;
  EXPECT_EQ(std::string::npos, flat(text).find("M-1 als")) << text;

  // Marked as printed, the invoice keeps its document: a second one is written beside it.
  const std::string firstBytes = fileBytes(invoicePdf);
  pick(false, invoice);
  ASSERT_TRUE(command(false, BusCreatePdfPage::ID_MARK_PRINTED));
  const std::string secondPdf = createPdf(false, invoice);
  EXPECT_EQ("invoice-" + std::to_string(invoice) + "-2.pdf", secondPdf.substr(secondPdf.rfind('/') + 1));
  EXPECT_EQ(firstBytes, fileBytes(invoicePdf));
  EXPECT_NE(std::string::npos, printtest::pdfText(secondPdf).find("59,98 €"));

  // The cancellation made from the invoice names it and takes its amounts back.
  pick(false, invoice);
  inJobDialog("S-1");
  ASSERT_TRUE(command(false, BusCreatePdfPage::ID_ADD_CANCELLATION));
  const std::string cancellationPdf = createPdf(false, jobIdOf("S-1"));
  ASSERT_FALSE(cancellationPdf.empty());
  text = printtest::pdfText(cancellationPdf);
  EXPECT_NE("", lineWith(text, {"Paul Weber"})) << text;
  EXPECT_NE("", lineWith(text, {"Rechnung Nr. R-1 vom " + today, "59,98 €"})) << text;
  EXPECT_NE("", lineWith(text, {"5", "Kaffee, gemahlen", "-42,00 €"})) << text;
  EXPECT_NE("", lineWith(text, {"Summe", "-52,00 €", "-7,98 €", "-59,98 €"})) << text;

  // An incoming invoice prints as a record of it, never as a demand.
  const uint32_t incoming = addPrintedJob(true, BE_Job_Type_Invoice, "ER-1");
  const std::string incomingPdf = createPdf(true, incoming);
  ASSERT_FALSE(incomingPdf.empty());
  text = printtest::pdfText(incomingPdf);
  EXPECT_NE(std::string::npos, text.find("Eingangsbeleg Nr. ER-1")) << text;
  EXPECT_EQ(std::string::npos, text.find("Bitte zahlen")) << text;
}

// A reminder for an invoice with nothing open is refused in words, and nothing is stored.
TEST_F(SaleTest, NoReminderForAnInvoicePaidInFull) {
  const uint32_t invoice = addJob(false, BE_Job_Type_Invoice, "50.00", 0, "R-9");
  be::JobPtr paid(BE_Job_new());
  BE_Job_SetTaskId(paid.get(), taskOf(invoice));
  BE_Job_SetType(paid.get(), BE_Job_Type_Payment);
  BE_Job_SetReferenceId(paid.get(), invoice);
  BE_ITEM *item = BE_Item_new();
  BE_Item_SetSellPriceValue(item, brindortest::value("50.00").get());
  BE_Item_SetCommodityId(item, eur_);
  BE_Item_List_Add(item, BE_Job_GetItems(paid.get()));
  ASSERT_EQ(0, BE_Book_ApplyJob(book_.get(), paid.get(), nullptr, 1));
  const int jobs = count(BE_BOOK_TABLE_TYPE_JOB);
  foxtest::MessageBoxes boxes;
  pick(false, invoice);
  command(false, BusCreatePdfPage::ID_ADD_REMINDER);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Nothing Open", boxes.boxes()[0].title);
  EXPECT_EQ("Invoice R-9 has nothing open: it is paid in full, so no reminder is made.", boxes.boxes()[0].text);
  EXPECT_EQ(jobs, count(BE_BOOK_TABLE_TYPE_JOB));
}

// Without the sender's data the document is not made, and the missing settings are named.
TEST_F(SaleTest, MissingSenderDataAreNamedBeforePrinting) {
  velk::DbNodePtr sender(VELK_DB_Group_new("sender"));
  VELK_DB_SetCharValue(sender.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "name", "Bäckerei Groß");
  VELK_DB_SetCharValue(sender.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "city", "Köln");
  ASSERT_EQ(0, BE_WriteSenderSettings(sender.get()));
  const uint32_t invoice = addPrintedJob(false, BE_Job_Type_Invoice, "R-5");
  foxtest::MessageBoxes boxes;
  EXPECT_EQ("", createPdf(false, invoice));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("The document is not made: these sender data it prints are empty: Street, ZIP Code, Tax Number or VAT "
            "ID, Bank, IBAN.\nPlease fill them in under Edit > Settings > Business.",
            boxes.boxes()[0].text);
}

}  // namespace
