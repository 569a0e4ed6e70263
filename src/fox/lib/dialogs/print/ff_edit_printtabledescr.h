#pragma once
// Edits one print table description: the page template a kind of business document is
// printed on (picked from the template files of the user data folder), the texts put before
// and after the item table, the item fields that make the table's columns and their order,
// and the body of the e-mail that sends the document. Works on the caller's description and
// stores nothing itself.
//
// Column names the dialog does not know (and names written in another case) are kept as
// they are: such a name is shown as an extra entry of its row, and a row the user leaves
// alone is written back with the text it was read with.
#include <widgora/foxclass.h>

#include <string>
#include <vector>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>

class FF_App;
class FF_PrintDocView;
class ThemeComboBox;
typedef struct BR_PRINT_TABLEDESCR BR_PRINT_TABLEDESCR;
typedef struct BE_UTILS_FIELDDESCRIPTION BE_UTILS_FIELDDESCRIPTION;

class FF_EditPrintTableDescr : public FF_Dialog {
  FXX_DECLARE(FF_EditPrintTableDescr)
public:
  enum {
    ID_TABBOOK = FF_Dialog::ID_LAST,
    ID_TEXT,  // the prologue and the epilogue editor
    ID_EMAIL = ID_TEXT + 2,
    ID_COLUMN_FIRST = ID_TEXT + 6,  // plus the row index: the column choices
  };
  // The tabs, in order.
  enum Tab { TAB_TEMPLATE, TAB_PROLOGUE, TAB_COLUMNS, TAB_EPILOGUE, TAB_EMAIL };

  // One column row per entry of fields (fieldCount entries, the caller keeps the table).
  FF_EditPrintTableDescr(FXWindow *owner, const FXString &title, const BE_UTILS_FIELDDESCRIPTION *fields,
                         int fieldCount);

  // The kept size (else the default height plus 100, and at least the size that shows every
  // column row) and the template view's columns (sub-group "docView"; without it they are
  // fitted to the templates toGui lists).
  void init() override;
  void fini() override;

  // Fills the template view from every "*.db" file below "templates/printdocs" of the user
  // data folder (a file that cannot be read is left out); the template that was current
  // stays current.
  void reloadTemplates();
  // toGui: Shows descr: its template selected (found by name, ignoring case; none when unknown),
  // its column list over the rows (empty names skipped), its three texts → 0.
  // checkInput: A template must be chosen and at least one column set; unless quiet the user is told on
  // the tab that needs it → 0 or VELK_ERROR_BAD_DATA.
  // fromGui: The choices into descr: the template's name, the column names in row order without the
  // rows left at "(select)", the texts as typed (empty: none) → 0, or VELK_ERROR_BAD_DATA
  // with descr untouched when no template is chosen.
  FF_RECORD_DIALOG_IO(BR_PRINT_TABLEDESCR);

  const BE_UTILS_FIELDDESCRIPTION *getFieldDescriptions() const { return fields; }
  int getColumnCount() const { return static_cast<int>(rows.size()); }
  ThemeComboBox *getColumnChoice(int row) const { return rows[static_cast<size_t>(row)].choice; }

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog on descr with the item field descriptions: true after Ok with descr
  // written, false after Cancel with descr untouched.
  static bool editPrintTableDescr(FF_App *app, FXWindow *owner, const FXString &title, BR_PRINT_TABLEDESCR *descr);

public:
  // The same with the caller's field descriptions (fieldCount entries).
  static bool editWithFieldDescriptions(FF_App *app, FXWindow *owner, const FXString &title, BR_PRINT_TABLEDESCR *descr,
                                        int fieldCount, const BE_UTILS_FIELDDESCRIPTION *fields);

private:
  FF_DIALOG_WIDGET(FXTabBook, tabBook, getTabBook);
  FF_DIALOG_WIDGET(FF_PrintDocView, docView, getDocView);
  FF_DIALOG_WIDGET(FXText, prologue, getPrologue);
  FF_DIALOG_WIDGET(FXText, epilogue, getEpilogue);
  FF_DIALOG_WIDGET(FXText, emailBody, getEmailBody);

  // A column row: its choice, and the name it was shown with and that name's entry (0 when
  // it showed "(select)").
  struct ColumnRow {
    ThemeComboBox *choice = nullptr;
    std::string shownName;
    int shownEntry = 0;
  };
  void resetChoice(ColumnRow &row);
  void showColumn(ColumnRow &row, const std::string &name);
  std::string chosenName(const ColumnRow &row) const;

  const BE_UTILS_FIELDDESCRIPTION *fields = nullptr;
  int fieldCount = 0;
  std::vector<ColumnRow> rows;
  // Names after the last row: kept, in order, behind the rows' names.
  std::vector<std::string> extraNames;
  FXScrollWindow *columnScroll = nullptr;
  FXMatrix *columnMatrix = nullptr;
};
