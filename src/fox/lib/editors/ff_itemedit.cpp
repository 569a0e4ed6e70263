/*
 * Ties the picker's text to item ids through a list index. reloadList reads the items of one table
 * and gives their paths to the base class, after which setItemId goes from id to index to text and
 * getItemId goes back.
 */
#include <editors/ff_itemedit.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_tr.h>

FXIMPLEMENT(FF_ItemEdit, FF_PickerEdit, nullptr, 0)

FF_ItemEdit::FF_ItemEdit(int tableType, FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                         FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FF_PickerEdit(p, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb), tableType(tableType) {}

FF_ItemEdit::~FF_ItemEdit() = default;

// Records and paths must keep the same order, because one index serves both.
void FF_ItemEdit::reloadList() { fillList(items.reload(ffPickerBook(getApp()), tableType)); }

void FF_ItemEdit::setItemId(uint32_t id) { showRecord(items.indexOfId(id)); }

uint32_t FF_ItemEdit::getItemId() const { return items.idAt(resolveText()); }

void FF_ItemEdit::runSelectDialog() {
  showSelected(items, be::ItemPtr(ffDialogs().selectItem(dynamic_cast<FF_App *>(getApp()), this,
                                                         FF_Tr("Select an Item"), kDialogDecor)));
}
