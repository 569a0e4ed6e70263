#pragma once
// The book's business partners in their partner groups, with last and first name, one row per
// partner; each item owns its partner.
#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_partner.h>

#include "views/ff_grouptree.h"

class FF_PartnerTreeItem : public FF_GroupTreeItem {
  FXX_DECLARE(FF_PartnerTreeItem)
public:
  // Takes p over.
  FF_PartnerTreeItem(BE_PARTNER *p, FXIcon *openIcon, FXIcon *closedIcon, void *data);
  ~FF_PartnerTreeItem() override;

  // Rebuilds the row from the partner's current names; the caller then updates the item.
  void updateText();
  BE_PARTNER *getPartner() const { return partner.get(); }

private:
  be::PartnerPtr partner;
};

class FF_PartnerTree : public FF_GroupTree {
  FXX_DECLARE(FF_PartnerTree)
public:
  // The columns in header order.
  enum Column { COLUMN_LAST_NAME, COLUMN_FIRST_NAME, COLUMN_COUNT };

  FF_PartnerTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
                 FXint w = 0, FXint h = 0);
  ~FF_PartnerTree() override;

  void create() override;

  // Takes p over and appends its item under the group item of its group id (root for 0, and,
  // logged, for a group id without group item); the const form adds a copy.
  void addPartner(BE_PARTNER *p);
  void addPartner(const BE_PARTNER *p);

  FF_PartnerTreeItem *findPartnerItemById(int id) const;
  FF_PartnerTreeItem *findPartnerItemByPtr(const BE_PARTNER *p) const;
  BE_PARTNER *getCurrentPartner() const;
  BE_PARTNER *getFirstSelectedPartner() const;
  // Appends the partners of all selected items as pointers (the tree keeps them).
  void getSelectedPartners(BE_PARTNER_LIST2 *list) const;
  // Appends the partners of all items in list mode (FF_ListMode); other modes act as 2.
  void getPartners(BE_PARTNER_LIST2 *list, int mode) const;
  // Item state only: no repaint, no message.
  void selectPartner(int id, FXbool on);
  void selectPartnerByPtr(const BE_PARTNER *p, FXbool on);
  void makePartnerVisible(int id);

  void sortByColumn(FXint col, FXbool up) override;
};
