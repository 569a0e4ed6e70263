#pragma once
// Edits one print-document template: its category and name, its pages (cover, first and
// following pages) with their size, and on each page its boxes with place, size, font size
// and HTML content. The current page is drawn to scale on a canvas where a box is picked,
// moved and resized with the mouse; the fields beside it show and set the same values. The
// dialog works on its own copy; the caller's template changes only when the user accepts.
#include <widgora/foxclass.h>

#include <memory>

#include <print/br_print_doc.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>
#include <app/ff_menucommand.h>
#include <dialogs/business/ff_printdocgeometry.h>

class FF_PrintDocView;
typedef struct BR_PRINT_PAGE BR_PRINT_PAGE;
typedef struct BR_PRINT_BOX BR_PRINT_BOX;

class FF_EditPrintDoc : public FF_Dialog {
  FXX_DECLARE(FF_EditPrintDoc)
public:
  enum {
    ID_CANVAS = FF_Dialog::ID_LAST,
    ID_CATEGORY,
    ID_NAME,
    ID_PAGE_WIDTH,
    ID_PAGE_HEIGHT,
    ID_CURRENT_PAGE,
    ID_ADD_COVER_PAGE,
    ID_ADD_FIRST_PAGE,
    ID_ADD_FOLLOWING_PAGE,
    ID_BOX_X,
    ID_BOX_Y,
    ID_BOX_WIDTH,
    ID_BOX_HEIGHT,
    ID_BOX_FONT_SIZE,
    ID_BOX_CONTENT,
    ID_BOX_ENTER,
    ID_ADD_CONTENT_BOX,
    ID_ADD_USER_BOX_5 = ID_ADD_CONTENT_BOX + 10,
    ID_LAST
  };
  static constexpr int kPageEntryCount = 3;
  static constexpr int kBoxEntryCount = 11;

  FF_EditPrintDoc(FXApp *app, const FXString &title);
  ~FF_EditPrintDoc() override;

  void create() override;
  void layout() override;
  // Sizes the dialog to its default size widened by 400 pixels for the canvas (and higher
  // by room for the explanation), unless a kept size is found.
  void init() override;

  // Takes a copy of doc to work on and shows its first page and that page's first box → 0.
  int setDoc(const BR_PRINT_DOC *doc);
  // Category and name must not be empty (simplified); unless quiet the user is told and the
  // field gets the focus → 0 or VELK_ERROR_BAD_DATA.
  int checkInput(bool quiet) override;
  // The working copy into doc: its pages and boxes, the simplified category and name; its
  // file name stays → 0, VELK_ERROR_NO_DATA without a working copy, or the check's code.
  int fromGui(BR_PRINT_DOC *doc);

  // The n-th page of the working copy (from 0), the n-th box of a page, or NULL.
  BR_PRINT_PAGE *getPage(int n) const;
  BR_PRINT_BOX *getBox(int page, int n) const;
  // Makes the n-th page (box of the current page) current and shows it; nothing when there
  // is none.
  void setCurrentPage(int n);
  void setCurrentBox(int n);
  int getCurrentPage() const { return currentPage; }
  int getCurrentBox() const { return currentBox; }
  double getScaleX() const { return scaleX; }
  double getScaleY() const { return scaleY; }
  unsigned getDragMode() const { return dragMode; }
  const BR_PRINT_DOC *getWorkingCopy() const { return doc.get(); }

  FXTextField *getBoxField(int i) const { return boxFields[i]; }  // X, Y, Width, Height, Font Size
  FF_MenuCommand *getPageEntry(int i) const { return pageEntries[i]; }
  FF_MenuCommand *getBoxEntry(int i) const { return boxEntries[i]; }
  // The cursor the canvas shows for a drag mode.
  FXCursor *cursorFor(unsigned mode) const;

  long onPaint(FXObject *, FXSelector, void *);
  long onMotion(FXObject *, FXSelector, void *);
  long onLeftBtnPress(FXObject *, FXSelector, void *);
  long onLeftBtnRelease(FXObject *, FXSelector, void *);
  long onRightBtnRelease(FXObject *, FXSelector, void *);
  long onCmdPageSize(FXObject *, FXSelector, void *);
  long onCmdCurrentPage(FXObject *, FXSelector, void *);
  long onCmdAddPage(FXObject *, FXSelector, void *);
  long onCmdAddBox(FXObject *, FXSelector, void *);
  long onCmdBoxValues(FXObject *, FXSelector, void *);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog on doc: true after Ok with doc rewritten from the working copy, false
  // after Cancel with doc untouched (false without a window when doc is NULL). The dialog
  // belongs to app; owner is not used.
  static bool editPrintDoc(FXApp *app, FF_PrintDocView *owner, const FXString &title, BR_PRINT_DOC *doc);

  FF_DIALOG_WIDGET(FXCanvas, canvas, getCanvas);
  FF_DIALOG_WIDGET(FXTextField, categoryField, getCategoryField);
  FF_DIALOG_WIDGET(FXTextField, nameField, getNameField);
  FF_DIALOG_WIDGET(FXLabel, pageTypeLabel, getPageTypeLabel);
  FF_DIALOG_WIDGET(FXTextField, pageWidthField, getPageWidthField);
  FF_DIALOG_WIDGET(FXTextField, pageHeightField, getPageHeightField);
  FF_DIALOG_WIDGET(FXSpinner, pageSelector, getPageSelector);
  FF_DIALOG_WIDGET(FXLabel, boxTypeLabel, getBoxTypeLabel);
  FF_DIALOG_WIDGET(FXTextField, contentField, getContentField);

  void showDoc();
  void showPageEntries();
  void showPage(const BR_PRINT_PAGE *page);
  void showBox(const BR_PRINT_BOX *box);
  void setMoveMode(unsigned mode);
  void updateScale();
  void setPageRange();

  br::PrintDocPtr doc;
  int currentPage = 0;
  int currentBox = 0;
  double scaleX = 1.0;
  double scaleY = 1.0;
  unsigned dragMode = FF_PRINT_DRAG_NONE;
  double grabDx = 0;
  double grabDy = 0;
  FF_PrintRect grabRect;

  std::unique_ptr<FXCursor> leftRightCursor;
  std::unique_ptr<FXCursor> upDownCursor;
  std::unique_ptr<FXCursor> moveCursor;
  std::unique_ptr<FXCursor> arrowCursor;
  std::unique_ptr<FXMenuPane> pageMenu;
  std::unique_ptr<FXMenuPane> boxMenu;

  FXTextField *boxFields[5] = {};
  FF_MenuCommand *pageEntries[kPageEntryCount] = {};
  FF_MenuCommand *boxEntries[kBoxEntryCount] = {};
};
