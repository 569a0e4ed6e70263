#pragma once
// What the manager dialogs share: a list view of book records filling the dialog and one
// closing button below it. A view that reports its records to the dialog (id 62) has each
// change stored at once: a failure is shown ("Database Error"), a success broadcasts the
// table. Closing undoes nothing.
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>

class FF_App;
class FF_ObjectView;

class FF_ManageDialog : public FF_Dialog {
  FXX_DECLARE_ABSTRACT(FF_ManageDialog)
public:
  // The view reports to the dialog with this id; the closing button is the dialog's Ok.
  enum { ID_VIEW = FF_Dialog::ID_LAST, ID_LAST };
  static_assert(ID_VIEW == 62, "the view of a manager dialog reports with id 62");

  ~FF_ManageDialog() override;

  FF_App *getFFApp() const { return app; }
  // Fills the view from the book.
  virtual void reload() = 0;
  // Runs the dialog with its view filled first → true when it ended with the closing button.
  bool run();

  long onViewInserted(FXObject *, FXSelector, void *);
  long onViewReplaced(FXObject *, FXSelector, void *);
  long onViewDeleted(FXObject *, FXSelector, void *);
  long onViewOpened(FXObject *, FXSelector, void *);

protected:
  FF_ManageDialog(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts);
  // The frame the subclass puts its view into.
  FXVerticalFrame *getFrame() const { return frame; }
  // After the view: the separator and the "Close" button (the default button, at the right),
  // the same in every manager.
  void addCloseButton();
  // Makes the dialog the view's target and keeps its size and column settings under name.
  void manageView(FF_ObjectView *view, const char *name, const FF_FallbackSize &fallback);

  // The book writes of the records the view reports → 0 or the book's negative code; the
  // base shows no box for a view that reports none of a kind.
  virtual int addRecord(void *record);
  virtual int writeRecord(void *record);
  virtual int deleteRecord(void *record);
  // The table the records live in (broadcast after a successful write).
  virtual int recordTable() const = 0;

private:
  // Shows a failed store, or broadcasts the table → 1 (handled).
  long afterStore(int rv, const char *step);

  FF_App *app = nullptr;
  FXVerticalFrame *frame = nullptr;
};
