#pragma once
// The frame of the object list views: an object tree on the left and a column of push
// buttons on the right ("Add Group", "Edit Group", "Delete Group" where the view has groups,
// then the object's "Add", "Edit" and "Delete"). Every view is this frame with a kind: a
// constant FF_ObjectViewKind that gives its texts, its group table and the tables it
// signals. The frame runs the group dialogs, keeps the buttons in step with the current item,
// keeps the column settings and tells the target about the records of the view; what a view
// does with its own records is written once, as function templates over a small Rows
// struct, in views/ff_objectviewops.h.
//
// Re-entrancy: while a view runs one of its dialogs or notifies its target, isEditing() is
// true; an owner that reloads the view all the same loses the view no record: the handler
// holds its own reference on the record and finds the record's item again after every
// message and every dialog, and stops when the item is gone.
#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include <fx.h>
#include <velkano/dbnode.h>

class FF_App;
class FF_GroupTree;
class ThemeButton;
typedef struct BE_GROUP BE_GROUP;

// The message ids every view shares: the tree, the object buttons and the group buttons.
enum FF_ObjectViewId {
  FF_OBJECTVIEW_ID_TREE = 54,
  FF_OBJECTVIEW_ID_ADD_OBJECT = 55,
  FF_OBJECTVIEW_ID_EDIT_OBJECT = 56,
  FF_OBJECTVIEW_ID_DELETE_OBJECT = 57,
  FF_OBJECTVIEW_ID_ADD_GROUP = 58,
  FF_OBJECTVIEW_ID_EDIT_GROUP = 59,
  FF_OBJECTVIEW_ID_DELETE_GROUP = 60,
};

// Raises a view's editing flag for its lifetime; a nested raise leaves it raised.
class FF_EditingScope {
public:
  explicit FF_EditingScope(bool &f) : flag(f), before(f) { flag = true; }
  ~FF_EditingScope() { flag = before; }
  FF_EditingScope(const FF_EditingScope &) = delete;
  FF_EditingScope &operator=(const FF_EditingScope &) = delete;

private:
  bool &flag;
  bool before;
};

// The button column of every view (packed to one width, margins and spacing 4) and its
// buttons (translated text, no icon, margins 2).
FXVerticalFrame *ffViewButtonColumn(FXComposite *view);
ThemeButton *ffViewButton(FXComposite *column, const char *text, FXObject *tgt, FXSelector id);

// The group items of a tree by group id.
using FF_GroupItemIndex = std::unordered_map<uint32_t, FXFoldingItem *>;
// The item of group gid, NULL for 0 or a group without item.
inline FXFoldingItem *ffGroupItemOf(const FF_GroupItemIndex &index, uint32_t gid) {
  const auto it = gid ? index.find(gid) : index.end();
  return it == index.end() ? nullptr : it->second;
}

// Up to four table types to signal, in order; 0 ends the list early.
using FF_SignalTables = std::array<int, 4>;

// The messages a view sends its target (FF_ObjectViewKind::notes).
enum FF_ObjectViewNotes : unsigned {
  FF_NOTE_INSERTED = 1,
  FF_NOTE_OPENED = 2,
  FF_NOTE_REPLACED = 4,
  FF_NOTE_DELETED = 8,
};

// The handlers of a view's object buttons, declared in its class: long onAdd(FXObject *,
// FXSelector, void *), and onEdit and onDelete alike. A view whose handlers are the shared
// ones defines them with FF_OBJECTVIEW_DEFINE_HANDLERS (views/ff_objectviewops.h).
#define FF_OBJECTVIEW_HANDLERS(onAdd, onEdit, onDelete) \
  long onAdd(FXObject *, FXSelector, void *);           \
  long onEdit(FXObject *, FXSelector, void *);          \
  long onDelete(FXObject *, FXSelector, void *);

// The titles of the dialogs that add and edit a group of a group table (FF_N_); "Add Group"
// and "Edit Group" for a table without titles of its own.
struct FF_GroupDialogTitles {
  const char *add;
  const char *edit;
};
const FF_GroupDialogTitles &ffGroupDialogTitles(int groupTable);

// The typed members of a view of Tree's records (Tree: a tree with FF_GROUPTREE_ROWS, LIST the
// records' list, Prefix the records' function prefix), generated in its class:
//   Tree *treeGetter() const            the view's tree
//   void get<Names>(LIST *list) const   appends a copy of every record shown, depth first
#define FF_OBJECTVIEW_RECORDS(Tree, treeGetter, LIST, Names, Prefix)                                  \
  Tree *treeGetter() const { return static_cast<Tree *>(tree); }                                      \
  void get##Names(LIST *list) const {                                                                 \
    FF_GroupTree::forEachObject<Tree::Rows>(                                                          \
        tree, false, [list](Tree::Rows::Record *r) { Prefix##_List_Add(Tree::Rows::dup(r), list); }); \
  }

struct FF_ObjectViewKind {
  // Object buttons and the log line of an accepted edit (FF_N_).
  const char *addObjectText;
  const char *editObjectText;
  const char *deleteObjectText;
  const char *modifiedLog;
  // The object dialogs' titles (FF_N_); NULL: the text of the button.
  const char *addTitle = nullptr;
  const char *editTitle = nullptr;
  // The group table (BE_BOOK_TABLE_TYPE_); 0: the view has no group buttons.
  int groupTable = 0;
  // Logged when writing an edited group fails (one "%d").
  const char *groupWriteFailedLog = "Unable to write group (%d)";
  // A new record starts in the current group (else at the root).
  bool newInCurrentGroup = false;
  // Signalled after an object was added or edited.
  FF_SignalTables objectSignals = {};
  // The messages the target gets.
  unsigned notes = FF_NOTE_INSERTED | FF_NOTE_OPENED | FF_NOTE_REPLACED;
  // After an add the new item is only selected and shown (the current item and the other
  // selections stay); else it is the only selected item, current, and the tree sorted.
  bool addKeepsSelection = false;
  // Delete removes the row after the question (the owner reads the records back); the
  // target gets SEL_DELETED with the record, alive during the message, when noted.
  bool removesRow = false;
  // The view deletes with a handler of its own.
  bool ownDelete = false;
  // Deletion of an object (of this table) or of a group (of groupTable) through the
  // application object, which asks the user, resolves the conflicts, shows its own errors and
  // broadcasts the tables; the target then gets SEL_DELETED with NULL (read the records
  // again). Without a table the delete button is never enabled.
  int deleteTable = 0;
  bool deletesGroups = false;
  // The question of a delete that removes the row.
  const char *deleteCaption = nullptr;
  const char *deleteQuestion = nullptr;
  // The group dialog: NULL runs the general group dialog on groupTable.
  bool (*editGroup)(FF_App *, FXWindow *owner, const FXString &title, BE_GROUP *) = nullptr;
  // Edit and Delete act on a row the user chose: disabled while the current row is not
  // selected (after a reload, a click that deselects, before the first click). Else they
  // follow the current row, and a reload offers them for the first row.
  bool buttonsFollowSelection = false;

  // The titles of the object dialogs.
  const char *addDialogTitle() const { return addTitle ? addTitle : addObjectText; }
  const char *editDialogTitle() const { return editTitle ? editTitle : editObjectText; }
};

class FF_ObjectView : public FXHorizontalFrame {
protected:
  FF_ObjectView() = default;
  // The tree made by makeTree in the frame (target the view, id 54, options treeOpts),
  // then the button column of the kind.
  using MakeTree = FF_GroupTree *(*)(FXComposite *, FXObject *, FXSelector, FXuint);
  FF_ObjectView(const FF_ObjectViewKind &kind, MakeTree makeTree, FXComposite *p, FXuint opts, FXint x, FXint y,
                FXint w, FXint h, FXuint treeOpts);

public:
  // The options of the trees of the views with groups: filling, sunken, lines and boxes.
  static constexpr FXuint kTreeOptions = LAYOUT_SIDE_LEFT | LAYOUT_FILL_X | LAYOUT_FILL_Y | FRAME_SUNKEN | FRAME_THICK |
                                         FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_ROOT_BOXES;

  // Column widths and the sort arrow ("columns", "sortByColumn", "sortUp"); a NULL node
  // leaves them as they are. Writing adds to "columns": hand in an empty node.
  void readConfig(VELK_DB_NODE *db);
  void writeConfig(VELK_DB_NODE *db);

  // Removes every item without notification.
  void clearItems();
  // Sorts by the column that shows the arrow.
  void sort();
  bool isEditing() const { return editing; }
  const FF_ObjectViewKind &getKind() const { return *kind; }
  FF_GroupTree *getGroupTree() const { return tree; }
  ThemeButton *getButton(FF_ObjectViewId id) const;

  // The frame's handlers; each view's message map names its own, which call these.
  long onCmdAddGroup(FXObject *, FXSelector, void *);
  long onCmdEditGroup(FXObject *, FXSelector, void *);
  long onCmdDeleteGroup(FXObject *, FXSelector, void *);
  // The button states for item (NULL: nothing changes; a kind whose buttons follow the
  // selection looks at the chosen row instead, NULL disabling them).
  long onChgTree(FXObject *, FXSelector, void *item);
  // A row selected or deselected: for a kind whose buttons follow the selection, the buttons
  // are set anew by the view's SEL_CHANGED handler.
  long onSelTree(FXObject *, FXSelector, void *);

  // Helpers of the record handlers (views/ff_objectviewops.h).
  FF_App *ffApp() const;
  // The open book's application object, NULL without an open book.
  FF_App *appWithBook() const;
  // Sends the target (when there is one) the message of type with data, when the kind
  // notes that type → the handler's answer (1 without handler); for SEL_INSERTED and
  // SEL_REPLACED one of the store answers below.
  long notify(FXuint type, void *data);
  // The record as it was when its dialog opened (taken after SEL_OPENED), for the store of
  // SEL_REPLACED; NULL otherwise.
  const void *getEditBase() const { return editBase; }
  // Signals the tables in order.
  void signalTables(const FF_SignalTables &tables) const;
  // After a store the view made itself that gave rv: the failure logged and shown (step, an
  // FF_N_ key, names it with one "%d"), else table signalled.
  void afterOwnStore(int rv, const char *step, int table);
  // The group id a new record starts in.
  uint32_t newRecordGroupId() const;
  // After an add: item shown as the kind says.
  void showAdded(FXFoldingItem *item);
  // The delete button is offered.
  bool deletes() const { return kind->deleteTable != 0 || kind->removesRow || kind->ownDelete; }
  // Moves item under the group item of gid (the root when there is none), sorts and shows it.
  void moveUnderGroup(FXFoldingItem *item, uint32_t gid);
  // Reload steps shared by the views: clear, then the group tree of the kind's table
  // (failure logged) → false without an open book.
  bool beginReload();
  // The group items the tree holds now.
  FF_GroupItemIndex indexGroupItems() const;
  // Expands everything and sets the buttons for the first item.
  void endReload();
  // Asks the delete question of caption and text → true for Yes ("Aborted" logged otherwise).
  bool askDelete(const char *caption, const char *text);
  // Deletes the record of tableType and id through the application object (question,
  // conflicts, broadcast); after a deletion the target gets SEL_DELETED with NULL.
  void deleteThroughApp(int tableType, uint32_t id);

  // Runs an edit (a dialog and its store) with the view's editing flag raised → its answer.
  long whileEditing(const std::function<long()> &edit);

  // Raises the view's editing flag while it lives.
  class EditingScope : public FF_EditingScope {
  public:
    explicit EditingScope(FF_ObjectView *v) : FF_EditingScope(v->editing) {}
  };

protected:
  // The item the buttons follow for a tree message about item: item itself, or for a kind
  // whose buttons follow the selection, the current item when it is selected (else NULL).
  FXFoldingItem *buttonItem(FXFoldingItem *item) const;
  void setObjectButtons(bool enable);
  void setGroupButtons(bool enable);
  bool runGroupDialog(const char *title, BE_GROUP *grp);

  const FF_ObjectViewKind *kind = nullptr;
  FF_GroupTree *tree = nullptr;
  ThemeButton *addGroupButton = nullptr;
  ThemeButton *editGroupButton = nullptr;
  ThemeButton *deleteGroupButton = nullptr;
  ThemeButton *addObjectButton = nullptr;
  ThemeButton *editObjectButton = nullptr;
  ThemeButton *deleteObjectButton = nullptr;
  bool editing = false;
  const void *editBase = nullptr;

  template <class Rows>
  friend long ffEditObject(FF_ObjectView *v);
};

// What the target answers to SEL_INSERTED and SEL_REPLACED: stored (also 0 or no target), the
// store failed and the user keeps the input (the view opens the dialog again with it), or the
// user wants the version the book holds (the edit ends; the owner reads the book again).
constexpr long FF_VIEW_STORED = 1;
constexpr long FF_VIEW_STORE_KEEP_INPUT = 2;
constexpr long FF_VIEW_STORE_RELOAD = 3;
// The answer for a store that gave rv: stored when rv >= 0; else the failure shown in words
// (stepFormat names the step and holds one "%d") and the user's choice between the input and
// the version the book holds; a record no longer in the book is shown and read anew.
long ffViewStoreAnswer(FXApp *app, FXWindow *owner, const char *stepFormat, int rv);
// The same for a store that showed its own failure but STV_ERROR_CHANGED: that one is shown
// here with the choice; a record gone from the book is read anew; any other failure (a full
// disk, a lock held elsewhere, a replaced book file) keeps the input.
long ffShownStoreAnswer(FXApp *app, FXWindow *owner, const char *stepFormat, int rv);
// The one loop of an edit whose store may fail: edit (false: the user cancelled) then store
// (an answer above), again while the answer keeps the input → FF_VIEW_STORED,
// FF_VIEW_STORE_RELOAD, or FF_VIEW_STORE_KEEP_INPUT when the user cancelled.
// A book closed while its record was edited (a book file replaced and the book opened again)
// stores nothing: the user is told so and the answer is FF_VIEW_STORE_RELOAD.
long ffEditUntilStored(const std::function<bool()> &edit, const std::function<long()> &store);
