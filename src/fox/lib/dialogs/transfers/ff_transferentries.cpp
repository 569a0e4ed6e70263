/*
 * Holds the table that turns a transfer entry into its job type, text, option bits and job kind,
 * and two helpers that derive the settings name and the final statement flags from such values.
 */
#include <dialogs/transfers/ff_transferentries.h>

#include <iterator>

#include <app/ff_tr.h>
#include <editors/ff_transferedit.h>

namespace {

// Indexed by FF_TransferEntry, so the rows must stay in the order of that enum.
constexpr FF_TransferEntrySpec kEntries[] = {
    {FF_TransferEdit::JobTypeTransfer, FF_N_("Transfer money from one of your bank accounts."), 0, 0},
    {FF_TransferEdit::JobTypeInternalTransfer, FF_N_("Transfer money between accounts at the same bank."), 0, 1},
    {FF_TransferEdit::JobTypeCreateStandingOrder, FF_N_("Create a recurring transfer order."),
     FF_EDITTRANSFER_WITH_DATE, kFF_KindAsForm},
    {FF_TransferEdit::JobTypeModifyStandingOrder, FF_N_("Modify a recurring transfer order."), 0, kFF_KindAsForm},
    {FF_TransferEdit::JobTypeSepaTransfer, FF_N_("Create a SEPA transfer order."), 0, 2},
    {FF_TransferEdit::JobTypeSepaCreateStandingOrder, FF_N_("Create a recurring SEPA transfer order."),
     FF_EDITTRANSFER_WITH_DATE, kFF_KindAsForm},
    {FF_TransferEdit::JobTypeSepaModifyStandingOrder, FF_N_("Modify a recurring SEPA transfer order."), 0,
     kFF_KindAsForm},
};
// Catches a missing or extra row, but not two rows swapped.
static_assert(std::size(kEntries) == FF_TRANSFER_ENTRY_COUNT);
static_assert(FF_EDITTRANSFER_WITH_DATE == FF_TRANSFEREDIT_WITH_DATE, "the form's date bit is the dialog's");

}  // namespace

// The entry must be below FF_TRANSFER_ENTRY_COUNT, as the index is used unchecked.
const FF_TransferEntrySpec &ffTransferEntrySpec(FF_TransferEntry entry) { return kEntries[entry]; }

FXString ffEditTransferConfigName(int jobType, FXuint opts) {
  const bool recurring = FF_TransferEdit::isStandingOrderJob(jobType);
  // Job type 2 with only the date bit gives "FF_EditTransfer-rec-80000000".
  return FXString("FF_EditTransfer") + (recurring ? "-rec" : "-norec") + "-" + FXStringVal(opts, 16);
}

uint32_t ffTransferFlagsWithKind(uint32_t flags, int kind) {
  // Has to be tested before masking, since -1 masked to four bits would become 15. With flags
  // 0x35, kind 2 gives 0x32 and kind 0 gives 0x30.
  if (kind == kFF_KindAsForm) return flags;
  return (flags & ~kFF_TransferKindMask) | (uint32_t(kind) & kFF_TransferKindMask);
}
