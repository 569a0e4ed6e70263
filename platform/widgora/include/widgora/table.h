#pragma once
// FXXTable: a table whose subclass answers per cell. The table keeps rows, columns,
// header, selection and the in-place editor; cell descriptors (ColumnInfo) are asked for
// only for rows that are painted, kept while those rows are near the view, and handed
// back through releaseColumnInfo. Rows are as high as their tallest cell (at most
// setIntOption lines), so a table of any length fills and paints at once.
#include <memory>
#include <vector>

#include <fx.h>

#include <widgora/markup.h>

namespace widgora {
class RowHeights;
}

class FXXTable : public FXScrollArea {
  FXDECLARE(FXXTable)
public:
  // Selector type sent to the target when the first or last visible row changed.
  enum { SEL_VISIBLE_ROWS_CHANGED = 77 };
  enum { ID_HEADER = FXScrollArea::ID_LAST, ID_DELETE_EDITORS, ID_LAST };

  // A cell descriptor made by the subclass for one cell.
  class ColumnInfo {
  public:
    ColumnInfo(FXXTable *table, int row, int col, FXColor background = 0);
    virtual ~ColumnInfo();
    int getRow() const { return row; }
    int getColumn() const { return col; }
    // The cell's background; 0 means the table's colour for the cell.
    FXColor getBackColor() const { return backColor; }
    FXXTable *getTable() const { return table; }
    // Text lines the cell needs.
    virtual int getLines() const { return 1; }
    // Width the cell's content needs, without the cell's padding (base: 0).
    virtual FXint getWidth() const { return 0; }
    // Paints the cell's content (the background is already filled).
    virtual void draw(FXDC &dc, FXint x, FXint y, FXint w, FXint h, FXColor textColor) const;

  protected:
    FXXTable *table;
    int row;
    int col;
    FXColor backColor;
  };

  // A cell of text with mark-up (see widgora/markup.h) and line breaks.
  class ColumnInfoText : public ColumnInfo {
  public:
    ColumnInfoText(FXXTable *table, int row, int col, const FXString &text, FXColor background);
    ColumnInfoText(FXXTable *table, int row, int col, const FXString &text, int background);
    const FXString &getText() const { return text; }
    int getLines() const override;
    FXint getWidth() const override;
    void draw(FXDC &dc, FXint x, FXint y, FXint w, FXint h, FXColor textColor) const override;

  private:
    FXString text;
    widgora::MarkupText markup;
  };

  // A cell of icons drawn side by side, in the order added; the icons stay the caller's.
  class ColumnInfoIcons : public ColumnInfo {
  public:
    ColumnInfoIcons(FXXTable *table, int row, int col, FXColor background);
    void addIcon(FXIcon *icon);
    int getNumIcons() const { return static_cast<int>(icons.size()); }
    // The index-th icon added; NULL out of range.
    FXIcon *getIcon(int index) const { return index >= 0 && index < getNumIcons() ? icons[index] : nullptr; }
    FXint getWidth() const override;
    // The index of the icon drawn at x (from the left edge of the content); -1 for none.
    int iconAt(FXint x) const;
    void draw(FXDC &dc, FXint x, FXint y, FXint w, FXint h, FXColor textColor) const override;

  private:
    std::vector<FXIcon *> icons;
  };

  // Selected rows as ranges of consecutive rows in ascending order.
  class Selection {
  public:
    class Range {
    public:
      int getFirstRow() const { return first; }
      int getLastRow() const { return last; }
      const Range *getNext() const { return next; }

    private:
      friend class Selection;
      int first = 0;
      int last = 0;
      const Range *next = nullptr;
    };
    Selection() = default;
    Selection(const Selection &) = delete;
    Selection &operator=(const Selection &) = delete;
    const Range *getFirstRange() const { return ranges.empty() ? nullptr : &ranges.front(); }
    bool isRowSelected(int row) const;
    bool isEmpty() const { return ranges.empty(); }
    void clear() { ranges.clear(); }
    void addRows(int first, int last);
    void removeRows(int first, int last);
    void clip(int numRows);

  private:
    void link();
    std::vector<Range> ranges;
  };

protected:
  FXHeader *header = nullptr;
  FXFont *font = nullptr;
  FXColor textColor = 0;
  FXColor selbackColor = 0;
  FXColor seltextColor = 0;
  FXColor gridColor = 0;
  // Row layout state: rows from layoutFirstRow on get their heights anew; the two flags ask
  // for a new row layout and a new column layout. Subclasses reset them after sorting
  // (counter 0, both flags set).
  int layoutFirstRow = 0;
  bool relayoutRows = true;
  bool relayoutColumns = true;

  FXXTable();

public:
  FXXTable(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
           FXint w = 0, FXint h = 0, FXint pl = DEFAULT_MARGIN, FXint pr = DEFAULT_MARGIN, FXint pt = DEFAULT_MARGIN,
           FXint pb = DEFAULT_MARGIN);
  ~FXXTable() override;

  long onPaint(FXObject *, FXSelector, void *);
  long onLeftBtnPress(FXObject *, FXSelector, void *);
  long onLeftBtnRelease(FXObject *, FXSelector, void *);
  long onRightBtnPress(FXObject *, FXSelector, void *);
  long onRightBtnRelease(FXObject *, FXSelector, void *);
  long onKeyPress(FXObject *, FXSelector, void *);
  long onHeaderClicked(FXObject *, FXSelector, void *);
  long onHeaderChanged(FXObject *, FXSelector, void *);
  long onFocusIn(FXObject *, FXSelector, void *);
  long onFocusOut(FXObject *, FXSelector, void *);
  // Handlers subclasses map for the key events of their text editors: Return accepts,
  // Escape cancels, others go to the editor; the releases of those keys stay with the table.
  long onEditorKeyPress(FXObject *, FXSelector, void *);
  long onEditorKeyRelease(FXObject *, FXSelector, void *);
  long onDeleteEditors(FXObject *, FXSelector, void *);
  // The tool tip of the cell under the pointer (getCellTip).
  long onQueryTip(FXObject *, FXSelector, void *);
  // A move onto another tip (another icon of a cell, another cell) asks for the GUI update
  // that shows it: the tip window reads the tip again only then.
  long onMotion(FXObject *, FXSelector, void *);

  void create() override;
  void layout() override;
  FXint getContentWidth() override;
  FXint getContentHeight() override;
  FXint getDefaultWidth() override;
  // The width the table needs to show its captions and the cells of its first rows whole,
  // each column at most maxColumn, with its vertical scroll bar: a window that holds the
  // table may size itself by it (the columns are fitted to the width it gets).
  FXint getNeededWidth(FXint maxColumn);
  FXint getDefaultHeight() override;
  bool canFocus() const override { return true; }
  void moveContents(FXint x, FXint y) override;

  // The subclass's hooks, in this order.
  virtual void setNumberOfRows(int rows);
  virtual void addColumn(const FXString &headerText, int width);
  virtual void sortByColumn(int col, bool up);
  virtual void clearItems();
  virtual ColumnInfo *getColumnInfo(int row, int col);
  virtual void releaseColumnInfo(ColumnInfo *info);
  virtual FXWindow *getEditor(int row, int col);
  virtual void setFromEditor(ColumnInfo *info, FXWindow *editor);
  virtual void releaseEditor(int row, int col, FXWindow *editor);
  // Tool tip of a cell, x the pointer's distance from the left edge of the cell's content
  // (icons and text start there); "" for none (the base).
  virtual FXString getCellTip(int row, int col, FXint x);

  int getNumberOfRows() const { return numRows; }
  int getNumberOfColumns() const;
  int getCurrentRow() const { return currentRow; }
  int getCurrentColumn() const { return currentCol; }
  void setCurrentItem(int row, int col, bool notify = false);
  const Selection &getSelection() const { return selection; }
  void selectRows(int first, int last, bool notify = false);
  void deselectAll(bool notify = false);
  bool isRowSelected(int row) const { return selection.isRowSelected(row); }
  void makeRowVisible(int row);

  // Cell colours by row and column parity (0 even, 1 odd).
  FXColor getCellBackColor(int row, int col) const;
  void setCellBackColor(int rowParity, int colParity, FXColor color);
  // Colour slots of marks 0-3, by row parity and state (0 normal, 1 selected).
  void setMarkColor(int mark, FXColor color);
  void setMarkColor(int mark, FXColor color, int rowParity, int state);
  FXColor getMarkColor(int mark, int rowParity = 0, int state = 0) const;

  FXFont *getFont() const { return font; }
  FXColor getTextColor() const { return textColor; }
  FXColor getSelBackColor() const { return selbackColor; }
  FXColor getSelTextColor() const { return seltextColor; }

  // The greatest number of text lines a row shows (at least 1).
  void setIntOption(int maxLines);
  int getIntOption() const { return maxLines; }
  // With auto-resize on (the default) the last column grows to fill the width.
  void setAutoResize(bool on);
  bool getAutoResize() const { return autoResize; }
  // Until widths are kept for the user (restored from the settings, or a column dragged),
  // the columns take the width of their caption and their widest cell among the first rows
  // whenever the rows or columns change, the widest giving way where they do not fit the
  // visible width together.
  void setColumnsKept(bool kept) { columnsKept = kept; }
  bool getColumnsKept() const { return columnsKept; }

  // Cached descriptors: all of them, or one row's, are released and asked for again.
  void releaseAllRowInfos();
  void modifiedRowInfo(int row);
  void updateRow(int row);
  // Forgets descriptors and row heights and repaints.
  void rebuild();
  using FXWindow::update;

  // In-place editing of one cell.
  bool startInput(int row, int col);
  // setFromEditor, releaseEditor, then SEL_REPLACED with the cell's descriptor.
  void acceptInput(bool notify);
  // Only releases the editor.
  void cancelInput(bool notify);
  bool isEditing() const { return editor != nullptr; }
  FXWindow *getCurrentEditor() const { return editor; }

  // Header.
  FXHeader *getHeader() const { return header; }
  int getNumHeaders() const;
  int getHeaderSize(int col) const;
  void setHeaderSize(int col, int size);
  // 1 up, 0 down, 2 none.
  int getHeaderArrowDir(int col) const;
  void setHeaderArrowDir(int col, int dir);
  // Sorts by the column whose arrow is set; without one the order stays.
  void sort();

  // Rows at the top and bottom edge of the view (-1 for an empty table).
  int getFirstVisibleRow() const { return firstVisible; }
  int getLastVisibleRow() const { return lastVisible; }
  // Row at y in the window, or -1; column at x, or -1.
  int rowAtY(FXint y) const;
  int colAtX(FXint x) const;
  // Top of a row in window coordinates and its height.
  FXint rowY(int row) const;
  FXint rowHeight(int row) const;
  // Number of rows whose descriptors are held now.
  int getNumCachedRows() const { return static_cast<int>(cachedRows.size()); }
  widgora::MarkupFonts &getMarkupFonts() { return *fonts; }

private:
  struct RowInfo {
    std::vector<ColumnInfo *> cells;
    int lines = 1;
  };

  void init();
  FXint lineHeight() const;
  FXint heightOfLines(int lines) const;
  RowInfo *rowInfo(int row);
  void releaseRow(int row);
  void trimCache();
  void applyRowLayout();
  void stretchLastColumn();
  void fitColumns();
  // Each column's caption and the widest of its cells in rows first .. below last (a column
  // with no cell keeps the width it was given).
  void neededWidths(int first, int last, std::vector<FXint> &caption, std::vector<FXint> &need);
  void updateVisibleRows();
  void cellRect(int row, int col, FXint &x, FXint &y, FXint &w, FXint &h) const;
  // The tip of the cell at the viewport's point (cx, cy); empty where none.
  FXString tipAt(FXint cx, FXint cy);
  void placeEditor();
  void finishInput(bool accept, bool notify);
  long editorKey(FXObject *sender, FXSelector sel, FXEvent *ev);
  // Tab in an editor: accepts the edit and puts the cell cursor on the next cell (back:
  // the one before), on to the next row after the last column.
  void tabFromEditor(bool back);
  bool tabToCell(bool back);
  // Makes the cell current, selects its row and scrolls it into view.
  void moveToCell(int row, int col);
  // A character typed on the table opens the current cell's editor with it → whether it did.
  bool typeIntoCell(FXEvent *ev);
  void makeColumnVisible(int col);
  // Whether the focus of the top-level window is on the table or inside it.
  bool focusInside() const;

  int numRows = 0;
  std::vector<RowInfo *> rowInfos;
  std::vector<int> cachedRows;
  std::unique_ptr<widgora::RowHeights> heights;
  std::unique_ptr<widgora::MarkupFonts> fonts;
  Selection selection;
  int currentRow = -1;
  int currentCol = -1;
  int anchorRow = -1;
  int firstVisible = -1;
  int lastVisible = -1;
  int maxLines = 4;
  bool autoResize = true;
  bool columnsKept = false;
  bool fitPending = true;
  FXString tipUnderPointer;
  FXColor cellBack[2][2];
  FXColor markColors[4][2][2];
  FXWindow *editor = nullptr;
  int editRow = -1;
  int editCol = -1;
  bool finishing = false;
  std::vector<FXWindow *> pendingEditors;  // released editors, deleted by a chore
};
