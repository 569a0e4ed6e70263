#pragma once
// The folding list the library's trees build on. Its columns follow their content until
// someone sizes them: while no width was kept (setColumnsKept) and nobody changed a width
// the list gave, the first layout after the items changed gives each column the width of its
// caption and its widest cell, over every item, open or not. Where they do not fit the
// visible width together, the widest give way first, none below its caption or a floor.
// Kept widths stay as they are, except that a column whose content they cut takes room that
// no column uses (right of the last one), from the left; a width someone sizes while the
// list is shown stays as sized.
#include <vector>

#include <fx.h>
#include <widgora/foxclass.h>

class FXXFoldingList : public FXFoldingList {
  FXX_DECLARE(FXXFoldingList)
public:
  FXXFoldingList(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
                 FXint w = 0, FXint h = 0)
      : FXFoldingList(p, tgt, sel, opts, x, y, w, h) {}

  void layout() override;
  void recalc() override;
  // In a single-selection list the keys that move the cursor also select the item they move
  // to, so that what a user steps to is what the list hands out, as a click would.
  long onKeyPress(FXObject *, FXSelector, void *);
  // A right click makes the row under the pointer current (and the only selected one, unless
  // it was selected already) before the target opens its menu: the menu's commands act on
  // the row the user pointed at. Below the last row nothing is current.
  long onRightBtnPress(FXObject *, FXSelector, void *);

  // Widths kept for the user (restored from the settings): the list no longer sizes its
  // columns. A width the user drags, or one set after the list sized it, counts alike.
  void setColumnsKept(bool kept) {
    columnsKept = kept;
    sizedHere = false;
    fitted.clear();
  }
  bool getColumnsKept() const { return columnsKept; }
  // The width down to which a column whose content needs it gives way when the columns do not
  // fit (below it only to its caption, see fitWidths); the rest is scrolled to. 200 keeps a
  // name or an IBAN whole; a list of many columns takes a smaller one, so that all of them
  // fit a small screen. The first column, which names the rows, keeps 200 in any case.
  void setColumnFloor(FXint floor) {
    columnFloor = floor;
    recalc();
  }
  // Whether the widths are worth keeping for the next start: kept ones, ones someone set or
  // dragged, or ones no fit has given yet. Widths the list fitted to what it showed (an empty
  // list fits its captions) are not: the next start fits the content it then shows.
  bool widthsChosen() const;
  // Each column's caption width and the width its widest cell needs, padding, a gap to the
  // next column and (first column) indent, check box and icon included.
  std::vector<FXint> captionWidths() const;
  std::vector<FXint> contentWidths() const;
  // The widths for the content within avail pixels: a column that needs more than its share
  // gives way, down to its caption or floor (whichever is larger), never below.
  // The columns' total width before the first layout fits them: each column as wide as its
  // content needs, at least its present width, at most maxColumn; the kept widths where the
  // user's are kept. A window that holds the list sizes itself by it.
  FXint getContentWidth(FXint maxColumn = 320) const;
  static std::vector<FXint> fitWidths(const std::vector<FXint> &need, const std::vector<FXint> &caption, FXint avail,
                                      FXint floor = 60);
  // Kept widths where the content needs more: the room avail leaves right of them goes,
  // from the left, to the columns whose need exceeds their width, each up to its need.
  static std::vector<FXint> growIntoRoom(const std::vector<FXint> &need, std::vector<FXint> widths, FXint avail);

protected:
  // Widths the cells of item need, one per entry of widths (as many as columns); depth counts
  // the item's parents. One call per item, so that a row's text is made once. The base
  // measures the tab-separated parts of the item's text.
  virtual void cellWidths(const FXFoldingItem *item, FXint depth, std::vector<FXint> &widths) const;
  // Room the list leaves before an item's first cell at depth: root box and indent.
  FXint leadWidth(const FXFoldingItem *item, FXint depth) const;

private:
  // Sizes the columns to their content when nothing keeps them → true when a width changed.
  bool fitColumns();

  bool columnsKept = false;
  bool sizedHere = false;  // someone changed a width the list gave: none is given any more
  bool fitPending = true;
  FXint columnFloor = 200;
  std::vector<FXint> fitted;
};
