#pragma once
// What tells the transfer editor's entries apart, as data: the form's job type, the
// text above the form, the option bits the entry adds and the kind of banking job it
// writes into the statement; and the name the editor's size is kept under.
#include <cstdint>

#include <fx.h>

// Option bits of the transfer editor, above the toolkit's decoration bits.
#define FF_EDITTRANSFER_WITH_DATE 0x80000000u
#define FF_EDITTRANSFER_LOAD_TEMPLATE 0x40000000u
#define FF_EDITTRANSFER_SAVE_TEMPLATE 0x20000000u
#define FF_EDITTRANSFER_OPTIONS \
  (FF_EDITTRANSFER_WITH_DATE | FF_EDITTRANSFER_LOAD_TEMPLATE | FF_EDITTRANSFER_SAVE_TEMPLATE)

// The low four bits of a statement's flags: the kind of banking job.
inline constexpr uint32_t kFF_TransferKindMask = 0xf;
// An entry whose job kind is left as the form writes it.
inline constexpr int kFF_KindAsForm = -1;

struct FF_TransferEntrySpec {
  int jobType;       // FF_TransferEdit::JobType
  const char *text;  // untranslated, shown above the form
  FXuint addedOpts;  // option bits the entry adds to the caller's
  int kind;          // the job kind set after Ok, or kFF_KindAsForm
};

enum FF_TransferEntry {
  FF_TRANSFER_ENTRY_TRANSFER,
  FF_TRANSFER_ENTRY_INTERNAL,
  FF_TRANSFER_ENTRY_NEW_STANDING_ORDER,
  FF_TRANSFER_ENTRY_STANDING_ORDER,
  FF_TRANSFER_ENTRY_SEPA,
  FF_TRANSFER_ENTRY_NEW_SEPA_STANDING_ORDER,
  FF_TRANSFER_ENTRY_SEPA_STANDING_ORDER,
  FF_TRANSFER_ENTRY_COUNT
};

const FF_TransferEntrySpec &ffTransferEntrySpec(FF_TransferEntry entry);

// "FF_EditTransfer", then "-rec" for the standing-order job types (2, 3, 7 and 8) and "-norec"
// for the others, then "-" and the option word in hexadecimal (no prefix, no leading
// zeros), so that each kind of use keeps its own size.
FXString ffEditTransferConfigName(int jobType, FXuint opts);

// Flags with the low four bits replaced by kind (kFF_KindAsForm: unchanged).
uint32_t ffTransferFlagsWithKind(uint32_t flags, int kind);
