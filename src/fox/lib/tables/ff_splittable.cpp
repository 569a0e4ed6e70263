/*
 * Shows the splits of a transaction as table cells and writes edited cells back into them. Drawing
 * and editing both go through cellRow to the split and through the column's type to the field,
 * with account paths and currencies looked up in two caches read from the open book. One signed
 * amount serves three columns: Amount shows it as it is, Credit Amount takes the negative ones
 * without their sign, and Debit Amount takes the others. An accepted edit changes the split in
 * place, flags it as modified and redraws its row.
 */
#include <app/ff_text.h>
#include <tables/ff_splittable.h>

#include <iterator>

#include <engine/be_utils.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/logger.h>

#include <app/ff_amounttext.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <editors/ff_accountedit.h>
#include <editors/ff_valueedit.h>
#include <views/ff_treecells.h>

namespace {

// Indexed by column type, so the order must follow the enum; the base looks up each added column's
// header here.
constexpr const char *kSplitHeaderKeys[] = {nullptr,         FF_N_("Memo"),          FF_N_("Account"),
                                            FF_N_("Amount"), FF_N_("Credit Amount"), FF_N_("Debit Amount")};
// Checks the number of keys only; a new column type needs its key at the matching position too.
static_assert(std::size(kSplitHeaderKeys) == FF_SplitTable::COLUMN_TYPE_COUNT);

}  // namespace

// The editors' messages are the base's.
FXIMPLEMENT(FF_SplitTable, FF_RecordTable, nullptr, 0)

FF_SplitTable::FF_SplitTable(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                             FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FF_SplitRows(p, kSplitHeaderKeys, COLUMN_TYPE_COUNT, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {
  setMarkColor(0, ffSplitMarkColor(this));
  ffSetAssignMarks(this);
}

FF_SplitTable::~FF_SplitTable() = default;

// Without an open book the caches stay as they are. The two reads are independent: a failed
// account read is logged and the currencies are still read. While accountTree is empty, each cell
// drawn or edited tries again.
void FF_SplitTable::readBookData() {
  BE_BOOK *book = ffOpenBook(this);
  if (!book) return;
  if (int rv = ffReadCache(book, BE_BOOK_TABLE_TYPE_ACCOUNT, BE_Account_Tree_new, BE_Book_ReadAccountTree, accountTree);
      rv < 0)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the account tree (%d)", rv);
  if (int rv = ffReadCache(book, BE_BOOK_TABLE_TYPE_COMMODITY, BE_Commodity_List_new, BE_Book_ReadCommodityList,
                           commodities);
      rv < 0)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the currencies (%d)", rv);
}

// The splits keep the order of their transaction: no header shows an arrow.
void FF_SplitTable::sortByColumn(int col, bool) { keepRowOrder(col); }

// The result is mark-up, so memo, path and amount texts are escaped before tags are put around
// them. A missing value gives an empty cell.
FXString FF_SplitTable::cellText(const BE_SPLIT *split, int type) const {
  FXString text;
  const STV_VALUE *amount = BE_Split_GetAmount(split);
  const uint32_t commodityId = BE_Split_GetCommodityId(split);
  switch (type) {
  case COLUMN_MEMO:
    return ffHasText(BE_Split_GetMemo(split)) ? "<b>" + ffMarkupEscape(BE_Split_GetMemo(split)) + "</b><br>" : text;
  case COLUMN_ACCOUNT: {
    const uint32_t id = BE_Split_GetAccountId(split);
    // Account id 0, a tree not read yet and an id the tree does not know all end in an empty cell.
    const BE_ACCOUNT *a = id && accountTree ? BE_Account_Tree_GetById(accountTree.get(), id) : nullptr;
    return a ? ffMarkupEscape(ffAccountPath(a).text()) : text;
  }
  case COLUMN_AMOUNT:
    return amount ? ffAmountCell(ffMarkupEscape(ffAmountText(amount, commodityId, commodities.get()).text()),
                                 STV_Value_IsNegative(amount))
                  : text;
  case COLUMN_CREDIT_AMOUNT: {
    if (!amount || !STV_Value_IsNegative(amount)) return text;
    // The sign is turned on a copy, because the split keeps its negative amount: −12.50 shows as
    // 12.50 here and leaves the Debit Amount cell empty.
    stv::ValuePtr shown(STV_Value_dup(amount));
    STV_Value_Negate(shown.get());
    return ffRightCell(ffMarkupEscape(ffAmountText(shown.get(), commodityId, commodities.get()).text()));
  }
  case COLUMN_DEBIT_AMOUNT:
    return amount && !STV_Value_IsNegative(amount)
               ? ffRightCell(ffMarkupEscape(ffAmountText(amount, commodityId, commodities.get()).text()))
               : text;
  default: return text;
  }
}

FXXTable::ColumnInfo *FF_SplitTable::getColumnInfo(int row, int col) {
  const BE_SPLIT *split = cellRow(row, col);
  if (!split) return nullptr;
  if (!accountTree) readBookData();
  const FXColor color = matchColors ? ffAssignColor(BE_Split_GetRuntimeFlags(split) & BE_SPLIT_RTFLAGS_ASSIGN_MASK)
                                    : getCellBackColor(row, col);
  // The caller gets a new object, which releaseColumnInfo of the base deletes.
  return new ColumnInfoText(this, row, col, cellText(split, columnTypes.get(col)), color);
}

FXWindow *FF_SplitTable::getEditor(int row, int col) {
  const BE_SPLIT *split = cellRow(row, col);
  if (!split) return nullptr;
  if (!accountTree) readBookData();
  const int type = columnTypes.get(col);
  switch (type) {
  case COLUMN_MEMO: return ffMemoCellEditor(this, ID_MEMO, row, col, BE_Split_GetMemo(split));
  case COLUMN_ACCOUNT: {
    auto *picker = ffPrepareEditor(this, new FF_AccountEdit(this, this, ID_ACCOUNT, 0), row, col);
    picker->reloadList();
    picker->setAccountId(BE_Split_GetAccountId(split));
    picker->selectAll();
    return picker;
  }
  case COLUMN_AMOUNT:
  case COLUMN_CREDIT_AMOUNT:
  case COLUMN_DEBIT_AMOUNT: {
    auto *field = ffPrepareEditor(this, new FF_ValueEdit(this, 1, this, ID_AMOUNT, TEXTFIELD_ENTER_ONLY), row, col);
    const STV_VALUE *amount = BE_Split_GetAmount(split);
    const bool negative = amount && STV_Value_IsNegative(amount);
    // The field is filled only in a column that shows the amount. For −5, Credit Amount compares
    // true with true and opens with 5, while Debit Amount compares true with false and opens
    // empty.
    if (amount && (type == COLUMN_AMOUNT || negative == (type == COLUMN_CREDIT_AMOUNT))) {
      stv::ValuePtr shown(STV_Value_dup(amount));
      if (type == COLUMN_CREDIT_AMOUNT) STV_Value_Negate(shown.get());
      field->setText(ffAmountText(shown.get(), BE_Split_GetCommodityId(split), commodities.get()));
      field->selectAll();
    }
    return field;
  }
  default: return nullptr;
  }
}

// The account's primary commodity, else its secondary one; 0 without an account, or when the
// cached list does not hold the commodity found.
uint32_t FF_SplitTable::accountCommodity(const BE_SPLIT *split) const {
  const BE_ACCOUNT *a =
      accountTree ? BE_Account_Tree_GetById(accountTree.get(), BE_Split_GetAccountId(split)) : nullptr;
  if (!a) return 0;
  uint32_t id = BE_Account_GetPrimaryCommodityId(a);
  if (id == 0) id = BE_Account_GetSecondaryCommodityId(a);
  return id && commodities && BE_Commodity_List_GetById(commodities.get(), id) ? id : 0;
}

// A typed amount: the Credit Amount column negates it; a named commodity is taken in every
// column, and in the Amount column a text without one takes the account's commodity.
void FF_SplitTable::writeAmount(BE_SPLIT *split, int type, const FXString &text) {
  // An empty field does not clear the amount; the split keeps the one it has.
  if (text.empty()) return;
  STV_VALUE *raw = nullptr;
  BE_COMMODITY *named = nullptr;
  if (BE_Utils_AmountFromString(text.text(), commodities.get(), &raw, &named) < 0 || !raw) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Bad strng [%s] (no amount)", text.text());
    return;
  }
  stv::ValuePtr value(raw);
  // Typing 20 under Credit Amount stores −20. Typing −20 there stores 20, which then shows under
  // Debit Amount.
  if (type == COLUMN_CREDIT_AMOUNT) STV_Value_Negate(value.get());
  BE_Split_SetAmount(split, value.get());
  const uint32_t commodityId =
      named ? BE_Commodity_GetId(named) : (type == COLUMN_AMOUNT ? accountCommodity(split) : 0);
  // With 0 the split keeps the commodity it had, as when a bare number is typed in the credit or
  // debit column.
  if (commodityId) BE_Split_SetCommodityId(split, commodityId);
}

// Each case either writes its field and breaks to the common end, or returns early, which leaves
// the split unflagged and the row as drawn.
void FF_SplitTable::setFromEditor(ColumnInfo *info, FXWindow *editor) {
  const int row = info->getRow(), col = info->getColumn();
  BE_SPLIT *split = cellRow(row, col);
  if (!split) return;
  const int type = columnTypes.get(col);
  switch (type) {
  case COLUMN_MEMO: {
    auto *field = dynamic_cast<FXTextField *>(editor);
    if (!field) return;
    const FXString text = ffMemoFromCell(field, BE_Split_GetMemo(split));
    // An emptied memo is stored as NULL, not as an empty string.
    BE_Split_SetMemo(split, text.empty() ? nullptr : text.text());
    break;
  }
  case COLUMN_ACCOUNT: {
    auto *picker = dynamic_cast<FF_AccountEdit *>(editor);
    if (!picker) return;
    const uint32_t id = picker->getAccountId();
    const FXString typed = picker->getText();
    // leftUnmended stands first so that it is asked, and its slot emptied, on every account edit.
    // A refused text left as it was, or an empty field without an account, keeps the split's old
    // account.
    if (leftUnmended(row, col, typed) || (id == 0 && typed.empty())) return;
    if (id == 0) {
      FF_ShowErrorBox(getApp(), this, "Input Error",
                      FXStringFormat(FF_Tr("No account is named \"%s\": type its path as the list shows it, a name "
                                           "only one account has, or choose the account with the button."),
                                     typed.text()));
      // The function runs later from the chore, after this call has returned, so it holds its own
      // copy of the typed text. The cast makes it do nothing if the editor it gets is no account
      // picker.
      keepRefusedInput(row, col, typed, [typed](FXWindow *w) {
        if (auto *again = dynamic_cast<FF_AccountEdit *>(w)) {
          again->setText(typed);
          again->selectAll();
        }
      });
      return;
    }
    BE_Split_SetAccountId(split, id);
    break;
  }
  case COLUMN_AMOUNT:
  case COLUMN_CREDIT_AMOUNT:
  case COLUMN_DEBIT_AMOUNT: {
    auto *field = dynamic_cast<FF_ValueEdit *>(editor);
    if (!field) return;
    writeAmount(split, type, field->getText());
    break;
  }
  default: return;
  }
  // Reached only by the cases that did not return; a refused account name therefore leaves the
  // split unmarked.
  BE_Split_AddRuntimeFlags(split, BE_SPLIT_RTFLAGS_MODIFIED);
  modifiedRowInfo(row);
  updateRow(row);
}

void FF_SplitTable::releaseEditor(int row, int col, FXWindow *editor) {
  // Runs for each released editor, so a text that came back is not compared with a later edit of
  // the same cell. A text still waiting in refused is not touched.
  forgetReopenedInput();
  // Reads both caches anew, so the cells drawn after the edit use the book's present accounts and
  // currencies.
  readBookData();
  FXXTable::releaseEditor(row, col, editor);
}
