// A job of a book printed as its document with the ready template, read back with
// pdftotext: the unit price a line keeps, an invoice in yen stating its tax per rate in
// euro, and the payment confirmation and cancellation naming the invoice.
#include <gtest/gtest.h>

#include <string>

#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_price.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/book/be_tax.h>
#include <print/br_print.h>

#include "print_test_support.h"

namespace {

using brindortest::date;
using brindortest::value;

// The tests build jobs in memory, print them and search the resulting text, so a check covers the
// wording and the German number format as well as the amounts. Currencies and rates live in the
// book and a job refers to them by id, so SetUp has to store them first.
class JobDocumentPrint : public brindortest::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The list has a table for each kind of object the tests store: currencies, rates, jobs with
    // their items, tasks and prices. A test that stores another kind needs its table added here.
    book_ = createBook(
        "file://", "book.db",
        {BE_BOOK_TABLE_TYPE_IDCOUNTER, BE_BOOK_TABLE_TYPE_COMMODITY, BE_BOOK_TABLE_TYPE_TAX, BE_BOOK_TABLE_TYPE_JOB,
         BE_BOOK_TABLE_TYPE_ITEM, BE_BOOK_TABLE_TYPE_TASK, BE_BOOK_TABLE_TYPE_SHAREPRICE});
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null book.
    // The calls below need the book already.
    ASSERT_TRUE(book_);
    eur_ = addCurrency("EUR", "€", "0.01");
    jpy_ = addCurrency("JPY", "¥", "1");
    full_ = addRate("USt", "19");
    reduced_ = addRate("USt ermäßigt", "7");
  }
  void TearDown() override {
    // Without this reset the book would stay open until the fixture is destroyed, which is after
    // the base class has run its TearDown.
    book_.reset();
    EngineTest::TearDown();
  }

  // The unit is the smallest amount of the currency: "0.01" gives euro amounts in cents, "1" gives
  // whole yen. The symbol is what the tests later look for behind an amount, as in "0,38 €".
  uint32_t addCurrency(const char *code, const char *symbol, const char *unit) {
    be::CommodityPtr c = brindortest::newCurrency(code);
    BE_Commodity_SetSymbol(c.get(), symbol);
    BE_Commodity_SetSmallestUnit(c.get(), value(unit).get());
    // ASSERT macros work only in functions returning void, so a failed add is recorded with EXPECT
    // and the id is returned all the same.
    EXPECT_EQ(0, BE_Book_AddCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, c.get(), 1));
    return BE_Commodity_GetId(c.get());
  }
  // The rate is a percentage, so "19" means 19 %. Name and rate both reach the print, as in "davon
  // USt (19 %) in Euro".
  uint32_t addRate(const char *name, const char *rate) {
    be::TaxPtr tax(BE_Tax_new());
    BE_Tax_SetName(tax.get(), name);
    BE_Tax_SetType(tax.get(), BE_Tax_Type_PercentualAmount);
    BE_Tax_SetAmount(tax.get(), value(rate).get());
    EXPECT_EQ(0, BE_Book_AddTax(book_.get(), BE_BOOK_TABLE_TYPE_TAX, tax.get(), 1));
    return BE_Tax_GetId(tax.get());
  }

  // An invoice in the currency dated 1 December 2026.
  be::JobPtr newInvoice(uint32_t currency) {
    be::JobPtr job(BE_Job_new());
    BE_Job_SetType(job.get(), BE_Job_Type_Invoice);
    // Code and date are fixed because the payment and cancellation prints are searched for
    // "Rechnung Nr. RE-7 vom 01.12.2026". The yen price is also stored for this very day.
    BE_Job_SetCode(job.get(), "RE-7");
    BE_Job_SetCommodityId(job.get(), currency);
    BE_Job_SetEnterDate(job.get(), date("20261201").get());
    return job;
  }
  // A sell line: quantity, net and tax sum, unit price (NULL: none stored).
  static void addLine(BE_JOB *job, const char *name, uint32_t currency, uint32_t tax, const char *quantity,
                      const char *net, const char *taxSum, const char *unitPrice) {
    BE_ITEM *item = BE_Item_new();
    BE_Item_SetName(item, name);
    BE_Item_SetCommodityId(item, currency);
    BE_Item_SetSellTaxId(item, tax);
    BE_Item_SetValue(item, value(quantity).get());
    // The net is the sum of the whole line, already rounded, and not the price of one piece: three
    // pieces at 0.125 are passed as "0.38".
    BE_Item_SetSellPriceValue(item, value(net).get());
    BE_Item_SetSellTaxSumValue(item, value(taxSum).get());
    // The tax sum may be nullptr as well as the unit price; the payment line passes neither.
    BE_Item_SetSellUnitPriceValue(item, value(unitPrice).get());
    BE_Job_AddItem(job, item);
  }

  // The job's document as pdftotext -layout reads it; empty when it was not made.
  std::string printed(const BE_JOB *job) {
    // Each call writes to the same path, so a test that prints two jobs replaces the first
    // document. The text is returned as a string and stays usable.
    const std::string pdf = home_.file("job.pdf");
    // A failed print becomes an empty string. Most tests rule that out before they look for lines,
    // while the yen test expects it once.
    if (BR_Print_JobDocument(book_.get(), job, 0, pdf.c_str()) < 0) return std::string();
    return printtest::pdfText(pdf);
  }

  // The line of text that holds every word, in order; empty when none does.
  static std::string lineWith(const std::string &text, std::initializer_list<const char *> words) {
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      // The last line may lack a newline. It then ends with the text, and start moves past the
      // size, which ends the outer loop.
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      size_t at = 0;
      bool all = true;
      for (const char *w : words) {
        // Searching from the end of the previous match enforces the order of the words. They match
        // as parts of the line, so "100,00 €" is also found within "-100,00 €"; a check on the
        // sign must include the minus.
        at = line.find(w, at);
        if (at == std::string::npos) {
          all = false;
          break;
        }
        // Stepping over the whole word keeps two words from matching the same characters.
        at += std::string(w).size();
      }
      if (all) return line;
      start = end + 1;
    }
    return std::string();
  }

  brindortest::Book book_;
  uint32_t eur_ = 0, jpy_ = 0, full_ = 0, reduced_ = 0;
};

TEST_F(JobDocumentPrint, TheUnitPriceIsTheLinesOwn) {
  be::JobPtr job = newInvoice(eur_);
  // 3 × 0.125 = 0.375 → 0.38: the print shows 0.125, not 0.38 ÷ 3.
  addLine(job.get(), "Schraube", eur_, full_, "3", "0.38", "0.07", "0.125");
  // A line stored before lines kept a unit price: net ÷ quantity.
  addLine(job.get(), "Mutter", eur_, full_, "4", "10.00", "1.90", nullptr);
  // The job is printed straight from memory and never stored. It holds only the id of its rate, so
  // the name "USt" comes from the book.
  const std::string text = printed(job.get());
  ASSERT_FALSE(text.empty());
  // The unit price keeps three decimals although the euro's smallest unit is 0.01; only the line
  // sum is rounded to cents.
  EXPECT_NE("", lineWith(text, {"3", "Schraube", "0,125 €", "USt", "0,38 €"})) << text;
  // With no stored unit price the print has to divide: 10.00 ÷ 4 = 2.50.
  EXPECT_NE("", lineWith(text, {"4", "Mutter", "2,50 €", "USt", "10,00 €"})) << text;
}

TEST_F(JobDocumentPrint, AnInvoiceInYenStatesItsTaxPerRateInEuro) {
  be::JobPtr job = newInvoice(jpy_);
  // 19 %: 1000 + 333 = 1333 → 253.27 → 253 yen; 7 %: 500 → 35 yen.
  addLine(job.get(), "Matcha", jpy_, full_, "1", "1000", "190", "1000");
  addLine(job.get(), "Sencha", jpy_, full_, "3", "333", "63", "111");
  addLine(job.get(), "Reis", jpy_, reduced_, "2", "500", "35", "250");
  // This has to run before the price is added below, as it shows that a yen invoice is refused
  // when its tax cannot be stated in euro.
  EXPECT_EQ("", printed(job.get()));  // no price of the yen that day
  be::PricePtr price(BE_Price_new());
  // The direction matters: the yen is the thing priced and the euro is what the price is stated
  // in, so 1 yen costs 0.0061 euro.
  BE_Price_SetCommodityId(price.get(), jpy_);
  BE_Price_SetPriceCommodityId(price.get(), eur_);
  BE_Price_SetPriceAmount(price.get(), value("0.0061").get());
  BE_Price_SetDate(price.get(), date("20261201").get());
  ASSERT_EQ(0, BE_Book_AddPrice(book_.get(), BE_BOOK_TABLE_TYPE_SHAREPRICE, price.get(), 1));
  const std::string text = printed(job.get());
  ASSERT_FALSE(text.empty());
  // 253 × 0.0061 = 1.5433 → 1.54 €; 35 × 0.0061 = 0.2135 → 0.21 €; together 1.75 €.
  EXPECT_NE("", lineWith(text, {"Umsatzsteuer in Euro (1 JPY = 0,0061 EUR am 01.12.2026)", "1,75 €"})) << text;
  // The total is the sum of the rounded rows, 1.54 + 0.21 = 1.75. Converting the whole tax at once
  // would give 288 × 0.0061 = 1.7568, printed as 1,76 €.
  EXPECT_NE("", lineWith(text, {"davon USt (19 %) in Euro", "1,54 €"})) << text;
  EXPECT_NE("", lineWith(text, {"davon USt ermäßigt (7 %) in Euro", "0,21 €"})) << text;
}

TEST_F(JobDocumentPrint, AnInvoiceInEuroHasNoEuroRows) {
  be::JobPtr job = newInvoice(eur_);
  addLine(job.get(), "Brot", eur_, reduced_, "1", "4.00", "0.28", "4.00");
  const std::string text = printed(job.get());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(std::string::npos, text.find("in Euro")) << text;
  // This holds for invoices only; a payment confirmation has a row "davon bezahlt".
  EXPECT_EQ(std::string::npos, text.find("davon")) << text;
}

TEST_F(JobDocumentPrint, PaymentAndCancellationNameTheInvoice) {
  be::TaskPtr task(BE_Task_new());
  // The task is stored first because the invoice and both later jobs carry its id.
  ASSERT_EQ(0, BE_Book_AddTask(book_.get(), BE_BOOK_TABLE_TYPE_TASK, task.get(), 1));
  be::JobPtr invoice = newInvoice(eur_);
  BE_Job_SetTaskId(invoice.get(), BE_Task_GetId(task.get()));
  addLine(invoice.get(), "Beratung", eur_, full_, "2", "100.00", "19.00", "50.00");
  // The invoice must be in the book before the others are made: they know it only by its id, and
  // their prints state its number, date and total.
  ASSERT_EQ(0, BE_Book_ApplyJob(book_.get(), invoice.get(), nullptr, 1));
  // A payment of 50.00 and a cancellation taking the invoice's line back.
  auto referring = [&](int type, const char *code, const char *net, const char *taxSum, const char *unitPrice) {
    be::JobPtr job(BE_Job_new());
    BE_Job_SetType(job.get(), type);
    BE_Job_SetCode(job.get(), code);
    BE_Job_SetTaskId(job.get(), BE_Task_GetId(task.get()));
    BE_Job_SetReferenceId(job.get(), BE_Job_GetId(invoice.get()));
    BE_Job_SetCommodityId(job.get(), eur_);
    BE_Job_SetEnterDate(job.get(), date("20261205").get());
    // Without a tax sum the line gets tax id 0, and without a unit price the quantity is 1. That
    // makes the payment a single untaxed line of 50.00.
    addLine(job.get(), "Beratung", eur_, taxSum ? full_ : 0, unitPrice ? "2" : "1", net, taxSum, unitPrice);
    EXPECT_EQ(0, BE_Book_ApplyJob(book_.get(), job.get(), nullptr, 1));
    return job;
  };
  be::JobPtr payment = referring(BE_Job_Type_Payment, "Z-1", "50.00", nullptr, nullptr);
  // The cancellation is given positive amounts; the minus signs checked below are not set by the
  // test. It is stored before the payment is printed, yet the payment still has to show 69,00 € as
  // open.
  be::JobPtr cancellation = referring(BE_Job_Type_Cancellation, "S-1", "100.00", "19.00", "50.00");

  std::string text = printed(payment.get());
  ASSERT_FALSE(text.empty());
  EXPECT_NE(std::string::npos, text.find("Zahlungsbestätigung Nr. Z-1")) << text;
  // The invoice is named with its gross total, 100.00 net + 19.00 tax = 119.00.
  EXPECT_NE("", lineWith(text, {"Rechnung Nr. RE-7 vom 01.12.2026", "119,00 €"})) << text;
  EXPECT_NE("", lineWith(text, {"davon bezahlt", "50,00 €"})) << text;
  // What remains is counted from the gross total: 119.00 − 50.00 = 69.00.
  EXPECT_NE("", lineWith(text, {"noch offen", "69,00 €"})) << text;

  text = printed(cancellation.get());
  ASSERT_FALSE(text.empty());
  EXPECT_NE(std::string::npos, text.find("Stornierung Nr. S-1")) << text;
  // The earlier payment does not lower the total stated here; it stays 119,00 € and not 69,00 €.
  EXPECT_NE("", lineWith(text, {"Rechnung Nr. RE-7 vom 01.12.2026", "119,00 €"})) << text;
  // Unit price and line sum both carry the minus: 2 × −50.00 = −100.00. With −19.00 tax the sum
  // row ends at −119.00.
  EXPECT_NE("", lineWith(text, {"2", "Beratung", "-50,00 €", "USt", "-100,00 €"})) << text;
  EXPECT_NE("", lineWith(text, {"Summe", "-100,00 €", "-19,00 €", "-119,00 €"})) << text;
}

}  // namespace
