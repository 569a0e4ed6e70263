#pragma once
// Shared by the engine benchmarks: timing (bench_pairs.h), failing loudly, a temporary folder
// with the engine started on it, and a new or existing book with every table.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <strovia/strovia.h>

#include "bench_pairs.h"

namespace bench {

// Ends the benchmark program when a step fails: its figures would mean nothing.
inline void check(int rv, const char *what) {
  if (rv < 0) {
    std::fprintf(stderr, "benchmark: %s failed (%d)\n", what, rv);
    std::exit(1);
  }
}

// A benchmark's temporary folder /tmp/bench-<name>-XXXXXX with the object database and the
// engine started on it: the folder is the engine's root (EngineRoot) or, through BRINDOR_HOME,
// the user folder (UserHome). Undone in reverse order, the folder removed, when it ends.
class EngineSession {
public:
  enum class Folder { EngineRoot, UserHome };

  EngineSession(const std::string &name, Folder use) {
    std::string pattern = "/tmp/bench-" + name + "-XXXXXX";
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    folder_ = pattern;
    if (use == Folder::UserHome) setenv("BRINDOR_HOME", folder_.c_str(), 1);
    check(STV_Init(), "strovia");
    check(BE_Init(use == Folder::EngineRoot ? folder_.c_str() : nullptr), "engine");
  }
  ~EngineSession() {
    BE_Fini();
    STV_Fini();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  EngineSession(const EngineSession &) = delete;
  EngineSession &operator=(const EngineSession &) = delete;

  const std::string &folder() const { return folder_; }

private:
  std::string folder_;
};

// A new book in the folder with every table created and opened read-write.
inline BE_BOOK *createBook(const std::string &folder) {
  STV_DB *db = nullptr;
  check(STV_DbFactory(("dir://" + folder).c_str(), &db), "factory");
  BE_BOOK *book = BE_Book_new(db);
  STV_DB_free(db);
  check(BE_Book_Create(book, 0), "create");
  check(BE_Book_Open(book, BE_BOOK_FLAGS_READWRITE), "open");
  check(BE_Book_BeginEdit(book, 0), "begin");
  const int *types = BE_Book_GetTableIdList(book);
  for (int i = 0; types[i] != BE_BOOK_TABLE_TYPE_END; i++)
    check(BE_Book_CreateTable(book, types[i], BE_BOOK_FLAGS_READWRITE), "create table");
  check(BE_Book_EndEdit(book, 0), "end");
  for (int i = 0; types[i] != BE_BOOK_TABLE_TYPE_END; i++)
    check(BE_Book_OpenTable(book, types[i], BE_BOOK_FLAGS_READWRITE), "open table");
  return book;
}

// The book in the folder opened with every table, as the programs open it.
inline be::BookPtr openBook(const std::string &folder, uint32_t flags = BE_BOOK_FLAGS_READWRITE) {
  STV_DB *db = nullptr;
  check(STV_DbFactory(("dir://" + folder).c_str(), &db), "factory");
  be::BookPtr book(BE_Book_new(db));
  STV_DB_free(db);
  check(BE_Book_Open(book.get(), flags), "open");
  for (const int *type = BE_Book_GetTableIdList(book.get()); *type != BE_BOOK_TABLE_TYPE_END; type++)
    check(BE_Book_OpenTable(book.get(), *type, flags), "open table");
  return book;
}

// Sums the account tree from the splits and stores every account's balance in the book, as
// a program does after writing transactions.
inline void storeBalances(BE_BOOK *book) {
  be::AccountTreePtr tree(BE_Account_Tree_new());
  check(BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()), "tree");
  check(BE_Book_CalcAccountTreeBalances(book, tree.get()), "balances");
  check(BE_Book_WriteAccountTreeBalances(book, tree.get(), 1), "store balances");
}

// Runs work in a forked process of its own (so that the measuring process keeps a heap like
// that of a program that opens the book); ends the benchmark with failure on standard error
// when the process fails.
inline void runApart(const std::string &failure, const std::function<void()> &work) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    work();
    std::fflush(nullptr);
    _exit(0);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::exit(1);
  }
}

// Runs work with standard error sent to /dev/null (the trade import lists what it stored
// there), then restores it.
inline void withoutStderr(const std::function<void()> &work) {
  std::fflush(stderr);
  const int saved = dup(2), devNull = open("/dev/null", O_WRONLY);
  dup2(devNull, 2);
  work();
  std::fflush(stderr);
  dup2(saved, 2);
  close(devNull);
  close(saved);
}

}  // namespace bench
