/*
 * Translates between partner ids and the paths shown in the picker, using the base class for text
 * matching and display. The list has to be loaded by reloadList before an id or a text can be
 * found.
 */
#include <editors/ff_partneredit.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_tr.h>

FXIMPLEMENT(FF_PartnerEdit, FF_PickerEdit, nullptr, 0)

FF_PartnerEdit::FF_PartnerEdit(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                               FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FF_PickerEdit(p, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {}

FF_PartnerEdit::~FF_PartnerEdit() = default;

void FF_PartnerEdit::reloadList() { fillList(partners.reload(ffPickerBook(getApp()), BE_BOOK_TABLE_TYPE_PARTNER)); }

void FF_PartnerEdit::setPartnerId(uint32_t id) { showRecord(partners.indexOfId(id)); }

// With the paths "A [1]" and "AB [2]", the text "ab" finds the second partner, while "a" begins
// both and finds none.
uint32_t FF_PartnerEdit::getPartnerId() const { return partners.idAt(resolveText()); }

void FF_PartnerEdit::runSelectDialog() {
  showSelected(partners, be::PartnerPtr(ffDialogs().selectPartner(dynamic_cast<FF_App *>(getApp()), this,
                                                                  FF_Tr("Select a Partner"), kDialogDecor)));
}
