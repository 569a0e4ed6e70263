#pragma once
// The shape the partner, tax and item pickers share: a dialog around one object view whose
// tree offers the book's records, that stores what the user adds or edits in the view when
// the view reports it, keeps its size and the view's columns in its settings, and hands out
// the current record.
//
// A failed store is shown ("Database Error" with the code) and the list is read again from
// the book once the view has finished its own work, so that the list never shows a record
// as stored that is not.
#include <cstdint>

#include <velkano/error.h>
#include <velkano/logger.h>
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>
#include <app/ff_logdomain.h>

class FF_App;
class FF_ObjectView;
typedef struct BE_BOOK BE_BOOK;

class FF_ObjectPicker : public FF_Dialog {
  FXX_DECLARE_ABSTRACT(FF_ObjectPicker)
public:
  enum { ID_VIEW = FF_Dialog::ID_LAST, ID_FILTER, ID_RELOAD, ID_LAST };

  // Settings are kept under settingsName, the view's columns in its sub-group viewGroup.
  FF_ObjectPicker(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts, const char *settingsName,
                  const char *viewGroup);
  ~FF_ObjectPicker() override;

  // The kept size (else the default height plus 200) and the view's columns.
  void init() override;
  void fini() override;

  // Fills the view from the open book (empty without one) and sorts it.
  virtual void reloadList() = 0;

  long onViewInserted(FXObject *, FXSelector, void *);
  long onViewReplaced(FXObject *, FXSelector, void *);
  long onViewOpened(FXObject *, FXSelector, void *);
  long onViewDeleted(FXObject *, FXSelector, void *);
  long onReload(FXObject *, FXSelector, void *);

  FF_ObjectView *getView() const { return view; }

protected:
  // The frame, with the explanation at its top; the picker adds its rows, then its view
  // with setView, which also adds the button row.
  FXVerticalFrame *getFrame() const { return frame; }
  void setView(FF_ObjectView *v);
  // Stores a record the view reports (never NULL) in the open book → 0 or the failing
  // step's code with *stepText set to its message (one "%d").
  virtual int storeInserted(void *record, const char **stepText) = 0;
  virtual int storeReplaced(void *record, const char **stepText) = 0;
  // Before the view edits a record: loads what its dialog shows besides the record.
  virtual void opened(void *record) = 0;
  // Reads the list again once the view's handlers have returned.
  void reloadLater();
  // The version the view's edit dialog started from, NULL outside an edit.
  const void *editBase() const;
  // After a store that succeeded: the table is announced → rv.
  int announce(int rv, int tableType) const;
  // Stores record with the engine's typed write (BE_Book_AddTax, BE_Book_WriteItem, ...) in
  // table of the open book, in an edit of its own → announce's result.
  template <class Record>
  int storeIn(int (*write)(BE_BOOK *, int, Record *, int), int table, void *record) const {
    return announce(write(openBook(), table, static_cast<Record *>(record), 1), table);
  }
  // Stores record in place of the version the view's dialog started from, with the engine's
  // typed replace (BE_Book_ReplaceTax, ...) → announce's result; STV_ERROR_CHANGED when another
  // program changed or deleted the record meanwhile, VELK_ERROR_INVALID without that version.
  template <class Record>
  int replaceIn(int (*replace)(BE_BOOK *, int, Record *, const Record *, int), int table, void *record) const {
    const void *base = editBase();
    if (base == nullptr) return VELK_ERROR_INVALID;
    return announce(replace(openBook(), table, static_cast<Record *>(record), static_cast<const Record *>(base), 1),
                    table);
  }
  // Reads the records of table from the open book into a new list (made by newList, filled
  // by the engine's read) → the list, empty for a table without records; NULL without a book
  // or when the read fails (logged).
  template <class ListPtr, class List>
  ListPtr readList(List *(*newList)(), int (*read)(BE_BOOK *, int, List *), int table) const {
    BE_BOOK *book = openBook();
    if (!book) return nullptr;
    ListPtr list(newList());
    if (int rv = read(book, table, list.get()); rv < 0 && rv != VELK_ERROR_NOT_FOUND) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the records to pick from (%d)", rv);
      return nullptr;
    }
    return list;
  }

  FF_App *app = nullptr;

private:
  // The application's open book, NULL without one.
  BE_BOOK *openBook() const;
  long store(void *record, bool inserted);

  const char *settingsName = nullptr;
  const char *viewGroup = nullptr;
  FXVerticalFrame *frame = nullptr;
  FF_ObjectView *view = nullptr;
};

// The static entries' run: the picker filled and run once; after Ok the current record when
// it was stored (id not 0), else NULL; "User aborted" logged after Cancel.
template <class Record, class Picker>
Record *ffRunPicker(Picker &picker, Record *(*current)(const Picker &), uint32_t (*id)(const Record *),
                    void (*attach)(Record *)) {
  if (!ffRunDialog(
          picker,
          [&] {
            picker.reloadList();
            return 0;
          },
          nullptr)) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "User aborted");
    return nullptr;
  }
  Record *r = current(picker);
  if (!r || id(r) == 0) return nullptr;
  attach(r);
  return r;
}

// A picker's own overrides of the three hooks of FF_ObjectPicker, declared in one line at the end of its
// public part: FF_OBJECT_PICKER_HOOKS() declares the protected storeInserted, storeReplaced
// and opened; what follows it stays protected.
#define FF_OBJECT_PICKER_HOOKS()                                   \
protected:                                                         \
  int storeInserted(void *record, const char **stepText) override; \
  int storeReplaced(void *record, const char **stepText) override; \
  void opened(void *record) override
