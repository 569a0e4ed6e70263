#pragma once
// Tests of views and dialogs that read an open book or the online-banking library: the
// application object holds a banking handle on the test's folder and, once openBook ran,
// a book with every table.
#include <vector>

#include <zentavo/banking.h>

#include "foxtest.h"

namespace foxtest {

// Every table type of a book, in creation order.
std::vector<int> allTableTypes();

class BookTest : public FoxTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // A new book with every table, published as the application's open book.
  void openBook();

  brindortest::Book book_;
};

}  // namespace foxtest
