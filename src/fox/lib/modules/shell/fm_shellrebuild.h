#pragma once
// The rebuilds of the module tabs, written once over a small description of each tab's
// records (the toolkit's class macros rule out class templates, so these are function
// templates). A description names:
//
//   struct VehicleTabRows {
//     using Tree = FF_VehicleTree;            // the tab's tree
//     using Record = BE_VEHICLE;
//     using ListPtr = be::VehicleListPtr;     // the list the book fills
//     static constexpr int groupTable = ...;  // group-tree tabs only
//     static BE_VEHICLE_LIST *newList();
//     static int read(BE_BOOK *, const char *query, BE_VEHICLE_LIST *);  // query NULL: all
//     static BE_VEHICLE *first(BE_VEHICLE_LIST *);  static void take(BE_VEHICLE *);
//     static uint32_t id(const BE_VEHICLE *);
//     static BE_VEHICLE *current(Tree *);  static void add(Tree *, BE_VEHICLE *);  // tree takes it
//     static FXFoldingItem *find(Tree *, int id);
//   };
#include <cstdint>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_group.h>
#include <velkano/logger.h>

#include <app/ff_logdomain.h>
#include <views/ff_grouptree.h>

// The description of a group tab's or a detail tab's records from the family's names, for
// the families whose functions follow the book's naming (BE_<Name>_..., BE_Book_..<Name>..,
// FF_<Name>Tree with getCurrent<Name>, find<Name>ItemById, add<Name>; FF_DialogEntries::
// edit<Name>), in one line inside the struct:
//   FM_GROUP_ROWS(Vehicle, BE_VEHICLE, VEHICLE)   Tree, Record, Ptr, ListPtr, groupTable
//     (table <TABLE>GROUP), setGroupId, dup, dialog, newList, read (the whole table), first,
//     take, id, current, firstSelected, add, find, store and replace (against the version
//     read); the tab writes newRecord.
//   FM_DETAIL_ROWS(Refueling, BE_REFUELING, REFUELING, BE_Book_ReadVehicleRefuelings)   Tree,
//     Record, Ptr, ListPtr, dup, dialog, newList, read (the records of one owner, by the
//     engine reader given), replace, first, take, id, current, add, find and ofItem.
#define FM_SHELL_ROWS_COMMON(Name, RECORD, TABLE)                                    \
  using Tree = FF_##Name##Tree;                                                      \
  using Record = RECORD;                                                             \
  using Ptr = be::Name##Ptr;                                                         \
  using ListPtr = be::Name##ListPtr;                                                 \
  static RECORD *dup(const RECORD *r) { return BE_##Name##_dup(r); }                 \
  static constexpr auto dialog = &FF_DialogEntries::edit##Name;                      \
  static RECORD##_LIST *newList() { return BE_##Name##_List_new(); }                 \
  static int replace(BE_BOOK *book, RECORD *r, const RECORD *base) {                 \
    return BE_Book_Replace##Name(book, BE_BOOK_TABLE_TYPE_##TABLE, r, base, 1);      \
  }                                                                                  \
  static RECORD *first(RECORD##_LIST *list) { return BE_##Name##_List_First(list); } \
  static void take(RECORD *r) { BE_##Name##_List_Del(r); }                           \
  static uint32_t id(const RECORD *r) { return BE_##Name##_GetId(r); }               \
  static RECORD *current(Tree *tree) { return tree->getCurrent##Name(); }            \
  static FXFoldingItem *find(Tree *tree, int id) { return tree->find##Name##ItemById(id); }

#define FM_GROUP_ROWS(Name, RECORD, TABLE)                                                                         \
  FM_SHELL_ROWS_COMMON(Name, RECORD, TABLE)                                                                        \
  static constexpr int groupTable = BE_BOOK_TABLE_TYPE_##TABLE##GROUP;                                             \
  static constexpr auto setGroupId = BE_##Name##_SetGroupId;                                                       \
  static int read(BE_BOOK *book, const char *, RECORD##_LIST *list) {                                              \
    return BE_Book_Read##Name##List(book, BE_BOOK_TABLE_TYPE_##TABLE, list);                                       \
  }                                                                                                                \
  static RECORD *firstSelected(Tree *tree) { return tree->getFirstSelected##Name(); }                              \
  static void add(Tree *tree, RECORD *r) { tree->add##Name(r, FALSE, 0); }                                         \
  static int store(BE_BOOK *book, RECORD *r) { return BE_Book_Add##Name(book, BE_BOOK_TABLE_TYPE_##TABLE, r, 1); } \
  static_assert(true)

#define FM_DETAIL_ROWS(Name, RECORD, TABLE, READ)                                                             \
  FM_SHELL_ROWS_COMMON(Name, RECORD, TABLE)                                                                   \
  static int read(BE_BOOK *book, uint32_t ownerId, RECORD##_LIST *list) { return READ(book, ownerId, list); } \
  static void add(Tree *tree, RECORD *r) { tree->add##Name(r, 0); }                                           \
  static RECORD *ofItem(FXFoldingItem *folding) {                                                             \
    auto *item = dynamic_cast<FF_##Name##TreeItem *>(folding);                                                \
    return item && item->isObjectItem() ? item->get##Name() : nullptr;                                        \
  }                                                                                                           \
  static_assert(true)

// Hands every record of the list over to the tree, in list order.
template <class Rows>
void fmMoveRecords(typename Rows::Tree *tree, typename Rows::ListPtr &list) {
  while (typename Rows::Record *r = Rows::first(list.get())) {
    Rows::take(r);
    Rows::add(tree, r);
  }
}

// A group-tree tab: the groups of Rows::groupTable and the records in their groups, sorted
// by the header's arrow, all open; the current group or record stays current.
template <class Rows>
void fmRebuildGroupTab(BE_BOOK *book, typename Rows::Tree *tree) {
  const BE_GROUP *currentGroup = tree->getCurrentGroup();
  const int groupId = currentGroup ? (int)BE_Group_GetId(currentGroup) : 0;
  const typename Rows::Record *current = Rows::current(tree);
  const int objectId = current ? (int)Rows::id(current) : 0;
  tree->clearItems();
  if (book) {
    be::GroupTreePtr groups(BE_Group_Tree_new());
    if (int rv = BE_Book_ReadGroupTree(book, Rows::groupTable, groups.get()); rv < 0)
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the groups of the tree (%d)", rv);
    else
      tree->addGroupTree(groups.get(), 0);
    typename Rows::ListPtr list(Rows::newList());
    if (int rv = Rows::read(book, nullptr, list.get()); rv < 0)
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the records of the tree (%d)", rv);
    else
      fmMoveRecords<Rows>(tree, list);
    tree->sort();
    tree->expandAll();
  }
  if (objectId != 0)
    ffShowRememberedItem(tree, Rows::find(tree, objectId));
  else if (groupId != 0)
    ffShowRememberedItem(tree, tree->findGroupItemById(groupId));
}

// A detail tab: the records the query selects, prepared by prepare (a callable taking the
// list) before the tree takes them, in one level, sorted by the header's arrow; the current
// record stays current.
template <class Rows, class Prepare>
void fmReloadDetailTab(BE_BOOK *book, typename Rows::Tree *tree, uint32_t ownerId, Prepare prepare) {
  const typename Rows::Record *current = Rows::current(tree);
  const int objectId = current ? (int)Rows::id(current) : 0;
  tree->clearItems();
  if (book) {
    typename Rows::ListPtr list(Rows::newList());
    if (int rv = Rows::read(book, ownerId, list.get()); rv < 0) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the records of the tree (%d)", rv);
    } else {
      prepare(list.get());
      fmMoveRecords<Rows>(tree, list);
    }
    // The rows sit at the root without children: there is nothing to expand (and expanding
    // every item one by one costs more than the whole rest of a large reload).
    tree->sort();
  }
  if (objectId != 0) ffShowRememberedItem(tree, Rows::find(tree, objectId));
}
