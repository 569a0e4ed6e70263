// "Create PDF" on the task page, chosen from the job's menu as a user does: every job type
// prints with its ready German template into its documents folder, the job keeps the
// document's name, and the PDF read back holds A4 pages, the sums per tax rate worked out
// here in German writing ("1.153,36", "01.12.2026"), the due date only where payment is
// asked for, page number and job number on every page, the sender's tax and bank data and the
// recipient inside the window of a window envelope.
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_tax.h>
#include <modules/business/fm_bus_jobdocs.h>
#include <velkano/dbnode.h>

#include "../../../../../lib/brindor/print/print_test_support.h"
#include "business_documents.h"
#include "jobpage_fixture.h"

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
    pick(buys, jobId);
    EXPECT_TRUE(command(buys, BusCreatePdfPage::ID_CREATE_PDF));
    be::JobPtr job = storedJob(jobId);
    const char *doc = BE_Job_GetDocName(job.get());
    if (doc == nullptr || *doc == 0) return std::string();
    EXPECT_EQ(fmJobDocumentName(job.get()), doc);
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
      {false, BE_Job_Type_Payment, "Zahlungsbestätigung", true, false},
      {false, BE_Job_Type_Reminder, "Zahlungserinnerung", true, true},
      {false, BE_Job_Type_Cancellation, "Stornierung", true, false},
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
    if (c.priced) {
      EXPECT_NE("", lineWith(text, {"USt 19 %", "107,69 €", "20,46 €", "128,15 €"})) << text;
      EXPECT_NE("", lineWith(text, {"USt 7 %", "17,34 €", "1,21 €", "18,55 €"})) << text;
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

TEST_F(CreatePdfTest, MarkedAsPrintedOnlyForAJobWithItsDocument) {
  const uint32_t id = addPrintedJob(false, BE_Job_Type_Invoice, "R-1");
  pick(false, id);
  EXPECT_FALSE(command(false, BusCreatePdfPage::ID_MARK_PRINTED));
  EXPECT_FALSE(createPdf(false, id).empty());
  pick(false, id);
  EXPECT_TRUE(command(false, BusCreatePdfPage::ID_MARK_PRINTED));
  EXPECT_TRUE(BE_Job_GetFlags(storedJob(id).get()) & BE_JOB_FLAGS_PRINTED);
}

}  // namespace
