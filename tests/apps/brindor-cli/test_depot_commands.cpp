// Depot, price and test commands on a new book: depots added once by name, listed, trades
// imported into a named depot through the "onvista" profile and shown as the overview.
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include <engine/lib/book/be_book_tabletypes.h>

#include "clirun.h"

using namespace clitest;

namespace {

// Two buys and a sale of one security in the "onvista" layout.
void writeTrades(const std::string &path) {
  std::ofstream f(path);
  f << "Datum;Valuta;ISIN;Name;Stueck;Kurs;Waehrung;Gebuehren;Steuern;Betrag\n"
       "10.01.2024;12.01.2024;XS0000000001;Alpha Mining;100;10,00;EUR;5,00;;1005,00\n"
       "10.02.2024;12.02.2024;XS0000000001;Alpha Mining;50;11,00;EUR;;;550,00\n"
       "10.03.2024;12.03.2024;XS0000000001;Alpha Mining;-120;12,00;EUR;3,00;;1437,00\n";
}

}  // namespace

TEST(DepotCommands, DepotsAreAddedOnceListedAndFilledFromFiles) {
  CliHome home;
  writeTrades(home.file("trades.csv"));
  const std::string book = "dir://{home}/book";
  runSteps(home, {
                     {{"dbinit", "-D", book}},
                     {{"listdepots", "-D", book}, 0, {"No depots in database"}},
                     {{"listshares", "-D", book}, 0, {"No shares found."}},
                     {{"adddepot", "-D", book, "-d", "Main"}},
                     {{"adddepot", "-D", book, "-d", "Main"}, 3, {"Depot \"Main\" already exists."}},
                     // A name with query characters is only compared, never part of the query.
                     {{"adddepot", "-D", book, "-d", "Main\" || $name?isset || \""}},
                     {{"listdepots", "-D", book}, 0, {}, {}, "  1: Main\n  2: Main\" || $name?isset || \"\n\n"},
                     {{"importshares", "-D", book, "-d", "Other", "-f", "{home}/trades.csv", "-p", "onvista"},
                      3, {"Storage \"Other\" not found"}},
                     {{"importshares", "-D", book, "-d", "Main", "-p", "onvista"}, 1, {"ERROR: Filename missing"}},
                     {{"importshares", "-D", book, "-d", "Main", "-f", "{home}/nosuch.csv", "-p", "onvista"},
                      3, {"Error reading file \"" + home.file("nosuch.csv") + "\""}},
                     {{"importshares", "-D", book, "-d", "Main", "-f", "{home}/trades.csv", "-p", "onvista"}},
                 });
  RunResult shares = cli({"listshares", "-D", home.bookUrl("book")});
  ASSERT_EQ(0, shares.status) << shares.err;
  // Trades carry their valuta dates; the sale is matched first in first out to both lots.
  // The new book knows no currency: the money is not taken for euros, and as two currencies
  // the book does not know cannot be told apart, no sale is set against its buy.
  EXPECT_EQ("  Share \"Alpha Mining\" 30.00x\n"
            "    Lot \"2024-01-12\" 0.00x Realized Gain/Loss: unknown\n"
            "      + Buy  100.00x on 2024/01/12 for 10.00 (currency unknown)\n"
            "      - Sell 100.00x on 2024/03/12 for 12.00 (currency unknown) (Gain/Loss: unknown)\n"
            "    Lot \"2024-02-12\" 30.00x Realized Gain/Loss: unknown\n"
            "      + Buy  50.00x on 2024/02/12 for 11.00 (currency unknown)\n"
            "      - Sell 20.00x on 2024/03/12 for 12.00 (currency unknown) (Gain/Loss: unknown)\n\n",
            shares.out);
}

TEST(DepotCommands, ListingNamesTheCurrencyOfEachTrade) {
  CliHome home;
  {
    std::ofstream f(home.file("dollars.csv"));
    f << "Datum;Valuta;ISIN;Name;Stueck;Kurs;Waehrung;Gebuehren;Steuern;Betrag\n"
         "10.01.2024;;US0000000010;Dollar Corp;10;50,00;USD;2,00;;\n"
         "10.02.2024;;US0000000010;Dollar Corp;-4;55,00;USD;2,00;;\n"
         "10.01.2024;;XS0000000001;Alpha Mining;5;10,00;EUR;1,00;;\n";
  }
  // A book that knows euros and dollars.
  const std::string book = "dir://{home}/book";
  runSteps(home, {
                     {{"dbinit", "-D", book}},
                     {{"fromxml", "-D", book, "-i", "{data}/report-book.xml"}, 0, {}, {}, std::nullopt},
                     {{"adddepot", "-D", book, "-d", "Main"}},
                     {{"importshares", "-D", book, "-d", "Main", "-f", "{home}/dollars.csv", "-p", "onvista"},
                      0, {}, {}, std::nullopt},
                 });
  RunResult shares = cli({"listshares", "-D", home.bookUrl("book")});
  ASSERT_EQ(0, shares.status) << shares.err;
  EXPECT_EQ("  Share \"Dollar Corp\" 6.00x\n"
            "    Lot \"2024-01-10\" 6.00x Realized Gain/Loss: 20.00 USD\n"
            "      + Buy  10.00x on 2024/01/10 for 50.00 USD\n"
            "      - Sell 4.00x on 2024/02/10 for 55.00 USD (Gain/Loss: 20.00 USD)\n"
            // The overview's totals per currency are not shares: they are not listed.
            "  Share \"Alpha Mining\" 5.00x\n"
            "    Lot \"2024-01-10\" 5.00x Realized Gain/Loss: 0.00 EUR\n"
            "      + Buy  5.00x on 2024/01/10 for 10.00 EUR\n\n",
            shares.out);
}

TEST(DepotCommands, MissingValuesAndFilesAreReported) {
  CliHome home;
  const std::string book = "dir://{home}/book";
  runSteps(home,
           {
               {{"dbinit", "-D", book}},
               {{"adddepot", "-D", book}, 1, {"\"-d\" is missing"}},
               {{"adddepot", "-D", "dir://{home}/nosuch", "-d", "Main"}, 2, {"Error opening book"}},
               {{"importprices", "-D", book, "-p", "onvista"}, 1, {"ERROR: Filename missing"}},
               {{"importprices", "-D", book, "-f", "{home}/nosuch.csv", "-p", "onvista"}, 3, {"Error reading file"}},
               // A profile the importer does not know is the command line's error, not the file's.
               {{"importprices", "-D", book, "-f", "{home}/nosuch.csv", "-p", "nosuch"}, 1,
                {"ERROR: Unknown profile \"nosuch\" of importer \"csv\" for -p (", "onvista"}},
               {{"adddepot", "-D", book, "-d", "Main"}},
               {{"importshares", "-D", book, "-d", "Main", "-f", "{home}/nosuch.csv", "-p", "nosuch"}, 1,
                {"ERROR: Unknown profile \"nosuch\" of importer \"csv\" for -p ("}},
               {{"listdepots", "-D", "dir://{home}/nosuch"}, 4, {"Error opening book"}},
           });
}

// The diagnostic import fills the depot with id 1: a book without it is sound, gets no trades
// and is told so.
TEST(DepotCommands, DbTestNeedsTheFirstDepot) {
  CliHome home;
  writeTrades(home.file("trades.csv"));
  const std::string book = "dir://{home}/book";
  runSteps(home, {{{"dbinit", "-D", book}},
                  {{"dbtest", "-D", book, "-f", "{home}/trades.csv"},
                   0,
                   {"The book has no depot with id 1: no trades imported"},
                   {},
                   std::nullopt}});
  EXPECT_EQ(0, objectCount(home.bookUrl("book"), BE_BOOK_TABLE_TYPE_TRADE));
  runSteps(home, {{{"adddepot", "-D", book, "-d", "Main"}},
                  // A file that cannot be read is a failure, never an answer of 0.
                  {{"dbtest", "-D", book, "-f", "{home}/nosuch.csv"}, 3, {"Error reading file"}}});
}

// dbtest without -f on a terminal says that it needs a file instead of waiting for input.
TEST(DepotCommands, DbTestWithoutFileOnATerminal) {
  CliHome home;
  RunResult r = cliOnTerminal({"dbtest", "-D", home.bookUrl("book")});
  EXPECT_EQ(1, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("name the file to import with -f,")) << r.err;
}

// A depot that cannot be read is no empty depot: the listings say so and end with 4, and the
// check finds the fault.
TEST(DepotCommands, UnreadableDepotsAreNoEmptyDepots) {
  CliHome home;
  writeTrades(home.file("trades.csv"));
  const std::string book = "dir://{home}/book";
  runSteps(home, {{{"dbinit", "-D", book}},
                  {{"adddepot", "-D", book, "-d", "Main"}},
                  {{"importshares", "-D", book, "-d", "Main", "-f", "{home}/trades.csv", "-p", "onvista"}}});
  damageBook(home.file("book/strovia.db"), "lot", "openingDate", "UPDATE {t} SET {c}='no date'");
  runSteps(home,
           {{{"listshares", "-D", book}, 4, {"ERROR: Could not read the shares of the book"}, {"No shares found"}},
            {{"check", "-D", book}, 5, {}, {}, std::nullopt, {"date in column \"openingDate\" that cannot be read"}}});
  // A stored price that is no number is no missing price.
  runSteps(home,
           {{{"dbinit", "-D", "dir://{home}/priced"}},
            {{"adddepot", "-D", "dir://{home}/priced", "-d", "Main"}},
            {{"importshares", "-D", "dir://{home}/priced", "-d", "Main", "-f", "{home}/trades.csv", "-p", "onvista"}}});
  damageBook(home.file("priced/strovia.db"), "trade", "priceAmount", "UPDATE {t} SET {c}='ten'");
  runSteps(home, {{{"listshares", "-D", "dir://{home}/priced"},
                   4,
                   {"ERROR: Could not read the shares of the book"},
                   {"No shares found"}}});
  damageBook(home.file("book/strovia.db"), "storage", "name", "DROP TABLE {t}");
  runSteps(home, {{{"listdepots", "-D", book}, 4, {"ERROR: Could not read the depots of the book"}, {"No depots"}},
                  {{"check", "-D", book}, 5, {}, {}, std::nullopt, {"faults found"}}});
}

// Rows that would store a wrong trade or price refuse the whole file, naming their line:
// a trade without date, of no security, with a negative price or fee; a price of zero or below.
TEST(DepotCommands, WrongRowsRefuseTheFileWithTheirLine) {
  const std::string head = "Datum;Valuta;ISIN;Name;Stueck;Kurs;Waehrung;Gebuehren;Steuern;Betrag\n";
  const std::string good = "10.01.2024;12.01.2024;XS0000000001;Alpha Mining;100;10,00;EUR;5,00;;1005,00\n";
  const struct {
    const char *name;
    const char *command;
    std::string row;
    const char *why;
    const char *security = "XS0000000001";
  } kCases[] = {
      {"TradeWithoutDate", "importshares", ";;XS0000000001;Alpha Mining;10;10,00;EUR;1,00;;\n", "trade without date"},
      {"TradeOfNoSecurity", "importshares", "11.01.2024;;;;10;10,00;EUR;1,00;;\n",
       "trade of no security (neither ISIN nor name)", "<no isin>"},
      {"NegativePrice", "importshares", "11.01.2024;;XS0000000001;Alpha Mining;10;-10,00;EUR;1,00;;\n",
       "negative price"},
      {"NegativeFee", "importshares", "11.01.2024;;XS0000000001;Alpha Mining;10;10,00;EUR;-1,00;;\n", "negative fee"},
      {"ZeroPrice", "importprices", "11.01.2024;;XS0000000001;Alpha Mining;;0,00;EUR;;;\n", "price of zero or below"},
      {"NegativeQuote", "importprices", "11.01.2024;;XS0000000001;Alpha Mining;;-3,00;EUR;;;\n",
       "price of zero or below"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    CliHome home;
    const std::string book = "dir://{home}/book";
    testsupport::writeFile(home.file("first.csv"), head + good);
    runSteps(home, {{{"dbinit", "-D", book}},
                    {{"adddepot", "-D", book, "-d", "Main"}},
                    {{"importshares", "-D", book, "-d", "Main", "-f", "{home}/first.csv", "-p", "onvista"}}});
    RunResult before = cli({"listshares", "-D", home.bookUrl("book")});
    // The wrong row is the third line, after a good one.
    testsupport::writeFile(home.file("wrong.csv"), head + good + c.row);
    std::vector<std::string> args = {c.command, "-D", book, "-f", "{home}/wrong.csv", "-p", "onvista"};
    if (std::string(c.command) == "importshares")
      args.insert(args.begin() + 3, {"-d", "Main"});
    runSteps(home, {{args, 3, {std::string("Line 3 (") + c.security + "): " + c.why}}});
    RunResult after = cli({"listshares", "-D", home.bookUrl("book")});
    EXPECT_EQ(before.out, after.out);
    EXPECT_EQ(1, objectCount(home.bookUrl("book"), BE_BOOK_TABLE_TYPE_TRADE));
    EXPECT_EQ(0, objectCount(home.bookUrl("book"), BE_BOOK_TABLE_TYPE_SHAREPRICE));
  }
}

// A gain across currencies is unknown, never "0.00"; a trade in a currency the book does not
// know names none.
TEST(DepotCommands, ListingShowsGainsAcrossCurrenciesAsUnknown) {
  CliHome home;
  testsupport::writeFile(home.file("mixed.csv"),
                         "Datum;Valuta;ISIN;Name;Stueck;Kurs;Waehrung;Gebuehren;Steuern;Betrag\n"
                         "10.01.2024;;XS0000000001;Alpha Mining;10;10,00;EUR;1,00;;\n"
                         "10.02.2024;;XS0000000001;Alpha Mining;-4;12,00;USD;1,00;;\n"
                         "10.01.2024;;CH0000000002;Swiss Gold;3;100,00;CHF;1,00;;\n");
  const std::string book = "dir://{home}/book";
  runSteps(home, {{{"dbinit", "-D", book}},
                  {{"fromxml", "-D", book, "-i", "{data}/report-book.xml"}, 0, {}, {}, std::nullopt},
                  {{"adddepot", "-D", book, "-d", "Main"}},
                  {{"importshares", "-D", book, "-d", "Main", "-f", "{home}/mixed.csv", "-p", "onvista"},
                   0, {}, {}, std::nullopt}});
  RunResult shares = cli({"listshares", "-D", home.bookUrl("book")});
  ASSERT_EQ(0, shares.status) << shares.err;
  EXPECT_EQ("  Share \"Alpha Mining\" 6.00x\n"
            "    Lot \"2024-01-10\" 6.00x Realized Gain/Loss: unknown\n"
            "      + Buy  10.00x on 2024/01/10 for 10.00 EUR\n"
            "      - Sell 4.00x on 2024/02/10 for 12.00 USD (Gain/Loss: unknown)\n"
            "  Share \"Swiss Gold\" 3.00x\n"
            "    Lot \"2024-01-10\" 3.00x Realized Gain/Loss: 0.00 (currency unknown)\n"
            "      + Buy  3.00x on 2024/01/10 for 100.00 (currency unknown)\n\n",
            shares.out);
}

// Two programs adding a depot of one name at the same moment: the one that looks second finds
// the first one's depot, as the name is looked for and added in one edit.
TEST(DepotCommands, TwoAddsOfOneNameAtOnceMakeOneDepot) {
  CliHome home;
  runSteps(home, {{{"dbinit", "-D", "dir://{home}/book"}}});
  for (int pair = 0; pair < 10; pair++) {
    const std::string name = "R" + std::to_string(pair);
    const std::vector<std::string> args = expand(home, {"adddepot", "-D", "dir://{home}/book", "-d", name});
    RunResult first, second;
    std::thread other([&] { second = cli(args); });
    first = cli(args);
    other.join();
    // One adds it (0), the other finds it (3, "already exists").
    EXPECT_EQ(3, first.status + second.status) << first.err << second.err;
    EXPECT_EQ(0, first.status * second.status) << first.err << second.err;
  }
  EXPECT_EQ(10, objectCount(home.bookUrl("book"), BE_BOOK_TABLE_TYPE_STORAGE));
  runSteps(home, {{{"check", "-D", "dir://{home}/book"}, 0, {}, {}, std::nullopt, {"OK: "}}});
}
