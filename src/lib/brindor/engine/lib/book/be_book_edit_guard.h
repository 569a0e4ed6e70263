#pragma once
// The one guard of a book edit, for every writer of the engine, the programs and the GUI.
#include "engine/lib/book/be_book.h"

namespace be {

// The lock convention: with lock set, begin() starts an edit; finish() ends it keeping the
// changes and fail() discards them. An edit begun and neither finished nor discarded is
// discarded when the guard dies, so every failure path leaves the book as it was. With lock
// 0 the caller holds the edit and the guard does nothing.
class EditGuard {
public:
  EditGuard(BE_BOOK *book, int lock) : book_(book), lock_(lock != 0) {}
  ~EditGuard() { abort(); }
  EditGuard(const EditGuard &) = delete;
  EditGuard &operator=(const EditGuard &) = delete;
  // 0, or the failing begin's code (nothing to end then).
  int begin();
  // Ends the edit keeping the changes; when that fails it discards it and returns the code.
  int finish();
  // Passes a failure on: logs it, discards the own edit and returns rv.
  int fail(int rv);
  // Discards the own edit, if one is open.
  void abort();

private:
  BE_BOOK *book_;
  bool lock_;
  bool active_ = false;
};

}  // namespace be
