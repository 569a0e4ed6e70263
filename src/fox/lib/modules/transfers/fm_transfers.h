#pragma once
// The transfers module: sent transfers, standing orders and planned transfers in one tab
// book, and the operations that turn a user's wish into a stored, queued transfer. Its
// settings live in the group "modules"/"transfers". It adds "Create Transfer from Statement"
// to the popup menus of bank statements.
#include <fx.h>
#include <velkano/holders.h>
#include <widgora/foxclass.h>

#include <modules/ff_pagemodule.h>

typedef struct BE_STATEMENT BE_STATEMENT;
class FM_TransferPage;
struct FM_TransferDialogTitles;

class FM_Transfers : public FF_PageModule<FM_TransferPage> {
  FXX_DECLARE(FM_Transfers)
public:
  enum { ID_CREATE_FROM_STATEMENT = 0 };

  explicit FM_Transfers(FF_ModuleManager *manager);
  ~FM_Transfers() override;

  void addStatementMenuEntries(FXObject *requester, FXMenuPane *pane, const BE_STATEMENT *statement) override;

  // Each operation shows its boxes on owner and never takes the caller's record over.
  // A statement that is not a payment (no or no negative amount) does nothing → true.
  bool createTransferFromStatement(FXWindow *owner, const BE_STATEMENT *statement);
  // A new transfer of kind (low four bits of the flags) dated today.
  bool createTransfer(FXWindow *owner, int kind);
  // A copy of transfer dated today, without its identity.
  bool repeatTransfer(FXWindow *owner, const BE_STATEMENT *transfer);
  // A copy of planned dated today goes through its dialog and, accepted, is stored as a
  // sent transfer while planned is deleted from the planned transfers, both in one edit,
  // before the job is queued: a planned transfer executes once, and a failed store leaves it.
  bool executePlannedTransfer(FXWindow *owner, const BE_STATEMENT *planned);
  // The dialog of the transfer's kind, then the store and queue of editAddAndEnqueueTransfer;
  // transfer changed in place.
  bool editAndEnqueueTransfer(FXWindow *owner, BE_STATEMENT *transfer);
  // A planned transfer of kind 1 or 2 dated today → false only without book or banking
  // handle or when storing failed (a cancelled dialog counts as true).
  bool createPlannedTransfer(FXWindow *owner, int kind);
  // A planned transfer from a copy of transfer dated today; as createPlannedTransfer.
  bool createPlannedTransferFromTransfer(FXWindow *owner, const BE_STATEMENT *transfer);

  long onCmdCreateFromStatement(FXObject *sender, FXSelector sel, void *ptr);

private:
  // Shows the banking error box unless a book and a banking handle are there.
  bool haveBookAndBanking(FXWindow *owner) const;
  // The dialog of transfer's kind, then transfer stored as a sent transfer (deleting planned
  // in the same edit when given; a refused store is shown in words and the dialog offered
  // again with what was typed), its job queued and its status stored (1 queued, 9 aborted)
  // → true when queued.
  bool editAddAndEnqueueTransfer(FXWindow *owner, BE_STATEMENT *transfer, const BE_STATEMENT *planned);
  // Stores transfer as a sent transfer, deleting planned (when given) in the same edit → 0 or
  // the book's code (transfer then keeps no id).
  int storeSentTransfer(BE_STATEMENT *transfer, const BE_STATEMENT *planned);
  // After the store: the tables broadcast, the job queued and its status stored → true when
  // queued.
  bool enqueueStoredTransfer(FXWindow *owner, BE_STATEMENT *transfer, const BE_STATEMENT *planned);
  // The planned transfer's dialog (kind, titles), then planned added to the planned
  // transfers (a refused store is shown in words and the dialog offered again) and its
  // table broadcast → false only when the store failed and the user took the book's state.
  bool editAndAddPlannedTransfer(FXWindow *owner, int kind, const FM_TransferDialogTitles &titles,
                                 BE_STATEMENT *planned);
};

// Clears id, fiId, transferId, transactionId, groupId, category and dbId: the copy becomes a
// new record when it is added.
void fmClearTransferIdentity(BE_STATEMENT *st);

// The titles of the transfer dialog for the kinds 0 (bank transfer), 1 (internal) and 2
// (SEPA); NULL where a caller offers no dialog.
struct FM_TransferDialogTitles {
  const char *transfer;
  const char *internalTransfer;
  const char *sepaTransfer;
};
// Runs the transfer dialog of kind on st (mode 0: complete, else fields may stay empty) →
// 1 accepted, 0 cancelled, -1 when the kind has no dialog here (after the "Internal Error"
// box "Unexpected transfer type (%d)").
int fmRunTransferDialog(FF_App *app, FXWindow *owner, int kind, const FM_TransferDialogTitles &titles, int mode,
                        BE_STATEMENT *st, FXuint opts);

// Option words of the transfer dialog: window decorations with the template buttons, and
// that with the date field.
extern const FXuint FM_TRANSFER_DIALOG_OPTS;
extern const FXuint FM_TRANSFER_DIALOG_OPTS_WITH_DATE;
