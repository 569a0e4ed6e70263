#pragma once
// The statements of one bank account, a closeable tab of the bank accounts module: listed
// from the book and filtered while the user types, those of the last online session marked
// new, memo and partner edits written back, the statistics of the selected rows below, and
// a context menu to delete a statement, book the selected ones that have no booking, make a
// partner or a filter rule from it. While
// hidden it only notes that it must reload and does so when it is shown next.
#include <cstdint>
#include <memory>
#include <vector>

#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_statement.h>
#include <modules/ff_messages.h>
#include <modules/ff_modtabpage.h>

class FOX16_HtmlLabel;
class FF_StatementTable;
class FM_BankAccountPage;

class FM_BankAccountStmPage : public FF_ModTabPage {
  FXX_DECLARE(FM_BankAccountStmPage)
public:
  enum {
    ID_TABLE = FF_ModTabPage::ID_LAST,
    ID_DELETE_STATEMENT,
    ID_CREATE_PARTNER,
    ID_FILTER,
    ID_RULE_BY_PURPOSE,
    ID_RULE_BY_ACCOUNT,
    ID_RULE_BY_NAME,
    ID_RULE_BY_IBAN,
    ID_GRAPH_CHORE,
    ID_BOOK_STATEMENTS,
    ID_LAST
  };
  static_assert(ID_TABLE == 54 && ID_FILTER == 57 && ID_RULE_BY_IBAN == 61, "message ids of the statement page");

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FM_BANKACCOUNTSTMPAGE_MESSAGES(on, also, range, call)                                   \
  on(SEL_COMMAND, ID_TABLE, onTableCommand)                                                     \
  on(SEL_REPLACED, ID_TABLE, onTableReplaced)                                                   \
  on(SEL_SELECTED, ID_TABLE, onTableSelected)                                                   \
  on(SEL_RIGHTBUTTONRELEASE, ID_TABLE, onTableRightBtnRelease)                                  \
  /* The rows on screen changed: the graph follows once the event loop is idle, however many */ \
  /* scroll steps came before. */                                                               \
  call(FXXTable::SEL_VISIBLE_ROWS_CHANGED, ID_TABLE, requestGraph)                              \
  on(SEL_CHORE, ID_GRAPH_CHORE, onGraphChore)                                                   \
  call(SEL_CHANGED, ID_FILTER, applyFilter)                                                     \
  on(SEL_COMMAND, ID_DELETE_STATEMENT, onCmdDeleteStatement)                                    \
  on(SEL_COMMAND, ID_CREATE_PARTNER, onCmdCreatePartner)                                        \
  /* Books the selected statements that have no booking, after the check of the import. */      \
  on(SEL_COMMAND, ID_BOOK_STATEMENTS, onCmdBookStatements)                                      \
  range(SEL_COMMAND, ID_RULE_BY_PURPOSE, ID_RULE_BY_IBAN, onCmdCreateRule)
  // clang-format on
  FF_DECLARE_MESSAGES(FM_BankAccountStmPage, FM_BANKACCOUNTSTMPAGE_MESSAGES);

  FM_BankAccountStmPage(const FXString &name, FM_BankAccountPage *book, const BE_BANKACCOUNT *ba, FXuint opts = 0);
  ~FM_BankAccountStmPage() override;

  void create() override;

  // Column widths and sort arrow, in "statementPage" under "acc-<id in hex>" (else "last").
  // The book page events (modules/ff_tabevents.h).
  FF_BOOK_PAGE_EVENTS();
  void activate() override;
  // As many statements as a journal read in parts holds transactions.
  bool holdsManyRecords() const override;

  // Reads the account's statements from the book and shows those that match the filter text.
  void reloadStatements();
  // Refills the table from the statements read last, keeping those that match the filter
  // text, and asks for the graph of the rows on screen; reads nothing from the book.
  void applyFilter();
  // Draws the amounts of the rows on screen and shows the picture → -55 (no data) when the
  // page has no graph, else 0 (failures are logged and keep the picture shown).
  int updateGraph();
  // Writes the bar chart of the visible rows' amounts to fileName → 0, -55 when no row is
  // visible, or the graph code's error.
  int drawGraph(int width, int height, const char *fileName);
  // The file of the account's graph below the user data folder.
  FXString graphFileName() const;
  FXImageFrame *getGraphFrame() const { return graphFrame; }

  uint32_t getBankAccountId() const { return bankAccountId; }
  // Book reads of the statements so far, and graphs drawn so far.
  int getBookReads() const { return bookReads; }
  int getGraphUpdates() const { return graphUpdates; }
  bool isActive() const { return active; }
  bool getNeedsReload() const { return needsReload; }
  FF_StatementTable *getTable() const { return table; }
  FXTextField *getFilterField() const { return filterField; }
  FOX16_HtmlLabel *getHeaderLabel() const { return headerLabel; }
  FOX16_HtmlLabel *getStatisticsLabel() const { return statisticsLabel; }
  const FXString &getHeaderText() const { return headerText; }

  // The statistics of the statements (minimum, maximum, average, sum, count); the average
  // counts statements without value too.
  static FXString statisticsText(const std::vector<const BE_STATEMENT *> &statements);

private:
  // Whether any row is selected.
  bool hasSelection() const;
  // Reloads now when shown, else at the next activation.
  void reloadWhenShown();
  // Whether the graph frame has a size to draw into.
  bool graphFrameSized() const;
  // Draws the graph once the event loop is idle; one request however many come before.
  void requestGraph();
  // Stores the statement the user edited in its row against the version the row showed
  // before → 0 or negative (shown; the row keeps what was typed unless the user wants the
  // book's version).
  int writeStatement(BE_STATEMENT *st);
  // Stores the partner made from the statement (new when base has no id, else changed
  // against base, the version the dialog started from) → 0 stored, 1 nothing to store, or
  // the book's negative code.
  int storePartner(BE_PARTNER *partner, BE_PARTNER *base);

  FM_BankAccountPage *owner = nullptr;
  uint32_t bankAccountId = 0;
  FXString headerText;
  FXString filterText;
  FOX16_HtmlLabel *headerLabel = nullptr;
  FOX16_HtmlLabel *statisticsLabel = nullptr;
  FF_StatementTable *table = nullptr;
  FXTextField *filterField = nullptr;
  FXImageFrame *graphFrame = nullptr;
  // The statements read last; each row shares its statement by reference.
  std::vector<be::StatementPtr> statements;
  int bookReads = 0;
  int graphUpdates = 0;
  std::unique_ptr<FXImage> graphImage;
  bool graphPending = false;
};
