#include "views/ff_grouptree.h"

#include <strings.h>

#include <velkano/logger.h>

#include "views/ff_treecells.h"

#include "views/ff_groupwalk.h"

namespace {
constexpr const char *kEngineLogDomain = "be";
}

FXIMPLEMENT(FF_GroupTreeItem, FXXHtmlTreeItem, nullptr, 0)

FF_GroupTreeItem::FF_GroupTreeItem(BE_GROUP *grp, FXIcon *oi, FXIcon *ci, void *ptr)
    : FXXHtmlTreeItem(grp && BE_Group_GetName(grp) ? BE_Group_GetName(grp) : "", oi, ci, ptr), group(grp) {}

FF_GroupTreeItem::FF_GroupTreeItem(FXIcon *oi, FXIcon *ci, void *ptr)
    : FXXHtmlTreeItem(FXString(), oi, ci, ptr), objectItem(true) {}

FF_GroupTreeItem::~FF_GroupTreeItem() { BE_Group_free(group); }

void FF_GroupTreeItem::draw(const FXFoldingList *list, FXDC &dc, FXint x, FXint y, FXint w, FXint h) const {
  if (objectItem) {
    FXXHtmlTreeItem::draw(list, dc, x, y, w, h);
    return;
  }
  FXHeader *header = list->getHeader();
  if (header->getNumItems() == 0) return;
  const FXint rowLeft = list->getXPosition();
  const FXint headerEnd = rowLeft + header->getTotalSize();
  const FXint firstColumnEnd = rowLeft + header->getItemOffset(0) + header->getItemSize(0);
  FXIcon *icon = isOpened() ? openIcon : closedIcon;
  FXint textStart = x + 2;
  if (icon) {
    dc.setClipRectangle(FXRectangle(x, y, firstColumnEnd - x, h));
    dc.drawIcon(icon, x + 2, y + (h - icon->getHeight()) / 2);
    dc.clearClipRectangle();
    textStart = x + icon->getWidth() + 6;
  }
  if (label.empty()) return;
  const FXint highlightStart = FXMIN(textStart, firstColumnEnd);
  if (isSelected()) {
    dc.setForeground(list->getSelBackColor());
    dc.fillRectangle(highlightStart, y, headerEnd - highlightStart, h);
  }
  if (hasFocus()) {
    dc.setForeground(list->getTextColor());
    dc.drawFocusRectangle(highlightStart + 1, y + 1, headerEnd - highlightStart - 2, h - 2);
  }
  FXFont *font = list->getFont();
  const FXint room = headerEnd - textStart - 4;
  if (room <= 0) return;
  const FXString shown = ffFitText(font, label, room);
  dc.setFont(font);
  dc.setForeground(ffCellTextColor(list, this, label, false));
  dc.setClipRectangle(FXRectangle(textStart, y, room + 2, h));
  dc.drawText(textStart + 2, y + (h - font->getFontHeight()) / 2 + font->getFontAscent(), shown.text(),
              shown.length());
  dc.clearClipRectangle();
}

FXIMPLEMENT(FF_GroupTree, FXXCheckTree, nullptr, 0)

FF_GroupTree::FF_GroupTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                           FXint w, FXint h)
    : FXXCheckTree(p, tgt, sel, opts, x, y, w, h) {}

FF_GroupTree::~FF_GroupTree() = default;

void FF_GroupTree::create() {
  FXXCheckTree::create();
  if (openIcon) openIcon->create();
  if (closedIcon) closedIcon->create();
}

void FF_GroupTree::addGroup(BE_GROUP *grp) {
  FXFoldingItem *parent = nullptr;
  const uint32_t pid = BE_Group_GetParentId(grp);
  if (pid == 0) {
    VELK_LOG_DEBUG(nullptr, "Group has no parent gid");
  } else {
    parent = findGroupItemById(static_cast<int>(pid));
    if (!parent) VELK_LOG_ERROR(kEngineLogDomain, "Parent for group not found, reassigning to root");
  }
  appendItem(parent, new FF_GroupTreeItem(grp, openIcon, closedIcon, nullptr));
}

void FF_GroupTree::addGroupTree(const BE_GROUP_TREE *tree, int excludeId) {
  ffForEachGroup(tree, excludeId, [this](BE_GROUP *g) { addGroup(BE_Group_dup(g)); });
}

FXFoldingItem *FF_GroupTree::nextItem(FXFoldingItem *item) {
  if (item->getFirst()) return item->getFirst();
  while (item && !item->getNext()) item = item->getParent();
  return item ? item->getNext() : nullptr;
}

namespace {
template <class Test>
FF_GroupTreeItem *findGroupItem(FXFoldingItem *first, Test test) {
  for (FXFoldingItem *i = first; i; i = FF_GroupTree::nextItem(i)) {
    auto *gi = dynamic_cast<FF_GroupTreeItem *>(i);
    if (gi && !gi->isObjectItem() && gi->getGroup() && test(gi->getGroup())) return gi;
  }
  return nullptr;
}
}  // namespace

FF_GroupTreeItem *FF_GroupTree::findGroupItemById(int gid) const {
  return findGroupItem(getFirstItem(), [gid](BE_GROUP *g) { return BE_Group_GetId(g) == static_cast<uint32_t>(gid); });
}

FF_GroupTreeItem *FF_GroupTree::findGroupItemByPtr(const BE_GROUP *grp) const {
  return findGroupItem(getFirstItem(), [grp](BE_GROUP *g) { return g == grp; });
}

FF_GroupTreeItem *FF_GroupTree::findGroupItemByName(const char *name) const {
  if (!name) return nullptr;
  return findGroupItem(getFirstItem(), [name](BE_GROUP *g) {
    const char *n = BE_Group_GetName(g);
    return n && strcasecmp(n, name) == 0;
  });
}

FF_GroupTreeItem *FF_GroupTree::getCurrentGroupItem() const {
  for (FXFoldingItem *i = getCurrentItem(); i; i = i->getParent()) {
    auto *gi = dynamic_cast<FF_GroupTreeItem *>(i);
    if (gi && !gi->isObjectItem()) return gi;
  }
  return nullptr;
}

BE_GROUP *FF_GroupTree::getCurrentGroup() const {
  FF_GroupTreeItem *gi = getCurrentGroupItem();
  return gi ? gi->getGroup() : nullptr;
}

BE_GROUP *FF_GroupTree::getFirstSelectedGroup() const {
  for (FXFoldingItem *i = getFirstItem(); i; i = nextItem(i)) {
    auto *gi = dynamic_cast<FF_GroupTreeItem *>(i);
    if (gi && !gi->isObjectItem() && gi->isSelected()) return gi->getGroup();
  }
  return nullptr;
}

void FF_GroupTree::selectGroup(int gid, FXbool on) {
  if (FF_GroupTreeItem *gi = findGroupItemById(gid)) gi->setSelected(on);
}

void FF_GroupTree::makeGroupVisible(int gid) {
  if (FF_GroupTreeItem *gi = findGroupItemById(gid)) makeItemVisible(gi);
}

void FF_GroupTree::deselectAll() {
  for (FXFoldingItem *i = getFirstItem(); i; i = nextItem(i)) i->setSelected(false);
}

void FF_GroupTree::expandAll() {
  for (FXFoldingItem *i = getFirstItem(); i; i = nextItem(i)) expandTree(i, false);
}

FXint FF_GroupTree::compareGroups(const FXFoldingItem *a, const FXFoldingItem *b) {
  auto *ga = dynamic_cast<const FF_GroupTreeItem *>(a);
  auto *gb = dynamic_cast<const FF_GroupTreeItem *>(b);
  if (!ga || !gb || ga->isObjectItem() || gb->isObjectItem()) return 0;
  const char *na = ga->getGroup() ? BE_Group_GetName(ga->getGroup()) : nullptr;
  const char *nb = gb->getGroup() ? BE_Group_GetName(gb->getGroup()) : nullptr;
  if (na && nb) return strcmp(na, nb);
  if (na) return 1;
  if (nb) return -1;
  return 0;
}

FXint FF_GroupTree::compareGroupsDown(const FXFoldingItem *a, const FXFoldingItem *b) {
  return -ffCompareSign(compareGroups(a, b));
}

FXint FF_GroupTree::compareWithObjects(const FXFoldingItem *a, const FXFoldingItem *b,
                                FXint (*objects)(const FF_GroupTreeItem *, const FF_GroupTreeItem *)) {
  auto *ga = dynamic_cast<const FF_GroupTreeItem *>(a);
  auto *gb = dynamic_cast<const FF_GroupTreeItem *>(b);
  if (!ga || !gb) return 0;
  if (!ga->isObjectItem() && !gb->isObjectItem()) return compareGroups(a, b);
  if (!ga->isObjectItem()) return 1;
  if (!gb->isObjectItem()) return -1;
  return objects(ga, gb);
}

void FF_GroupTree::sortByColumn(FXint, FXbool up) {
  setSortFunc(up ? compareGroups : compareGroupsDown);
  sortItems();
}

void FF_GroupTree::dump(int indent) const { ffDumpTree(this, "FF_GroupTree", indent); }
