#pragma once
// The standing orders of the book (table standingorder) with their recurrences, grouped by
// the own bank account they belong to. Creating, modifying and deleting an order are
// requests to the bank: the page queues a job (create, modify or delete a standing order) in
// the outbox and never writes the book itself; the orders the bank then reports are stored by
// the import of its answer. A new order is a SEPA order unless the user's online accounts offer
// only the domestic one; an order the bank keeps as a SEPA order is changed and deleted with
// the SEPA jobs.
#include <velkano/holders.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_bankaccount.h>
#include <modules/ff_messages.h>
#include <modules/transfers/fm_transferlistpage.h>

// What a request on a standing order edits and sends (tables in the source).
struct FM_StandingOrderRequest;

class FM_TransferStoPage : public FM_TransferListPage {
  FXX_DECLARE(FM_TransferStoPage)
public:
  enum { ID_CREATE = FM_TransferListPage::ID_TREE + 1, ID_MODIFY, ID_DELETE, ID_FILTER, ID_LAST };
  static_assert(ID_CREATE == 55 && ID_MODIFY == 56 && ID_DELETE == 57 && ID_FILTER == 58,
                "message ids of the standing orders page");

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FM_TRANSFERSTOPAGE_MESSAGES(on, also, range, call) \
  on(SEL_RIGHTBUTTONPRESS, ID_TREE, onTreeRightBtnPress)   \
  on(SEL_COMMAND, ID_CREATE, onCmdCreate)                  \
  on(SEL_COMMAND, ID_MODIFY, onCmdModify)                  \
  on(SEL_COMMAND, ID_DELETE, onCmdDelete)                  \
  call(SEL_CHANGED, ID_FILTER, refilter)
  // clang-format on
  FF_DECLARE_MESSAGES(FM_TransferStoPage, FM_TRANSFERSTOPAGE_MESSAGES);

  FM_TransferStoPage(const FXString &name, FF_ModTabBook *book, FXuint opts = 0);
  ~FM_TransferStoPage() override;

  // Each → 0 when the request is in the outbox, else negative: VELK_ERROR_USER_ABORTED
  // cancelled or no book, VELK_ERROR_NOT_FOUND bank account not readable,
  // VELK_ERROR_NOT_SUPPORTED job not offered, or the failing call's code (shown).
  int createStandingOrder();
  // Whether a new order goes to the bank as a SEPA order: unless some online account offers
  // the domestic creation job and none the SEPA one. The SEPA form fills a chosen partner's
  // IBAN (or one made from a German bank code and account number), so it serves every payee.
  bool newOrdersAreSepa() const;
  // Whether the bank keeps the order as a SEPA order: it names the payee by IBAN, or has no
  // domestic account number. A SEPA order is changed and deleted with the SEPA jobs (and
  // the SEPA form), a domestic one with the domestic jobs.
  static bool isSepaOrder(const BE_STATEMENT *order);
  int modifyStandingOrder(const BE_STATEMENT *order);
  // Queues the deletion at once, without a question.
  int deleteStandingOrder(const BE_STATEMENT *order);

  void bookClosing() override;

  FXButton *getModifyButton() const { return modifyButton; }
  FXButton *getDeleteButton() const { return deleteButton; }

protected:
  int readStatements(BE_STATEMENT_LIST *list) override;
  void fillTree(const std::vector<BE_STATEMENT *> &statements) override;

private:
  // The shared request sequence: bank account, banking account, offered job, job queued.
  int sendRequest(const BE_STATEMENT *order, int command, const char *notOfferedText, const char *confirmation);
  // The application with a book and banking open; logs and returns NULL without them.
  FF_App *bankingApp() const;
  // Lets the user edit order in the request's dialog (its SEPA form or not) and sends the request of the accepted
  // order → VELK_ERROR_USER_ABORTED when the user cancelled, else as sendRequest.
  int request(FF_App *app, BE_STATEMENT *order, const FM_StandingOrderRequest &r, bool sepa);

  FXButton *modifyButton = nullptr;
  FXButton *deleteButton = nullptr;
  be::BankAccountListPtr bankAccounts;  // as last read, for the group names
};
