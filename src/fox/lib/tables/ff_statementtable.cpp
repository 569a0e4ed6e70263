/*
 * Keeps bank statements as table rows, turns each into marked-up cells and writes edited memos and
 * partners back into the records. Cells are built on request: getColumnInfo takes the row's
 * record, picks a colour and then builds either icons or text. Partner names and the booked state
 * come from two caches that readBookData fills, on the first cell or editor and again whenever an
 * editor closes. An edit runs from getEditor through setFromEditor, which changes the record in
 * memory and flags it as modified, to releaseEditor.
 */
#include <app/ff_text.h>
#include <tables/ff_statementtable.h>

#include <iterator>
#include <utility>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_fieldreads.h>
#include <engine/lib/book/be_partner_fns.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/logger.h>
#include <widgora/app.h>

#include <app/ff_amounttext.h>
#include <app/ff_datetext.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <editors/ff_partneredit.h>
#include <editors/ff_valueedit.h>
#include <views/ff_treecells.h>

namespace {

// Indexed by ColumnType, so the order must follow the enum. The null entry stands for COLUMN_NONE,
// and FF_TableColumnTypes::add refuses a type without a header.
constexpr const char *kStatementHeaderKeys[] = {nullptr,         FF_N_("Date"),    FF_N_("Memo"), FF_N_("Type"),
                                                FF_N_("Amount"), FF_N_("Partner"), FF_N_("Flags")};
static_assert(std::size(kStatementHeaderKeys) == FF_StatementTable::COLUMN_TYPE_COUNT);

// Undated statements first, then by date (earlier first).
bool earlier(const BE_STATEMENT *a, const BE_STATEMENT *b) {
  const VELK_DATE *da = BE_Statement_GetDate(a), *db = BE_Statement_GetDate(b);
  // Two undated statements compare as equal (false both ways), which std::sort needs for a valid
  // ordering.
  if (!da || !db) return !da && db;
  return VELK_Date_Diff(da, db) < 0;
}

// Undated statements first, then by date (later first).
bool later(const BE_STATEMENT *a, const BE_STATEMENT *b) {
  const VELK_DATE *da = BE_Statement_GetDate(a), *db = BE_Statement_GetDate(b);
  // The same test as in earlier, not its reverse, which is what keeps undated rows on top when the
  // dates run downwards.
  if (!da || !db) return !da && db;
  return VELK_Date_Diff(da, db) > 0;
}

}  // namespace

// The editors' messages are the base's.
FXIMPLEMENT(FF_StatementTable, FF_RecordTable, nullptr, 0)

FF_StatementTable::FF_StatementTable(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                                     FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FF_StatementRows(p, kStatementHeaderKeys, COLUMN_TYPE_COUNT, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {
  passEditorKeys({ID_MEMO});
  ffSetNewRowMarks(this);
  ffSetAssignMarks(this);
  // With another kind of application both icons stay null, so create and getColumnInfo test them
  // before use.
  if (auto *app = dynamic_cast<FXXApp *>(getApp())) {
    bookedIcon = app->getIcon("booked_full");
    unbookedIcon = app->getIcon("!booked_full");
  }
}

FF_StatementTable::~FF_StatementTable() = default;

void FF_StatementTable::create() {
  FXXTable::create();
  for (FXIcon *icon : {bookedIcon, unbookedIcon})
    if (icon) icon->create();
}

// Without an open book both caches stay as they are. The two reads are independent: a failure of
// the first is logged and the second still runs.
void FF_StatementTable::readBookData() {
  BE_BOOK *book = ffOpenBook(this);
  if (!book) return;
  if (int rv = ffReadCache(book, BE_BOOK_TABLE_TYPE_PARTNER, BE_Partner_List_new, BE_Book_ReadPartnerList, partners);
      rv < 0)
    VELK_LOG_INFO(FF_ENGINE_LOG_DOMAIN, "Unable to read the partners (%d)", rv);
  // The ids are gathered in a local set and moved over only on success, so a read that breaks off
  // halfway cannot leave bookedIds partly filled.
  std::unordered_set<uint32_t> booked;
  const int rv = BE_Book_ReadBookedStatementIds(
      book,
      [](uint32_t id, void *user) {
        static_cast<std::unordered_set<uint32_t> *>(user)->insert(id);
        return 0;
      },
      &booked);
  if (rv < 0)
    VELK_LOG_INFO(FF_ENGINE_LOG_DOMAIN, "Unable to read which statements are booked (%d)", rv);
  else
    bookedIds = std::move(booked);
}

// Either sign is enough. The second is only as fresh as the last readBookData, while the first
// follows the record itself.
bool FF_StatementTable::isBooked(const BE_STATEMENT *st) const {
  return BE_Statement_GetTransactionId(st) != 0 || bookedIds.count(BE_Statement_GetId(st)) != 0;
}

// Only the Date column orders the rows; undated statements come first in both directions.
// Another column's header shows no arrow.
void FF_StatementTable::sortByColumn(int col, bool up) {
  if (columnTypes.get(col) != COLUMN_DATE) {
    keepRowOrder(col);
    return;
  }
  noteRowOrder(col, up);
  // The sort is not stable, so statements of the same date may change places.
  if (up)
    rows.sort(earlier);
  else
    rows.sort(later);
  // Cached descriptors were built for the old row positions; without this the cells would go on
  // showing the statements that stood there before.
  ffRefreshRows(this);
}

// Later rules override earlier ones: the cell's own background, then the match colour if
// matchColors is on, then the colour of a new row.
FXColor FF_StatementTable::rowColor(const BE_STATEMENT *st, int row, int col) const {
  FXColor color = getCellBackColor(row, col);
  if (matchColors) {
    // Only bits 0x2 and 0x4 count. BE_STATEMENT_RTFLAGS_MATCHCOLOUR_2 decides first, whatever the
    // other bit says; a different bit alone gives the candidates colour, and no bit the unassigned
    // one.
    const uint32_t bits = BE_Statement_GetRuntimeFlags(st) & 0x6;
    color = (bits & BE_STATEMENT_RTFLAGS_MATCHCOLOUR_2) ? kFF_AssignedColor
            : bits                                      ? kFF_CandidatesColor
                                                        : kFF_UnassignedColor;
  }
  // With lastSeenId 120, statement 121 is new and 120 is not. The row's parity selects the shade,
  // so it can change when the rows are sorted.
  if (lastSeenId != 0 && BE_Statement_GetId(st) > lastSeenId) color = ffNewRowColor(row);
  return color;
}

// Absent values give an empty string. Texts from the record pass through ffMarkupEscape before the
// tags are put around them, so a new column must escape its text too.
FXString FF_StatementTable::cellText(const BE_STATEMENT *st, int type) const {
  FXString text;
  switch (type) {
  case COLUMN_DATE: return ffDateText(BE_Statement_GetDate(st));
  case COLUMN_MEMO:
    // Memo, remote name and purpose each take a line of their own, and an empty one leaves no
    // blank line. Only the memo can be edited in this cell.
    if (ffHasText(BE_Statement_GetMemo(st))) text += "<b>" + ffMarkupEscape(BE_Statement_GetMemo(st)) + "</b><br>";
    if (ffHasText(BE_Statement_GetRemoteName(st)))
      text += "<i>" + ffMarkupEscape(BE_Statement_GetRemoteName(st)) + "</i><br>";
    if (ffHasText(BE_Statement_GetPurpose(st))) text += ffMarkupEscape(BE_Statement_GetPurpose(st)) + "<br>";
    return text;
  case COLUMN_TYPE:
    // The info text wins over the numeric text key; a key of 0 counts as none and leaves the cell
    // empty.
    if (const char *info = BE_Statement_GetInfoText(st)) return ffMarkupEscape(info);
    if (BE_Statement_GetTextKey(st) != 0) text.format("%d", BE_Statement_GetTextKey(st));
    return text;
  case COLUMN_AMOUNT: {
    const STV_VALUE *v = BE_Statement_GetValue(st);
    if (!v) return text;
    text = ffAmountText(v);
    if (const char *currency = BE_Statement_GetCurrency(st)) text += " " + ffMarkupEscape(currency);
    return ffAmountCell(text, STV_Value_IsNegative(v));
  }
  case COLUMN_PARTNER: {
    // Partner id 0, a missing cache or a lookup without result all leave the cell empty.
    const BE_PARTNER *p = BE_Statement_GetPartnerId(st) && partners
                              ? BE_Partner_List_GetById(partners.get(), BE_Statement_GetPartnerId(st))
                              : nullptr;
    return p ? ffMarkupEscape(ffPartnerPath(p).text()) : text;
  }
  default: return text;
  }
}

FXXTable::ColumnInfo *FF_StatementTable::getColumnInfo(int row, int col) {
  const BE_STATEMENT *st = cellRow(row, col);
  if (!st) return nullptr;
  // Loads the caches for the first cell. While partners is still null, the next call tries again.
  if (!partners) readBookData();
  const FXColor color = rowColor(st, row, col);
  const int type = columnTypes.get(col);
  if (type == COLUMN_FLAGS) {
    auto *icons = new ColumnInfoIcons(this, row, col, color);
    if (FXIcon *icon = isBooked(st) ? bookedIcon : unbookedIcon) icons->addIcon(icon);
    return icons;
  }
  return new ColumnInfoText(this, row, col, cellText(st, type), color);
}

FXWindow *FF_StatementTable::getEditor(int row, int col) {
  const BE_STATEMENT *st = cellRow(row, col);
  if (!st) return nullptr;
  if (!partners) readBookData();
  switch (columnTypes.get(col)) {
  case COLUMN_MEMO: return ffMemoCellEditor(this, ID_MEMO, row, col, BE_Statement_GetMemo(st));
  case COLUMN_PARTNER: {
    // The list is loaded before the id is set, and the selection comes last so that it covers the
    // text then shown.
    auto *picker =
        ffPrepareEditor(this, new FF_PartnerEdit(this, this, ID_PARTNER, 0, 0, 0, 0, 0, 2, 2, 2, 2), row, col);
    picker->reloadList();
    picker->setPartnerId(BE_Statement_GetPartnerId(st));
    picker->selectAll();
    return picker;
  }
  default: return nullptr;  // the date comes from the bank; type, amount and flags are read-only
  }
}

void FF_StatementTable::setFromEditor(ColumnInfo *info, FXWindow *editor) {
  const int row = info->getRow(), col = info->getColumn();
  BE_STATEMENT *st = cellRow(row, col);
  if (!st) return;
  // The owner stores the change against the statement as the row showed it.
  keepShownVersion(st);
  switch (columnTypes.get(col)) {
  case COLUMN_MEMO:
    if (auto *field = dynamic_cast<FXTextField *>(editor)) {
      // The stored memo goes along as the original, so an untouched field gives it back with its
      // line breaks. An emptied field is stored as null.
      const FXString text = ffMemoFromCell(field, BE_Statement_GetMemo(st));
      BE_Statement_SetMemo(st, text.empty() ? nullptr : text.text());
      BE_Statement_AddRuntimeFlags(st, BE_STATEMENT_RTFLAGS_MODIFIED);
      modifiedRowInfo(row);
      updateRow(row);
    }
    break;
  case COLUMN_PARTNER:
    if (auto *picker = dynamic_cast<FF_PartnerEdit *>(editor)) {
      const FXString text = picker->getText().simplify();
      // An empty text removes the partner: clearing a cell that showed partner 7 stores 0. A text
      // for which the picker has no id is refused, and the statement keeps its partner and flags.
      const uint32_t id = text.empty() ? 0 : picker->getPartnerId();
      if (!text.empty() && id == 0) {
        FF_ShowInputError(this, nullptr, FF_N_("The input does not reference a known partner."));
      } else {
        BE_Statement_SetPartnerId(st, id);
        BE_Statement_AddRuntimeFlags(st, BE_STATEMENT_RTFLAGS_MODIFIED);
      }
      modifiedRowInfo(row);
      updateRow(row);
    }
    break;
  default: break;
  }
}

// Runs for the memo editor as well, so the booked ids are also read anew after each edit.
void FF_StatementTable::releaseEditor(int row, int col, FXWindow *editor) {
  readBookData();  // a picker may have added partners
  FXXTable::releaseEditor(row, col, editor);
}
