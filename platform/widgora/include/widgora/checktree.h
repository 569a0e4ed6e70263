#pragma once
// Folding lists with tab-separated row text, per-cell drawing hooks, check boxes, cell tool
// tips and header sorting.
#include <fx.h>
#include <widgora/foldinglist.h>
#include <widgora/foxclass.h>

class FXXCheckTree;

// Every item shows a check box.
#define FXXCHECKTREE_CHECKBOXES 0x04000000u

class FXXCheckTreeItem : public FXFoldingItem {
  FXDECLARE(FXXCheckTreeItem)
  friend class FXXCheckTree;

protected:
  FXXCheckTreeItem() = default;
  void draw(const FXFoldingList *list, FXDC &dc, FXint x, FXint y, FXint w, FXint h) const override;

public:
  // hitItem answers this on the check box.
  enum { HIT_CHECKBOX = 4 };
  FXXCheckTreeItem(const FXString &text, FXIcon *openIcon = nullptr, FXIcon *closedIcon = nullptr,
                   void *data = nullptr);

  FXint hitItem(const FXFoldingList *list, FXint x, FXint y) const override;
  FXint getHeight(const FXFoldingList *list) const override;

  // Draws one cell, left-aligned, or right-aligned.
  virtual void drawColumn(const FXXCheckTree *tree, FXDC &dc, FXint col, FXint x, FXint y, FXint w, FXint h,
                          const FXchar *text, FXuint len) const;
  virtual void drawColumnRightJustified(const FXXCheckTree *tree, FXDC &dc, FXint col, FXint x, FXint y, FXint w,
                                        FXint h, const FXchar *text, FXuint len) const;
  // The row's text, one tab-separated segment per header column (base: the label).
  virtual FXString getItemText(const FXXCheckTree *tree) const;
  // The width a cell's content needs, without the cell's padding (base: the text's width).
  virtual FXint getColumnContentWidth(const FXXCheckTree *tree, FXint col, const FXchar *text, FXuint len) const;
  // Tool tip of one cell; may be mark-up beginning with "<html>" (base: the cell's text).
  virtual FXString getColumnTooltipText(FXint col);

  FXbool isChecked() const { return checked; }
  void setChecked(FXbool on) { checked = on; }
  void setUseColors(FXbool on) { useColors = on; }
  FXbool getUseColors() const { return useColors; }
  void setBackColor(FXColor c) { backColor = c; }
  FXColor getBackColor() const { return backColor; }
  void setTextColor(FXColor c) { textColor = c; }
  FXColor getTextColor() const { return textColor; }

protected:
  // Window x of the left edge of a column and its width, for an item drawn at x.
  static void columnBox(const FXFoldingList *list, FXint col, FXint itemX, FXint &x, FXint &w);
  FXColor cellTextColor(const FXFoldingList *list) const;

  FXbool checked = false;
  FXbool useColors = false;
  FXColor backColor = 0;
  FXColor textColor = 0;
};

// An item whose cells are mark-up (bold, italic, colours, line breaks; "<right>" cells are
// right-aligned), see widgora/markup.h.
class FXXHtmlTreeItem : public FXXCheckTreeItem {
  FXX_DECLARE(FXXHtmlTreeItem)
public:
  FXXHtmlTreeItem(const FXString &text, FXIcon *openIcon = nullptr, FXIcon *closedIcon = nullptr, void *data = nullptr);
  FXint getHeight(const FXFoldingList *list) const override;
  void drawColumn(const FXXCheckTree *tree, FXDC &dc, FXint col, FXint x, FXint y, FXint w, FXint h, const FXchar *text,
                  FXuint len) const override;
  FXint getColumnContentWidth(const FXXCheckTree *tree, FXint col, const FXchar *text, FXuint len) const override;
  // The cell as mark-up tip, so its entities and tags show as in the cell.
  FXString getColumnTooltipText(FXint col) override;
};

namespace widgora {
class MarkupFonts;
}

class FXXCheckTree : public FXXFoldingList {
  FXDECLARE(FXXCheckTree)
protected:
  FXXCheckTree();

public:
  enum { ID_HEADER_CLICK = FXXFoldingList::ID_LAST, ID_LAST };

  FXXCheckTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
               FXint w = 0, FXint h = 0);
  ~FXXCheckTree() override;

  long onHeaderClicked(FXObject *, FXSelector, void *);
  long onQueryTip(FXObject *, FXSelector, void *);

  void create() override;
  void appendHeader(const FXString &text, FXIcon *icon = nullptr, FXint size = 1);
  // Widens each column narrower than its header or its widest cell (in the first column
  // with the item's indent, check box and icon), over every item, open or not; wider
  // columns keep their width. Does nothing before the tree is created.
  void growColumnsToContents();
  // Installs a sort function and sorts; the base keeps the order.
  virtual void sortByColumn(FXint col, FXbool up);
  // Sorts by the column whose arrow is set; without an arrow the order stays.
  void sort();
  void setHeaderArrowDir(FXint col, FXuchar dir);
  FXuchar getHeaderArrowDir(FXint col) const;
  bool hasCheckBoxes() const { return (options & FXXCHECKTREE_CHECKBOXES) != 0; }
  widgora::MarkupFonts &getMarkupFonts() const { return *fonts; }

protected:
  // The item's content width of the cell, with padding, check box and icon.
  void cellWidths(const FXFoldingItem *item, FXint depth, std::vector<FXint> &widths) const override;

private:
  widgora::MarkupFonts *fonts = nullptr;
};
