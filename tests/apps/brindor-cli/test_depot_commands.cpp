// Depot, price and test commands on a new book: depots added once by name, listed, trades
// imported into a named depot through the "onvista" profile and shown as the overview.
#include <fstream>

#include <gtest/gtest.h>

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
  EXPECT_EQ("  Share \"Alpha Mining\" 30.00x\n"
            "    Lot \"2024-01-12\" 0.00x Realized Gain/Loss: 200.00 EUR\n"
            "      + Buy  100.00x on 2024/01/12 for 10.00 EUR\n"
            "      - Sell 100.00x on 2024/03/12 for 12.00 EUR (Gain/Loss: 200.00 EUR)\n"
            "    Lot \"2024-02-12\" 30.00x Realized Gain/Loss: 20.00 EUR\n"
            "      + Buy  50.00x on 2024/02/12 for 11.00 EUR\n"
            "      - Sell 20.00x on 2024/03/12 for 12.00 EUR (Gain/Loss: 20.00 EUR)\n\n",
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
  runSteps(home, {
                     {{"dbinit", "-D", book}},
                     {{"adddepot", "-D", book}, 1, {"\"-d\" is missing"}},
                     {{"adddepot", "-D", "dir://{home}/nosuch", "-d", "Main"}, 2, {"Error opening book"}},
                     {{"importprices", "-D", book, "-p", "onvista"}, 1, {"ERROR: Filename missing"}},
                     {{"importprices", "-D", book, "-f", "{home}/nosuch.csv", "-p", "onvista"}, 3,
                      {"Error reading file"}},
                     {{"dbtest", "-D", book, "-f", "{home}/nosuch.csv"}, 0, {"Error reading file"}, {}, std::nullopt},
                     {{"listdepots", "-D", "dir://{home}/nosuch"}, 4, {"Error opening book"}},
                 });
}

// dbtest without -f on a terminal says that it needs a file instead of waiting for input.
TEST(DepotCommands, DbTestWithoutFileOnATerminal) {
  CliHome home;
  RunResult r = cliOnTerminal({"dbtest", "-D", home.bookUrl("book")});
  EXPECT_EQ(1, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("name the file to import with -f,")) << r.err;
}
