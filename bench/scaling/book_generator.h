#pragma once
// Builds a synthetic book for the scaling benchmark: a small account tree in one commodity
// and N transactions of two splits each, in date order over ten years (a book grows in date
// order), with the account balances stored.
#include <string>

namespace bench {

// The years the transactions span; the month the split selection reads lies inside them.
constexpr int kFirstYear = 2015;
constexpr int kYears = 10;

// Creates the book in folder (which must not exist yet) and fills it.
void generateBook(const std::string &folder, long transactions);

}  // namespace bench
