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
  // Rebuilds the row from the partner's current names; the caller then updates the item.
  void updateText();
  FF_GROUPTREE_LABELLED_ITEM(FF_PartnerTreeItem, BE_PARTNER, be::PartnerPtr, getPartner)
};

class FF_PartnerTree : public FF_GroupTree {
  FXX_DECLARE(FF_PartnerTree)
public:
  // The columns in header order.
  enum Column { COLUMN_LAST_NAME, COLUMN_FIRST_NAME, COLUMN_COUNT };

  FF_PartnerTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
                 FXint w = 0, FXint h = 0);

  // Takes p over and appends its item under the group item of its group id (root for 0, and,
  // logged, for a group id without group item); the const form adds a copy.
  void addPartner(BE_PARTNER *p);
  void addPartner(const BE_PARTNER *p);

  // findPartnerItemById, findPartnerItemByPtr, getCurrentPartner, getFirstSelectedPartner,
  // selectPartner, selectPartnerByPtr, makePartnerVisible, getSelectedPartners (pointers) and
  // getPartners (list mode, other modes as 2): views/ff_grouptree.h.
  FF_GROUPTREE_ROWS(FF_PartnerTreeItem, getPartner, BE_PARTNER, BE_PARTNER_LIST2, BE_Partner)
  FF_GROUPTREE_LOOKUPS(Partner, PartnerItem)
  FF_GROUPTREE_PTR_LOOKUPS(Partner, PartnerItem)
  FF_GROUPTREE_SELECTED(Partners)
  FF_GROUPTREE_ALL_IN_MODE(Partners, FF_LIST_REFERENCES)

  void sortByColumn(FXint col, FXbool up) override;
};
