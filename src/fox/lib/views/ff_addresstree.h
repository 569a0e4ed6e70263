#pragma once
// The addresses of one partner with name, street, city and country, one row per address;
// each item owns its address.
#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_address.h>

#include "views/ff_grouptree.h"

class FF_AddressTreeItem : public FF_GroupTreeItem {
  FXX_DECLARE(FF_AddressTreeItem)
public:
  // Takes a over.
  FF_AddressTreeItem(BE_ADDRESS *a, FXIcon *openIcon, FXIcon *closedIcon, void *data);
  ~FF_AddressTreeItem() override;

  // Rebuilds the row from the address's current values; the caller then updates the item.
  void updateText();
  BE_ADDRESS *getAddress() const { return address.get(); }

private:
  be::AddressPtr address;
};

class FF_AddressTree : public FF_GroupTree {
  FXX_DECLARE(FF_AddressTree)
public:
  // The columns in header order.
  enum Column { COLUMN_NAME, COLUMN_STREET, COLUMN_CITY, COLUMN_COUNTRY, COLUMN_COUNT };

  FF_AddressTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
                 FXint w = 0, FXint h = 0);
  ~FF_AddressTree() override;

  void create() override;

  // Takes a over and appends its item under the group item groupId (root for 0, and, logged,
  // for a group id without group item).
  void addAddress(BE_ADDRESS *a, int groupId);

  FF_AddressTreeItem *findAddressItemById(int id) const;
  FF_AddressTreeItem *findAddressItemByPtr(const BE_ADDRESS *a) const;
  BE_ADDRESS *getCurrentAddress() const;
  BE_ADDRESS *getFirstSelectedAddress() const;
  // Appends the addresses of all selected items as pointers (the tree keeps them).
  void getSelectedAddresses(BE_ADDRESS_LIST2 *list) const;
  // Item state only: no repaint, no message.
  void selectAddress(int id, FXbool on);
  void makeAddressVisible(int id);

  void sortByColumn(FXint col, FXbool up) override;
};
