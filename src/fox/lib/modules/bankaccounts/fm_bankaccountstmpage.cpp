/*
 * Shows the statements of one bank account and writes edits back to the book. reloadStatements
 * reads the book into the statements vector and applyFilter fills the table from that vector, so
 * typing in the filter costs no book read. Each refill asks for a graph, which a chore draws into
 * a PNG file and loads back into the frame. Edits and deletions are stored against the version the
 * user saw, so a refusal is reported instead of overwriting. Book events go through
 * reloadWhenShown, which reads at once on the active page and otherwise leaves a flag for
 * activate.
 */
#include <modules/bankaccounts/fm_bankaccountstmpage.h>

#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_statement_fns.h>
#include <engine/lib/business/be_partner_lookup.h>
#include <graphics/br_graphics_cairo.h>
#include <graphs/br_graph.h>
#include <graphs/br_graph_dataset_fns.h>
#include <graphs/br_graph_settings_fns.h>
#include <strovia/holders.h>
#include <strovia/object.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkgui/fox16_html.h>
#include <widgora/question.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_dialogconfig.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_memoryrelease.h>
#include <app/ff_menucommand.h>
#include <app/ff_tr.h>
#include <dialogs/rules/ff_statementrules.h>
#include <flows/ff_import.h>
#include <modules/bankaccounts/fm_bankaccountpage.h>
#include <modules/bankaccounts/fm_statementread.h>
#include <modules/ff_modulemanager.h>
#include <modules/ff_modulesettings.h>
#include <tables/ff_statementtable.h>
#include <views/ff_editstore.h>
#include <views/ff_objectview.h>
#include <views/ff_treecells.h>

namespace {

// Both restoreSettings and storeSettings pass this group; with another name, layouts saved earlier
// would not be found again.
constexpr const char *kSettingsGroup = "statementPage";

// The tables the page shows: statements, their partners and the bookings that mark them booked.
bool isStatementTable(int tableType) {
  // Type 0 is accepted as well and reloads the page like the three named tables.
  // BE_BOOK_TABLE_TYPE_RULE is not, so a rule made from the pop-up menu causes no reload here.
  return tableType == 0 || tableType == BE_BOOK_TABLE_TYPE_PARTNER || tableType == BE_BOOK_TABLE_TYPE_BANKSTATEMENT ||
         tableType == BE_BOOK_TABLE_TYPE_TRANSACTION;
}

// The title above the table; the names come from the bank and are shown as text.
FXString headerOf(const BE_BANKACCOUNT *ba) {
  // Either name may be null, which gives four cases: "Savings" without a bank name becomes
  // "Account Savings", and with neither name the title is empty. The label reads its text as HTML,
  // so a "<" in a name would be taken for a tag if it were not escaped.
  const char *account = BE_BankAccount_GetAccountName(ba);
  const char *bank = BE_BankAccount_GetBankName(ba);
  if (account && bank)
    return FXStringFormat(FF_Tr("<font size=+1><b>%s at %s</b></font>"), ffMarkupEscape(account).text(),
                          ffMarkupEscape(bank).text());
  if (bank) return FXStringFormat(FF_Tr("<font size=+1><b>Account at %s</b></font>"), ffMarkupEscape(bank).text());
  if (account) return FXStringFormat(FF_Tr("<font size=+1><b>Account %s</b></font>"), ffMarkupEscape(account).text());
  return FXString();
}

// Mode of FF_StatementTable::addStatements: each row takes one more reference.
constexpr int kShareRows = 2;

// The rule commands of the pop-up menu.
const FF_RuleCommandIds kRuleCommands = {FM_BankAccountStmPage::ID_RULE_BY_PURPOSE,
                                         FM_BankAccountStmPage::ID_RULE_BY_NAME, FM_BankAccountStmPage::ID_RULE_BY_IBAN,
                                         FM_BankAccountStmPage::ID_RULE_BY_ACCOUNT};

}  // namespace

// The message table comes from the list in the header; a new command needs its id and an entry
// there before its handler is called.
FF_IMPLEMENT_MESSAGES(FM_BankAccountStmPage, FF_ModTabPage, FM_BANKACCOUNTSTMPAGE_MESSAGES);

// The account is read only while the page is built: its id and the finished title are copied into
// members and ba itself is not kept. Later reads find the account by bankAccountId.
FM_BankAccountStmPage::FM_BankAccountStmPage(const FXString &name, FM_BankAccountPage *book, const BE_BANKACCOUNT *ba,
                                             FXuint opts)
    : FF_ModTabPage(name, book, opts), owner(book), bankAccountId(BE_BankAccount_GetId(ba)), headerText(headerOf(ba)) {
  auto *frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  headerLabel = new FOX16_HtmlLabel(frame, "", nullptr, 0, LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
  auto *filterFrame = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXLabel(filterFrame, FF_Tr("Filter"), nullptr, LABEL_NORMAL | JUSTIFY_LEFT | LAYOUT_CENTER_Y);
  filterField = new FXTextField(filterFrame, 64, this, ID_FILTER, TEXTFIELD_NORMAL | FRAME_SUNKEN | FRAME_THICK);
  table = new FF_StatementTable(frame, this, ID_TABLE, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0,
                                0, 0, 2, 2, 2, 2);
  // Until settings say otherwise the memo has room for the usual purposes.
  for (int type = FF_StatementTable::COLUMN_DATE; type <= FF_StatementTable::COLUMN_AMOUNT; type++)
    table->addColumn(type, type == FF_StatementTable::COLUMN_MEMO ? 260 : 100);
  // Rows are as high as one line of text.
  table->setIntOption(1);
  // Both column parities get the same colour, so the stripes run along whole rows, green and white
  // in turn, instead of forming a chequerboard.
  for (int colParity = 0; colParity < 2; colParity++) {
    table->setCellBackColor(0, colParity, FXRGB(183, 220, 159));
    table->setCellBackColor(1, colParity, FXRGB(255, 255, 255));
  }
  new FXHorizontalSeparator(frame, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  statisticsLabel = new FOX16_HtmlLabel(frame, "", nullptr, 0, LAYOUT_FILL_X, 0, 0, 600, 0, 2, 2, 2, 2);
  // The setting counts when the page is built.
  auto *app = dynamic_cast<FF_App *>(getApp());
  // With the setting off graphFrame stays null, and that null is what turns requestGraph and
  // updateGraph into no-ops for the life of the page.
  if (app && app->getShowBankAccountGraphs())
    graphFrame = new FXImageFrame(frame, nullptr, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FIX_HEIGHT, 0, 0,
                                  0, 150, 0, 0, 0, 0);
}

FM_BankAccountStmPage::~FM_BankAccountStmPage() {
  // A chore still queued would otherwise be delivered to a page that no longer exists.
  getApp()->removeChore(this, ID_GRAPH_CHORE);
  // graphImage is a member and is freed before the base class deletes the child windows, so the
  // frame must let go of the picture first.
  if (graphFrame) graphFrame->setImage(nullptr);
}

bool FM_BankAccountStmPage::holdsManyRecords() const { return ffHoldsManyRecords(statements.size()); }

void FM_BankAccountStmPage::create() {
  FF_ModTabPage::create();
  headerLabel->create();
  table->create();
}

void FM_BankAccountStmPage::restoreSettings(VELK_DB_NODE *db) {
  // The title label is built empty and gets its text here, so it stays blank until the settings
  // are restored.
  headerLabel->setText(headerText);
  ffRestoreAccountLayout(table, db, kSettingsGroup, bankAccountId);
}

void FM_BankAccountStmPage::storeSettings(VELK_DB_NODE *db) {
  ffStoreAccountLayout(table, db, kSettingsGroup, bankAccountId);
}

// The flag holds no count: three table changes while the page is hidden lead to a single read at
// the next activation.
void FM_BankAccountStmPage::reloadWhenShown() {
  if (active)
    reloadStatements();
  else
    needsReload = true;
}

void FM_BankAccountStmPage::bookOpened(BE_BOOK *) { reloadWhenShown(); }

void FM_BankAccountStmPage::bookClosing() {
  // Done at once, even on a hidden page, so that no row of the closing book is left for an edit or
  // a menu command. needsReload is not touched; bookOpened asks for the next read.
  table->clearItems();
  statements.clear();
}

void FM_BankAccountStmPage::tableChanged(int tableType) {
  if (isStatementTable(tableType)) reloadWhenShown();
}

void FM_BankAccountStmPage::activate() {
  // Set before the reload, so that a table change reported from here on is read directly instead
  // of being noted for later.
  active = true;
  layout();
  if (needsReload) {
    needsReload = false;
    reloadStatements();
  }
}

// Starts from an empty table and vector, so without an open book the page ends up empty.
// applyFilter runs in either case and also asks for a new graph.
void FM_BankAccountStmPage::reloadStatements() {
  table->clearItems();
  statements.clear();
  // The last seen id and the book data have to be in the table before applyFilter adds rows,
  // because new statements are marked against that id.
  table->setLastSeenId(owner->getLastStatementId());
  table->readBookData();
  auto *app = dynamic_cast<FF_App *>(getApp());
  if (BE_BOOK *book = app ? app->getBook() : nullptr) {
    bookReads++;
    const int rv = fmReadStatementsOfBankAccount(book, bankAccountId, statements);
    // A failed read is only logged; the statements that reached the vector before the error are
    // still listed.
    if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the statements of the bank account (%d)", rv);
  }
  applyFilter();
}

void FM_BankAccountStmPage::applyFilter() {
  table->clearItems();
  // simplify trims the ends and turns inner runs of white space into one blank, so "  rent   May "
  // is matched as "rent May".
  filterText = filterField->getText();
  filterText.simplify();
  // The rows share the statements: each takes a reference of its own, all in one append.
  be::StatementList2Ptr shown(BE_Statement_List2_new());
  for (const be::StatementPtr &st : statements)
    if (BE_Statement_Matches(st.get(), filterText.text())) BE_Statement_List2_PushBack(shown.get(), st.get());
  table->addStatements(shown.get(), kShareRows);
  table->sort();
  table->layout();
  // Drawn once the event loop is idle: keystrokes typed faster than that draw one graph.
  requestGraph();
}

// One file per account, overwritten by each drawing: account 12 gets graph-12.png. The folder must
// stay the same as the one updateGraph creates.
FXString FM_BankAccountStmPage::graphFileName() const {
  return FXStringFormat("%s/tmp/bankaccountgraphs/graph-%u.png", BE_GetUserDataFolder(), bankAccountId);
}

// The picture takes the way through a file: drawGraph writes it, then it is loaded as an image.
// Each failure returns before setImage, which is why the previous picture stays.
int FM_BankAccountStmPage::updateGraph() {
  if (graphFrame == nullptr) return VELK_ERROR_NO_DATA;
  const FXString folder = FXStringFormat("%s/tmp/bankaccountgraphs", BE_GetUserDataFolder());
  if (VELK_Directory_GetPath(folder.text(), VELK_PATH_FLAGS_CREATE) < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to acces/create folder [%s]. ", folder.text());
    return 0;
  }
  // A page just put into its tab gets its size from the tab book's layout; a page whose
  // window is not laid out yet draws once the event loop has done so.
  if (!graphFrameSized()) getParent()->layout();
  // On a direct call this queues a chore for a later try. When the chore itself is the caller,
  // graphPending is still set and the request is dropped, which keeps the idle loop from spinning
  // on a frame without size.
  if (!graphFrameSized()) {
    requestGraph();
    return 0;
  }
  const FXString fileName = graphFileName();
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Creating graph [%s]", fileName.text());
  // Counted before the drawing starts, so an attempt that fails counts too.
  graphUpdates++;
  const int rv = drawGraph(graphFrame->getWidth(), graphFrame->getHeight(), fileName.text());
  // No visible row is reported as a negative code as well, so a filter that matches nothing also
  // ends here.
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error creating graph (%d)", rv);
    return 0;
  }
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Loading report image [%s]", fileName.text());
  FXIconSource source(getApp());
  std::unique_ptr<FXImage> image(source.loadImageFile(fileName));
  if (!image) return 0;
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Setting graph image [%s]", fileName.text());
  // The image needs its server-side resource before the frame can paint it.
  image->create();
  // The frame is switched to the new image before the assignment frees the old one; the other way
  // round it would point to a deleted image for a moment.
  graphFrame->setImage(image.get());
  graphImage = std::move(image);
  return 0;
}

// Plots the rows on screen, not the whole account, so scrolling and filtering change the graph.
// The caller sees to it that the folder of fileName exists.
int FM_BankAccountStmPage::drawGraph(int width, int height, const char *fileName) {
  br::GraphDataSetPtr ds(BR_Graph_DataSet_new());
  BR_Graph_DataSet_SetDataTypeX(ds.get(), 0);
  BR_Graph_DataSet_SetDataTypeY(ds.get(), 1);
  BR_Graph_DataSet_SetPrecisionY(ds.get(), 2);
  BR_Graph_DataSet_AddSubGraph(ds.get(), "", 1, 3, 0, 0xff000000, 1, 0);
  int pairs = 0;
  for (int row = table->getFirstVisibleRow(); row >= 0 && row <= table->getLastVisibleRow(); row++) {
    const BE_STATEMENT *st = table->getStatement(row);
    if (st == nullptr) continue;
    BR_GRAPH_DATAPAIR *pair = BR_Graph_DataPair_new();
    BR_Graph_DataPair_SetLevel(pair, 1);
    // The x value is a running number, not the row index: visible rows 20 to 22 become bars 1, 2
    // and 3, and a row without a statement leaves no gap.
    BR_Graph_DataPair_SetValueX(pair, ++pairs);
    BR_Graph_DataPair_SetValueY(pair, STV_Value_GetValueAsDouble(BE_Statement_GetValue(st)));
    BR_Graph_DataSet_AddDataPair(ds.get(), pair);
  }
  if (pairs == 0) {
    VELK_LOG_INFO(FF_LOG_DOMAIN, "No visible statements");
    return VELK_ERROR_NO_DATA;
  }
  BR_Graph_DataSet_SetUnitX(ds.get(), 1);  // a bar per row
  BR_Graph_DataSet_AdjustXRange(ds.get());
  BR_Graph_DataSet_AdjustYRange(ds.get());
  BR_Graph_DataSet_MakeRoomForBars(ds.get());
  // Room beyond the highest and the lowest bar: neither ends on the frame.
  BR_Graph_DataSet_LeaveRoomInYRange(ds.get(), true);
  BR_Graph_DataSet_AddTicks(ds.get());
  br::GraphicsPtr graphics(BR_GraphicsCairo_Png_new(fileName, width, height));
  BR_Graphics_Attach(graphics.get());  // the graph takes one reference over
  br::GraphSettingsPtr settings(BR_Graph_Settings_new());
  BR_Graph_Settings_SetDefaults(settings.get());
  br::GraphPtr graph(BR_Graph_new(ds.get(), graphics.get(), width, height));
  // rv keeps the first error and the later steps are skipped, while Fini and the release of the
  // graph run in any case.
  int rv = BR_Graph_Init(graph.get(), settings.get());
  if (rv >= 0) rv = BR_Graph_Draw(graph.get());
  BR_Graph_Fini(graph.get());
  graph.reset();
  // The graph has already given up its reference here; the surface is still alive because the
  // graphics holder owns another one.
  if (rv >= 0) rv = BR_Graphics_Finish(graphics.get());
  if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to draw the balance graph (%d)", rv);
  return rv < 0 ? rv : 0;
}

bool FM_BankAccountStmPage::graphFrameSized() const {
  // The frame is built with width 0 and height 150, so before the first layout it is the width
  // that fails this test.
  return graphFrame->getWidth() >= 2 && graphFrame->getHeight() >= 2;
}

void FM_BankAccountStmPage::requestGraph() {
  // graphPending is cleared only in onGraphChore, so requests made before the chore has run are
  // merged into one.
  if (graphFrame && !graphPending) {
    graphPending = true;
    getApp()->addChore(this, ID_GRAPH_CHORE);
  }
}

long FM_BankAccountStmPage::onGraphChore(FXObject *, FXSelector, void *) {
  // Still pending while drawing: a frame without size does not ask again; the layout that
  // gives it one changes the rows on screen, which asks.
  updateGraph();
  graphPending = false;
  return 1;
}

// Returning 1 marks the message as handled, although the page has nothing to do for it.
long FM_BankAccountStmPage::onTableCommand(FXObject *, FXSelector, void *) { return 1; }

long FM_BankAccountStmPage::onTableReplaced(FXObject *, FXSelector, void *ptr) {
  const auto *cell = static_cast<const FXXTable::ColumnInfo *>(ptr);
  BE_STATEMENT *st = cell ? table->getStatement(cell->getRow()) : nullptr;
  // Without the modified flag the edit changed nothing, and the book is not written.
  if (st && (BE_Statement_GetRuntimeFlags(st) & BE_STATEMENT_RTFLAGS_MODIFIED)) writeStatement(st);
  return 1;
}

int FM_BankAccountStmPage::writeStatement(BE_STATEMENT *st) {
  auto *app = dynamic_cast<FF_App *>(getApp());
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (book == nullptr) return VELK_ERROR_NOT_OPEN;
  // Against the statement as the row showed it before the change, never as read now: one
  // another program changed meanwhile is refused in words, not overwritten.
  const bool stored = BE_Statement_GetId(st) != 0;
  const BE_STATEMENT *shown = stored ? table->getShownVersion(st) : nullptr;
  // Without the earlier version a foreign change could not be noticed, so the edit is given up and
  // the rows are read again.
  if (stored && shown == nullptr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No version the edit started from");
    reloadStatements();
    return VELK_ERROR_INVALID;
  }
  // A statement with id 0 is not in the book yet and goes in with a null old version.
  const int rv = BE_Book_ReplaceStatement(book, BE_BOOK_TABLE_TYPE_BANKSTATEMENT, st, shown, 1);
  // A refused store keeps the row as typed, marked as changed, unless the user wants the
  // book's version.
  const long answer = ffViewStoreAnswer(app, this, "The statement could not be written (error: %d)", rv);
  // The reload replaces the rows, so st must not be used after it; the next line returns before
  // anything touches it.
  if (answer == FF_VIEW_STORE_RELOAD) reloadStatements();
  // A refusal that comes with a non-negative rv is turned into a generic error, so 0 from this
  // method always means stored.
  if (answer != FF_VIEW_STORED) return rv < 0 ? rv : VELK_ERROR_GENERIC;
  // The row now equals the book. Dropping the flag and the old version makes the next edit start
  // from what was just stored.
  BE_Statement_SubRuntimeFlags(st, BE_STATEMENT_RTFLAGS_MODIFIED);
  table->forgetShownVersion(st);
  return 0;
}

// Values 10, 30 and -4 give lowest -4, highest 30, average 12 and sum 36. A fourth statement
// without value leaves the sum alone but lowers the average to 36 / 4 = 9.
FXString FM_BankAccountStmPage::statisticsText(const std::vector<const BE_STATEMENT *> &statements) {
  stv::ValuePtr minimum, maximum, sum;
  const char *currency = nullptr;
  for (const BE_STATEMENT *st : statements) {
    const STV_VALUE *v = BE_Statement_GetValue(st);
    if (v == nullptr) continue;
    if (!sum) {
      // The first value starts both extremes as copies, which SetValue may then overwrite without
      // changing the statement. The sum starts from a new value because the common AddValue below
      // adds this first one too. The currency of this statement is used for all amounts.
      minimum.reset(STV_Value_dup(v));
      maximum.reset(STV_Value_dup(v));
      sum.reset(STV_Value_new());
      currency = BE_Statement_GetCurrency(st);
    }
    if (STV_Value_Compare(v, minimum.get()) < 0) STV_Value_SetValue(minimum.get(), v);
    if (STV_Value_Compare(v, maximum.get()) > 0) STV_Value_SetValue(maximum.get(), v);
    STV_Value_AddValue(sum.get(), v);
  }
  const int count = (int)statements.size();
  FXString text =
      count == 1 ? FXString(FF_Tr("1 statement selected")) : FXStringFormat(FF_Tr("%d statements selected"), count);
  // Without a single value the text ends after the count. If there is a sum, at least one
  // statement was given, so the divisor cannot be zero.
  if (sum) {
    stv::ValuePtr average(STV_Value_dup(sum.get()));
    stv::ValuePtr divisor(STV_Value_fromDouble((double)count));
    STV_Value_DivValue(average.get(), divisor.get());
    const struct {
      const char *label;
      const STV_VALUE *value;
    } items[] = {{FF_N_("FM_BankAccountStmPage|lowest"), minimum.get()},
                 {FF_N_("FM_BankAccountStmPage|highest"), maximum.get()},
                 {FF_N_("FM_BankAccountStmPage|average"), average.get()},
                 {FF_N_("FM_BankAccountStmPage|sum"), sum.get()}};
    // A colon follows the count and commas part the figures, so the separator changes after the
    // first item.
    const char *separator = ": ";
    for (const auto &item : items) {
      text += separator;
      text += FF_Tr(item.label);
      text += ' ';
      text += ffAmountText(item.value, currency);
      separator = ", ";
    }
  }
  return text;
}

long FM_BankAccountStmPage::onTableSelected(FXObject *, FXSelector, void *) {
  // The rows are gathered into a plain vector because statisticsText works on that and needs
  // neither the table nor the page.
  be::StatementList2Ptr selected(BE_Statement_List2_new());
  table->getSelectedStatements(selected.get(), 0);
  std::vector<const BE_STATEMENT *> statements;
  BE_STATEMENT_LIST2_ITERATOR *it = BE_Statement_List2_First(selected.get());
  for (BE_STATEMENT *st = it ? BE_Statement_List2Iterator_Data(it) : nullptr; st;
       st = BE_Statement_List2Iterator_Next(it))
    statements.push_back(st);
  if (it) BE_Statement_List2Iterator_free(it);
  if (!statements.empty()) statisticsLabel->setText(statisticsText(statements));
  return 1;
}

long FM_BankAccountStmPage::onTableRightBtnRelease(FXObject *, FXSelector, void *ptr) {
  auto *event = static_cast<FXEvent *>(ptr);
  // A right button released after dragging is not a click and opens no menu.
  if (event == nullptr || event->moved) return 1;
  const BE_STATEMENT *st = table->getCurrentRow() >= 0 ? table->getCurrentStatement() : nullptr;
  // The pane lives on the stack, so the pop-up has to be finished before this method returns.
  // Delete and partner commands depend on the current row, booking on the selection; the two can
  // differ.
  FXMenuPane pane(this);
  ffMenuCommand(&pane, "Delete Statement", this, ID_DELETE_STATEMENT, st != nullptr);
  ffMenuCommand(&pane, "Book Statements", this, ID_BOOK_STATEMENTS, hasSelection());
  ffMenuCommand(&pane, "Create Partner for Statement", this, ID_CREATE_PARTNER, st != nullptr);
  if (FF_ModuleManager *manager = getModuleManager()) manager->addStatementMenuEntries(this, &pane, st);
  ffRunRulePopup(&pane, this, st, kRuleCommands, event);
  return 1;
}

long FM_BankAccountStmPage::onCmdDeleteStatement(FXObject *, FXSelector, void *) {
  auto *app = dynamic_cast<FF_App *>(getApp());
  const int row = table->getCurrentRow();
  const BE_STATEMENT *shown = row >= 0 ? table->getStatement(row) : nullptr;
  if (shown == nullptr || app == nullptr || app->getBook() == nullptr) return 1;
  // The statement the user chose, kept past the question: a reload meanwhile frees the rows.
  be::StatementPtr st(BE_Statement_dup(shown));
  if (FXXQuestion(this, MBOX_YES_NO | MBOX_SAFE_DEFAULT, FF_Tr("Delete Statement"),
                  FF_Tr("Are you sure you want to delete the selected statement?")) != MBOX_CLICKED_YES) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Aborted");
    return 1;
  }
  // Only as the user saw it: one another program changed or deleted meanwhile is refused.
  const int rv = BE_Book_ReplaceStatement(app->getBook(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, nullptr, st.get(), 1);
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to delete bank statement (%d)", rv);
    FF_ShowDatabaseError(app, this, "Unable to delete bank statement (%d)", rv);
  }
  // The rows show the book again, without the deleted statement.
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  return 1;
}

bool FM_BankAccountStmPage::hasSelection() const {
  be::StatementList2Ptr selected(BE_Statement_List2_new());
  table->getSelectedStatements(selected.get(), 0);
  return BE_Statement_List2_GetSize(selected.get()) > 0;
}

long FM_BankAccountStmPage::onCmdBookStatements(FXObject *, FXSelector, void *) {
  auto *app = dynamic_cast<FF_App *>(getApp());
  if (app == nullptr || app->getBook() == nullptr) return 1;
  be::StatementList2Ptr selected(BE_Statement_List2_new());
  table->getSelectedStatements(selected.get(), 1);
  // The table hands out a List2 while ffBookStatements takes a statement list, hence the transfer.
  be::StatementListPtr statements(BE_Statement_List_new());
  BE_STATEMENT_LIST2_ITERATOR *it = BE_Statement_List2_First(selected.get());
  for (BE_STATEMENT *st = it ? BE_Statement_List2Iterator_Data(it) : nullptr; st;
       st = BE_Statement_List2Iterator_Next(it))
    BE_Statement_List_Add(st, statements.get());
  if (it) BE_Statement_List2Iterator_free(it);
  // With nothing to book the user is not asked anything.
  if (BE_Statement_List_GetCount(statements.get()) == 0) return 1;
  ffBookStatements(app, this, statements.get());
  return 1;
}

long FM_BankAccountStmPage::onCmdCreatePartner(FXObject *, FXSelector, void *) {
  auto *app = dynamic_cast<FF_App *>(getApp());
  BE_STATEMENT *st = table->getCurrentRow() >= 0 ? table->getCurrentStatement() : nullptr;
  if (st == nullptr || app == nullptr || app->getBook() == nullptr) return 1;
  // A statement with a partner is turned away before the lookup, so its assignment is not
  // replaced.
  if (BE_Statement_GetPartnerId(st) != 0) {
    FF_ShowInformation(app, this, "Partner Exists",
                       FF_Tr("There already is a partner assigned to the given statement"));
    return 1;
  }
  BE_PARTNER *made = nullptr;
  const int rv = BE_StatementImport_GetPartnerForStatementSimple(app->getBook(), app->getBanking(),
                                                                 BE_BOOK_TABLE_TYPE_PARTNER, st, &made, 1);
  // The holder takes the partner over at once, so each return below frees it.
  be::PartnerPtr partner(made);
  // Tested before the general error check, because this code is negative too and would otherwise
  // be shown as a database error.
  if (rv == VELK_ERROR_NO_DATA) {
    FF_ShowErrorBox(app, this, "Data Error",
                    FF_Tr("There is not enough information in the given statement to create a partner"));
    return 1;
  }
  if (rv < 0 || !partner) {
    FF_ShowDatabaseError(app, this, "Could not create a partner for this statement (error: %d)", rv);
    return 1;
  }
  // The version the dialog starts from: what the user changes is stored against it.
  be::PartnerPtr base(BE_Partner_dup(partner.get()));
  // A refused store (another program's change, a full disk, a lock held elsewhere) is shown
  // in words and the dialog offered again with what was typed.
  const long answer = ffEditAndStore(
      app, this, "Error writing to database (error: %d)",
      [&] { return ffDialogs().editPartner(app, this, FF_Tr("Edit Partner"), partner.get()); },
      [&] { return storePartner(partner.get(), base.get()); });
  // The signal can make this page reload, as isStatementTable accepts the partner table, so st
  // must not be used after it. With the input kept there is nothing new to show.
  if (answer != FF_VIEW_STORE_KEEP_INPUT) app->signalTableChanged(BE_BOOK_TABLE_TYPE_PARTNER);
  return 1;
}

int FM_BankAccountStmPage::storePartner(BE_PARTNER *partner, BE_PARTNER *base) {
  auto *app = dynamic_cast<FF_App *>(getApp());
  // app is used unchecked: onCmdCreatePartner has already returned when there is no application or
  // book.
  BE_BOOK *book = app->getBook();
  // The id of base decides, since the dialog works on partner and leaves base alone; a second try
  // after a refused store therefore takes the same branch.
  if (BE_Partner_GetId(base) == 0) {
    // A copy is added: the ids an aborted edit gives out stay out of the user's input, which
    // the dialog shows again.
    be::PartnerPtr added(BE_Partner_dup(partner));
    return BE_Book_ApplyPartner(book, added.get(), nullptr, 1);
  }
  // An existing partner is written only when the statement or the dialog added to it.
  if ((BE_Partner_GetRuntimeFlags(partner) & BE_PARTNER_RTFLAGS_MODIFIED) == 0) return 1;
  return BE_Book_ApplyPartner(book, partner, base, 1);
}

long FM_BankAccountStmPage::onCmdCreateRule(FXObject *, FXSelector sel, void *) {
  auto *app = dynamic_cast<FF_App *>(getApp());
  const BE_STATEMENT *st = table->getCurrentRow() >= 0 ? table->getCurrentStatement() : nullptr;
  if (st == nullptr) return 1;
  // One handler serves the four rule commands. The id in the selector gives the kind through the
  // same kRuleCommands that built the menu, so the two cannot drift apart.
  const FF_StatementRuleKind kind = ffRuleKindOf(FXSELID(sel), kRuleCommands);
  // Only a positive result is signalled; zero or an error leaves the other views as they are.
  if (ffCreateStatementRule(app, this, st, kind, FF_IbanRuleForm::WithBic) > 0)
    app->signalTableChanged(BE_BOOK_TABLE_TYPE_RULE);
  return 1;
}
