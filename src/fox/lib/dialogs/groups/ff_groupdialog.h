#pragma once
// What the three group dialogs share: the name of one group of a group table, its parent
// chosen in a tree of the table's other groups and, for two kinds, its type. The dialogs
// never write the book; the caller adds or writes the group.
#include <widgora/foxclass.h>

#include <cstdint>

#include <app/ff_dialog.h>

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
                 FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs,
                 FXint vs);

  // Lists the table's groups but the group itself and its descendants, selects its parent,
  // shows its type and name → 0. Without a book the tree stays empty.
  int toGui(const BE_GROUP *group);
  // VELK_ERROR_INVALID for an empty name (logged "Empty name"; unless quiet, an "Input
  // Error" box says so and the name field gets the focus).
  int checkInput(bool quiet) override;
  // Type, simplified name and parent (the first selected group, 0 for none) into group →
  // 0, or VELK_ERROR_INVALID for an empty name. When the table's groups could not be read
  // (or no book is open), the group keeps its parent: an empty tree says nothing about it.
  int fromGui(BE_GROUP *group);

  // Enter in the name field: only logged.
  long onCmdName(FXObject *, FXSelector, void *);

  FXint getDefaultHeight() override;

  FXComboBox *getTypeCombo() const { return typeCombo; }
  FXTextField *getNameField() const { return nameField; }
  FF_GroupTree *getParentTree() const { return parentTree; }

protected:
  // The static entries' run: toGui, the modal run (Ok ends it only once the check passes),
  // fromGui.
  static bool run(FF_GroupDialog &dialog, BE_GROUP *group);

private:
  FF_App *app = nullptr;
  int groupTable = 0;
  int typeCount = 0;
  FXComboBox *typeCombo = nullptr;
  FXTextField *nameField = nullptr;
  FF_GroupTree *parentTree = nullptr;
  bool groupsRead = false;
};
