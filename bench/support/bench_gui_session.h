#pragma once
// What a GUI benchmark on a book runs in: a fresh user folder (BRINDOR_HOME), a private X
// server when there is no display, the object database and the engine; undone in reverse
// order, the folder removed, when the session ends; a new book in that folder.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <strovia/strovia.h>

#include "bench_book_support.h"
#include "bench_display.h"

namespace bench {

class GuiBookSession {
public:
  // name makes the folder /tmp/bench-<name>-XXXXXX.
  explicit GuiBookSession(const std::string &name) : engine_(name, EngineSession::Folder::UserHome) {}

  const std::string &home() const { return engine_.folder(); }

private:
  PrivateDisplay display_;  // made before the engine starts, ended after it
  EngineSession engine_;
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
