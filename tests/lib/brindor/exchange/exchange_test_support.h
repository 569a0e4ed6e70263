#pragma once
// Books for the exchange tests: a fresh user data folder with the engine started, books
// with every table, a filler that puts objects of every column type into every table, a
// table-by-table listing of a book, and a log recorder.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <engine/lib/book/be_book.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include "testsupport.h"

namespace xchgtest {

using velk::Owned;

using Book = be::BookPtr;

// Records the log messages written while it lives.
class LogRecorder {
public:
  LogRecorder();
  ~LogRecorder();
  LogRecorder(const LogRecorder &) = delete;
  LogRecorder &operator=(const LogRecorder &) = delete;
  // True when a message at error level contains part.
  bool hasError(const std::string &part) const;
  // True when an error message names line n of a file.
  bool namesLine(int n) const;
  std::string errors() const;

private:
  VELK_LOGGER_HOOK_FN previous_ = nullptr;
};

// A temporary user data folder with the object database and the engine started.
class ExchangeTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // A new, unopened book "dir://<home>/<name>".
  Book newBook(const std::string &name);
  // A created and opened book with every table of the creation order created and open.
  Book createFullBook(const std::string &name);
  // A created and opened book without tables.
  Book createBareBook(const std::string &name);

  std::string file(const std::string &name) const { return home_.file(name); }

  testsupport::TempHome home_;
};

// Adds objects to every table of the book: one with a value of every column, holding
// negative and large integers, texts with markup characters, line breaks and non-ASCII
// letters, 10240 bytes of binary data, dates, UTC timestamps and exact values; one with
// every field unset; a third with other values; and a gap in the object ids. The id counter
// of every table is raised to its highest id, so a restore changes nothing.
void fillEveryTable(BE_BOOK *book);

// Every table in creation order with every object in query order: object id, then per
// column its name and its text (or "<unset>").
std::vector<std::string> listBook(BE_BOOK *book);

// Number of objects in all tables of the book.
int countObjects(BE_BOOK *book);

// Restores the dump at path into book inside one edit, aborting the edit on failure, as
// the callers of the reader do → the reader's result.
int restore(BE_BOOK *book, const std::string &path, int doOpenAndCloseTables = 0);

}  // namespace xchgtest
