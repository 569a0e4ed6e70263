/*
 * Edits one job: head data, item lines, and the address and bank account of its partner. toGui
 * copies the record into the form, the handlers keep lines, total and partner data in step while
 * it is open, checkInput judges the form and fromGui writes it back. The item table ends with a
 * blank line for the next entry, and the handlers that add or delete lines preserve it. Partner
 * data goes through readPartner to copyAddress and copyAccount: choosing a partner fills only tabs
 * still empty, while the buttons replace what is there. jobType, jobId and jobCommodityId are set
 * by toGui and used by the later checks and fills.
 */
#include <dialogs/business/ff_editjob.h>

#include <iterator>

#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_jobcodes.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner_fns.h>
#include <engine/lib/business/be_jobcodes.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkgui/fox16_html.h>
#include <widgora/popup.h>
#include <widgora/question.h>
#include <widgora/theme.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_datetext.h>
#include <app/ff_errorbox.h>
#include <app/ff_menucommand.h>
#include <app/ff_tr.h>
#include <dialogs/bookkeeping/ff_entryfields.h>
#include <dialogs/business/ff_jobitems.h>
#include <dialogs/business/ff_jobpartnerdata.h>
#include <dialogs/ff_editrecord.h>
#include <editors/ff_dateedit.h>
#include <editors/ff_memotext.h>
#include <editors/ff_partneredit.h>
#include <editors/ff_transfercheck.h>
#include <tables/ff_itemtable.h>

// The ids are pinned one by one, so an id inserted in the middle or added to the base dialog stops
// the build here.
static_assert(FF_EditJob::ID_TABBOOK == 63 && FF_EditJob::ID_TEXTFIELD == 64 && FF_EditJob::ID_ITEM_TABLE == 65 &&
                  FF_EditJob::ID_DATE == 66 && FF_EditJob::ID_BUTTON_GENERATE == 67 && FF_EditJob::ID_PARTNER == 68 &&
                  FF_EditJob::ID_BUTTON_ADDRESS_FROM_PARTNER == 69 &&
                  FF_EditJob::ID_BUTTON_ACCOUNT_FROM_PARTNER == 70 && FF_EditJob::ID_PRIORITY == 71 &&
                  FF_EditJob::ID_DELETE_ITEM == 72,
              "ids of the job editor");

// ID_DATE, ID_PRIORITY and ID_TABBOOK have no entry: a changed date or priority has no immediate
// effect and is picked up when the form is read.
FXDEFMAP(FF_EditJob) FF_EditJobMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_EditJob::ID_TEXTFIELD, FF_EditJob::onCmdTextField),
    FXMAPFUNC(SEL_REPLACED, FF_EditJob::ID_ITEM_TABLE, FF_EditJob::onItemTableReplaced),
    FXMAPFUNC(SEL_COMMAND, FF_EditJob::ID_PARTNER, FF_EditJob::onCmdPartner),
    FXMAPFUNC(SEL_COMMAND, FF_EditJob::ID_BUTTON_ADDRESS_FROM_PARTNER, FF_EditJob::onCmdAddressFromPartner),
    FXMAPFUNC(SEL_COMMAND, FF_EditJob::ID_BUTTON_ACCOUNT_FROM_PARTNER, FF_EditJob::onCmdAccountFromPartner),
    FXMAPFUNC(SEL_RIGHTBUTTONRELEASE, FF_EditJob::ID_ITEM_TABLE, FF_EditJob::onItemTableRightRelease),
    FXMAPFUNC(SEL_COMMAND, FF_EditJob::ID_DELETE_ITEM, FF_EditJob::onCmdDeleteItem),
    FXMAPFUNC(SEL_COMMAND, FF_EditJob::ID_BUTTON_GENERATE, FF_EditJob::onCmdGenerateCode),
};

FXIMPLEMENT(FF_EditJob, FF_Dialog, FF_EditJobMap, ARRAYNUMBER(FF_EditJobMap))

namespace {

constexpr FXint kPad = 4;
// Shared by init and fini, so that the column settings stored on closing are found again on
// opening.
constexpr FF_HeaderConfigKeys kItemHeaderKeys = {"itemsColumns", "itemsSortByColumn", "sortUp"};
// The toolkit's default height plus 100, and 50 more.
constexpr FXint kEditJobExtraHeight = 150;

// The position is the value stored in the job: 0 is none, 4 is urgent. A new priority may go at
// the end; reordering would change the meaning of jobs already stored.
constexpr const char *kPriorities[] = {FF_N_("Priority|none"), FF_N_("Priority|low"), FF_N_("Priority|medium"),
                                       FF_N_("Priority|high"), FF_N_("Priority|urgent")};

// A field row of a tab: label and text field (columns wide) reporting Enter to the dialog.
struct FieldRow {
  const char *label;
  FXint columns;
};
// Row i belongs to entry i of kAddressMembers and to the ADDR_ index i that copyAddress uses, so
// the three have to be reordered together.
constexpr FieldRow kAddressRows[] = {{FF_N_("Name"), 40},    {FF_N_("Department"), 40}, {FF_N_("Street/Nr"), 40},
                                     {FF_N_("Zipcode"), 16}, {FF_N_("City"), 40},       {FF_N_("Country"), 40},
                                     {FF_N_("Email"), 40},   {FF_N_("Faxnumber"), 40}};
constexpr FieldRow kAccountRows[] = {{FF_N_("Bank Name"), 32},      {FF_N_("Account Name"), 32},
                                     {FF_N_("Account Number"), 32}, {FF_N_("Bank Code"), 32},
                                     {FF_N_("SWIFT BIC"), 32},      {FF_N_("IBAN"), 32}};
static_assert(std::size(kAddressRows) == FF_EditJob::ADDR_COUNT && std::size(kAccountRows) == FF_EditJob::ACC_COUNT);

// The job's text members behind the fields of the Address and the Account tab, in the tabs'
// order.
struct TextMember {
  const char *(*get)(const BE_JOB *);
  void (*set)(BE_JOB *, const char *);
  bool ibanOrBic = false;  // stored compact and in capitals
};
constexpr TextMember kAddressMembers[] = {
    {BE_Job_GetAddressName, BE_Job_SetAddressName},           {BE_Job_GetAddressDept, BE_Job_SetAddressDept},
    {BE_Job_GetAddressStreetNum, BE_Job_SetAddressStreetNum}, {BE_Job_GetAddressZipCode, BE_Job_SetAddressZipCode},
    {BE_Job_GetAddressLocation, BE_Job_SetAddressLocation},   {BE_Job_GetAddressCountry, BE_Job_SetAddressCountry},
    {BE_Job_GetAddressEmail, BE_Job_SetAddressEmail},         {BE_Job_GetAddressFaxNumber, BE_Job_SetAddressFaxNumber}};
// The flag is set for the BIC and the IBAN only; an account number or bank code is stored as
// typed.
constexpr TextMember kAccountMembers[] = {
    {BE_Job_GetAccountBankName, BE_Job_SetAccountBankName}, {BE_Job_GetAccountName, BE_Job_SetAccountName},
    {BE_Job_GetAccountNumber, BE_Job_SetAccountNumber},     {BE_Job_GetAccountBankCode, BE_Job_SetAccountBankCode},
    {BE_Job_GetAccountBic, BE_Job_SetAccountBic, true},     {BE_Job_GetAccountIban, BE_Job_SetAccountIban, true}};
// These asserts catch a row added to one table and forgotten in another. They compare lengths
// only, so the order has to be kept by hand: with two rows swapped in one table, a BIC would land
// in the IBAN's member.
static_assert(std::size(kAddressMembers) == FF_EditJob::ADDR_COUNT &&
              std::size(kAccountMembers) == FF_EditJob::ACC_COUNT);
// The texts of a partner's bank account that fill the Account tab, in the tab's order.
constexpr const char *(*kBankAccountTexts[])(const BE_BANKACCOUNT *) = {
    BE_BankAccount_GetBankName, BE_BankAccount_GetAccountName, BE_BankAccount_GetAccountNumber,
    BE_BankAccount_GetBankCode, BE_BankAccount_GetBic,         BE_BankAccount_GetIban};
static_assert(std::size(kBankAccountTexts) == FF_EditJob::ACC_COUNT);

// The width a column opens with before the user set one (the type's room for its texts).
FXint firstWidth(int columnType) {
  switch (columnType) {
  case FF_ItemTable::COLUMN_CODE: return 100;
  case FF_ItemTable::COLUMN_MEMO: return 200;
  case FF_ItemTable::COLUMN_AMOUNT: return 80;
  default: return 100;
  }
}

// All these fields send the same id, so the one handler onCmdTextField takes the Enter of each.
FXTextField *textField(FXComposite *p, FXint columns, FXObject *tgt) {
  return new FXTextField(p, columns, tgt, FF_EditJob::ID_TEXTFIELD,
                         FXuint(TEXTFIELD_NORMAL) | TEXTFIELD_ENTER_ONLY | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
}

// Labels fill their cell; only the fields' column (the partner picker's) takes the room a
// wider dialog gives, so that every field stands next to its label.
void gridLabel(FXMatrix *grid, const char *label) {
  new FXLabel(grid, FF_Tr(label), nullptr, FXuint(LABEL_NORMAL) | JUSTIFY_LEFT | LAYOUT_FILL_X);
}
// Fills the third cell of a row in the head grid. Each row there needs label, field and spring;
// with one left out, the next label would slide into the third column. It has no
// LAYOUT_FILL_COLUMN, so its column does not stretch.
void gridSpring(FXMatrix *grid) { new FXFrame(grid, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0); }

FXVerticalFrame *tabPage(FXTabBook *book, const char *title, FXint pad) {
  // A tab book pairs its children in order, tab item first and page second, so the two have to be
  // created together.
  new ThemeTabItem(book, FF_Tr(title));
  return new FXVerticalFrame(book, FXuint(FRAME_THICK) | FRAME_RAISED | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, pad,
                             pad, pad, pad);
}

// A tab of field rows over a "Select from Partner" button sending id → the grid of the rows.
template <size_t N>
FXMatrix *fieldTab(FXTabBook *book, const char *title, const FieldRow (&rows)[N], FXTextField **fields, FXObject *tgt,
                   FXSelector id) {
  FXVerticalFrame *page = tabPage(book, title, kPad);
  auto *grid = new FXMatrix(page, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X);
  // N comes from the table of rows; fields must have room for as many pointers, which is why the
  // tables are asserted against ADDR_COUNT and ACC_COUNT.
  for (size_t i = 0; i < N; i++) {
    gridLabel(grid, rows[i].label);
    fields[i] = textField(grid, rows[i].columns, tgt);
  }
  new ThemeButton(page, FF_Tr("Select from Partner"), nullptr, tgt, id, BUTTON_NORMAL);
  // Returned so that the caller can add rows. They still appear above the button, since the button
  // is a child of the page and not of the grid.
  return grid;
}

// The line below the items: the translated word and the sum.
FXString jobTotalText(const FXString &amount) { return FXStringFormat(FF_Tr("<b>Total:</b> %s"), amount.text()); }

}  // namespace

// Columns and total line are settled here from type and direction and are not rebuilt later. toGui
// takes over the job's type but not its layout, so the dialog has to be given a job of the type it
// was built for; editJob sees to that.
FF_EditJob::FF_EditJob(int jobType, bool incoming, FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_Dialog(owner, title, opts),
      app(app),
      jobType(jobType),
      showTotals(ffJobShowsTotals(jobType)),
      incoming(incoming) {
  // The job type is part of the settings name, so each type remembers its own size and columns.
  keepSettings(FXString("FF_EditJob-") + BE_Job_Type_toString(jobType), FF_FallbackSize(kEditJobExtraHeight));
  FXVerticalFrame *frame = ffDialogFrame(this);

  auto *grid =
      new FXMatrix(frame, 3, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, kPad, kPad, kPad, kPad, kPad, kPad);
  gridLabel(grid, FF_N_("Enter Date"));
  enterDateField =
      new FF_DateEdit(grid, this, ID_DATE, ffDateTemplate(), FXuint(FRAME_SUNKEN) | FRAME_THICK | LAYOUT_FILL_COLUMN);
  gridSpring(grid);
  gridLabel(grid, FF_N_("Due Date"));
  dueDateField =
      new FF_DateEdit(grid, this, ID_DATE, ffDateTemplate(), FXuint(FRAME_SUNKEN) | FRAME_THICK | LAYOUT_FILL_COLUMN);
  gridSpring(grid);
  gridLabel(grid, FF_N_("Code"));
  // The second column takes the room the dialog has (every field in it fills the column, so
  // the matrix stretches it): partner and memo grow, the code keeps its width with its button
  // beside it, dates and priority theirs.
  auto *codeRow = new FXHorizontalFrame(grid, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN, 0, 0, 0, 0, 0, 0, 0, 0, kPad, 0);
  codeField = new FXTextField(codeRow, 32, this, ID_TEXTFIELD, FXuint(TEXTFIELD_NORMAL) | TEXTFIELD_ENTER_ONLY);
  new ThemeButton(codeRow, FF_Tr("Generate"), nullptr, this, ID_BUTTON_GENERATE, FXuint(BUTTON_NORMAL));
  gridSpring(grid);
  gridLabel(grid, FF_N_("Partner"));
  partnerField = new FF_PartnerEdit(grid, this, ID_PARTNER, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  gridSpring(grid);
  gridLabel(grid, FF_N_("Priority"));
  priorityBox = new ThemeListBox(grid, this, ID_PRIORITY,
                                 FXuint(LISTBOX_NORMAL) | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_COLUMN);
  for (const char *p : kPriorities) priorityBox->appendItem(FF_Tr(p));
  priorityBox->setNumVisible(static_cast<FXint>(std::size(kPriorities)));
  gridSpring(grid);
  gridLabel(grid, FF_N_("Memo"));
  memoField = ffMemoField(grid, this, ID_TEXTFIELD, 32);
  // FOX stretches a matrix column only if every child in it has LAYOUT_FILL_COLUMN. Without the
  // hint on the memo, the partner field would stop growing too.
  memoField->setLayoutHints(memoField->getLayoutHints() | LAYOUT_FILL_COLUMN);
  gridSpring(grid);

  tabBook = new FXTabBook(frame, this, ID_TABBOOK, FXuint(TABBOOK_NORMAL) | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0,
                          kPad, kPad, kPad, kPad);
  FXVerticalFrame *items = tabPage(tabBook, FF_N_("Items"), 0);
  itemTable =
      new FF_ItemTable(items, this, ID_ITEM_TABLE, LAYOUT_FILL_X | LAYOUT_FILL_Y | FF_ItemTable::ITEMTABLE_ITEM_PICKER);
  // The columns have to exist before init restores their stored settings.
  for (int type : ffJobItemColumns(showTotals, incoming)) itemTable->addColumn(type, firstWidth(type));
  // The long sum is a placeholder until toGui calls updateTotal. Job types without totals leave
  // totalLabel unset, and updateTotal tests for that.
  if (showTotals) totalLabel = new FOX16_HtmlLabel(items, jobTotalText("000000000000 EUR"), nullptr, 0, LAYOUT_FILL_X);
  fieldTab(tabBook, FF_N_("Address"), kAddressRows, addressFields, this, ID_BUTTON_ADDRESS_FROM_PARTNER);
  FXMatrix *account =
      fieldTab(tabBook, FF_N_("Account"), kAccountRows, accountFields, this, ID_BUTTON_ACCOUNT_FROM_PARTNER);
  // A purpose may hold several lines, as the memo.
  gridLabel(account, FF_N_("Purpose"));
  purposeField = ffMemoField(account, this, ID_TEXTFIELD, 32);

  ffOkCancelRow(frame, this);
}

bool FF_EditJob::editJob(FF_App *app, FXWindow *owner, const FXString &title, BE_JOB *job, int direction) {
  // Tested before the dialog is built, because its constructor already needs the job's type.
  if (!job) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No job");
    return false;
  }
  // Any direction other than 0 counts as incoming.
  FF_EditJob dialog(BE_Job_GetType(job), direction != 0, app, ffDialogOwner(owner), title, DECOR_ALL);
  return ffRunOnRecord(dialog, job);
}

// ---- form ----

int FF_EditJob::toGui(const BE_JOB *job) {
  // The table and the partner picker get the book's data first, before lines and partner id are
  // put into them.
  itemTable->readBookData();
  partnerField->reloadList();
  jobType = BE_Job_GetType(job);
  // Remembered for codeHeldElsewhere, so that a job keeping its own code is not told that the code
  // is taken.
  jobId = BE_Job_GetId(job);
  // Sums typed without a currency take the job's, else (see fillFromPartner) its partner's.
  jobCommodityId = BE_Job_GetCommodityId(job);
  itemTable->setDefaultCommodityId(jobCommodityId);
  if (const VELK_DATE *d = BE_Job_GetEnterDate(job)) enterDateField->setDate(d, false);
  if (const VELK_DATE *d = BE_Job_GetDueDate(job)) dueDateField->setDate(d, false);
  ffShowFieldText(codeField, BE_Job_GetCode(job));
  ffShowMemo(memoField, BE_Job_GetMemo(job));
  for (int i = 0; i < ACC_COUNT; i++) ffShowFieldText(accountFields[i], kAccountMembers[i].get(job));
  ffShowMemo(purposeField, BE_Job_GetPurpose(job));
  for (int i = 0; i < ADDR_COUNT; i++) ffShowFieldText(addressFields[i], kAddressMembers[i].get(job));
  if (const uint32_t partnerId = BE_Job_GetPartnerId(job)) partnerField->setPartnerId(partnerId);
  // The table works on duplicates, so edited or deleted lines do not touch the job until fromGui
  // runs, and Cancel has nothing to undo.
  if (const BE_ITEM_LIST *items = BE_Job_GetItems(job))
    for (const BE_ITEM *i = BE_Item_List_First(items); i; i = BE_Item_List_Next(i)) itemTable->addItem(BE_Item_dup(i));
  // Also a job without item list gets the empty line, so that Ok finds no item in it.
  appendEmptyLine();
  // Has to come after the job's own address and account are shown, since it fills a tab only if it
  // finds it empty. Run earlier, it would see every tab empty and put the partner's data in.
  if (const uint32_t partnerId = BE_Job_GetPartnerId(job)) fillFromPartner(partnerId);
  const int priority = BE_Job_GetPriority(job);
  // A stored value outside the list is shown as none: 4 selects urgent, while 5 or -1 selects
  // entry 0.
  priorityBox->setCurrentItem(priority >= 1 && priority < static_cast<int>(std::size(kPriorities)) ? priority : 0);
  updateTotal();
  return 0;
}

int FF_EditJob::checkInput(bool quiet) {
  if (ffSimplifiedText(codeField).empty())
    return FF_RefuseInput(quiet, this, codeField, FF_N_("Missing Code"), VELK_ERROR_INVALID);
  // Checked against the partner and direction of the form as it is now, so a code refused for one
  // partner may pass for another.
  if (const FXString code = ffSimplifiedText(codeField); codeHeldElsewhere(code.text())) {
    const FXString refusal = FXStringFormat(
        FF_Tr("The code %s is held by another job of this kind. Please type another one or press Generate."),
        code.text());
    return FF_RefuseInput(quiet, this, codeField, refusal.text(), VELK_ERROR_INVALID);
  }
  VELK_DATE *raw = nullptr;
  if (!enterDateField->getDate(&raw))
    return FF_RefuseInput(quiet, this, enterDateField, FF_N_("Invalid Entry Date"), VELK_ERROR_INVALID);
  // Takes the date over at once, so that it is released whichever way the method is left. Both
  // dates are only tested here; fromGui reads them again.
  velk::DatePtr enterDate(raw);
  // The first date has an owner now. Without the reset, a second read that set nothing would give
  // the same pointer two owners.
  raw = nullptr;
  if (!dueDateField->getDate(&raw))
    return FF_RefuseInput(quiet, this, dueDateField, FF_N_("Invalid Due Date"), VELK_ERROR_INVALID);
  velk::DatePtr dueDate(raw);
  // The blank line at the end is not counted, so a form in which nothing was entered gives an
  // empty list.
  const std::vector<const BE_ITEM *> lines = ffJobItemLines(itemTable);
  if (lines.empty())
    return FF_RefuseInput(quiet, this, nullptr, FF_N_("Please enter at least a single item."), VELK_ERROR_INVALID);
  // Without a total there is nothing to add up, so the currencies of the lines do not matter.
  if (!showTotals) return 0;
  // The first line sets the currency the others are held to. Lines with the ids 3, 3 and 0 pass
  // the test for a missing currency and are refused by the loop as differing; 0, 3, 3 is refused
  // at once as missing.
  const uint32_t currency = BE_Item_GetCommodityId(lines.front());
  if (currency == 0)
    return FF_RefuseInput(quiet, this, nullptr, FF_N_("Please enter amounts with currencies for all items"),
                          VELK_ERROR_INVALID);
  for (const BE_ITEM *item : lines)
    if (BE_Item_GetCommodityId(item) != currency)
      return FF_RefuseInput(quiet, this, nullptr, FF_N_("You must use the same currency for all items"),
                            VELK_ERROR_INVALID);
  return 0;
}

// Each member is written as soon as it is read, so checkInput has to have passed before. Whether
// the code is taken and whether the currencies agree is not tested again here.
int FF_EditJob::fromGui(BE_JOB *job) {
  VELK_DATE *raw = nullptr;
  if (!enterDateField->getDate(&raw)) return VELK_ERROR_INVALID;  // "Bad date" logged
  velk::DatePtr enterDate(raw);
  BE_Job_SetEnterDate(job, enterDate.get());
  raw = nullptr;
  if (!dueDateField->getDate(&raw)) return VELK_ERROR_INVALID;
  velk::DatePtr dueDate(raw);
  BE_Job_SetDueDate(job, dueDate.get());
  const FXString code = ffSimplifiedText(codeField);
  if (code.empty()) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Empty code");
    return VELK_ERROR_INVALID;
  }
  BE_Job_SetCode(job, code.text());
  BE_Job_SetPartnerId(job, partnerField->getPartnerId());
  const auto text = [](FXTextField *field) { return ffSimplifiedText(field); };
  // The memo still in the job is passed along so that an untouched field can be recognised; the
  // purpose below is treated the same way.
  BE_Job_SetMemo(job, ffTextOrNull(ffMemoFromField(memoField, BE_Job_GetMemo(job))));
  for (int i = 0; i < ACC_COUNT; i++) {
    const FXString typed = text(accountFields[i]);
    // An IBAN typed as "de12 3456" is stored as "DE123456". The converted text is a temporary that
    // lives until the setter returns, so the pointer taken from it must not be kept beyond this
    // statement.
    kAccountMembers[i].set(
        job, ffTextOrNull(kAccountMembers[i].ibanOrBic ? FXString(fftransfer::compactIbanOrBic(typed.text()).c_str())
                                                       : typed));
  }
  BE_Job_SetPurpose(job, ffTextOrNull(ffMemoFromField(purposeField, BE_Job_GetPurpose(job))));
  for (int i = 0; i < ADDR_COUNT; i++) kAddressMembers[i].set(job, ffTextOrNull(text(addressFields[i])));
  const int priority = priorityBox->getCurrentItem();
  // The list box gives -1 when nothing is selected, which is stored as 0, none.
  BE_Job_SetPriority(job, priority >= 0 && priority < static_cast<int>(std::size(kPriorities)) ? priority : 0);
  // The job gets a new list rather than changes to its old one: lines deleted in the table are
  // simply not in it. The lines are duplicated because the table goes on holding its own.
  BE_ITEM_LIST *items = BE_Item_List_new();
  for (const BE_ITEM *item : ffJobItemLines(itemTable)) BE_Item_List_Add(BE_Item_dup(item), items);
  BE_Job_SetItems(job, items);
  return 0;
}

// Recomputes the sum from the table's present lines. Nothing calls it automatically, so whatever
// changes lines or the default currency has to call it afterwards.
void FF_EditJob::updateTotal() {
  if (!showTotals || !totalLabel) return;
  totalLabel->setText(jobTotalText(ffJobItemsTotalText(itemTable, incoming)));
}

// ---- settings ----

void FF_EditJob::init() {
  FF_Dialog::init();
  velk::DbNodePtr group = ffReadDialogConfig(getApp(), getSettingsName().text());
  // Comes after the base class has set up the dialog and replaces the first widths given in the
  // constructor, where settings were stored.
  ffRestoreHeaders(itemTable, group.get(), kItemHeaderKeys);
}

void FF_EditJob::fini() {
  // The column settings are added to the group returned here, so that a single write stores the
  // whole group under the dialog's name.
  velk::DbNodePtr group = ffSizeConfig(this);
  ffStoreHeaders(itemTable, group.get(), kItemHeaderKeys);
  ffWriteDialogConfig(getApp(), getSettingsName().text(), group.get());
}

// ---- item lines ----

void FF_EditJob::appendEmptyLine() {
  // Without quantity and sums, so that the line shows empty until the user fills it in.
  BE_ITEM *item = BE_Item_new();
  // A new item starts with values of its own, which would show as zeros. Buy and sell sides are
  // both cleared, whichever of them the columns display.
  BE_Item_SetValue(item, nullptr);
  BE_Item_SetBuyPriceValue(item, nullptr);
  BE_Item_SetBuyTaxSumValue(item, nullptr);
  BE_Item_SetSellPriceValue(item, nullptr);
  BE_Item_SetSellTaxSumValue(item, nullptr);
  // The line goes in without the modified flag. onItemTableReplaced relies on that to tell a blank
  // last line from one the user has filled in.
  itemTable->addItem(item);
}

long FF_EditJob::onCmdTextField(FXObject *, FXSelector, void *) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "CMD TextField");
  return 1;
}

long FF_EditJob::onItemTableReplaced(FXObject *, FXSelector, void *ptr) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "CMD ItemTable");
  const auto *info = static_cast<const FXXTable::ColumnInfo *>(ptr);
  const int rows = itemTable->getNumberOfRows();
  // An edit the table refused leaves the empty line empty, and the table ends with it still.
  const BE_ITEM *last = itemTable->getItem(rows - 1);
  // With 3 rows, an accepted edit in row 2 marks its item as modified and a fourth, blank line is
  // added; an edit in row 0 or 1 only renews the total. Without ptr the edited row is unknown and
  // no line is added.
  if (info && info->getRow() == rows - 1 && last && (BE_Item_GetRuntimeFlags(last) & BE_ITEM_RTFLAGS_MODIFIED)) {
    appendEmptyLine();
    // Shows the line just appended; adding the item alone is not relied on for that.
    itemTable->rebuild();
  }
  updateTotal();
  return 1;
}

long FF_EditJob::onItemTableRightRelease(FXObject *, FXSelector, void *ptr) {
  auto *event = static_cast<FXEvent *>(ptr);
  // A right button released after dragging opens no menu.
  if (!event || event->moved) return 1;
  // Lives on the stack, so the menu has to be finished by the time FXXRunPopup returns.
  FXMenuPane pane(this);
  auto *remove = ffMenuCommand(&pane, "Delete Item", this, ID_DELETE_ITEM);
  // The empty line at the end is where the next item is entered: it cannot be deleted.
  const int row = itemTable->getCurrentRow();
  // With 3 rows, rows 0 and 1 can be deleted; row 2 is the blank one, as 2 + 1 reaches the row
  // count. A negative row means that no line is current.
  if (row < 0 || row + 1 >= itemTable->getNumberOfRows()) remove->disable();
  ffMenuSeparator(&pane);
  ffMenuCommand(&pane, "Back", &pane, FXWindow::ID_UNPOST);
  FXXRunPopup(&pane, event->root_x, event->root_y);
  return 1;
}

long FF_EditJob::onCmdDeleteItem(FXObject *, FXSelector, void *) {
  const int row = itemTable->getCurrentRow();
  // Repeats the menu's limits, since the handler works on the row current at this moment and must
  // not remove the blank line by whatever way the command arrives.
  if (row < 0 || row + 1 >= itemTable->getNumberOfRows() || !itemTable->getItem(row) || !app || !app->getBook())
    return 1;
  // Any answer but Yes, closing the box included, keeps the line.
  if (FXXQuestion(this, MBOX_YES_NO | MBOX_SAFE_DEFAULT, FF_Tr("Delete Item"),
                  FF_Tr("Are you sure you want to delete the selected item?")) != MBOX_CLICKED_YES) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Aborted");
    return 1;
  }
  // Takes the line out of the table only. The job loses it when fromGui builds its new list.
  itemTable->removeItem(row);
  itemTable->rebuild();
  updateTotal();
  return 1;
}

// Only a positive answer counts as held. Without a book, or when the query fails with a negative
// code, the typed code passes here and the decision is left to the store.
bool FF_EditJob::codeHeldElsewhere(const char *code) const {
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (!book) return false;
  // The store checks the same inside its edit; here the user hears it before Ok closes.
  return BE_Book_JobCodeHeldByIssuer(book, jobType, incoming ? 1 : 0, partnerField->getPartnerId(), jobId, code,
                                     nullptr) > 0;
}

long FF_EditJob::onCmdGenerateCode(FXObject *, FXSelector, void *) {
  BE_BOOK *book = app ? app->getBook() : nullptr;
  velk::BufferPtr code = velk::newBuffer(64);
  // The result 0 means success. The code goes into the field alone and reaches the job through
  // fromGui, so after Cancel the job keeps its old one. Without a book, or on any other result,
  // the field keeps its text and the user is asked to type a code.
  if (book && BE_Book_NewJobCode(book, jobType, ffJobCodePrefix(jobType), code.get()) == 0) {
    codeField->setText(VELK_Buffer_GetStart(code.get()));
    return 1;
  }
  VELK_LOG_ERROR(FF_LOG_DOMAIN, "Could not generate an id");
  FF_ShowInputError(this, codeField, FF_N_("No new code could be made; please type one."));
  return 1;
}

// ---- partner ----

long FF_EditJob::onCmdPartner(FXObject *, FXSelector, void *) {
  // Id 0 means that no partner is chosen, and the form stays as it is. Otherwise only empty tabs
  // are filled, so picking another partner does not overwrite an address already entered.
  if (const uint32_t id = partnerField->getPartnerId()) fillFromPartner(id);
  return 1;
}

long FF_EditJob::onCmdAddressFromPartner(FXObject *, FXSelector, void *) {
  // The button is an explicit request, so here the address is replaced even if fields are filled.
  if (const uint32_t id = partnerField->getPartnerId()) setAddressFromPartner(id);
  return 1;
}

long FF_EditJob::onCmdAccountFromPartner(FXObject *, FXSelector, void *) {
  if (const uint32_t id = partnerField->getPartnerId()) setAccountFromPartner(id);
  return 1;
}

be::PartnerPtr FF_EditJob::readPartner(uint32_t partnerId) const {
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (!book) return nullptr;
  BE_PARTNER *raw = nullptr;
  int rv = BE_Book_ReadPartner(book, BE_BOOK_TABLE_TYPE_PARTNER, partnerId, &raw);
  // Wrapped before the result is tested, so that a partner handed out together with an error is
  // released as well.
  be::PartnerPtr partner(raw);
  if (rv < 0 || !partner) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read partner %08x: %d", partnerId, rv);
    return nullptr;
  }
  // Address and bank account are later taken from this same object, so its sub-objects have to be
  // loaded with it. If that fails the whole partner is dropped and the callers leave the form
  // unchanged.
  rv = BE_Book_ReadPartnerSubObjects(book, partner.get());
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read subObjects for partner %08x: %d", partnerId, rv);
    return nullptr;
  }
  return partner;
}

// Looks at the first count fields only, so the caller chooses how far a tab is tested. Fields
// holding nothing but blanks count as empty.
bool FF_EditJob::fieldsEmpty(FXTextField *const *fields, int count) const {
  for (int i = 0; i < count; i++)
    if (!ffSimplifiedText(fields[i]).empty()) return false;
  return true;
}

void FF_EditJob::fillFromPartner(uint32_t partnerId) {
  be::PartnerPtr partner = readPartner(partnerId);
  if (!partner) return;
  // A currency of the job's own has precedence. Without one, the default follows the partner
  // chosen last, because jobCommodityId itself stays 0.
  if (jobCommodityId == 0) {
    itemTable->setDefaultCommodityId(BE_Partner_GetCommodityId(partner.get()));
    updateTotal();  // its currency may have come with the partner
  }
  // E-mail and fax number, and the purpose, do not count as filled in.
  if (fieldsEmpty(addressFields, ADDR_EMAIL)) copyAddress(partner.get());
  // All or nothing: a single filled field, such as the IBAN, keeps the whole tab as it is, so that
  // the data of two accounts is not mixed.
  if (fieldsEmpty(accountFields, ACC_COUNT)) copyAccount(partner.get());
}

void FF_EditJob::setAddressFromPartner(uint32_t partnerId) {
  // No test for empty fields, unlike fillFromPartner. A partner that cannot be read changes
  // nothing.
  if (be::PartnerPtr partner = readPartner(partnerId)) copyAddress(partner.get());
}

void FF_EditJob::setAccountFromPartner(uint32_t partnerId) {
  if (be::PartnerPtr partner = readPartner(partnerId)) copyAccount(partner.get());
}

void FF_EditJob::copyAddress(const BE_PARTNER *partner) {
  // The job type has a say in which of the partner's addresses is used. Without a suitable one the
  // fields keep their texts.
  const BE_ADDRESS *a = ffJobAddressOf(partner, jobType);
  if (!a) return;
  const char *name = BE_Address_GetName(a);
  // An address without a name of its own, null or empty, gets the partner's full name. The
  // department row is not touched by this method.
  addressFields[ADDR_NAME]->setText(name && *name ? FXString(name) : ffPartnerFullName(partner));
  ffShowFieldText(addressFields[ADDR_STREET], BE_Address_GetStreetNum(a));
  ffShowFieldText(addressFields[ADDR_ZIP], BE_Address_GetZipCode(a));
  ffShowFieldText(addressFields[ADDR_CITY], BE_Address_GetCity(a));
  ffShowFieldText(addressFields[ADDR_COUNTRY], BE_Address_GetCountry(a));
  ffShowFieldText(addressFields[ADDR_EMAIL], BE_Address_GetEmail(a));
  ffShowFieldText(addressFields[ADDR_FAX], BE_Address_GetFaxNumber(a));
}

void FF_EditJob::copyAccount(const BE_PARTNER *partner) {
  // Further bank accounts of the partner are not offered; without any, the tab stays as it is.
  const BE_BANKACCOUNT *b = BE_Partner_GetFirstBankAccount(partner);
  if (!b) return;
  // Works because kBankAccountTexts lists its getters in the order of the tab's fields.
  for (int i = 0; i < ACC_COUNT; i++) ffShowFieldText(accountFields[i], kBankAccountTexts[i](b));
}
