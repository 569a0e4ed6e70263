#pragma once
// The planned transfers of the book (table banktransferplanned): transfers prepared ahead,
// possibly incomplete, coloured by how soon they are due. From here the user prepares,
// edits, executes (stores and queues it as a sent transfer, removing the planned one) and
// deletes planned transfers, and saves one as a template.
#include <widgora/foxclass.h>

#include <modules/ff_messages.h>
#include <modules/transfers/fm_transferlistpage.h>

class FM_TransferPlannedPage : public FM_TransferListPage {
  FXX_DECLARE(FM_TransferPlannedPage)
public:
  enum {
    ID_NEW_INTERNAL = FM_TransferListPage::ID_TREE + 1,
    ID_NEW_SEPA,
    ID_DELETE,
    ID_EDIT,
    ID_EXECUTE,
    ID_SAVE_TEMPLATE,
    ID_FILTER,
    ID_LAST
  };
  static_assert(ID_NEW_INTERNAL == 55 && ID_EXECUTE == 59 && ID_SAVE_TEMPLATE == 60 && ID_FILTER == 61,
                "message ids of the planned transfers page");

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FM_TRANSFERPLANNEDPAGE_MESSAGES(on, also, range, call)                                       \
  on(SEL_RIGHTBUTTONPRESS, ID_TREE, onTreeRightBtnPress)                                             \
  call(SEL_COMMAND, ID_NEW_INTERNAL, createPlannedTransfer, BE_STATEMENT_FLAGS_JOB_INTERNALTRANSFER) \
  call(SEL_COMMAND, ID_NEW_SEPA, createPlannedTransfer, BE_STATEMENT_FLAGS_JOB_SEPATRANSFER)         \
  call(SEL_COMMAND, ID_DELETE, deleteSelectedTransfers)                                              \
  call(SEL_COMMAND, ID_EDIT, editCurrentTransfer)                                                    \
  call(SEL_COMMAND, ID_EXECUTE, executeCurrentTransfer)                                              \
  on(SEL_COMMAND, ID_SAVE_TEMPLATE, onCmdSaveTemplate)                                               \
  call(SEL_CHANGED, ID_FILTER, rebuild)
  // clang-format on
  FF_DECLARE_MESSAGES(FM_TransferPlannedPage, FM_TRANSFERPLANNEDPAGE_MESSAGES);

  FM_TransferPlannedPage(const FXString &name, FF_ModTabBook *book, FXuint opts = 0);
  ~FM_TransferPlannedPage() override;

  // FM_Transfers::createPlannedTransfer of the page's module → 0, or -1 after an error.
  int createPlannedTransfer(int kind);
  void editCurrentTransfer();
  void executeCurrentTransfer();
  // → 0 (also after No) or negative (shown).
  int deleteSelectedTransfers();
  // A copy with only id and dbId cleared → 0 or negative (shown).
  int copyTransferToTable(const BE_STATEMENT *transfer, int tableType);

  FXButton *getEditButton() const { return editButton; }
  FXButton *getExecuteButton() const { return executeButton; }

protected:
  int readStatements(BE_STATEMENT_LIST *list) override;
  void fillTree(const std::vector<BE_STATEMENT *> &statements) override;

private:
  FXButton *editButton = nullptr;
  FXButton *executeButton = nullptr;
};
