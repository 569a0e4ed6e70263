#pragma once
// The addresses of a business partner, edited in memory (the frame of
// views/ff_objectview.h without group buttons); the view sends nothing to its target.
// "Delete Address" removes the row after a question. The owner reads the addresses back.
#include <widgora/foxclass.h>

#include <engine/lib/book/be_address.h>

#include "views/ff_addresstree.h"
#include "views/ff_objectview.h"

class FF_AddressView : public FF_ObjectView {
  FXX_DECLARE(FF_AddressView)
public:
  FF_AddressView(FXComposite *p, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);

  // Adds a copy of every address of list at the root (the tree is not cleared).
  void addAddresses(const BE_ADDRESS_LIST *list);
  void sortItems();
  // getAddressTree and getAddresses (a copy of every address shown, depth first): views/ff_objectview.h.
  FF_OBJECTVIEW_RECORDS(FF_AddressTree, getAddressTree, BE_ADDRESS_LIST, Addresses, BE_Address)

  FF_OBJECTVIEW_HANDLERS(onCmdAddAddress, onCmdEditAddress, onCmdDeleteAddress)
};
