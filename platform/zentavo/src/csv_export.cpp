// The csv exporter: one record per transaction of the profile's type.
#include "csv_import.h"

#include "common.h"
#include "value_holder.h"

#include <velkano/buffer.h>
#include <velkano/date.h>

namespace zv {
namespace {

// Writes the transactions of a context as csv text, in the column order of a profile. For each
// transaction of the profile's type, every column is turned into a cell text by its field kind,
// then appended with separator and quotes. Amounts, dates and debit marks take the profile's
// forms, so that the importer can read them with the same profile. Several purpose columns share
// one purpose, which is why the position among them is counted along each record.
std::string amountText(const CsvProfile &profile, const ZV_VALUE *v, bool absolute) {
  if (v == nullptr)
    return "";
  zv::ValuePtr copy = dupValue(v);
  if (absolute && ZV_Value_IsNegative(copy.get()))
    ZV_Value_Negate(copy.get());
  velk::BufferPtr buf = newBuffer();
  ZV_Value_toString(copy.get(), buf.get());
  std::string text = VELK_Buffer_GetStart(buf.get());
  for (char &c : text)
    if (c == '.')
      c = profile.decimalMark;
  return text;
}

// The first currency among the amounts of the transaction.
std::string currencyOf(const ZV_TRANSACTION *t) {
  // The order decides when amounts differ in currency: the transaction's value comes first, then
  // unit price, fees and taxes.
  for (const ZV_VALUE *v : {ZV_Transaction_GetValue(t), ZV_Transaction_GetUnitPriceValue(t),
                            ZV_Transaction_GetFees(t), ZV_Transaction_GetTaxes(t)})
    if (const char *c = ZV_Value_GetCurrency(v))
      return c;
  return "";
}

// Lines of text: the k-th of n columns gets line k, the last one the rest.
std::string purposePart(const char *purpose, size_t k, size_t n) {
  // With the purpose "A\nB\nC" and two columns, k = 0 gives "A" and k = 1 gives "B\nC". With the
  // purpose "A" and three columns, k = 1 finds no line break and gives an empty cell.
  std::string text = purpose ? purpose : "";
  size_t start = 0;
  for (size_t i = 0; i < k; i++) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos)
      return "";
    start = nl + 1;
  }
  // The last column keeps its line breaks, so no line is lost when the purpose has more lines than
  // there are columns. A single purpose column gets the whole text.
  if (k + 1 == n)
    return text.substr(start);
  size_t nl = text.find('\n', start);
  return text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
}

std::string cellText(const CsvProfile &profile, const CsvField &field, const ZV_TRANSACTION *t,
                     size_t purposeIndex, size_t purposeCount) {
  const ZV_VALUE *value = ZV_Transaction_GetValue(t);
  bool debit = ZV_Value_IsNegative(value);
  switch (field.kind) {
  case CsvFieldKind::Text:
    if (std::string(field.name) == "purpose")
      return purposePart(field.getText(t), purposeIndex, purposeCount);
    return field.getText(t) ? field.getText(t) : "";
  case CsvFieldKind::Int:
    // A 0 becomes an empty cell, which the importer passes over without setting the field.
    return field.getInt(t) ? std::to_string(field.getInt(t)) : "";
  case CsvFieldKind::Uint32:
    return field.getUint32(t) ? std::to_string(field.getUint32(t)) : "";
  case CsvFieldKind::Date: {
    const VELK_DATE *date = field.getDate(t);
    if (date == nullptr)
      return "";
    velk::BufferPtr buf = newBuffer();
    VELK_Date_toStringWithTemplate(date, profile.dateFormat.c_str(), buf.get());
    return VELK_Buffer_GetStart(buf.get());
  }
  case CsvFieldKind::Value:
    // Only the transaction's own value loses its sign, and only when the profile's debit mark
    // carries it. Fees, taxes and unit prices have no mark and keep theirs.
    return amountText(profile, field.getValue(t),
                      profile.debitMarkSign && field.getValue == ZV_Transaction_GetValue);
  case CsvFieldKind::Currency:
    return currencyOf(t);
  case CsvFieldKind::DebitMark:
    // The importer accepts any of the profile's marks; the export writes the first, so both lists
    // need at least one entry here.
    return value ? (debit ? profile.debitMarks.front() : profile.creditMarks.front()) : "";
  case CsvFieldKind::DebitValue:
    // A debit fills this column and leaves the credit column empty, and the other way round. The
    // amount goes out without sign, since the importer takes the sign from the column.
    return debit ? amountText(profile, value, true) : "";
  case CsvFieldKind::CreditValue:
    return value && !debit ? amountText(profile, value, true) : "";
  // These kinds are not exported, but the empty cell keeps the columns after them in place.
  case CsvFieldKind::Ignore:
  case CsvFieldKind::BookedBalance:
  case CsvFieldKind::NotedBalance:
  case CsvFieldKind::PayerName:
  case CsvFieldKind::PayeeName:
  case CsvFieldKind::BookingState:
    return "";
  }
  return "";
}

}  // namespace

bool exportCsv(const CsvProfile &profile, const ZV_IMEXPORTER_CONTEXT *ctx, std::string *out,
               CsvError *error) {
  auto endRecord = [&]() { out->append("\n"); };
  // Counted before any record is written, because purposePart must know which purpose column is
  // the last.
  size_t purposeCount = 0;
  for (const CsvField *f : profile.columns)
    if (std::string(f->name) == "purpose")
      purposeCount++;
  if (profile.header) {
    for (size_t i = 0; i < profile.columns.size(); i++) {
      if (i > 0)
        out->push_back(profile.separator);
      // Without titles of its own the profile's header shows the field names; otherwise there must
      // be a title for each column.
      const std::string title = profile.titles.empty() ? profile.columns[i]->name : profile.titles[i];
      appendCsvField(out, title, profile.separator, profile.quote);
    }
    endRecord();
  }
  for (ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx); info;
       info = ZV_ImExporterAccountInfo_List_Next(info)) {
    for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, profile.type, 0); t;
         t = ZV_Transaction_List_FindNextByType(t, profile.type, 0)) {
      // Starts again for each transaction, so its first purpose column gets the first line.
      size_t purposeIndex = 0;
      for (size_t i = 0; i < profile.columns.size(); i++) {
        const CsvField &field = *profile.columns[i];
        if (i > 0)
          out->push_back(profile.separator);
        std::string cell = cellText(profile, field, t, purposeIndex, purposeCount);
        if (field.kind == CsvFieldKind::Text && std::string(field.name) == "purpose")
          purposeIndex++;
        // On failure, out keeps the text appended so far, including the unfinished record, so a
        // caller must look at the result before using it.
        if (!appendCsvField(out, cell, profile.separator, profile.quote)) {
          error->message = "a field of column \"" + std::string(field.name) +
                           "\" needs quotes, but the profile has no quote character";
          return false;
        }
      }
      endRecord();
    }
  }
  return true;
}

}  // namespace zv
