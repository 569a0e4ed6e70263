/*
 * Files templates into category folders and finds them again by text. Folders come into being as
 * templates are added, so none has to be loaded beforehand, while the searches look at the
 * templates' own category and name, not at the folder rows. A row shares its template by reference
 * count with whoever added it.
 */
#include "views/ff_printdoctree.h"

#include <strings.h>

#include <app/ff_tr.h>
#include "views/ff_treecells.h"

namespace {

using DocRows = FF_PrintDocTree::Rows;

constexpr const char *kPrintDocHeaders[] = {FF_N_("Name")};

// A missing value matches nothing, so a template without category is not found by category; text
// itself must not be null. "Letter" and "LETTER" are equal.
bool sameText(const char *value, const char *text) { return value && strcasecmp(value, text) == 0; }

}  // namespace

FXIMPLEMENT(FF_PrintDocTreeItem, FF_GroupTreeItem, nullptr, 0)

FF_PrintDocTreeItem::FF_PrintDocTreeItem(BR_PRINT_DOC *d, FXIcon *oi, FXIcon *ci, void *data)
    : FF_GroupTreeItem(oi, ci, data), doc(d) {
  // The holder doc was set from the bare pointer and will release one reference; this adds that
  // one, so the caller's stays untouched.
  BR_PrintDoc_Attach(d);
  updateText();
}

FF_PrintDocTreeItem::~FF_PrintDocTreeItem() = default;

void FF_PrintDocTreeItem::updateText() { setText(ffMarkupEscape(BR_PrintDoc_GetName(doc.get()))); }

FXIMPLEMENT(FF_PrintDocTree, FF_GroupTree, nullptr, 0)

FF_PrintDocTree::FF_PrintDocTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                                 FXint h)
    : FF_GroupTree(p, tgt, sel, opts, x, y, w, h) {
  appendHeaders(kPrintDocHeaders);
}

FF_PrintDocTree::~FF_PrintDocTree() = default;

void FF_PrintDocTree::addDoc(BR_PRINT_DOC *doc, FXbool notify) {
  FXFoldingItem *folder = nullptr;
  const char *category = BR_PrintDoc_GetCategory(doc);
  // A null and an empty category both leave folder null, which puts the row at the root.
  if (category && *category) {
    folder = findGroupItemByName(category);
    if (!folder) {
      BE_GROUP *group = BE_Group_new();
      BE_Group_SetName(group, category);
      // The new group passes to the folder item. The folder is appended silently whatever notify
      // says; only the template's row follows notify.
      folder = appendItem(nullptr, new FF_GroupTreeItem(group, getOpenIcon(), getClosedIcon(), nullptr), FALSE);
    }
  }
  appendItem(folder, new FF_PrintDocTreeItem(doc, nullptr, nullptr, nullptr), notify);
}

FF_PrintDocTreeItem *FF_PrintDocTree::findDocItem(const char *category, const char *name) const {
  return findObjectItem<DocRows>(this, [category, name](const FF_PrintDocTreeItem *i) {
    return sameText(BR_PrintDoc_GetCategory(i->getDoc()), category) && sameText(BR_PrintDoc_GetName(i->getDoc()), name);
  });
}

// Ignores the category: where two folders hold the same name, only findDocItem can tell the rows
// apart.
FF_PrintDocTreeItem *FF_PrintDocTree::findDocItemByName(const char *name) const {
  return findObjectItemByName<DocRows, BR_PrintDoc_GetName>(this, name);
}

// Other rows keep their selection, and without a match nothing happens.
void FF_PrintDocTree::selectDocByName(const char *category, const char *name, FXbool on) {
  if (FF_PrintDocTreeItem *item = findDocItem(category, name)) item->setSelected(on);
}

void FF_PrintDocTree::makeDocVisibleByName(const char *category, const char *name) {
  if (FF_PrintDocTreeItem *item = findDocItem(category, name)) makeItemVisible(item);
}
