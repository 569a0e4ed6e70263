#pragma once
// What a GUI benchmark on a book runs in: a fresh user folder (BRINDOR_HOME), a private X
// server when there is no display, the object database and the engine; undone in reverse
// order, the folder removed, when the session ends; a new book in that folder.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <engine/be_engine.h>
#include <engine/be_holders.h>
#include <engine/lib/book/be_book.h>
#include <strovia/strovia.h>

#include "bench_book_support.h"
#include "bench_display.h"

namespace bench {

class GuiBookSession {
public:
  // name makes the folder /tmp/bench-<name>-XXXXXX.
  explicit GuiBookSession(const std::string &name) {
    std::string pattern = "/tmp/bench-" + name + "-XXXXXX";
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    home_ = pattern;
    setenv("BRINDOR_HOME", home_.c_str(), 1);
    check(STV_Init(), "strovia");
    check(BE_Init(nullptr), "engine");
  }
  ~GuiBookSession() {
    BE_Fini();
    STV_Fini();
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
  GuiBookSession(const GuiBookSession &) = delete;
  GuiBookSession &operator=(const GuiBookSession &) = delete;

  const std::string &home() const { return home_; }

private:
  std::string home_;
  PrivateDisplay display_;
};

// A GUI benchmark's session with a new book (every table) in its folder, which the benchmark
// fills and closes; the book is freed before the session ends.
class GuiBook {
public:
  // name as GuiBookSession's; the book lies in the folder "book" of the session's.
  explicit GuiBook(const std::string &name) : session_(name), book_(createBook(session_.home() + "/book")) {}
  GuiBook(const GuiBook &) = delete;
  GuiBook &operator=(const GuiBook &) = delete;

  BE_BOOK *get() const { return book_.get(); }
  const std::string &home() const { return session_.home(); }
  // Closes the book (the benchmark fails when it cannot).
  void close() { check(BE_Book_Close(book_.get(), 0), "close"); }

private:
  GuiBookSession session_;
  be::BookPtr book_;
};

}  // namespace bench
