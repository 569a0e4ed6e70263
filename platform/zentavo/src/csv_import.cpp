// The csv importer: one record of the file becomes one transaction (or one balance).
#include "csv_import.h"

#include <zentavo/transaction_source.h>

#include "common.h"
#include "statement_file.h"
#include "value_holder.h"

#include <zentavo/balance.h>
#include <zentavo/bankinfo.h>

#include <velkano/logger.h>

#include <velkano/date.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <zentavo/holders.h>

namespace zv {
namespace {

// Amount text with the profile's marks → value, NULL when malformed.
zv::ValuePtr parseAmount(const CsvProfile &profile, const std::string &cell) {
  std::string text;
  for (char c : cell) {
    if (profile.thousandsMark != 0 && c == profile.thousandsMark)
      continue;
    if (c == '.' || c == ',') {
      if (c != profile.decimalMark)
        return nullptr;
      c = '.';
    }
    text += c;
  }
  return zv::ValuePtr(ZV_Value_fromString(text.c_str()));
}

bool parseInteger(const std::string &cell, long long min, long long max, long long *out) {
  if (cell.empty())
    return false;
  errno = 0;
  char *end = nullptr;
  long long v = strtoll(cell.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < min || v > max)
    return false;
  *out = v;
  return true;
}

bool isOneOf(const std::string &text, const std::vector<std::string> &marks) {
  for (const std::string &m : marks)
    if (equalsIgnoreCase(m, text))
      return true;
  return false;
}

// A cell for a message: long ones are cut, so that one bad field cannot flood the log.
std::string shortened(const std::string &cell) {
  const size_t shown = 60;
  return cell.size() > shown ? cell.substr(0, shown) + "..." : cell;
}

// What one record yields besides the transaction's own fields.
struct RowExtras {
  std::string currency;
  std::string debitMark;
  zv::ValuePtr bookedBalance;
  zv::ValuePtr notedBalance;
  bool hasAmount = false;
  std::string payerName;
  std::string payeeName;
  std::string bookingState;
};

class RowReader {
public:
  RowReader(const CsvProfile &profile, const CsvRecord &record, CsvError *error)
      : profile_(profile), record_(record), error_(error) {}

  // Fills t and extras from the record → false with the fault set.
  bool read(ZV_TRANSACTION *t, RowExtras *extras) {
    for (size_t i = 0; i < profile_.columns.size(); i++) {
      const std::string &cell = record_.fields[i];
      if (!cell.empty() && !readCell(*profile_.columns[i], cell, t, extras))
        return false;
    }
    if (!applySign(t, extras))
      return false;
    applyDirection(t, *extras);
    // Exports write "NOTPROVIDED" or "NONREF" where a booking has no reference.
    if (const char *e2e = ZV_Transaction_GetEndToEndReference(t); e2e && isNoReference(e2e))
      ZV_Transaction_SetEndToEndReference(t, nullptr);
    if (const char *ref = ZV_Transaction_GetCustomerReference(t); ref && isNoReference(ref))
      ZV_Transaction_SetCustomerReference(t, nullptr);
    return true;
  }

private:
  bool fault(const CsvField &field, const char *what, const std::string &cell) {
    error_->line = record_.line;
    error_->message = std::string(what) + " \"" + shortened(cell) + "\" in column \"" + field.name + "\"";
    return false;
  }

  bool amount(const CsvField &field, const std::string &cell, zv::ValuePtr *out) {
    *out = parseAmount(profile_, cell);
    return *out ? true : fault(field, "invalid amount", cell);
  }

  bool readCell(const CsvField &field, const std::string &cell, ZV_TRANSACTION *t, RowExtras *extras) {
    switch (field.kind) {
    case CsvFieldKind::Ignore:
      return true;
    case CsvFieldKind::Text: {
      // Several purpose columns make one purpose of several lines.
      const char *old = field.getText(t);
      field.setText(t, old && std::string(field.name) == "purpose" ? (std::string(old) + "\n" + cell).c_str()
                                                                   : cell.c_str());
      return true;
    }
    case CsvFieldKind::Int: {
      long long v;
      if (!parseInteger(cell, INT_MIN, INT_MAX, &v))
        return fault(field, "invalid number", cell);
      field.setInt(t, int(v));
      return true;
    }
    case CsvFieldKind::Uint32: {
      long long v;
      if (!parseInteger(cell, 0, UINT32_MAX, &v))
        return fault(field, "invalid number", cell);
      field.setUint32(t, uint32_t(v));
      return true;
    }
    case CsvFieldKind::Date: {
      velk::DatePtr date(VELK_Date_fromStringWithTemplate(cell.c_str(), profile_.dateFormat.c_str()));
      if (!date)
        return fault(field, "invalid date", cell);
      field.setDate(t, date.get());
      return true;
    }
    case CsvFieldKind::Value: {
      zv::ValuePtr v;
      if (!amount(field, cell, &v))
        return false;
      field.setValue(t, v.get());
      extras->hasAmount = true;
      return true;
    }
    case CsvFieldKind::Currency:
      extras->currency = cell;
      return true;
    case CsvFieldKind::BookedBalance:
      return amount(field, cell, &extras->bookedBalance);
    case CsvFieldKind::NotedBalance:
      return amount(field, cell, &extras->notedBalance);
    case CsvFieldKind::DebitMark:
      extras->debitMark = cell;
      return true;
    case CsvFieldKind::PayerName:
      extras->payerName = cell;
      return true;
    case CsvFieldKind::PayeeName:
      extras->payeeName = cell;
      return true;
    case CsvFieldKind::BookingState:
      extras->bookingState = cell;
      return true;
    case CsvFieldKind::DebitValue:
    case CsvFieldKind::CreditValue: {
      zv::ValuePtr v;
      if (!amount(field, cell, &v))
        return false;
      if (ZV_Transaction_GetValue(t) != nullptr)
        return fault(field, "second amount", cell);
      if (ZV_Value_IsNegative(v.get()) != (field.kind == CsvFieldKind::DebitValue))
        ZV_Value_Negate(v.get());
      ZV_Transaction_SetValue(t, v.get());
      extras->hasAmount = true;
      return true;
    }
    }
    return true;
  }

  // With signMode "debitMark" the mark decides the sign of the amount.
  bool applySign(ZV_TRANSACTION *t, RowExtras *extras) {
    if (!profile_.debitMarkSign || extras->debitMark.empty() || ZV_Transaction_GetValue(t) == nullptr)
      return true;
    bool debit = isOneOf(extras->debitMark, profile_.debitMarks);
    if (!debit && !isOneOf(extras->debitMark, profile_.creditMarks)) {
      error_->line = record_.line;
      error_->message = "unknown debit/credit mark \"" + shortened(extras->debitMark) + "\"";
      return false;
    }
    zv::ValuePtr v = dupValue(ZV_Transaction_GetValue(t));
    if (ZV_Value_IsNegative(v.get()) != debit)
      ZV_Value_Negate(v.get());
    ZV_Transaction_SetValue(t, v.get());
    return true;
  }

  // Exports with a payer and a payee column: the other party is the payer of a credit and
  // the payee of a debit (the other column names the account holder).
  static void applyDirection(ZV_TRANSACTION *t, const RowExtras &extras) {
    const ZV_VALUE *value = ZV_Transaction_GetValue(t);
    const std::string &other = value && ZV_Value_IsNegative(value) ? extras.payeeName : extras.payerName;
    if (!other.empty())
      ZV_Transaction_SetRemoteName(t, other.c_str());
  }

  const CsvProfile &profile_;
  const CsvRecord &record_;
  CsvError *error_;
};

// Gives the row's currency (else the profile's) to every amount that has none.
void applyCurrency(ZV_TRANSACTION *t, RowExtras *extras, const std::string &fallback) {
  const std::string &currency = extras->currency.empty() ? fallback : extras->currency;
  if (currency.empty())
    return;
  auto give = [&](const ZV_VALUE *v, void (*set)(ZV_TRANSACTION *, const ZV_VALUE *)) {
    if (v == nullptr || ZV_Value_GetCurrency(v) != nullptr)
      return;
    zv::ValuePtr copy = dupValue(v);
    ZV_Value_SetCurrency(copy.get(), currency.c_str());
    set(t, copy.get());
  };
  give(ZV_Transaction_GetValue(t), ZV_Transaction_SetValue);
  give(ZV_Transaction_GetUnitPriceValue(t), ZV_Transaction_SetUnitPriceValue);
  give(ZV_Transaction_GetFees(t), ZV_Transaction_SetFees);
  give(ZV_Transaction_GetTaxes(t), ZV_Transaction_SetTaxes);
  for (zv::ValuePtr *b : {&extras->bookedBalance, &extras->notedBalance})
    if (*b && ZV_Value_GetCurrency(b->get()) == nullptr)
      ZV_Value_SetCurrency(b->get(), currency.c_str());
}

// A balance of a row, kept until the file's order is known.
struct RowBalance {
  ZV_IMEXPORTER_ACCOUNTINFO *info;
  int type;
  velk::DatePtr date;
  zv::ValuePtr value;
};

// Takes the row's balances, with the account info of the transaction's local account.
void takeBalances(ZV_IMEXPORTER_CONTEXT *ctx, const ZV_TRANSACTION *t, RowExtras *extras,
                  std::vector<RowBalance> *balances) {
  const VELK_DATE *date = ZV_Transaction_GetDate(t) ? ZV_Transaction_GetDate(t) : ZV_Transaction_GetValutaDate(t);
  ZV_IMEXPORTER_ACCOUNTINFO *info = nullptr;
  for (auto [value, type] : {std::pair{&extras->bookedBalance, int(ZV_Balance_TypeBooked)},
                             std::pair{&extras->notedBalance, int(ZV_Balance_TypeNoted)}}) {
    if (!*value)
      continue;
    if (info == nullptr)
      info = ZV_ImExporterContext_GetOrAddAccountInfo(
          ctx, ZV_Transaction_GetUniqueAccountId(t), ZV_Transaction_GetLocalIban(t),
          ZV_Transaction_GetLocalBankCode(t), ZV_Transaction_GetLocalAccountNumber(t), 0);
    balances->push_back(RowBalance{info, type, dupDate(date), std::move(*value)});
  }
}

// Files the balances of every account info oldest first. Exports that list the newest row
// first give the balance after the day's last booking in their first row of that day, so
// their balances are filed in reverse: the latest balance of a day is then the one after its
// last booking in time. The order is read from the dates of the account's rows; a file whose
// rows all share one date counts as oldest first.
void fileBalances(std::vector<RowBalance> *balances) {
  auto newestFirst = [&](const ZV_IMEXPORTER_ACCOUNTINFO *info) {
    const VELK_DATE *first = nullptr;
    const VELK_DATE *last = nullptr;
    for (const RowBalance &b : *balances)
      if (b.info == info && b.date) {
        if (first == nullptr)
          first = b.date.get();
        last = b.date.get();
      }
    return first && last && VELK_Date_Compare(first, last) > 0;
  };
  std::vector<ZV_IMEXPORTER_ACCOUNTINFO *> infos;
  for (const RowBalance &b : *balances)
    if (std::find(infos.begin(), infos.end(), b.info) == infos.end())
      infos.push_back(b.info);
  std::vector<ZV_IMEXPORTER_ACCOUNTINFO *> reversed;
  for (ZV_IMEXPORTER_ACCOUNTINFO *info : infos)
    if (newestFirst(info))
      reversed.push_back(info);
  auto file = [](RowBalance &b) {
    ZV_ImExporterAccountInfo_AddBalance(b.info, ZV_Balance_new(b.type, b.date.get(), b.value.get()));
  };
  for (RowBalance &b : *balances)
    if (std::find(reversed.begin(), reversed.end(), b.info) == reversed.end())
      file(b);
  for (auto it = balances->rbegin(); it != balances->rend(); ++it)
    if (std::find(reversed.begin(), reversed.end(), it->info) != reversed.end())
      file(*it);
}

// The first IBAN in text (printed with or without blanks), or "".
std::string firstIban(const std::string &text) {
  for (size_t i = 0; i + 4 <= text.size(); i++) {
    if (!isupper(static_cast<unsigned char>(text[i])) || !isupper(static_cast<unsigned char>(text[i + 1])) ||
        !isdigit(static_cast<unsigned char>(text[i + 2])) || !isdigit(static_cast<unsigned char>(text[i + 3])) ||
        (i > 0 && isalnum(static_cast<unsigned char>(text[i - 1]))))
      continue;
    std::string compact;
    for (size_t j = i; j < text.size() && compact.size() < 34; j++) {
      if (text[j] == ' ')
        continue;
      if (!isalnum(static_cast<unsigned char>(text[j])))
        break;
      compact += text[j];
    }
    // Text may follow the number after a blank: the longest run that checks is the IBAN.
    for (size_t len = compact.size(); len >= 15; len--)
      if (ZV_Banking_CheckIban(compact.substr(0, len).c_str()) == 0)
        return compact.substr(0, len);
  }
  return "";
}

// The own account's IBAN from the profile's account line among the ignored lines, or "".
std::string headerIban(const CsvProfile &profile, const std::vector<CsvRecord> &records) {
  auto label = [](std::string text) {
    while (!text.empty() && (text.back() == ':' || text.back() == ' '))
      text.pop_back();
    return text;
  };
  for (const CsvRecord &record : records) {
    if (record.line > profile.ignoreLines)
      break;
    if (record.fields.size() < 2 || !isOneOf(label(record.fields[0]), profile.accountLines))
      continue;
    std::string rest;
    for (size_t i = 1; i < record.fields.size(); i++)
      rest += record.fields[i] + " ";
    return firstIban(rest);
  }
  return "";
}

}  // namespace

bool importCsv(const CsvProfile &profile, std::string_view text, ZV_IMEXPORTER_CONTEXT *ctx,
               CsvError *error) {
  std::vector<CsvRecord> records;
  if (!splitCsv(text, profile.separator, profile.quote, &records, error))
    return false;
  std::string ownIban;
  if (!profile.accountLines.empty()) {
    ownIban = headerIban(profile, records);
    if (ownIban.empty()) {
      error->line = 0;
      error->message = "no line \"" + profile.accountLines.front() + "\" with the account's IBAN before line " +
                       std::to_string(profile.ignoreLines + 1);
      return false;
    }
  }
  std::vector<RowBalance> balances;
  int rows = 0;
  int pending = 0;
  int firstPendingLine = 0;
  for (const CsvRecord &record : records) {
    // ignoreLines counts the lines of the file, empty ones included, as an editor numbers them.
    if (record.line <= profile.ignoreLines)
      continue;
    // A line of separators only (spreadsheets write them for empty rows) holds no row.
    if (std::all_of(record.fields.begin(), record.fields.end(), [](const std::string &f) { return f.empty(); }))
      continue;
    if (record.fields.size() != profile.columns.size()) {
      error->line = record.line;
      error->message = "expected " + std::to_string(profile.columns.size()) + " columns, found " +
                       std::to_string(record.fields.size());
      return false;
    }
    zv::TransactionPtr t(ZV_Transaction_new());
    ZV_Transaction_SetType(t.get(), profile.type);
    ZV_Transaction_SetSourceLine(t.get(), int(record.line));
    if (!ownIban.empty())
      ZV_Transaction_SetLocalIban(t.get(), ownIban.c_str());
    RowExtras extras;
    if (!RowReader(profile, record, error).read(t.get(), &extras))
      return false;
    if (isOneOf(extras.bookingState, profile.pendingStates)) {
      if (pending++ == 0)
        firstPendingLine = record.line;
      continue;
    }
    applyCurrency(t.get(), &extras, profile.currency);
    // A record with a balance but no amount of its own only reports the balance.
    bool balanceOnly = !extras.hasAmount && (extras.bookedBalance || extras.notedBalance);
    takeBalances(ctx, t.get(), &extras, &balances);
    rows++;
    if (!balanceOnly)
      ZV_ImExporterContext_AddTransaction(ctx, t.release());
  }
  const std::string pendingNote = pending == 0 ? ""
                                               : std::to_string(pending) + " pending row(s) left out, the first on line " +
                                                     std::to_string(firstPendingLine);
  if (rows == 0) {
    error->line = 0;
    error->message = std::string("no booking found") +
                     (profile.ignoreLines ? " after line " + std::to_string(profile.ignoreLines) : "") +
                     (pending ? " (" + pendingNote + ")" : "");
    return false;
  }
  fileBalances(&balances);
  if (pending)
    VELK_LOG_WARN(ZV_LOGDOMAIN, "%s", pendingNote.c_str());
  return true;
}

}  // namespace zv
