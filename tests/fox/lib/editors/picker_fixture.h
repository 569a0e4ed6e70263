#pragma once
// The fixture of the picker tests: an open book, a window with the picker under test, an
// owner that counts the picker's messages, the drop-down's entries, the selection dialogs
// replaced by answers set up in the test and put back after every test.
#include <cstdint>
#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <widgora/comboedit.h>

#include <app/ff_dialogentries.h>
#include <editors/ff_pickeredit.h>

#include "window_fixture.h"

namespace pickertest {

constexpr FXSelector kOwnerId = 77;

// What a replaced selection dialog does when it runs: it records how it was called, first
// stores a record in the book when add is set (as a user can from within the dialog), and
// answers the record with the id answer (0: the user cancels), or the added one.
struct Selection {
  BE_BOOK *book = nullptr;
  uint32_t (*add)(BE_BOOK *book) = nullptr;
  bool answerAdded = false;
  uint32_t answer = 0;
  int runs = 0;
  std::string title;
  FXWindow *owner = nullptr;
  FXuint opts = 0;
  uint32_t answered = 0;  // what the last run answered

  // Runs the dialog as set up → the id it answers, 0 for a cancel.
  uint32_t run(FXWindow *calledOwner, const FXString &calledTitle, FXuint calledOpts) {
    runs++;
    title = calledTitle.text();
    owner = calledOwner;
    opts = calledOpts;
    const uint32_t added = add ? add(book) : 0;
    answered = answerAdded ? added : answer;
    return answered;
  }
};
inline Selection selection;

// A replacement of the account and currency selections' entries: the chosen id written
// back.
inline bool selectId(FXWindow *owner, const FXString &title, uint32_t *id) {
  const uint32_t chosen = selection.run(owner, title, 0);
  if (chosen == 0) return false;
  *id = chosen;
  return true;
}

// A replacement of a record selection's entry: the record read from the book's table with
// its own reference, which the picker releases.
template <class Record, int (*read)(BE_BOOK *, int, uint32_t, Record **), int table>
Record *selectRecord(FF_App *, FXWindow *owner, const FXString &title, FXuint opts) {
  const uint32_t id = selection.run(owner, title, opts);
  Record *chosen = nullptr;
  if (id != 0) {
    EXPECT_EQ(0, read(selection.book, table, id, &chosen)) << id;
  }
  return chosen;
}

// Counts the messages of each type that the picker sends its owner with kOwnerId.
class Owner : public FXObject {
public:
  int commands = 0, changes = 0, deselections = 0;
  long answer = 1;  // what the owner answers
  long handle(FXObject *, FXSelector sel, void *) override {
    if (FXSELID(sel) != kOwnerId) return 0;
    switch (FXSELTYPE(sel)) {
    case SEL_COMMAND: commands++; break;
    case SEL_CHANGED: changes++; break;
    case SEL_DESELECTED: deselections++; break;
    default: return 0;
    }
    return answer;
  }
};

class PickerTest : public foxtest::OwnerWindowTest<> {
protected:
  PickerTest() : OwnerWindowTest("picker", 360, 60, foxtest::OWNER_WITH_BOOK | foxtest::OWNER_HIDDEN) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    selection = Selection();
    selection.book = book_.get();
  }
  // Shows the window once the picker is in it.
  void show() { guitest::showWindow(window_); }

  static std::vector<std::string> entries(const FF_PickerEdit *picker) {
    std::vector<std::string> out;
    for (FXint i = 0; i < picker->getCombo()->getNumItems(); i++) out.push_back(picker->getCombo()->getItem(i).text());
    return out;
  }
  static std::string shown(const FF_PickerEdit *picker) { return picker->getText().text(); }

  Owner owner_;

private:
  FF_DialogEntriesScope sharedEntries_;  // the program's table of dialog entries, put back after each test
};

}  // namespace pickertest
