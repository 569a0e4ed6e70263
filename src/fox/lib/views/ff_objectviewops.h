#pragma once
// What the object list views do with their own records, written once as function templates
// over a Rows struct that each view defines in its source (the toolkit's class macros rule
// out class templates). A Rows struct derives from FF_ViewRows, which takes the tree's Rows
// (views/ff_grouptree.h) and names the record's list and group functions, and adds how the
// view adds a record to its tree and which dialog edits one:
//
//   struct PartnerRows : FF_OBJECTVIEW_ROWS(FF_PartnerTree, BE_PARTNER_LIST, be::PartnerPtr, BE_Partner) {
//     static void add(Tree *t, BE_PARTNER *p) { t->addPartner(p); }        // takes p over
//     static bool edit(FF_ObjectView *v, const FXString &title, BE_PARTNER *p);  // the dialog entry
//   };
#include <cstdint>

#include <velkano/logger.h>

#include <app/ff_tr.h>
#include "views/ff_grouptree.h"
#include "views/ff_objectview.h"

// The message map entries every view shares: the view's own handlers of its object buttons,
// and the frame's group handlers on the group buttons of a view with groups.
#define FF_OBJECTVIEW_OBJECT_ENTRIES(cls, onAdd, onEdit, onDelete)       \
  FXMAPFUNC(SEL_COMMAND, FF_OBJECTVIEW_ID_ADD_OBJECT, cls::onAdd),       \
      FXMAPFUNC(SEL_COMMAND, FF_OBJECTVIEW_ID_EDIT_OBJECT, cls::onEdit), \
      FXMAPFUNC(SEL_COMMAND, FF_OBJECTVIEW_ID_DELETE_OBJECT, cls::onDelete)
// The object buttons' entries, the tree's SEL_CHANGED on the frame's onChgTree and its
// selection on onSelTree.
#define FF_OBJECTVIEW_ENTRIES(cls, onAdd, onEdit, onDelete)           \
  FF_OBJECTVIEW_OBJECT_ENTRIES(cls, onAdd, onEdit, onDelete),         \
      FXMAPFUNC(SEL_CHANGED, FF_OBJECTVIEW_ID_TREE, cls::onChgTree),  \
      FXMAPFUNC(SEL_SELECTED, FF_OBJECTVIEW_ID_TREE, cls::onSelTree), \
      FXMAPFUNC(SEL_DESELECTED, FF_OBJECTVIEW_ID_TREE, cls::onSelTree)
#define FF_OBJECTVIEW_GROUP_ENTRIES(cls)                                        \
  FXMAPFUNC(SEL_COMMAND, FF_OBJECTVIEW_ID_ADD_GROUP, cls::onCmdAddGroup),       \
      FXMAPFUNC(SEL_COMMAND, FF_OBJECTVIEW_ID_EDIT_GROUP, cls::onCmdEditGroup), \
      FXMAPFUNC(SEL_COMMAND, FF_OBJECTVIEW_ID_DELETE_GROUP, cls::onCmdDeleteGroup)

// The record side of a view's Rows: the tree's Rows (Item, Record, record, id, dup, attach)
// with the record's list L, holder P and functions; find and makeItem for the tree's items.
template <class T, class L, class P, auto New, auto GroupId, auto SetGroupId, auto First, auto Next, auto Append>
struct FF_ViewRows : T::Rows {
  using Tree = T;
  using List = L;
  using Ptr = P;
  using R = typename T::Rows::Record;
  using Item = typename T::Rows::Item;
  static R *make(uint32_t gid) {
    R *r = New();
    SetGroupId(r, gid);
    return r;
  }
  // The record with one more reference, held by the returned holder.
  static P keep(R *r) {
    T::Rows::attach(r);
    return P(r);
  }
  static uint32_t groupId(const R *r) { return GroupId(r); }
  static R *first(const L *l) { return l ? First(l) : nullptr; }
  static R *next(const R *r) { return Next(r); }
  static void append(L *l, R *r) { Append(r, l); }
  static Item *find(const T *t, const R *r) { return FF_GroupTree::findObjectItemByPtr<typename T::Rows>(t, r); }
  // An item for r (taken over) to append under its group.
  static Item *makeItem(R *r) { return new Item(r, nullptr, nullptr, nullptr); }
};
// FF_ViewRows of a record type whose functions are named Prefix_new, Prefix_GetGroupId, ...
#define FF_OBJECTVIEW_ROWS(Tree, LIST, Ptr, Prefix)                                                         \
  FF_ViewRows<Tree, LIST, Ptr, Prefix##_new, Prefix##_GetGroupId, Prefix##_SetGroupId, Prefix##_List_First, \
              Prefix##_List_Next, Prefix##_List_Add>

// The handlers that FF_OBJECTVIEW_HANDLERS declares (views/ff_objectview.h), defined in the
// view's source as ffAddObject, ffEditObject and ffDeleteObject below on the view's Rows.
#define FF_OBJECTVIEW_DEFINE_HANDLERS(cls, Rows, onAdd, onEdit, onDelete)               \
  long cls::onAdd(FXObject *, FXSelector, void *) { return ffAddObject<Rows>(this); }   \
  long cls::onEdit(FXObject *, FXSelector, void *) { return ffEditObject<Rows>(this); } \
  long cls::onDelete(FXObject *, FXSelector, void *) { return ffDeleteObject<Rows>(this); }

// The tree of a view, for FF_ObjectView's makeTree.
template <class Tree>
FF_GroupTree *ffMakeTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts) {
  return new Tree(p, tgt, sel, opts);
}

template <class Rows>
typename Rows::Tree *ffViewTree(const FF_ObjectView *v) {
  return static_cast<typename Rows::Tree *>(v->getGroupTree());
}

// Reload: the tree cleared, the kind's groups, the record hand(r) gives for every record r of
// list (the tree takes it over), expanded, buttons for the first item. Nothing is added
// without an open book; nothing is sorted. hand may take r out of the list: the next record
// is found before.
// A record whose group has an item goes straight under it (the items of the groups are looked
// up once, not once per record); any other takes the tree's own way (root, logged).
template <class Rows, class Hand>
void ffFillObjects(FF_ObjectView *v, const typename Rows::List *list, Hand hand) {
  if (!v->beginReload()) return;
  const FF_GroupItemIndex groups = v->indexGroupItems();
  for (auto *r = Rows::first(list); r;) {
    auto *next = Rows::next(r);
    auto *shown = hand(r);
    if (FXFoldingItem *parent = ffGroupItemOf(groups, Rows::groupId(shown)))
      v->getGroupTree()->appendItem(parent, Rows::makeItem(shown), FALSE);
    else
      Rows::add(ffViewTree<Rows>(v), shown);
    r = next;
  }
  v->endReload();
}

// Reload with a copy of every record (the caller keeps list).
template <class Rows>
void ffSetObjects(FF_ObjectView *v, const typename Rows::List *list) {
  ffFillObjects<Rows>(v, list, [](const typename Rows::Record *r) { return Rows::dup(r); });
}

// Add: a new record (in the current group where the kind says so) through the dialog;
// accepted, SEL_INSERTED with the record, which the tree then takes over; the new item is
// shown, alone selected and current; the tree sorted; the kind's tables signalled once the
// editing flag is down again.
template <class Rows>
long ffAddObject(FF_ObjectView *v) {
  if (!v->appWithBook()) return 1;
  {
    FF_ObjectView::EditingScope scope(v);
    typename Rows::Ptr rec(Rows::make(v->newRecordGroupId()));
    // A store that failed offers the dialog again with what the user typed.
    const long stored =
        ffEditUntilStored([&] { return Rows::edit(v, FF_Tr(v->getKind().addDialogTitle()), rec.get()); },
                          [&] { return v->notify(SEL_INSERTED, rec.get()); });
    if (stored != FF_VIEW_STORED) return 1;
    typename Rows::Record *r = rec.release();
    Rows::add(ffViewTree<Rows>(v), r);
    if (auto *item = Rows::find(ffViewTree<Rows>(v), r)) {
      v->showAdded(item);
    } else {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Added item not found");
    }
  }
  v->signalTables(v->getKind().objectSignals);
  return 1;
}

// Edit: SEL_OPENED, the dialog on the tree's record, SEL_REPLACED, the row refreshed and,
// when the group changed, moved under its new group and selected. The view holds its own
// reference throughout and goes on only while the record's item is still in the tree.
template <class Rows>
long ffEditObject(FF_ObjectView *v) {
  typename Rows::Record *rec = FF_GroupTree::currentObject<Rows>(ffViewTree<Rows>(v));
  if (!rec || !v->appWithBook()) return 1;
  bool accepted = false;
  {
    FF_ObjectView::EditingScope scope(v);
    typename Rows::Ptr kept = Rows::keep(rec);
    v->notify(SEL_OPENED, rec);
    if (!Rows::find(ffViewTree<Rows>(v), rec)) return 1;
    const uint32_t gid = Rows::groupId(rec);
    // The version the dialog starts from, against which the store sees what the user
    // changed; a store that failed offers the dialog again with what the user typed.
    typename Rows::Ptr base(Rows::dup(rec));
    v->editBase = base.get();
    const long stored = ffEditUntilStored(
        [&] {
          if (!Rows::edit(v, FF_Tr(v->getKind().editDialogTitle()), rec)) return false;
          accepted = true;
          return true;
        },
        [&] { return v->notify(SEL_REPLACED, rec); });
    v->editBase = nullptr;
    // Stored: the row shows the record; otherwise the owner reads the book again.
    auto *item = stored == FF_VIEW_STORED ? Rows::find(ffViewTree<Rows>(v), rec) : nullptr;
    if (item) {
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "%s", v->getKind().modifiedLog);
      // Rows whose text is made when drawn have nothing to rebuild.
      if constexpr (requires { item->updateText(); }) item->updateText();
      v->getGroupTree()->updateItem(item);
      if (Rows::groupId(rec) != gid) {
        v->moveUnderGroup(item, Rows::groupId(rec));
        item->setSelected(TRUE);
      }
    }
  }
  if (accepted) v->signalTables(v->getKind().objectSignals);
  return 1;
}

// Delete through the application object (its question, conflicts and broadcast; the owner
// reads the records again); or, after the kind's question, the row removed, then SEL_DELETED
// with the record, which the view keeps alive for the message.
template <class Rows>
long ffDeleteObject(FF_ObjectView *v) {
  const FF_ObjectViewKind &kind = v->getKind();
  typename Rows::Record *rec = FF_GroupTree::currentObject<Rows>(ffViewTree<Rows>(v));
  FF_App *app = v->appWithBook();
  if (!rec || !app || !v->deletes()) return 1;
  if (kind.deleteTable != 0) {
    v->deleteThroughApp(kind.deleteTable, Rows::id(rec));
    return 1;
  }
  FF_ObjectView::EditingScope scope(v);
  typename Rows::Ptr kept = Rows::keep(rec);
  if (!v->askDelete(kind.deleteCaption, kind.deleteQuestion)) return 1;
  if (auto *item = Rows::find(ffViewTree<Rows>(v), rec)) {
    v->getGroupTree()->removeItem(item, FALSE);
    v->notify(SEL_DELETED, rec);
  }
  return 1;
}
