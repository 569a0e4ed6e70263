#pragma once
// A user's edit of a table cell, through the X server: the cell's editor opened by a double
// click or by a click and F2, text typed over the editor's selected text, Return; and the
// drop-down of a picker cell opened by a click on its arrow.
#include <gtest/gtest.h>

#include <string>

#include <fxkeys.h>
#include <widgora/comboedit.h>
#include <widgora/table.h>

#include <editors/ff_pickeredit.h>

#include "guitest.h"

namespace foxtest {

enum class CellOpening { DoubleClick, F2 };

inline const char *openingName(CellOpening how) { return how == CellOpening::DoubleClick ? "DoubleClick" : "F2"; }

// Opens the editor of a cell as a user does → whether one opened and has the focus.
inline bool userOpenCell(FXXTable *table, int row, int col, CellOpening how) {
  table->makeRowVisible(row);
  guitest::flush();
  const FXint x = table->getXPosition() + table->getHeader()->getItemOffset(col) + table->getHeaderSize(col) / 2;
  const FXint y = table->rowY(row) + table->rowHeight(row) / 2;
  if (how == CellOpening::DoubleClick) {
    guitest::user::doubleClick(table, x, y);
  } else {
    guitest::user::click(table, x, y);
    guitest::user::key(KEY_F2);
  }
  return table->isEditing() && guitest::user::waitForFocus(table->getCurrentEditor());
}

// Opens the cell's editor, types text and presses Return → whether an editor opened.
inline bool userEditCell(FXXTable *table, int row, int col, CellOpening how, const std::string &text) {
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
