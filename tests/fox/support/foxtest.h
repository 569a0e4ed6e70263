#pragma once
// GUI tests of the program's library: the program's application object under the virtual
// X server, started engine, temporary user data folder and banking handle per test.
#include <vector>

#include <gtest/gtest.h>

#include <zentavo/banking.h>

#include <app/ff_app.h>

#include "brindor_test_support.h"
#include "guitest.h"

namespace foxtest {

// The process's application object (an FF_App), created on first use.
FF_App *app();

// Every table type of a book, in creation order.
std::vector<int> allTableTypes();

// The engine started on a temporary user data folder, the application's banking handle
// set (in that folder) while the test runs; the book the test sets is taken away again.
class FoxTest : public brindortest::EngineTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // A new book with every table, published as the
  // application's open book.
  void openBook();

  brindortest::Book book_;
};

}  // namespace foxtest
