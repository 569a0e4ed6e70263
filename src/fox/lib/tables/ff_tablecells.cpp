/*
 * Supplies the helpers with which editable tables colour rows, type their columns, format cells
 * and set up memo editors. Paths are written by the engine into a temporary buffer and returned as
 * plain, unescaped strings, which the caller escapes before adding mark-up. A memo makes a round
 * trip: ffMemoCellEditor shows it on one line and ffMemoFromCell turns the field's text back.
 */
#include <tables/ff_tablecells.h>

#include <engine/be_utils.h>
#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_partner_fns.h>
#include <engine/lib/book/be_tax_fns.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <editors/ff_dateedit.h>
#include <editors/ff_memotext.h>
#include <editors/ff_pickerrecords.h>
#include <editors/ff_valueedit.h>

namespace {

// The length is passed along, so the text needs no terminating zero.
FXString bufferText(const velk::BufferPtr &buf) {
  return FXString(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
}

// The text a path function appends to an empty buffer.
template <class Record, class Fn>
FXString pathText(const Record *record, Fn toBuffer) {
  velk::BufferPtr buf = velk::newBuffer(64);
  toBuffer(record, buf.get());
  return bufferText(buf);
}

}  // namespace

// Expects bits already masked: any other flag left in would count as candidates. 0x80000000 and
// 0xC0000000 give the assigned colour, 0x40000000 the candidates colour.
FXColor ffAssignColor(uint32_t assignBits) {
  if (assignBits & 0x80000000u) return kFF_AssignedColor;
  return assignBits ? kFF_CandidatesColor : kFF_UnassignedColor;
}

// The third argument is the row's parity and must agree with ffNewRowColor.
void ffSetNewRowMarks(FXXTable *table) {
  for (int state = 0; state < 2; state++) {
    table->setMarkColor(0, kFF_NewEvenRowColor, 0, state);
    table->setMarkColor(0, kFF_NewOddRowColor, 1, state);
  }
}

void ffSetAssignMarks(FXXTable *table) {
  table->setMarkColor(1, kFF_UnassignedColor);
  table->setMarkColor(2, kFF_CandidatesColor);
  table->setMarkColor(3, kFF_AssignedColor);
}

// The equity colour: stable and apart from the three assignment colours.
FXColor ffSplitMarkColor(const FXWindow *table) {
  auto *app = dynamic_cast<FF_App *>(table->getApp());
  return app ? app->getEquityColor() : FXRGB(254, 255, 152);
}

bool FF_TableColumnTypes::add(FXXTable *table, int type, const char *headerKey, int width) {
  const int col = table->getNumberOfColumns();
  // Column 30 is the last one accepted; types[31] is never written, so get(31) returns 0.
  if (col >= kMaxColumns || headerKey == nullptr) return false;
  types[col] = type;
  // The qualified call bypasses a table's own addColumn, which can therefore call add without
  // recursion.
  table->FXXTable::addColumn(FF_Tr(headerKey), width);
  return true;
}

FXString ffRightCell(const FXString &text) { return "<right>" + text + "</right>"; }

// Inserts text as it stands, so record values must be escaped beforehand.
FXString ffAmountCell(const FXString &text, bool red) {
  return ffRightCell(red ? "<font color=red>" + text + "</font>" : text);
}

FXString ffAccountPath(const BE_ACCOUNT *account) { return pathText(account, BE_Account_PathToBuffer); }

FXString ffPartnerPath(const BE_PARTNER *partner) {
  return ffWithoutIdSuffix(pathText(partner, BE_Partner_PathToBuffer), BE_Partner_GetId(partner));
}

FXString ffTaxPath(const BE_TAX *tax) {
  return ffWithoutIdSuffix(pathText(tax, BE_Tax_PathToBuffer), BE_Tax_GetId(tax));
}

BE_BOOK *ffOpenBook(const FXWindow *w) {
  auto *app = dynamic_cast<FF_App *>(w->getApp());
  return app ? app->getBook() : nullptr;
}

void ffRefreshRows(FXXTable *table) {
  table->releaseAllRowInfos();
  table->rebuild();
}

FXTextField *ffMemoCellEditor(FXXTable *table, FXSelector id, int row, int col, const char *memo) {
  // TEXTFIELD_ENTER_ONLY makes the field send its command on Enter, not on losing the focus.
  auto *field = ffPrepareEditor(table, new FXTextField(table, 1, table, id, TEXTFIELD_ENTER_ONLY), row, col);
  field->setText(ffOneLineText(memo));
  field->selectAll();
  return field;
}

// Pass the same memo the editor was opened with, or an untouched field is not recognised.
FXString ffMemoFromCell(const FXTextField *field, const char *original) {
  return ffTextFromOneLine(field->getText(), original);
}
