#pragma once
// The sent transfers (book table banktransfer), grouped by the month of their date and
// narrowed by a search text. From here the user creates and repeats transfers, copies one as
// a planned transfer or as a template, sets statuses by hand, deletes transfers (aborting
// their jobs still waiting in the outbox) and lets the engine reconcile them with the booked
// statements.
#include <widgora/foxclass.h>

#include <modules/ff_messages.h>
#include <modules/transfers/fm_transferlistpage.h>

typedef struct VELK_DATE VELK_DATE;
class FF_GroupTreeItem;

class FM_TransferStmPage : public FM_TransferListPage {
  FXX_DECLARE(FM_TransferStmPage)
public:
  enum {
    ID_NEW_INTERNAL = FM_TransferListPage::ID_TREE + 1,
    ID_NEW_SEPA,
    ID_DELETE,
    ID_REPEAT,
    ID_SAVE_TEMPLATE,
    ID_UNUSED_60,
    ID_RECONCILE,
    ID_FILTER,
    ID_STATUS_ACCEPTED,
    ID_STATUS_REJECTED,
    ID_STATUS_ABORTED,
    ID_STATUS_REVOKED,
    ID_STATUS_PENDING,
    ID_STATUS_RECONCILED,
    ID_COPY_AS_PLANNED,
    ID_LAST
  };
  static_assert(ID_NEW_INTERNAL == 55 && ID_DELETE == 57 && ID_SAVE_TEMPLATE == 59 && ID_RECONCILE == 61 &&
                    ID_FILTER == 62 && ID_STATUS_ACCEPTED == 63 && ID_STATUS_RECONCILED == 68 &&
                    ID_COPY_AS_PLANNED == 69,
                "message ids of the sent transfers page");

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FM_TRANSFERSTMPAGE_MESSAGES(on, also, range, call)                                    \
  on(SEL_RIGHTBUTTONRELEASE, ID_TREE, onTreeRightBtnRelease)                                  \
  call(SEL_COMMAND, ID_NEW_INTERNAL, createTransfer, BE_STATEMENT_FLAGS_JOB_INTERNALTRANSFER) \
  call(SEL_COMMAND, ID_NEW_SEPA, createTransfer, BE_STATEMENT_FLAGS_JOB_SEPATRANSFER)         \
  call(SEL_COMMAND, ID_DELETE, deleteSelectedTransfers)                                       \
  on(SEL_COMMAND, ID_REPEAT, onCmdRepeat)                                                     \
  on(SEL_COMMAND, ID_SAVE_TEMPLATE, onCmdSaveTemplate)                                        \
  call(SEL_COMMAND, ID_RECONCILE, reconcile)                                                  \
  call(SEL_CHANGED, ID_FILTER, refilter)                                                      \
  range(SEL_COMMAND, ID_STATUS_ACCEPTED, ID_STATUS_RECONCILED, onCmdStatus)                   \
  on(SEL_COMMAND, ID_COPY_AS_PLANNED, onCmdCopyAsPlanned)
  // clang-format on
  FF_DECLARE_MESSAGES(FM_TransferStmPage, FM_TRANSFERSTMPAGE_MESSAGES);

  FM_TransferStmPage(const FXString &name, FF_ModTabBook *book, FXuint opts = 0);
  ~FM_TransferStmPage() override;

  // The month group item of date (year * 256 + month), made at the root when create is set;
  // NULL without date.
  FF_GroupTreeItem *getMonthGroupItem(const VELK_DATE *date, bool create);
  // FM_Transfers::createTransfer of the page's module → 0.
  int createTransfer(int kind);
  int copyTransferToTable(const BE_STATEMENT *transfer, int tableType);
  // → 0 (also after No) or negative (shown); jobs of deleted transfers that have not reached
  // the bank are aborted in the outbox.
  int deleteSelectedTransfers();
  // Rereads and writes every selected transfer with status in one edit → 0 or negative (shown).
  int setStatusOfSelected(int status);
  // Reconciles pending and accepted transfers with the booked statements → 0 or negative (shown).
  int reconcile();

  FXButton *getRepeatButton() const { return repeatButton; }

protected:
  int readStatements(BE_STATEMENT_LIST *list) override;
  void fillTree(const std::vector<BE_STATEMENT *> &statements) override;
  bool expandsOnReload() const override { return false; }

private:
  FXButton *repeatButton = nullptr;
};
