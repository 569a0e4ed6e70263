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
  // Rebuilds the row from the address's current values; the caller then updates the item.
  void updateText();
  FF_GROUPTREE_LABELLED_ITEM(FF_AddressTreeItem, BE_ADDRESS, be::AddressPtr, getAddress)
};

class FF_AddressTree : public FF_GroupTree {
  FXX_DECLARE(FF_AddressTree)
public:
  // The columns in header order.
  enum Column { COLUMN_NAME, COLUMN_STREET, COLUMN_CITY, COLUMN_COUNTRY, COLUMN_COUNT };

  FF_AddressTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
                 FXint w = 0, FXint h = 0);

  // Takes a over and appends its item under the group item groupId (root for 0, and, logged,
  // for a group id without group item).
  void addAddress(BE_ADDRESS *a, int groupId);

  // findAddressItemById, findAddressItemByPtr, getCurrentAddress, getFirstSelectedAddress,
  // selectAddress, selectAddressByPtr, makeAddressVisible and getSelectedAddresses (pointers):
  // views/ff_grouptree.h.
  FF_GROUPTREE_ROWS(FF_AddressTreeItem, getAddress, BE_ADDRESS, BE_ADDRESS_LIST2, BE_Address)
  FF_GROUPTREE_LOOKUPS(Address, AddressItem)
  FF_GROUPTREE_PTR_LOOKUPS(Address, AddressItem)
  FF_GROUPTREE_SELECTED(Addresses)

  void sortByColumn(FXint col, FXbool up) override;
};
