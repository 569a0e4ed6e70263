#pragma once
// What the three group dialogs share: the name of one group of a group table, its parent
// chosen in a tree of the table's other groups and, for two kinds, its type. The dialogs
// never write the book; the caller adds or writes the group.
#include <widgora/foxclass.h>

#include <cstdint>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>

class FF_App;
class FF_GroupTree;
typedef struct BE_GROUP BE_GROUP;

class FF_GroupDialog : public FF_Dialog {
  FXX_DECLARE(FF_GroupDialog)
public:
  enum { ID_TYPE = FF_Dialog::ID_LAST, ID_NAME, ID_TREE, ID_LAST };

  // typeLabels: the translation keys of the type combo's entries (the position is the
  // stored type), ended by NULL; NULL for a dialog without a type.
  FF_GroupDialog(FF_App *app, FXWindow *owner, const FXString &title, int groupTable, const char *const *typeLabels,
                 FXuint opts);

  // toGui: Lists the table's groups but the group itself and its descendants, selects its parent,
  // shows its type and name → 0. Without a book the tree stays empty.
  // checkInput: VELK_ERROR_INVALID for an empty name (logged "Empty name"; unless quiet, an "Input
  // Error" box says so and the name field gets the focus).
  // fromGui: Type, simplified name and parent (the first selected group, 0 for none) into group →
  // 0, or VELK_ERROR_INVALID for an empty name. When the table's groups could not be read
  // (or no book is open), the group keeps its parent: an empty tree says nothing about it.
  FF_RECORD_DIALOG_IO(BE_GROUP);

  // Enter in the name field: only logged.
  long onCmdName(FXObject *, FXSelector, void *);

  FXint getDefaultHeight() override;

protected:
  // The static entries' run: toGui, the modal run (Ok ends it only once the check passes),
  // fromGui.
  static bool run(FF_GroupDialog &dialog, BE_GROUP *group);

private:
  FF_DIALOG_WIDGET(FXComboBox, typeCombo, getTypeCombo);
  FF_DIALOG_WIDGET(FXTextField, nameField, getNameField);
  FF_DIALOG_WIDGET(FF_GroupTree, parentTree, getParentTree);

  FF_App *app = nullptr;
  int groupTable = 0;
  int typeCount = 0;
  bool groupsRead = false;
};

// The group dialog of one group table whose groups have a type: FF_TYPED_GROUP_DIALOG(cls)
// declares the class with the constructor cls(FF_App *app, FXWindow *owner, const FXString
// &title, FXuint opts = DECOR_ALL) and the static entry editGroup(app, owner, title, group),
// which runs the dialog on group until a name is given (true, group written) or the user
// cancels (false, group untouched); it opens at its default size and keeps no settings.
// FF_TYPED_GROUP_DIALOG_IMPLEMENT(cls, groupTable, typeLabels) defines them for the table
// and the type keys (as FF_GroupDialog takes them).
#define FF_TYPED_GROUP_DIALOG(cls)                                                               \
  class cls : public FF_GroupDialog {                                                            \
    FXX_DECLARE(cls)                                                                             \
  public:                                                                                        \
    cls(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);           \
                                                                                                 \
  private:                                                                                       \
    friend FF_DialogEntries ffBuiltInDialogs();                                                  \
    static bool editGroup(FF_App *app, FXWindow *owner, const FXString &title, BE_GROUP *group); \
  }
#define FF_TYPED_GROUP_DIALOG_IMPLEMENT(cls, groupTable, typeLabels)                          \
  FXIMPLEMENT(cls, FF_GroupDialog, nullptr, 0)                                                \
  cls::cls(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)                  \
      : FF_GroupDialog(app, owner, title, groupTable, typeLabels, opts) {}                    \
  bool cls::editGroup(FF_App *app, FXWindow *owner, const FXString &title, BE_GROUP *group) { \
    cls dialog(app, ffDialogOwner(owner), title);                                             \
    return run(dialog, group);                                                                \
  }
