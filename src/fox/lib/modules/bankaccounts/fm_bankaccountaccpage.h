#pragma once
// The overview of the book's own bank accounts, the fixed first tab of the bank accounts
// module: a tree of bank-account groups with booked and noted balances and a mark for jobs
// waiting in the outbox. From here the user manages bank accounts and their groups, links
// them to accounts of the online-banking library, imports its accounts, and queues the
// online update (a transactions and a balance request per selected account). A double
// click opens the account's statement tab. The page reloads at once on every change of its
// tables, shown or not.
#include <cstdint>

#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_group.h>
#include <modules/ff_messages.h>
#include <modules/ff_modtabpage.h>

typedef struct ZV_TRANSACTION_LIST ZV_TRANSACTION_LIST;
class FF_App;
class FF_BankAccountTree2;
class FM_BankAccountPage;

class FM_BankAccountAccPage : public FF_ModTabPage {
  FXX_DECLARE(FM_BankAccountAccPage)
public:
  enum {
    ID_TREE = FF_ModTabPage::ID_LAST,
    ID_ONLINE_UPDATE,
    ID_ONLINE_UPDATE_WITH_DATE,
    ID_ADD_GROUP,
    ID_EDIT_GROUP,
    ID_UNUSED,
    ID_ADD_ACCOUNT,
    ID_EDIT_ACCOUNT,
    ID_DELETE_ACCOUNT,
    ID_ASSIGN_ONLINE_ACCOUNT,
    ID_IMPORT_ONLINE_ACCOUNTS,
    ID_LAST
  };
  static_assert(ID_TREE == 54 && ID_ONLINE_UPDATE == 55 && ID_ADD_GROUP == 57 && ID_ADD_ACCOUNT == 60 &&
                    ID_IMPORT_ONLINE_ACCOUNTS == 64,
                "message ids of the bank account overview");

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FM_BANKACCOUNTACCPAGE_MESSAGES(on, also, range, call)           \
  on(SEL_CHANGED, ID_TREE, onTreeChanged)                               \
  on(SEL_DOUBLECLICKED, ID_TREE, onTreeDoubleClicked)                   \
  on(SEL_RIGHTBUTTONPRESS, ID_TREE, onTreeRightBtnPress)                \
  on(SEL_COMMAND, ID_ONLINE_UPDATE, onCmdOnlineUpdate)                  \
  also(SEL_COMMAND, ID_ONLINE_UPDATE_WITH_DATE, onCmdOnlineUpdate)      \
  on(SEL_COMMAND, ID_ADD_GROUP, onCmdAddGroup)                          \
  on(SEL_COMMAND, ID_EDIT_GROUP, onCmdEditGroup)                        \
  on(SEL_COMMAND, ID_UNUSED, onCmdUnused)                               \
  on(SEL_COMMAND, ID_ADD_ACCOUNT, onCmdAddAccount)                      \
  on(SEL_COMMAND, ID_EDIT_ACCOUNT, onCmdEditAccount)                    \
  on(SEL_COMMAND, ID_DELETE_ACCOUNT, onCmdDeleteAccount)                \
  on(SEL_COMMAND, ID_ASSIGN_ONLINE_ACCOUNT, onCmdAssignOnlineAccount)   \
  on(SEL_COMMAND, ID_IMPORT_ONLINE_ACCOUNTS, onCmdImportOnlineAccounts)
  // clang-format on
  FF_DECLARE_MESSAGES(FM_BankAccountAccPage, FM_BANKACCOUNTACCPAGE_MESSAGES);

  // The bits of the flags column.
  enum { FLAG_TRANSFER_QUEUED = 1, FLAG_DOWNLOAD_QUEUED = 2 };

  FM_BankAccountAccPage(const FXString &name, FM_BankAccountPage *book, FXuint opts = 0);
  ~FM_BankAccountAccPage() override;

  // Column widths and sort arrow, in the sub-group "accountPage".
  // The book page events (modules/ff_tabevents.h).
  FF_BOOK_PAGE_EVENTS();
  // The page reloads on every change of its tables, so being shown changes nothing.
  void activate() override {}
  void deactivate() override {}

  // Sets the flags column of every linked account from the outbox.
  void updateOutboxFlags();
  // Queues the online update of the selected bank accounts; withDate asks for the first
  // date of each transactions request.
  void queueOnlineUpdate(bool withDate);
  // A job waits (status 0) in the outbox with this command for this online account.
  bool isJobQueued(uint32_t bankingId, int command) const;
  // The date of the bank account's latest statement → false when there is none or it has
  // no date.
  bool findLatestStatementDate(uint32_t bankAccountId, FXDate *date) const;
  // The flags bits of the jobs of the outbox that wait (status at most 0) for the online
  // account.
  static int outboxFlags(const ZV_TRANSACTION_LIST *outbox, uint32_t bankingId);

  FF_BankAccountTree2 *getTree() const { return tree; }

private:
  void reload();
  // Queues one request (balance or transactions) for the account → -1 when the user
  // cancelled the date picker or the date was bad (the update ends), 1 when a job was
  // queued, 0 when none was.
  int queueRequest(const BE_BANKACCOUNT *ba, const void *spec, int command, bool withDate);
  FF_App *app() const;

  FM_BankAccountPage *owner = nullptr;
  FF_BankAccountTree2 *tree = nullptr;
  be::GroupTreePtr groups;
  be::BankAccountListPtr accounts;
};
