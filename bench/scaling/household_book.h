#pragma once
// A household's book for the GUI benchmarks: dated transactions of two splits over twenty
// years, four of five on one bank account (id 1), every 10,000th on a cash account (id 2), the
// others between income and expense categories; a chart of ten top-level accounts with the
// others below them, one currency, the balances stored.
#include <cstdint>
#include <string>

namespace bench {

// The bank account most transactions are on, and the cash account.
constexpr uint32_t kHouseholdBank = 1, kHouseholdCash = 2;

// Makes the book of count transactions and accounts accounts (at least 12) in folder, in a
// process of its own (so that the measuring process keeps a heap like that of a program that
// opens the book); ends the benchmark when it fails.
void makeHouseholdBook(const std::string &folder, long count, int accounts);

// The book of count transactions and accounts accounts kept in keptFolder: made there (a book
// of other numbers there replaced) when its mark for these numbers is missing, reused by every
// later run → seconds spent making it (0 when reused).
double keptHouseholdBook(const std::string &keptFolder, long count, int accounts);

// A copy in copyFolder of the book of count transactions and accounts accounts kept for every
// run in bench-books/household-<count> beside the benchmark's bin/ folder (made there first when
// missing), for a run that changes its book → seconds spent making the kept one (0 when reused).
double copyOfKeptHouseholdBook(const std::string &copyFolder, long count, int accounts);

}  // namespace bench
