#pragma once
// Folding lists whose items carry a type, an id and a row of cells that draw and compare
// themselves.
#include <vector>

#include <fx.h>
#include <velkano/holders.h>
#include <widgora/foldinglist.h>
#include <widgora/foxclass.h>

typedef struct VELK_DATE VELK_DATE;

class FXXFoldingItem : public FXFoldingItem {
  FXX_DECLARE(FXXFoldingItem)
public:
  FXXFoldingItem(const FXString &text, FXIcon *oi = nullptr, FXIcon *ci = nullptr, void *ptr = nullptr)
      : FXFoldingItem(text, oi, ci, ptr) {}
};

class FXXBaseTree;
class FXXBaseTreeItem;

// Cell option bits of the library (the low bits are left to subclasses).
#define FXXBASETREECOLUMN_BOLD 0x00002000u       // bold text (group names)
#define FXXBASETREECOLUMN_OWN_COLOR 0x00004000u  // text in the cell's own colour
#define FXXBASETREECOLUMN_TEXT 0x00008000u       // text or date, left-aligned
#define FXXBASETREECOLUMN_NUMBER 0x00010000u     // number, right-aligned

class FXXBaseTreeColumn {
public:
  explicit FXXBaseTreeColumn(FXuint opts = 0) : opts(opts) {}
  virtual ~FXXBaseTreeColumn();
  // Prepares the cell for a column width (e.g. to wrap); the base does nothing.
  virtual void layoutForWidth(const FXXBaseTree *tree, FXint width);
  virtual void draw(const FXXBaseTree *tree, const FXXBaseTreeItem *item, FXDC &dc, FXint x, FXint y, FXint w, FXint h);
  // Negative, 0 or positive; cells of another kind compare equal.
  virtual int compareTo(const FXXBaseTreeColumn *other) const;

  void setHeight(FXint h) { height = h; }
  FXint getHeight() const { return height; }
  FXuint getOpts() const { return opts; }
  void setTextColor(FXColor c) { textColor = c; }
  FXColor getTextColor() const { return textColor; }

protected:
  // Draws text in the box as the options say (alignment, bold, colour).
  void drawText(const FXXBaseTree *tree, const FXXBaseTreeItem *item, FXDC &dc, FXint x, FXint y, FXint w, FXint h,
                const FXString &text) const;

  FXuint opts;
  FXint height = 0;
  FXColor textColor = 0;
};

class FXXTextColumn : public FXXBaseTreeColumn {
public:
  FXXTextColumn(const char *text, FXuint opts = FXXBASETREECOLUMN_TEXT);
  FXXTextColumn(const FXString &text, FXuint opts = FXXBASETREECOLUMN_TEXT);
  void setText(const char *text) { this->text = text ? text : ""; }
  // The text shown and compared; a cell that makes its text only when it is first needed
  // (drawn, compared or read) overrides this.
  virtual const FXString &getText() const { return text; }
  void draw(const FXXBaseTree *tree, const FXXBaseTreeItem *item, FXDC &dc, FXint x, FXint y, FXint w,
            FXint h) override;
  int compareTo(const FXXBaseTreeColumn *other) const override;

private:
  FXString text;
};

class FXXInt64Column : public FXXBaseTreeColumn {
public:
  FXXInt64Column(FXlong value, FXuint opts = FXXBASETREECOLUMN_NUMBER) : FXXBaseTreeColumn(opts), value(value) {}
  void setValue(FXlong v) { value = v; }
  FXlong getValue() const { return value; }
  void draw(const FXXBaseTree *tree, const FXXBaseTreeItem *item, FXDC &dc, FXint x, FXint y, FXint w,
            FXint h) override;
  int compareTo(const FXXBaseTreeColumn *other) const override;

private:
  FXlong value;
};

class FXXDateColumn : public FXXBaseTreeColumn {
public:
  // The date is copied; NULL shows an empty cell. dateTemplate as VELK_Date_toStringWithTemplate.
  FXXDateColumn(const VELK_DATE *date, const char *dateTemplate, FXuint opts = FXXBASETREECOLUMN_TEXT);
  ~FXXDateColumn() override;
  const FXString &getText() const { return text; }
  void draw(const FXXBaseTree *tree, const FXXBaseTreeItem *item, FXDC &dc, FXint x, FXint y, FXint w,
            FXint h) override;
  int compareTo(const FXXBaseTreeColumn *other) const override;

private:
  velk::DatePtr date;
  FXString text;
};

class FXXBaseTreeItem : public FXXFoldingItem {
  FXX_DECLARE(FXXBaseTreeItem)
  void draw(const FXFoldingList *list, FXDC &dc, FXint x, FXint y, FXint w, FXint h) const override;

public:
  // The item never owns data; it owns its cells.
  FXXBaseTreeItem(FXint type, FXint id, void *data, FXIcon *openIcon = nullptr, FXIcon *closedIcon = nullptr);
  ~FXXBaseTreeItem() override;
  FXint getHeight(const FXFoldingList *list) const override;
  FXint getType() const { return type; }
  FXint getId() const { return id; }
  void appendColumn(FXXBaseTreeColumn *col);
  // Makes room for n cells at once (for a caller that appends many rows of n cells).
  void reserveColumns(FXint n) { columns.reserve(n > 0 ? static_cast<size_t>(n) : 0); }
  // The cells as drawn and sorted; an item that makes its cells only when they are first
  // needed overrides both.
  virtual FXXBaseTreeColumn *getColumn(FXint i) const;
  virtual FXint getNumColumns() const { return static_cast<FXint>(columns.size()); }

private:
  FXint type = 0;
  FXint id = 0;
  std::vector<FXXBaseTreeColumn *> columns;
};

class FXXBaseTree : public FXXFoldingList {
  FXX_DECLARE(FXXBaseTree)
public:
  FXXBaseTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
              FXint w = 0, FXint h = 0);
  ~FXXBaseTree() override;

  long onHeaderClicked(FXObject *, FXSelector, void *);

  void create() override;
  void appendHeader(const char *text, FXIcon *icon = nullptr, FXint size = 100);
  FXXBaseTreeItem *getItemByTypeAndId(FXint type, FXint id) const;
  FXXBaseTreeItem *getCurrentBaseTreeItem() const;
  void expandItems();
  // Sorts by the column whose arrow is set, in its direction; without one the order stays.
  void sortByGuiSettings();
  void setHeaderArrowDir(FXint col, FXint dir);
  FXint getHeaderArrowDir(FXint col) const;

  // Folder icons given to group items made from now on (the tree does not own them).
  void setOpenIcon(FXIcon *icon) { openFolder = icon; }
  void setClosedIcon(FXIcon *icon) { closedFolder = icon; }
  FXIcon *getOpenIcon() const { return openFolder; }
  FXIcon *getClosedIcon() const { return closedFolder; }

protected:
  // The width of a text or date cell's text, with padding and (first column) the icon.
  void cellWidths(const FXFoldingItem *item, FXint depth, std::vector<FXint> &widths) const override;

private:
  FXIcon *openFolder = nullptr;
  FXIcon *closedFolder = nullptr;
};
