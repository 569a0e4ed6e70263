/*
 * Shows statements as rows of a grouped tree and builds cell texts, tool tips and sort orders from
 * them. The add methods wrap a statement in an item and append it under a group item, under a
 * given parent or at the root. When a row's text is wanted, the item asks its tree for the type at
 * each header position and has the cell text made for that type. The same type number indexes the
 * header keys and the compares, so those tables and the switch must stay in step with the enum.
 */
#include "views/ff_transfertree.h"
#include <app/ff_text.h>

#include <cstring>
#include <iterator>

#include <strovia/value.h>
#include <velkano/logger.h>
#include <widgora/markup.h>

#include <app/ff_amounttext.h>
#include <app/ff_datetext.h>
#include <app/ff_tr.h>
#include <editors/ff_valueedit.h>
#include "views/ff_treecells.h"

namespace {

// Header keys by column type; NULL for no type.
constexpr const char *kHeaders[] = {
    nullptr,
    FF_N_("TransferTree|Date"),
    FF_N_("TransferTree|Name"),
    FF_N_("TransferTree|Purpose"),
    FF_N_("TransferTree|Type"),
    FF_N_("TransferTree|Amount"),
    FF_N_("TransferTree|Status"),
    FF_N_("TransferTree|Start Date"),
    FF_N_("TransferTree|End Date"),
    FF_N_("TransferTree|Last"),
    FF_N_("TransferTree|Last Update"),
    FF_N_("TransferTree|Period"),
    FF_N_("TransferTree|Id"),
};
// The table is indexed by column type, so a type added to the enum without a header key here stops
// the build. The order must match the enum too, which this check cannot tell.
static_assert(std::size(kHeaders) == FF_TransferTree::COLUMN_TYPE_END);

// Order kinds by the low four bits of the statement's flags; NULL shows nothing.
constexpr const char *kKinds[16] = {
    FF_N_("FF_TransferTreeItem|Transfer"),          FF_N_("FF_TransferTreeItem|Internal Transfer"),
    FF_N_("FF_TransferTreeItem|SEPA Transfer"),     nullptr,
    FF_N_("FF_TransferTreeItem|SEPA Direct Debit"), nullptr,
    FF_N_("FF_TransferTreeItem|Dated Transfer"),    nullptr,
    FF_N_("FF_TransferTreeItem|Standing Order"),
};

// Statuses by number; status 10 is what a transfer gets once its job was sent.
constexpr const char *kStatuses[] = {
    nullptr,
    FF_N_("StatementStatus|enqueued"),
    FF_N_("StatementStatus|sending"),
    FF_N_("StatementStatus|accepted"),
    FF_N_("StatementStatus|rejected"),
    FF_N_("StatementStatus|pending"),
    FF_N_("StatementStatus|reconciled (auto)"),
    FF_N_("StatementStatus|reconciled (man)"),
    FF_N_("StatementStatus|revoked"),
    FF_N_("StatementStatus|aborted"),
    FF_N_("StatementStatus|sent"),
};

// Monday stands at index 0, while a weekly recurrence counts its days from 1, hence the minus one
// in periodText.
constexpr const char *kWeekdays[] = {FF_N_("Monday"), FF_N_("Tuesday"),  FF_N_("Wednesday"), FF_N_("Thursday"),
                                     FF_N_("Friday"), FF_N_("Saturday"), FF_N_("Sunday")};

// The translated entry of a table of keys; empty outside it or for a NULL entry.
template <size_t N>
FXString tableText(const char *const (&table)[N], long index) {
  // The range is tested before the entry is read, so numbers from a record can be passed
  // unchecked: status 11, one past the last entry, gives an empty text.
  return index >= 0 && static_cast<size_t>(index) < N && table[index] ? FXString(FF_Tr(table[index])) : FXString();
}

// The purpose on one line: its lines joined by separator, an empty last line left out.
FXString purposeText(const char *purpose, const char *separator) {
  if (!purpose) return FXString();
  // With "-" as separator, "Rent\nMay\n" gives "Rent-May": the text after the last line break is
  // empty and adds nothing. An empty line in the middle still counts, so "a\n\nb" becomes "a--b",
  // while empty lines at the start vanish because nothing has been collected yet.
  FXString out;
  for (const char *p = purpose;;) {
    const char *end = std::strchr(p, '\n');
    const FXString line(p, end ? static_cast<FXint>(end - p) : static_cast<FXint>(std::strlen(p)));
    if (end || !line.empty()) {
      if (!out.empty()) out += separator;
      // Only the line itself is escaped. The separator goes in raw, which lets the tool tip pass
      // "<br>" and have it work as mark-up.
      out += ffMarkupEscape(line.text());
    }
    if (!end) break;
    p = end + 1;
  }
  return out;
}

// The value with two decimals and, when there is one, a blank and the currency code.
FXString amountText(const BE_STATEMENT *st) {
  // Both callers test the value for NULL first and leave out the cell or the tool tip row without
  // one.
  FXString text = ffAmountText(BE_Statement_GetValue(st));
  if (ffHasText(BE_Statement_GetCurrency(st))) text += " " + ffMarkupEscape(BE_Statement_GetCurrency(st));
  return text;
}

// Needs a recurrence; the caller tests for NULL. The day number counts only for weeks and months:
// period 1 with every 2 and on 3 reads "Every 2 week(s) on Wednesday", and a weekday outside 1 to
// 7 reads "unknown". Another period gives an empty text.
FXString periodText(const BE_RECURRENCE *r) {
  const int every = BE_Recurrence_GetEvery(r);
  const int on = BE_Recurrence_GetOn(r);
  switch (BE_Recurrence_GetPeriod(r)) {
  case 0: return FXStringFormat(FF_Tr("Every %d day(s)"), every);
  case 1: {
    const FXString day = on >= 1 && on <= 7 ? FXString(FF_Tr(kWeekdays[on - 1])) : FXString(FF_Tr("unknown"));
    return FXStringFormat(FF_Tr("Every %d week(s) on %s"), every, day.text());
  }
  case 2: return FXStringFormat(FF_Tr("Every %d month(s) on %d"), every, on);
  case 3: return FXStringFormat(FF_Tr("Every %d year(s)"), every);
  default: return FXString();
  }
}

// The recurrence dates; a statement without recurrence has none.
template <const VELK_DATE *(*Get)(const BE_RECURRENCE *)>
const VELK_DATE *recurrenceDate(const BE_STATEMENT *st) {
  // Taking the getter as a template argument makes each date a plain function of the statement,
  // the form the date compares below need as well. Cells and sorting thus read the same field and
  // treat a missing recurrence alike, as a NULL date.
  const BE_RECURRENCE *r = BE_Statement_GetRecurrence(st);
  return r ? Get(r) : nullptr;
}

// The result is mark-up, so free text from the record must be escaped here. The cell must also
// stay on one line, as the row height allows for a single one; that is why the purpose is joined.
FXString cellText(const BE_STATEMENT *st, int type) {
  const BE_RECURRENCE *r = BE_Statement_GetRecurrence(st);
  switch (type) {
  case FF_TransferTree::COLUMN_DATE: return ffDateText(BE_Statement_GetDate(st));
  case FF_TransferTree::COLUMN_NAME: return ffMarkupEscape(BE_Statement_GetRemoteName(st));
  case FF_TransferTree::COLUMN_PURPOSE: return purposeText(BE_Statement_GetPurpose(st), "-");
  case FF_TransferTree::COLUMN_TYPE: return tableText(kKinds, BE_Statement_GetFlags(st) & BE_STATEMENT_FLAGS_JOB_MASK);
  case FF_TransferTree::COLUMN_AMOUNT:
    return BE_Statement_GetValue(st) ? "<right>" + amountText(st) + "</right>" : FXString();
  case FF_TransferTree::COLUMN_STATUS: return tableText(kStatuses, BE_Statement_GetStatus(st));
  case FF_TransferTree::COLUMN_START_DATE: return ffDateText(recurrenceDate<BE_Recurrence_GetBeginDate>(st));
  case FF_TransferTree::COLUMN_END_DATE: return ffDateText(recurrenceDate<BE_Recurrence_GetEndDate>(st));
  case FF_TransferTree::COLUMN_LAST: return ffDateText(recurrenceDate<BE_Recurrence_GetLastExecuted>(st));
  case FF_TransferTree::COLUMN_LAST_UPDATE:
    // Only this column reports a missing recurrence; the cell is still made, from a NULL date. As
    // texts are built on request, the line is logged again each time the row's text is asked for.
    if (!r) VELK_LOG_ERROR(nullptr, "No recurrence??");
    return ffDateText(recurrenceDate<BE_Recurrence_GetLastUpdated>(st));
  case FF_TransferTree::COLUMN_PERIOD: return r ? periodText(r) : FXString();
  case FF_TransferTree::COLUMN_ID: return FXStringFormat("%u", BE_Statement_GetId(st));
  default: return FXString();
  }
}

// "Bank Code: ... / Account Number: ..." when both are set, else the same with BIC and IBAN,
// else empty.
FXString accountText(const char *bankCode, const char *accountNumber, const char *bic, const char *iban) {
  // A half-filled pair does not count: a bank code without account number falls through to BIC and
  // IBAN, and an IBAN alone gives an empty text, for which the tool tip leaves out the row.
  if (ffHasText(bankCode) && ffHasText(accountNumber))
    return FF_Tr("Bank Code: ") + ffMarkupEscape(bankCode) + " / " + FF_Tr("Account Number: ") +
           ffMarkupEscape(accountNumber);
  if (ffHasText(bic) && ffHasText(iban))
    return FF_Tr("SWIFT Code: ") + ffMarkupEscape(bic) + " / " + FF_Tr("IBAN: ") + ffMarkupEscape(iban);
  return FXString();
}

// The label is a key and is translated here. The value is inserted as mark-up, so callers must
// escape record text before passing it.
FXString tooltipRow(const char *label, const FXString &value) {
  return "<tr><td><b>" + FXString(FF_Tr(label)) + "</b></td><td>" + value + "</td></tr>";
}

// The tree's Rows, local: the compares below are then internal, their addresses constants.
struct TransferRows : FF_TransferTree::Rows {};

// Compares by column type; NULL for the types that have none.
constexpr FXint (*kTypeCompares[])(const FF_TransferTreeItem *, const FF_TransferTreeItem *) = {
    nullptr,
    ffCompareDateField<TransferRows, BE_Statement_GetDate>,
    ffCompareTextField<TransferRows, BE_Statement_GetRemoteName>,
    ffCompareTextField<TransferRows, BE_Statement_GetPurpose>,
    ffCompareTextField<TransferRows, BE_Statement_GetInfoText>,
    ffCompareValueField<TransferRows, BE_Statement_GetValue>,
    ffCompareNumberField<TransferRows, BE_Statement_GetStatus>,
    ffCompareDateField<TransferRows, recurrenceDate<BE_Recurrence_GetBeginDate>>,
    ffCompareDateField<TransferRows, recurrenceDate<BE_Recurrence_GetEndDate>>,
    ffCompareDateField<TransferRows, recurrenceDate<BE_Recurrence_GetLastExecuted>>,
    nullptr,
    nullptr,
    nullptr,
};
// Indexed by column type like the headers: a new type needs an entry here too, NULL if it has no
// compare.
static_assert(std::size(kTypeCompares) == FF_TransferTree::COLUMN_TYPE_END);
using TypeSorts = FF_ColumnSorts<kTypeCompares>;

}  // namespace

FXIMPLEMENT(FF_TransferTreeItem, FF_GroupTreeItem, nullptr, 0)

FXint FF_TransferTreeItem::getHeight(const FXFoldingList *list) const {
  const auto *tree = static_cast<const FXXCheckTree *>(list);
  // The sample has a capital and a descending letter, so its height covers both; 4 is added to it,
  // making 19 of a measured 15. The base item's height is kept where it is larger.
  const FXint line = widgora::measureMarkup(widgora::parseMarkup("Xg"), tree->getMarkupFonts()).h + 4;
  return FXMAX(FXXCheckTreeItem::getHeight(list), line);
}

FXString FF_TransferTreeItem::getItemText(const FXXCheckTree *tree) const {
  const auto *transfers = dynamic_cast<const FF_TransferTree *>(tree);
  if (!transfers || !getTransfer()) return FXString();
  FXString row;
  // Every cell ends in a tab, even an empty one, so later cells keep their positions under the
  // headers.
  for (int col = 0; col < transfers->getColumnCount(); col++)
    row.append(cellText(getTransfer(), transfers->getColumnType(col))).append('\t');
  return row;
}

FXString FF_TransferTreeItem::getColumnTooltipText(FXint) {
  const BE_STATEMENT *st = getTransfer();
  if (!st) return FXString();
  FXString tip = "<html>";
  tip += FF_Tr((BE_Statement_GetFlags(st) & BE_STATEMENT_FLAGS_JOB_INTERNALTRANSFER) ? "<h3>Internal Transfer</h3>\n"
                                                                                     : "<h3>Standard Transfer</h3>\n");
  tip += "<table>";
  if (ffHasText(BE_Statement_GetLocalName(st)))
    tip += tooltipRow(FF_N_("From:"), ffMarkupEscape(BE_Statement_GetLocalName(st)));
  const FXString from = accountText(BE_Statement_GetLocalBankCode(st), BE_Statement_GetLocalAccountNumber(st),
                                    BE_Statement_GetLocalBic(st), BE_Statement_GetLocalIban(st));
  // The account row depends on the account text alone, so it can appear without a name row above
  // it, and the other way round.
  if (!from.empty()) tip += tooltipRow(FF_N_("From Account:"), from);
  if (ffHasText(BE_Statement_GetRemoteName(st)))
    tip += tooltipRow(FF_N_("To:"),
                      "<font color=\"dark green\">" + ffMarkupEscape(BE_Statement_GetRemoteName(st)) + "</font>");
  const FXString to = accountText(BE_Statement_GetRemoteBankCode(st), BE_Statement_GetRemoteAccountNumber(st),
                                  BE_Statement_GetRemoteBic(st), BE_Statement_GetRemoteIban(st));
  if (!to.empty()) tip += tooltipRow(FF_N_("To Account:"), to);
  if (ffHasText(BE_Statement_GetEndToEndId(st)))
    tip += tooltipRow(FF_N_("End-to-end Reference:"), ffMarkupEscape(BE_Statement_GetEndToEndId(st)));
  if (BE_Statement_GetValue(st))
    tip += tooltipRow(FF_N_("Amount:"), "<font color=\"red\">" + amountText(st) + "</font>");
  const int status = BE_Statement_GetStatus(st);
  // A number outside the table adds no row. Status 0 lies inside it but has no name, so its row
  // has an empty value.
  if (status >= 0 && static_cast<size_t>(status) < std::size(kStatuses))
    tip += tooltipRow(FF_N_("Status:"), tableText(kStatuses, status));
  if (BE_Statement_GetPurpose(st))
    tip += tooltipRow(FF_N_("Purpose:"), purposeText(BE_Statement_GetPurpose(st), "<br>"));
  return tip + "</table></html>";
}

FXIMPLEMENT(FF_TransferTree, FF_GroupTree, nullptr, 0)

void FF_TransferTree::addColumn(int type, int width) { columns.add(this, type, width, kHeaders); }

void FF_TransferTree::addTransfer(BE_STATEMENT *st, FXbool flat, int colorMode) {
  // Group 0 stands for the root. The id passes through int and is cast back to uint32_t in the
  // next method, so large ids keep their bits.
  addTransferToGroup(st, flat ? 0 : static_cast<int>(BE_Statement_GetGroupId(st)), colorMode);
}

void FF_TransferTree::addTransferToGroup(BE_STATEMENT *st, int groupId, int colorMode) {
  FF_TransferTreeItem *item = new FF_TransferTreeItem(st, nullptr);
  // The colour is set before the item joins the tree, so the row is complete when it is appended.
  applyColorMode(item, colorMode);
  appendUnderGroup(item, static_cast<uint32_t>(groupId),
                   FF_PlacementLines{.missingGroup = "Group for statement not found, reassigning to root",
                                     .missingLevel = VELK_LoggerLevel_Info});
}

void FF_TransferTree::addTransferToItem(BE_STATEMENT *st, FXFoldingItem *parent, int colorMode) {
  // A missing parent is only logged; the statement is still appended, at the root, and so keeps an
  // owner.
  if (!parent) VELK_LOG_ERROR(nullptr, "No fatherItem");
  FF_TransferTreeItem *item = new FF_TransferTreeItem(st, nullptr);
  applyColorMode(item, colorMode);
  appendItem(parent, item, FALSE);
}

void FF_TransferTree::addTransfers(BE_STATEMENT_LIST2 *list, int mode, FXbool flat) {
  BE_STATEMENT_LIST2_ITERATOR *it = BE_Statement_List2_First(list);
  // Without an iterator the loop does not run and nothing is freed. In pointer mode the rows take
  // over the list's own records, so the caller must not free those afterwards.
  for (BE_STATEMENT *st = it ? BE_Statement_List2Iterator_Data(it) : nullptr; st;
       st = BE_Statement_List2Iterator_Next(it))
    addTransfer(inListMode<TransferRows>(st, mode, FF_LIST_POINTERS), flat, 0);
  if (it) BE_Statement_List2Iterator_free(it);
}

void FF_TransferTree::sortByColumn(FXint col, FXbool up) {
  // The position is checked first, then turned into a type: if the third column appended shows
  // amounts, position 2 gives type 5 and the rows are compared by value.
  if (col < 0 || col >= columns.count) return;
  sortWith(this, TypeSorts::get(columns.typeAt(col), up), col, up, nullptr);
}
