#pragma once
// The partners with their partner groups in a tree, with buttons to add, edit and delete
// partners and groups (the frame of views/ff_objectview.h). The target gets SEL_INSERTED
// with a new partner to store, SEL_OPENED before and SEL_REPLACED after an edit; the view
// writes the groups itself and deletes through the application object.
#include <widgora/foxclass.h>

#include <engine/lib/book/be_partner.h>

#include "views/ff_objectview.h"
#include "views/ff_partnertree.h"

class FF_PartnerView : public FF_ObjectView {
  FXX_DECLARE(FF_PartnerView)
public:
  FF_PartnerView(FXComposite *p, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);

  // Reload with copies of list (the caller keeps it); the owner sorts afterwards.
  void setPartners(const BE_PARTNER_LIST *list);
  // The same with the partners themselves: they move from list (left empty) into the view,
  // for an owner that read the list only to show it.
  void takePartners(BE_PARTNER_LIST *list);
  // getPartnerTree and getPartners (a copy of every partner shown, depth first): views/ff_objectview.h.
  FF_OBJECTVIEW_RECORDS(FF_PartnerTree, getPartnerTree, BE_PARTNER_LIST, Partners, BE_Partner)

  FF_OBJECTVIEW_HANDLERS(onCmdAddPartner, onCmdEditPartner, onCmdDeletePartner)
};
