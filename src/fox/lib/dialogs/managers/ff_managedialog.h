#pragma once
// What the manager dialogs share: a list view of book records filling the dialog and one
// closing button below it. A view that reports its records to the dialog (id 62) has each
// change stored at once: a failure is shown ("Database Error"), a success broadcasts the
// table. Closing undoes nothing.
#include <velkano/error.h>
#include <velkano/logger.h>
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>
#include <app/ff_logdomain.h>

class FF_App;
class FF_ObjectView;
typedef struct BE_BOOK BE_BOOK;

class FF_ManageDialog : public FF_Dialog {
  FXX_DECLARE_ABSTRACT(FF_ManageDialog)
public:
  // The view reports to the dialog with this id; the closing button is the dialog's Ok.
  enum { ID_VIEW = FF_Dialog::ID_LAST, ID_RELOAD, ID_LAST };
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
  long onReload(FXObject *, FXSelector, void *);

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
  // base shows no box for a view that reports none of a kind. A write names the version its
  // dialog started from, a delete the version the view shows: the book refuses either when
  // another program changed or deleted the record meanwhile (STV_ERROR_CHANGED).
  virtual int addRecord(void *record);
  virtual int writeRecord(void *record, const void *base);
  virtual int deleteRecord(void *record);
  // The table the records live in (broadcast after a successful write).
  virtual int recordTable() const = 0;
  // The failed delete in words that name the kind of record, with one "%d" for the code.
  virtual const char *deleteStep() const;
  // Stores record with the engine's typed write (BE_Book_AddTax, BE_Book_WriteItem, ...) in
  // table of the open book, in an edit of its own → the write's code.
  template <class Record>
  int storeIn(int (*write)(BE_BOOK *, int, Record *, int), int table, void *record) const {
    return write(openBook(), table, static_cast<Record *>(record), 1);
  }
  // Stores record in place of base, the version read before (record NULL: deletes base), with
  // the engine's typed replace (BE_Book_ReplaceTax, ...) in an edit of its own → its code;
  // without a base nothing is stored (VELK_ERROR_INVALID).
  template <class Record>
  int replaceIn(int (*replace)(BE_BOOK *, int, Record *, const Record *, int), int table, void *record,
                const void *base) const {
    if (base == nullptr) return VELK_ERROR_INVALID;
    return replace(openBook(), table, static_cast<Record *>(record), static_cast<const Record *>(base), 1);
  }

  // Reads the records of table from the open book into a new list (made by newList, filled
  // by the engine's read) → the list; NULL without a book or when the read fails ("Error
  // reading <what> (%d)" logged).
  template <class ListPtr, class List>
  ListPtr readList(List *(*newList)(), int (*read)(BE_BOOK *, int, List *), int table, const char *what) const {
    BE_BOOK *book = openBook();
    if (book == nullptr) return nullptr;
    ListPtr list(newList());
    if (int rv = read(book, table, list.get()); rv < 0) {
      VELK_LOG_INFO(FF_LOG_DOMAIN, "Error reading %s (%d)", what, rv);
      return nullptr;
    }
    return list;
  }

private:
  // The application's open book, NULL without one.
  BE_BOOK *openBook() const;
  // Shows a failed store, or broadcasts the table → 1 (handled).
  long afterStore(int rv, const char *step);
  // A failed write of an edited record: shown in words, the view's answer (the user's input
  // offered again, or the list read anew once the view's handler has returned).
  long afterReplace(int rv, const char *step);

  FF_App *app = nullptr;
  FXVerticalFrame *frame = nullptr;
};

// The members every manager declares the same way, in one line at the head of its class:
// FF_MANAGE_DIALOG(FF_ManageTaxes) declares FXX_DECLARE(FF_ManageTaxes), then public: the
// destructor and `void reload() override`, which fills the view from the book (empty
// without one; a failed read is logged). Constructor and static entry follow it.
#define FF_MANAGE_DIALOG(Class) \
  FXX_DECLARE(Class)            \
public:                         \
  ~Class() override;            \
  void reload() override
// The book writes of a manager whose view adds and edits records, declared in one line:
// FF_MANAGE_DIALOG_WRITES() declares the protected addRecord and writeRecord overrides;
// what follows it stays protected.
#define FF_MANAGE_DIALOG_WRITES()       \
protected:                              \
  int addRecord(void *record) override; \
  int writeRecord(void *record, const void *base) override
