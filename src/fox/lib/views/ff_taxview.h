#pragma once
// The taxes with their tax groups in a tree, with buttons to add and edit taxes and groups
// (the frame of views/ff_objectview.h). The target gets SEL_INSERTED with a new tax to
// store, SEL_OPENED before and SEL_REPLACED after an edit; the view writes the groups.
#include <widgora/foxclass.h>

#include <engine/lib/book/be_tax.h>

#include "views/ff_objectview.h"
#include "views/ff_taxtree.h"

class FF_TaxView : public FF_ObjectView {
  FXX_DECLARE(FF_TaxView)
public:
  FF_TaxView(FXComposite *p, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);

  // Reload with copies of list (the caller keeps it); the owner sorts afterwards.
  void setTaxes(const BE_TAX_LIST *list);
  // getTaxTree and getTaxes (a copy of every tax shown, depth first): views/ff_objectview.h.
  FF_OBJECTVIEW_RECORDS(FF_TaxTree, getTaxTree, BE_TAX_LIST, Taxes, BE_Tax)

  // Deleting taxes is not offered: the button stays disabled.
  FF_OBJECTVIEW_HANDLERS(onCmdAddTax, onCmdEditTax, onCmdDeleteTax)
};
