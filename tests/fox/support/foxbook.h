#pragma once
// Tests of views and dialogs that read an open book or the online-banking library: the
// application object holds a banking handle on the test's folder and, once openBook ran,
// a book with every table.
#include <string>
#include <vector>

#include <strovia/value.h>
#include <zentavo/banking.h>

#include "foxtest.h"

namespace foxtest {

// Every table type of a book, in creation order.
std::vector<int> allTableTypes();

// The value as the engine writes it with all its decimals; absent for NULL.
std::string valueText(const STV_VALUE *v, const char *absent = "(none)");

class BookTest : public FoxTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // A new book with every table, published as the application's open book.
  void openBook();
  // Stores the currency with code (and symbol, when given) in the open book → its id.
  uint32_t addCurrency(const char *code, const char *symbol = nullptr);
  // A second handle on the open book, open read-write with its tables: another program.
  brindortest::Book openSecondHandle();

  brindortest::Book book_;
};

}  // namespace foxtest
