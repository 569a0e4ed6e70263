#pragma once
// A user's edit of a table cell, through the X server: the cell's editor opened by a double
// click or by a click and F2, text typed over the editor's selected text, Return; or by keys
// alone: the cell clicked, the text typed on it (its first character opens the editor) and
// Tab to accept and move on (Return opens the editor where nothing is typed); and the
// drop-down of a picker cell opened by a click on its arrow.
#include <gtest/gtest.h>

#include <string>

#include <fxkeys.h>
#include <widgora/comboedit.h>
#include <widgora/table.h>

#include <editors/ff_pickeredit.h>

#include "guitest.h"

namespace foxtest {

enum class CellOpening { DoubleClick, F2, Keys };

inline const char *openingName(CellOpening how) {
  switch (how) {
  case CellOpening::DoubleClick: return "DoubleClick";
  case CellOpening::F2: return "F2";
  default: return "Keys";
  }
}

// Every way a user opens a cell, for the parameters of the tables' typing tests.
inline const CellOpening kCellOpenings[] = {CellOpening::DoubleClick, CellOpening::F2, CellOpening::Keys};

// The middle of a cell in the table's window, its row scrolled into view (the header's offsets
// hold the sideways scroll position).
inline FXPoint cellMiddle(FXXTable *table, int row, int col) {
  table->makeRowVisible(row);
  guitest::flush();
  return FXPoint(table->getHeader()->getItemOffset(col) + table->getHeaderSize(col) / 2,
                 table->rowY(row) + table->rowHeight(row) / 2);
}

// Clicks the middle of a cell, making it the current one.
inline void userClickCell(FXXTable *table, int row, int col, FXint clicks = 1) {
  const FXPoint at = cellMiddle(table, row, col);
  guitest::user::click(table, at.x, at.y, clicks);
}

// Opens the editor of a cell as a user does → whether one opened and has the focus.
inline bool userOpenCell(FXXTable *table, int row, int col, CellOpening how) {
  userClickCell(table, row, col, how == CellOpening::DoubleClick ? 2 : 1);
  if (how == CellOpening::F2) guitest::user::key(KEY_F2);
  if (how == CellOpening::Keys) guitest::user::key(KEY_Return);
  return table->isEditing() && guitest::user::waitForFocus(table->getCurrentEditor());
}

// Opens the cell's editor, types text and presses Return (by keys: types on the cell and
// presses Tab, which accepts and moves the cell cursor on) → whether an editor opened.
inline bool userEditCell(FXXTable *table, int row, int col, CellOpening how, const std::string &text) {
  if (how == CellOpening::Keys) {
    userClickCell(table, row, col);
    if (!guitest::user::waitForFocus(table)) return false;
    guitest::user::type(text);
    if (!table->isEditing()) return false;
    guitest::user::key(KEY_Tab);
    EXPECT_FALSE(table->isEditing()) << "Tab left the editor open";
    EXPECT_EQ(col + 1 < table->getNumberOfColumns() ? col + 1 : 0, table->getCurrentColumn())
        << "Tab did not move on to the next cell";
    return true;
  }
  if (!userOpenCell(table, row, col, how)) return false;
  guitest::user::type(text);
  guitest::user::key(KEY_Return);
  EXPECT_FALSE(table->isEditing()) << "Return left the editor open or opened it again";
  return true;
}

// Opens the drop-down list of the picker that edits a cell by a click on its arrow → the
// list's pop-up, NULL when the editor is no picker or the list did not open.
inline FXPopup *userOpenDropDown(FXXTable *table) {
  auto *picker = dynamic_cast<FF_PickerEdit *>(table->getCurrentEditor());
  if (!picker) return nullptr;
  FXComboBox *combo = picker->getCombo();
  guitest::user::click(combo, combo->getWidth() - 6, combo->getHeight() / 2);  // the arrow at the right end
  FXPopup *list = guitest::findChild<FXPopup>(combo->getRoot(), [](FXPopup *p) { return p->shown(); });
  return list;
}

}  // namespace foxtest
