/*
 * Keeps group folders and object items in one tree and draws a folder's name across all columns. A
 * group item owns its group and an object item has none; a flag set in the constructor tells them
 * apart, and drawing, lookups and compares branch on it. New items go through appendUnderGroup,
 * which places them under the item of their group id, so a parent has to be in the tree before its
 * children. Lookups by id, pointer or name walk the whole tree with nextItem and share the
 * header's templates through GroupRows.
 */
#include "views/ff_grouptree.h"

#include <strings.h>

#include <velkano/logger.h>
#include <widgora/iconcell.h>

#include <app/ff_tr.h>
#include "views/ff_groupwalk.h"
#include "views/ff_treecells.h"

namespace {

// The group items seen as the object rows of the shared lookups: the group of a group item.
struct GroupRows {
  using Item = FF_GroupTreeItem;
  // The shared lookups pass over items without a record, so NULL for an object item keeps it out
  // of every group search.
  static BE_GROUP *record(const Item *i) { return i->isObjectItem() ? nullptr : i->getGroup(); }
  static uint32_t id(const BE_GROUP *g) { return BE_Group_GetId(g); }
};

}  // namespace

FXIMPLEMENT(FF_GroupTreeItem, FXXHtmlTreeItem, nullptr, 0)

FXString ffGroupItemText(const BE_GROUP *grp) { return ffMarkupEscape(grp ? BE_Group_GetName(grp) : nullptr); }

FF_GroupTreeItem::FF_GroupTreeItem(BE_GROUP *grp, FXIcon *oi, FXIcon *ci, void *ptr)
    : FXXHtmlTreeItem(ffGroupItemText(grp), oi, ci, ptr), group(grp) {}

FF_GroupTreeItem::FF_GroupTreeItem(FXIcon *oi, FXIcon *ci, void *ptr)
    : FXXHtmlTreeItem(FXString(), oi, ci, ptr), objectItem(true) {}

// The group goes with its item, so a pointer from getGroup() must not be used after the item is
// deleted.
FF_GroupTreeItem::~FF_GroupTreeItem() = default;

// Object items keep the toolkit's column drawing; only a group row is painted here as one line
// over all columns.
void FF_GroupTreeItem::draw(const FXFoldingList *list, FXDC &dc, FXint x, FXint y, FXint w, FXint h) const {
  if (objectItem) {
    FXXHtmlTreeItem::draw(list, dc, x, y, w, h);
    return;
  }
  FXHeader *header = list->getHeader();
  if (header->getNumItems() == 0) return;
  const FXint rowLeft = list->getXPosition();
  // With a scroll position of -30 and 400 pixels of columns, the row ends at 370. For x = 20 and
  // an icon 16 wide, textStart is 42 and the room for text 370 - 42 - 4 = 324.
  const FXint headerEnd = rowLeft + header->getTotalSize();
  const FXint firstColumnEnd = header->getItemOffset(0) + header->getItemSize(0);  // the offset holds the scroll
  FXIcon *icon = isOpened() ? openIcon : closedIcon;
  FXint textStart = x + 2;
  if (icon) {
    widgora::drawIconWithin(dc, icon, x + 2, y, h, firstColumnEnd);
    textStart = x + icon->getWidth() + 6;
  }
  if (label.empty()) return;
  // A deeply indented row may have its text start beyond the first column; the highlight then
  // starts at that column's end, so the other columns still show the selection.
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
  // This comes after the highlight and focus, which are drawn even when no text fits.
  if (room <= 0) return;
  const FXString shown = ffFitText(font, label, room);
  dc.setFont(font);
  dc.setForeground(ffCellTextColor(list, this, label, false));
  dc.setClipRectangle(FXRectangle(textStart, y, room + 2, h));
  // Centres the line of text: with h = 20, a font height of 14 and an ascent of 11, the baseline
  // is at y + 3 + 11.
  dc.drawText(textStart + 2, y + (h - font->getFontHeight()) / 2 + font->getFontAscent(), shown.text(), shown.length());
  // The dc is the caller's; a clip left set would cut off whatever is drawn with it next.
  dc.clearClipRectangle();
}

FXIMPLEMENT(FF_GroupTree, FXXCheckTree, nullptr, 0)

FF_GroupTree::FF_GroupTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                           FXint h)
    : FXXCheckTree(p, tgt, sel, opts, x, y, w, h) {}

// The icons are plain pointers that the tree does not delete, so they must outlive it.
FF_GroupTree::~FF_GroupTree() = default;

void FF_GroupTree::create() {
  FXXCheckTree::create();
  // Only icons set before this call are created here.
  if (openIcon) openIcon->create();
  if (closedIcon) closedIcon->create();
}

void FF_GroupTree::appendHeaders(const char *const *keys, int count, const int *widths) {
  for (int i = 0; i < count; i++) {
    appendHeader(FF_Tr(keys[i]), nullptr, 1);
    // Counting from the end sizes the column just appended, even when the tree had columns before.
    setHeaderSize(getNumHeaders() - 1, widths ? widths[i] : 100);
  }
}

void FF_GroupTree::addGroup(BE_GROUP *grp) {
  const uint32_t pid = BE_Group_GetParentId(grp);
  if (pid == 0) VELK_LOG_DEBUG(nullptr, "Group has no parent gid");
  // The item gets the icons set at this moment; a later setOpenIcon or setClosedIcon does not
  // reach it.
  appendUnderGroup(new FF_GroupTreeItem(grp, openIcon, closedIcon, nullptr), pid,
                   "Parent for group not found, reassigning to root");
}

void FF_GroupTree::appendUnderGroup(FXFoldingItem *item, uint32_t groupId, const char *missingGroupLine, FXbool notify,
                                    std::source_location where) {
  appendItem(ffGroupParent(this, groupId, VELK_LoggerLevel_Error, missingGroupLine, where), item, notify);
}

void FF_GroupTree::appendUnderGroup(FXFoldingItem *item, uint32_t groupId, const FF_PlacementLines &lines,
                                    FXbool notify, std::source_location where) {
  if (groupId == 0 && lines.noGroup)
    VELK_Logger_Logf(lines.noGroupDomain, lines.noGroupLevel, "%s:%5d: %s", where.file_name(),
                     static_cast<int>(where.line()), lines.noGroup);
  appendItem(ffGroupParent(this, groupId, lines.missingLevel, lines.missingGroup, where), item, notify);
}

void FF_GroupTree::applyColorMode(FXXCheckTreeItem *item, int colorMode) {
  if (colorMode == 1) {
    item->setUseColors(true);
    item->setBackColor(FXRGB(247, 248, 96));
    item->setTextColor(FXRGB(0, 0, 0));
  } else if (colorMode == 2) {
    item->setUseColors(true);
    item->setBackColor(FXRGB(255, 127, 0));
    item->setTextColor(FXRGB(255, 255, 255));
  }
}

void FF_GroupTree::sortWith(FXFoldingList *tree, FXFoldingListSortFunc sort, FXint col, FXbool up,
                            const char *logDomain, std::source_location where) {
  if (!sort) {
    VELK_Logger_Logf(logDomain, VELK_LoggerLevel_Error, "%s:%5d: Sort by column %d (%s) not implemented",
                     where.file_name(), static_cast<int>(where.line()), col, up ? "up" : "down");
    return;
  }
  tree->setSortFunc(sort);
  tree->sortItems();
}

void FF_GroupTree::addGroupTree(const BE_GROUP_TREE *tree, int excludeId) {
  // Each item owns its group, hence the copy. Depth first puts a parent in before its children, so
  // addGroup finds it.
  ffForEachGroup(tree, excludeId, [this](BE_GROUP *g) { addGroup(BE_Group_dup(g)); });
}

// For A with children A1 and A2, followed by B, the order is A, A1, A2, B, NULL: after A2 the walk
// climbs to A and takes its sibling. The item passed in must not be NULL.
FXFoldingItem *FF_GroupTree::nextItem(FXFoldingItem *item) {
  if (item->getFirst()) return item->getFirst();
  while (item && !item->getNext()) item = item->getParent();
  return item ? item->getNext() : nullptr;
}

FF_GroupTreeItem *FF_GroupTree::findGroupItemById(int gid) const { return findObjectItemById<GroupRows>(this, gid); }

FF_GroupTreeItem *FF_GroupTree::findGroupItemByPtr(const BE_GROUP *grp) const {
  return findObjectItemByPtr<GroupRows>(this, grp);
}

FF_GroupTreeItem *FF_GroupTree::findGroupItemByName(const char *name) const {
  if (!name) return nullptr;
  // When several groups share the name, the first in depth-first order is returned.
  return findObjectItem<GroupRows>(this, [name](const FF_GroupTreeItem *gi) {
    const char *n = BE_Group_GetName(gi->getGroup());
    return n && strcasecmp(n, name) == 0;
  });
}

FF_GroupTreeItem *FF_GroupTree::getCurrentGroupItem() const {
  // With an object item current, the climb ends at the folder that holds it; an object at the root
  // gives NULL.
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

BE_GROUP *FF_GroupTree::getFirstSelectedGroup() const { return firstSelectedObject<GroupRows>(this); }

void FF_GroupTree::selectGroup(int gid, FXbool on) { selectObject<GroupRows>(this, gid, on); }

void FF_GroupTree::makeGroupVisible(int gid) { makeObjectVisible<GroupRows>(this, gid); }

void FF_GroupTree::deselectAll() {
  // Closed folders are walked too, so a selected item hidden in one is also cleared.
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
  // Case counts here, unlike in findGroupItemByName: "Zoo" sorts before "apple".
  if (na && nb) return strcmp(na, nb);
  if (na) return 1;
  if (nb) return -1;
  return 0;
}

FXint FF_GroupTree::compareGroupsDown(const FXFoldingItem *a, const FXFoldingItem *b) {
  // The result is cut to its sign before negating, as strcmp may return any int and the lowest one
  // has no positive counterpart: -7 becomes -1, then 1.
  return -ffCompareSign(compareGroups(a, b));
}

// The column is ignored because a group has just its name to sort by; a tree with object columns
// overrides this.
void FF_GroupTree::sortByColumn(FXint, FXbool up) {
  setSortFunc(up ? compareGroups : compareGroupsDown);
  sortItems();
}

void FF_GroupTree::dump(int indent) const { ffDumpTree(this, "FF_GroupTree", indent); }

void ffShowRememberedItem(FXFoldingList *tree, FXFoldingItem *item) {
  // Returning here leaves the present selection and current item as they are.
  if (item == nullptr) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Item not found");
    return;
  }
  tree->selectItem(item, false);
  tree->makeItemVisible(item);
  tree->setCurrentItem(item, false);
}
