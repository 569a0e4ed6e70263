#pragma once
// A tree of engine objects sorted into group folders: group items own one BE_Group each and
// are drawn as a folder with the group's name across the row; object items are the base of
// the items of every derived tree.
//
// The group tree is also the one place of what every derived tree does with its object items:
// find by id or by record, the current and the selected records, select, make visible, add under
// a group and sort by a column. A derived tree describes its items to these function templates
// with a small struct in its source file (the toolkit's class macros rule out class templates):
//
//   struct CurrencyRows {
//     using Item = FF_CurrencyTreeItem;                                   // its item class
//     static BE_COMMODITY *record(const Item *i) { return i->getCommodity(); }  // NULL: no record
//     static uint32_t id(const BE_COMMODITY *c) { return BE_Commodity_GetId(c); }
//   };
//
// and its methods become one-line forwarders: findCurrencyItemById(id) is
// findObjectItemById<CurrencyRows>(this, id).
#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <type_traits>

#include <fx.h>
#include <widgora/checktree.h>
#include <widgora/foxclass.h>

#include <velkano/logger.h>

#include <app/ff_logdomain.h>
#include <engine/lib/book/be_group.h>

// The list transfer modes of the operations that hand several records in or out: the record
// itself (handing in, the tree takes it over; handing out, the tree keeps it), a copy that the
// receiver owns, or the record with a new reference that the receiver drops.
enum FF_ListMode { FF_LIST_POINTERS = 0, FF_LIST_COPIES = 1, FF_LIST_REFERENCES = 2 };

// What a tree logs when it places an object under its group: the line for a group id without
// group item (under the engine's domain) with its level, and the line for group id 0 (none:
// silent) with its level and domain.
struct FF_PlacementLines {
  const char *missingGroup = nullptr;
  int missingLevel = VELK_LoggerLevel_Error;
  const char *noGroup = nullptr;
  int noGroupLevel = VELK_LoggerLevel_Debug;
  const char *noGroupDomain = FF_ENGINE_LOG_DOMAIN;
};

// The mark-up text of a group's row: its name escaped, so that a name is shown as typed and
// never read as tags (also in the tip).
FXString ffGroupItemText(const BE_GROUP *grp);

class FF_GroupTreeItem : public FXXHtmlTreeItem {
  FXX_DECLARE(FF_GroupTreeItem)
public:
  // A group item; takes grp over. Its label is the group's name.
  FF_GroupTreeItem(BE_GROUP *grp, FXIcon *openIcon, FXIcon *closedIcon, void *data);
  // An object item: empty label, no group.
  FF_GroupTreeItem(FXIcon *openIcon, FXIcon *closedIcon, void *data);
  ~FF_GroupTreeItem() override;

  bool isObjectItem() const { return objectItem; }
  BE_GROUP *getGroup() const { return group.get(); }

protected:
  void draw(const FXFoldingList *list, FXDC &dc, FXint x, FXint y, FXint w, FXint h) const override;

private:
  bool objectItem = false;
  be::GroupPtr group;
};

// The members of an object item that owns one record, generated last in its class: the
// record is kept in a Ptr (the record's generated holder) and handed out by
// RECORD *getter() const. The two kinds differ in their constructor, which takes r over:
//   FF_GROUPTREE_LABELLED_ITEM: Class(RECORD *r, FXIcon *openIcon, FXIcon *closedIcon, void *data),
//     which sets the row with the class's own updateText();
//   FF_GROUPTREE_DRAWN_ITEM: Class(RECORD *r, void *data), no icons; the row is made on request
//     (the class's own getItemText).
#define FF_GROUPTREE_LABELLED_ITEM(Class, RECORD, Ptr, getter)       \
  Class(RECORD *r, FXIcon *openIcon, FXIcon *closedIcon, void *data) \
      : FF_GroupTreeItem(openIcon, closedIcon, data), owned(r) {     \
    updateText();                                                    \
  }                                                                  \
  RECORD *getter() const { return owned.get(); }                     \
                                                                     \
private:                                                             \
  Ptr owned;
#define FF_GROUPTREE_DRAWN_ITEM(Class, RECORD, Ptr, getter)                            \
  Class(RECORD *r, void *data) : FF_GroupTreeItem(nullptr, nullptr, data), owned(r) {} \
  RECORD *getter() const { return owned.get(); }                                       \
                                                                                       \
private:                                                                               \
  Ptr owned;

// The record type a Rows struct hands out.
template <class Rows>
using FF_RowRecord = std::remove_pointer_t<decltype(Rows::record(nullptr))>;

class FF_GroupTree : public FXXCheckTree {
  FXX_DECLARE(FF_GroupTree)
public:
  FF_GroupTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
               FXint w = 0, FXint h = 0);
  ~FF_GroupTree() override;

  void create() override;

  void setOpenIcon(FXIcon *ic) { openIcon = ic; }
  FXIcon *getOpenIcon() const { return openIcon; }
  void setClosedIcon(FXIcon *ic) { closedIcon = ic; }
  FXIcon *getClosedIcon() const { return closedIcon; }

  // Appends one column per header key of the table (translated, no icon), each set to its width
  // from widths, or to 100 without widths.
  template <size_t N>
  void appendHeaders(const char *const (&keys)[N], const int *widths = nullptr) {
    appendHeaders(keys, static_cast<int>(N), widths);
  }
  void appendHeaders(const char *const *keys, int count, const int *widths);

  // Takes grp over and appends its item under the item of its parent group (root when the
  // parent id is 0 or names no group item).
  void addGroup(BE_GROUP *grp);
  // Adds copies of every group of the tree, depth first; excludeId leaves out that group
  // with its subtree (0 leaves out nothing).
  void addGroupTree(const BE_GROUP_TREE *tree, int excludeId);

  FF_GroupTreeItem *findGroupItemById(int gid) const;
  FF_GroupTreeItem *findGroupItemByPtr(const BE_GROUP *grp) const;
  // Compared without regard to case.
  FF_GroupTreeItem *findGroupItemByName(const char *name) const;

  // The nearest group item at or above the current item, and its group.
  FF_GroupTreeItem *getCurrentGroupItem() const;
  BE_GROUP *getCurrentGroup() const;
  BE_GROUP *getFirstSelectedGroup() const;
  void selectGroup(int gid, FXbool on);
  void makeGroupVisible(int gid);
  void deselectAll();
  void expandAll();

  void sortByColumn(FXint col, FXbool up) override;
  void dump(int indent) const;

  // Appends item (notify as the toolkit's appendItem) under the group item of groupId: the
  // root for 0; the root too when no group item has that id, with missingGroupLine logged as an
  // error under the engine's domain from the caller's source position.
  void appendUnderGroup(FXFoldingItem *item, uint32_t groupId, const char *missingGroupLine, FXbool notify = FALSE,
                        std::source_location where = std::source_location::current());
  // The same with the tree's own lines and levels for both cases.
  void appendUnderGroup(FXFoldingItem *item, uint32_t groupId, const FF_PlacementLines &lines, FXbool notify = FALSE,
                        std::source_location where = std::source_location::current());
  // The colour modes of an object item: 1 yellow with black text, 2 orange with white text,
  // any other the tree's colours.
  static void applyColorMode(FXXCheckTreeItem *item, int colorMode);
  // Installs sort and sorts; a NULL sort (a column without compare) logs "Sort by column %d
  // (%s) not implemented" from the caller's source position and changes nothing.
  static void sortWith(FXFoldingList *tree, FXFoldingListSortFunc sort, FXint col, FXbool up, const char *logDomain,
                       std::source_location where = std::source_location::current());

  // The lookups over the object items of a tree, for the Rows struct of its items (see the top
  // of this file); they take the tree so that trees of other bases (the account tree) share
  // them. Items of another class and items without record are passed over; the search runs
  // depth first over all items, open or closed.
  template <class Rows, class Test>
  static typename Rows::Item *findObjectItem(const FXFoldingList *tree, Test test);
  template <class Rows>
  static typename Rows::Item *findObjectItemById(const FXFoldingList *tree, int id);
  template <class Rows>
  static typename Rows::Item *findObjectItemByPtr(const FXFoldingList *tree, const FF_RowRecord<Rows> *record);
  // The first item whose record's text Field equals name without regard to case; none for a
  // missing name.
  template <class Rows, auto Field>
  static typename Rows::Item *findObjectItemByName(const FXFoldingList *tree, const char *name);
  // The record of the current item; with orAncestor also of its nearest ancestor that has one.
  template <class Rows>
  static FF_RowRecord<Rows> *currentObject(const FXFoldingList *tree, bool orAncestor = false);
  template <class Rows>
  static FF_RowRecord<Rows> *firstSelectedObject(const FXFoldingList *tree);
  // visit(record) for every record, or every selected one, depth first.
  template <class Rows, class Visit>
  static void forEachObject(const FXFoldingList *tree, bool selectedOnly, Visit visit);
  // The record in list mode (FF_ListMode): itself, a copy (Rows::dup) or with a new reference
  // (Rows::attach); every other mode acts as otherModes, 0 or 2 as each tree's Part says.
  template <class Rows>
  static FF_RowRecord<Rows> *inListMode(FF_RowRecord<Rows> *record, int mode, int otherModes);
  // push(record in mode) for every record, or every selected one, depth first.
  template <class Rows, class Push>
  static void handOutObjects(const FXFoldingList *tree, bool selectedOnly, int mode, int otherModes, Push push);
  // Rows::push(list, record in mode) for every record, or every selected one, depth first.
  template <class Rows>
  static void pushObjects(const FXFoldingList *tree, bool selectedOnly, typename Rows::List2 *list, int mode,
                          int otherModes) {
    handOutObjects<Rows>(tree, selectedOnly, mode, otherModes,
                         [list](FF_RowRecord<Rows> *record) { Rows::push(list, record); });
  }
  // The item's own selected state: no repaint, no message.
  template <class Rows>
  static void selectObject(const FXFoldingList *tree, int id, FXbool on);
  template <class Rows>
  static void selectObjectByPtr(const FXFoldingList *tree, const FF_RowRecord<Rows> *record, FXbool on);
  template <class Rows>
  static void makeObjectVisible(FXFoldingList *tree, int id);

  // Sort compares: 0 unless both are group items, then the names in byte order (a named
  // group after an unnamed one); the descending twin negates.
  static FXint compareGroups(const FXFoldingItem *a, const FXFoldingItem *b);
  static FXint compareGroupsDown(const FXFoldingItem *a, const FXFoldingItem *b);

  // The next item in depth-first order over all items, open or closed; NULL after the last.
  static FXFoldingItem *nextItem(FXFoldingItem *item);

  // The compare of a derived tree for two object items, wrapped with the rules shared by
  // every group tree: only FF_GroupTreeItems compare, groups by name, objects before groups,
  // two objects by objects when both are Items (else equal).
  template <class Item>
  static FXint compareWithObjects(const FXFoldingItem *a, const FXFoldingItem *b,
                                  FXint (*objects)(const Item *, const Item *));
  static FXint compareWithObjects(const FXFoldingItem *a, const FXFoldingItem *b,
                                  FXint (*objects)(const FF_GroupTreeItem *, const FF_GroupTreeItem *)) {
    return compareWithObjects<FF_GroupTreeItem>(a, b, objects);
  }

private:
  FXIcon *openIcon = nullptr;
  FXIcon *closedIcon = nullptr;
};

// -1, 0 or 1 for the signs of a compare's result.
inline FXint ffCompareSign(FXint r) { return r > 0 ? 1 : (r < 0 ? -1 : 0); }

template <class Item>
FXint FF_GroupTree::compareWithObjects(const FXFoldingItem *a, const FXFoldingItem *b,
                                       FXint (*objects)(const Item *, const Item *)) {
  auto *ga = dynamic_cast<const FF_GroupTreeItem *>(a);
  auto *gb = dynamic_cast<const FF_GroupTreeItem *>(b);
  if (!ga || !gb) return 0;
  if (!ga->isObjectItem() && !gb->isObjectItem()) return compareGroups(a, b);
  if (!ga->isObjectItem()) return 1;
  if (!gb->isObjectItem()) return -1;
  auto *x = dynamic_cast<const Item *>(a);
  auto *y = dynamic_cast<const Item *>(b);
  return x && y ? objects(x, y) : 0;
}

template <class Rows, class Test>
typename Rows::Item *FF_GroupTree::findObjectItem(const FXFoldingList *tree, Test test) {
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = nextItem(i)) {
    auto *item = dynamic_cast<typename Rows::Item *>(i);
    if (item && Rows::record(item) && test(item)) return item;
  }
  return nullptr;
}

template <class Rows>
typename Rows::Item *FF_GroupTree::findObjectItemById(const FXFoldingList *tree, int id) {
  return findObjectItem<Rows>(
      tree, [id](const typename Rows::Item *i) { return Rows::id(Rows::record(i)) == static_cast<uint32_t>(id); });
}

template <class Rows>
typename Rows::Item *FF_GroupTree::findObjectItemByPtr(const FXFoldingList *tree, const FF_RowRecord<Rows> *record) {
  return findObjectItem<Rows>(tree, [record](const typename Rows::Item *i) { return Rows::record(i) == record; });
}

template <class Rows, auto Field>
typename Rows::Item *FF_GroupTree::findObjectItemByName(const FXFoldingList *tree, const char *name) {
  if (!name) return nullptr;
  return findObjectItem<Rows>(tree, [name](const typename Rows::Item *i) {
    const char *n = Field(Rows::record(i));
    return n && strcasecmp(n, name) == 0;
  });
}

template <class Rows>
FF_RowRecord<Rows> *FF_GroupTree::currentObject(const FXFoldingList *tree, bool orAncestor) {
  for (FXFoldingItem *i = tree->getCurrentItem(); i; i = orAncestor ? i->getParent() : nullptr)
    if (auto *item = dynamic_cast<typename Rows::Item *>(i))
      if (FF_RowRecord<Rows> *record = Rows::record(item)) return record;
  return nullptr;
}

template <class Rows>
FF_RowRecord<Rows> *FF_GroupTree::firstSelectedObject(const FXFoldingList *tree) {
  typename Rows::Item *item = findObjectItem<Rows>(tree, [](const typename Rows::Item *i) { return i->isSelected(); });
  return item ? Rows::record(item) : nullptr;
}

template <class Rows, class Visit>
void FF_GroupTree::forEachObject(const FXFoldingList *tree, bool selectedOnly, Visit visit) {
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = nextItem(i)) {
    auto *item = dynamic_cast<typename Rows::Item *>(i);
    if (item && Rows::record(item) && (!selectedOnly || item->isSelected())) visit(Rows::record(item));
  }
}

template <class Rows>
FF_RowRecord<Rows> *FF_GroupTree::inListMode(FF_RowRecord<Rows> *record, int mode, int otherModes) {
  if (mode != FF_LIST_POINTERS && mode != FF_LIST_COPIES && mode != FF_LIST_REFERENCES) mode = otherModes;
  if (mode == FF_LIST_COPIES) return Rows::dup(record);
  if (mode == FF_LIST_REFERENCES) Rows::attach(record);
  return record;
}

template <class Rows, class Push>
void FF_GroupTree::handOutObjects(const FXFoldingList *tree, bool selectedOnly, int mode, int otherModes, Push push) {
  forEachObject<Rows>(tree, selectedOnly,
                      [&](FF_RowRecord<Rows> *record) { push(inListMode<Rows>(record, mode, otherModes)); });
}

template <class Rows>
void FF_GroupTree::selectObjectByPtr(const FXFoldingList *tree, const FF_RowRecord<Rows> *record, FXbool on) {
  if (typename Rows::Item *item = findObjectItemByPtr<Rows>(tree, record)) item->setSelected(on);
}

template <class Rows>
void FF_GroupTree::selectObject(const FXFoldingList *tree, int id, FXbool on) {
  if (typename Rows::Item *item = findObjectItemById<Rows>(tree, id)) item->setSelected(on);
}

template <class Rows>
void FF_GroupTree::makeObjectVisible(FXFoldingList *tree, int id) {
  if (typename Rows::Item *item = findObjectItemById<Rows>(tree, id)) tree->makeItemVisible(item);
}

// The typed members of a tree of record items, generated in its class, one line per family.
// The tree names its records with a word Name (plural Names) and its item lookups with Stem:
// FF_PartnerTree has Name Partner, Names Partners and Stem PartnerItem (findPartnerItemById).
// Every member forwards to the templates above with the tree's Rows; RECORD, LIST2 and Item
// are the types of FF_GROUPTREE_ROWS.
//
//   FF_GROUPTREE_ROWS(Item, getter, RECORD, LIST2, Prefix): the tree's public struct Rows of
//     the templates above: Item, Record (RECORD), List2 (LIST2), record(item) (item->getter()),
//     id (Prefix_GetId), dup (Prefix_dup), attach (Prefix_Attach), push (Prefix_List2_PushBack).
//   FF_GROUPTREE_LOOKUPS(Name, Stem):
//     Item *find<Stem>ById(int id) const       the item of the record with id; NULL for none
//     RECORD *getCurrent<Name>() const         the record of the current item; NULL for none
//                                              and for a group item
//     RECORD *getFirstSelected<Name>() const   the record of the first selected item, depth first
//     void select<Name>(int id, FXbool on)     the item's own selected state: no repaint, no message
//     void make<Name>Visible(int id)           scrolls the item into view
//   FF_GROUPTREE_PTR_LOOKUPS(Name, Stem):
//     Item *find<Stem>ByPtr(const RECORD *r) const        the item holding r; NULL for none
//     void select<Name>ByPtr(const RECORD *r, FXbool on)  as select<Name>
//   FF_GROUPTREE_SELECTED(Names):
//     void getSelected<Names>(LIST2 *list) const  appends the records of the selected items,
//                                                 depth first, as pointers (the tree keeps them)
//   FF_GROUPTREE_SELECTED_IN_MODE(Names):
//     void getSelected<Names>(LIST2 *list, int mode) const  the same in list mode
//                                                           (FF_ListMode), other modes as 0
//   FF_GROUPTREE_ALL_IN_MODE(Names, otherModes):
//     void get<Names>(LIST2 *list, int mode) const  appends the records of all items, depth
//                                                   first, in list mode; other modes act as otherModes
#define FF_GROUPTREE_ROWS(ItemClass, getter, RECORD, LIST2, Prefix)                \
  struct Rows {                                                                    \
    using Item = ItemClass;                                                        \
    using Record = RECORD;                                                         \
    using List2 = LIST2;                                                           \
    static RECORD *record(const Item *i) { return i->getter(); }                   \
    static uint32_t id(const RECORD *r) { return Prefix##_GetId(r); }              \
    static constexpr auto dup = Prefix##_dup;                                      \
    static constexpr auto attach = Prefix##_Attach;                                \
    static void push(LIST2 *list, RECORD *r) { Prefix##_List2_PushBack(list, r); } \
  };
#define FF_GROUPTREE_LOOKUPS(Name, Stem)                                                                  \
  Rows::Item *find##Stem##ById(int id) const { return FF_GroupTree::findObjectItemById<Rows>(this, id); } \
  Rows::Record *getCurrent##Name() const { return FF_GroupTree::currentObject<Rows>(this); }              \
  Rows::Record *getFirstSelected##Name() const { return FF_GroupTree::firstSelectedObject<Rows>(this); }  \
  void select##Name(int id, FXbool on) { FF_GroupTree::selectObject<Rows>(this, id, on); }                \
  void make##Name##Visible(int id) { FF_GroupTree::makeObjectVisible<Rows>(this, id); }
#define FF_GROUPTREE_PTR_LOOKUPS(Name, Stem)                   \
  Rows::Item *find##Stem##ByPtr(const Rows::Record *r) const { \
    return FF_GroupTree::findObjectItemByPtr<Rows>(this, r);   \
  }                                                            \
  void select##Name##ByPtr(const Rows::Record *r, FXbool on) { FF_GroupTree::selectObjectByPtr<Rows>(this, r, on); }
#define FF_GROUPTREE_SELECTED(Names)                                                       \
  void getSelected##Names(Rows::List2 *list) const {                                       \
    FF_GroupTree::pushObjects<Rows>(this, true, list, FF_LIST_POINTERS, FF_LIST_POINTERS); \
  }
#define FF_GROUPTREE_SELECTED_IN_MODE(Names)                                   \
  void getSelected##Names(Rows::List2 *list, int mode) const {                 \
    FF_GroupTree::pushObjects<Rows>(this, true, list, mode, FF_LIST_POINTERS); \
  }
#define FF_GROUPTREE_ALL_IN_MODE(Names, otherModes)                       \
  void get##Names(Rows::List2 *list, int mode) const {                    \
    FF_GroupTree::pushObjects<Rows>(this, false, list, mode, otherModes); \
  }

// Selects the item of the tree, scrolls to it and makes it current, without messages (a page
// showing its remembered row again); NULL is logged as not found.
void ffShowRememberedItem(FXFoldingList *tree, FXFoldingItem *item);
