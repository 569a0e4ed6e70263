// The csv importer: one record of the file becomes one transaction (or one balance).
#include "csv_import.h"

#include <zentavo/transaction_source.h>

#include "common.h"
#include "title_row.h"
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

// Digits an amount may have before its mark, and in all: longer texts are no amounts a
// statement holds (and would overflow every figure shown of them).
constexpr size_t kLongestWhole = 15;
constexpr size_t kLongestAmount = 30;

// Amount text with the profile's marks → value, NULL with *why when malformed. The exact
// fraction form "n/d" is read only where exactForm allows it (units and prices of securities).
zv::ValuePtr parseAmount(const CsvProfile &profile, const std::string &cell, bool exactForm, std::string *why) {
  *why = "invalid amount";
  if (exactForm && cell.find('/') != std::string::npos)
    return cell.size() > kLongestAmount ? nullptr : zv::ValuePtr(ZV_Value_fromString(cell.c_str()));
  std::string text;
  bool mark = false;
  size_t whole = 0, digits = 0;
  for (size_t i = 0; i < cell.size(); i++) {
    const char c = cell[i];
    if (profile.thousandsMark != 0 && c == profile.thousandsMark && !mark)
      continue;
    if (i == 0 && (c == '-' || c == '+')) {
      text += c;
      continue;
    }
    if (c == profile.decimalMark && !mark) {
      mark = true;
      text += '.';
      continue;
    }
    if (!isdigit(static_cast<unsigned char>(c)))
      return nullptr;
    digits++;
    whole += mark ? 0 : 1;
    text += c;
  }
  if (digits == 0)
    return nullptr;
  if (whole > kLongestWhole || digits > kLongestAmount) {
    *why = "amount too long";
    return nullptr;
  }
  return zv::ValuePtr(ZV_Value_fromString(text.c_str()));
}

// The text without blanks, no-break spaces and narrow no-break spaces (UTF-8) at either end,
// as they stand around a currency sign.
std::string withoutBlanksAround(std::string text) {
  static const std::string blanks[] = {" ", "\xc2\xa0", "\xe2\x80\xaf"};
  for (bool cut = true; cut;) {
    cut = false;
    for (const std::string &b : blanks) {
      if (text.compare(0, b.size(), b) == 0) {
        text.erase(0, b.size());
        cut = true;
      }
      if (text.size() >= b.size() && text.compare(text.size() - b.size(), b.size(), b) == 0) {
        text.resize(text.size() - b.size());
        cut = true;
      }
    }
  }
  return text;
}

// The signs an amount of the currency may carry beside its number: the code, and the symbol of
// the currencies that have one in common use.
std::vector<std::string> currencySigns(const std::string &currency) {
  static const std::pair<const char *, const char *> symbols[] = {
      {"EUR", "\xe2\x82\xac"}, {"USD", "$"}, {"GBP", "\xc2\xa3"}, {"JPY", "\xc2\xa5"}, {"CHF", "Fr."}};
  std::vector<std::string> signs{currency};
  for (const auto &[code, symbol] : symbols)
    if (currency == code)
      signs.push_back(symbol);
  return signs;
}

// The amount without a sign of the currency before or after its number ("-€ 328,75",
// "328,75 EUR", "€-5") → true with *number; false when it carries none (*number untouched).
bool takeCurrencySign(const std::string &cell, const std::string &currency, std::string *number) {
  if (currency.empty())
    return false;
  std::string rest = cell;
  std::string sign;
  if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
    sign = rest.substr(0, 1);
    rest.erase(0, 1);
  }
  rest = withoutBlanksAround(rest);
  for (const std::string &s : currencySigns(currency)) {
    if (rest.size() > s.size() && rest.compare(0, s.size(), s) == 0)
      rest.erase(0, s.size());
    else if (rest.size() > s.size() && rest.compare(rest.size() - s.size(), s.size(), s) == 0)
      rest.resize(rest.size() - s.size());
    else
      continue;
    rest = withoutBlanksAround(rest);
    // The sign may stand between the currency sign and the number ("€-5"), not on both sides.
    if (!sign.empty() && !rest.empty() && (rest[0] == '-' || rest[0] == '+'))
      return false;
    *number = sign + rest;
    return true;
  }
  return false;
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
  // Money amounts as written, to be checked against the currency once it is known.
  std::vector<std::pair<const CsvField *, std::string>> money;
  // Whether an amount carried the sign of the profile's currency ("€").
  bool currencySign = false;
  // What the row gives that was taken as given, though our checks would refuse it (the other
  // party's IBAN with wrong check digits): said once the row is known to be a booking.
  std::vector<std::string> notes;
};

std::string trimmedCell(const std::string &cell) {
  const size_t first = cell.find_first_not_of(" \t");
  if (first == std::string::npos)
    return "";
  return cell.substr(first, cell.find_last_not_of(" \t") - first + 1);
}

class RowReader {
public:
  RowReader(const CsvProfile &profile, const CsvRecord &record, CsvError *error)
      : profile_(profile), record_(record), error_(error) {}

  // Fills t and extras from the record → false with the fault set.
  bool read(ZV_TRANSACTION *t, RowExtras *extras) {
    for (size_t i = 0; i < profile_.columns.size(); i++) {
      // Blanks around a date, amount or mark are read over, also inside quotes.
      const CsvField &field = *profile_.columns[i];
      const std::string cell = field.kind == CsvFieldKind::Text && !isIbanField(field)
                                   ? record_.fields[i]
                                   : trimmedCell(record_.fields[i]);
      if (!cell.empty() && !readCell(field, cell, t, extras))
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
  static std::string faultText(const CsvField &field, const char *what, const std::string &cell) {
    return std::string(what) + " \"" + shortened(cell) + "\" in column \"" + field.name + "\"";
  }

  bool fault(const CsvField &field, const char *what, const std::string &cell) {
    error_->line = record_.line;
    error_->message = faultText(field, what, cell);
    return false;
  }

  static bool isIbanField(const CsvField &field) {
    return std::string(field.name) == "localIban" || std::string(field.name) == "remoteIban";
  }

  bool amount(const CsvField &field, const std::string &cell, zv::ValuePtr *out, RowExtras *extras) {
    const bool exactForm = field.kind == CsvFieldKind::Value && field.getValue != ZV_Transaction_GetValue &&
                           field.getValue != ZV_Transaction_GetFees && field.getValue != ZV_Transaction_GetTaxes;
    // A sign of the profile's currency beside the number is read over; that the row is in that
    // currency is checked once the row's currency is known.
    std::string number = cell;
    if (!exactForm && takeCurrencySign(cell, profile_.currency, &number))
      extras->currencySign = true;
    std::string why;
    *out = parseAmount(profile_, number, exactForm, &why);
    if (!*out)
      return fault(field, why.c_str(), cell);
    if (!exactForm)
      extras->money.emplace_back(&field, number);
    return true;
  }

  // An IBAN column may hold an account number (exports of older accounts): it becomes the
  // account number of that side, never an IBAN. The own IBAN must check: it decides which book
  // account the booking belongs to. The other party's is the bank's word: what does not check
  // is stored as the file gives it, with a note.
  bool ibanCell(const CsvField &field, const std::string &cell, ZV_TRANSACTION *t, RowExtras *extras) {
    std::string compact;
    for (char c : cell)
      if (c != ' ')
        compact += c;
    const bool local = std::string(field.name) == "localIban";
    auto refused = [&](const char *what) {
      if (local)
        return fault(field, what, cell);
      extras->notes.push_back(faultText(field, what, cell) + ", stored as given");
      field.setText(t, trimmedCell(cell).c_str());
      return true;
    };
    if (compact.size() >= 4 && isalpha(static_cast<unsigned char>(compact[0])) &&
        isalpha(static_cast<unsigned char>(compact[1])) && isdigit(static_cast<unsigned char>(compact[2])) &&
        isdigit(static_cast<unsigned char>(compact[3]))) {
      if (ZV_Banking_CheckIban(compact.c_str()) != 0)
        return refused("IBAN with wrong check digits or length");
      field.setText(t, compact.c_str());
      return true;
    }
    if (compact.find_first_not_of("0123456789") != std::string::npos)
      return refused("neither IBAN nor account number");
    const CsvField *number = findCsvField(local ? "localAccountNumber" : "remoteAccountNumber");
    const char *given = number->getText(t);
    if (given && std::string(given) != compact)
      return refused("account number other than the row's");
    number->setText(t, compact.c_str());
    return true;
  }

  bool readCell(const CsvField &field, const std::string &cell, ZV_TRANSACTION *t, RowExtras *extras) {
    switch (field.kind) {
    case CsvFieldKind::Ignore:
      return true;
    case CsvFieldKind::Text: {
      if (isIbanField(field))
        return ibanCell(field, cell, t, extras);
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
      if (!amount(field, cell, &v, extras))
        return false;
      field.setValue(t, v.get());
      extras->hasAmount = true;
      return true;
    }
    case CsvFieldKind::Currency:
      extras->currency = cell;
      return true;
    case CsvFieldKind::BookedBalance:
      return amount(field, cell, &extras->bookedBalance, extras);
    case CsvFieldKind::NotedBalance:
      return amount(field, cell, &extras->notedBalance, extras);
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
      if (!amount(field, cell, &v, extras))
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

// What the balances of one type of one account in the file give, kept while the rows are read
// instead of every row's balance: the first and last dated row (which tell the file's order),
// and the first and last balance given for the latest date.
struct BalanceTrack {
  BalanceTrack(ZV_IMEXPORTER_ACCOUNTINFO *info, int type) : info(info), type(type) {}
  ZV_IMEXPORTER_ACCOUNTINFO *info;
  int type;
  int firstLine = 0, lastLine = 0;  // of the dated rows
  velk::DatePtr firstDate, lastDate, latest;
  zv::ValuePtr firstOfLatest, lastOfLatest;
  zv::ValuePtr lastUndated;  // of the rows without date

  void take(int line, const VELK_DATE *date, zv::ValuePtr value) {
    if (date == nullptr) {
      lastUndated = std::move(value);
      return;
    }
    if (!firstDate) {
      firstDate = dupDate(date);
      firstLine = line;
    }
    lastDate = dupDate(date);
    lastLine = line;
    const int sinceLatest = latest ? VELK_Date_Compare(date, latest.get()) : 1;
    if (sinceLatest > 0) {
      latest = dupDate(date);
      firstOfLatest = dupValue(value.get());
    }
    if (sinceLatest >= 0)
      lastOfLatest = std::move(value);
  }
};

// Files the balance of each account and type the file ends with. Exports that list the newest
// row first give the balance after the day's last booking in their first row of that day, so
// theirs is the first given for the latest date, else the last: the balance after the last
// booking in time. The order is read from the dates of the account's first and last dated
// rows; a file whose rows all share one date counts as oldest first. Without any dated row
// the last balance given stands.
void fileBalances(const std::vector<BalanceTrack> &balances) {
  for (const BalanceTrack &b : balances) {
    if (!b.latest) {
      if (b.lastUndated)
        ZV_ImExporterAccountInfo_AddBalance(b.info, ZV_Balance_new(b.type, nullptr, b.lastUndated.get()));
      continue;
    }
    const VELK_DATE *first = b.firstDate.get(), *last = b.lastDate.get();
    int firstLine = b.firstLine, lastLine = b.lastLine;
    for (const BalanceTrack &other : balances) {
      if (other.info != b.info || !other.latest)
        continue;
      if (other.firstLine < firstLine) {
        first = other.firstDate.get();
        firstLine = other.firstLine;
      }
      if (other.lastLine > lastLine) {
        last = other.lastDate.get();
        lastLine = other.lastLine;
      }
    }
    const bool newestFirst = VELK_Date_Compare(first, last) > 0;
    ZV_ImExporterAccountInfo_AddBalance(
        b.info, ZV_Balance_new(b.type, b.latest.get(), newestFirst ? b.firstOfLatest.get() : b.lastOfLatest.get()));
  }
}

// Takes the row's balances, with the account info of the transaction's local account in
// balanceCtx.
void takeBalances(ZV_IMEXPORTER_CONTEXT *balanceCtx, const ZV_TRANSACTION *t, int line, RowExtras *extras,
                  std::vector<BalanceTrack> *balances) {
  const VELK_DATE *date = ZV_Transaction_GetDate(t) ? ZV_Transaction_GetDate(t) : ZV_Transaction_GetValutaDate(t);
  ZV_IMEXPORTER_ACCOUNTINFO *info = nullptr;
  for (auto [value, type] : {std::pair{&extras->bookedBalance, int(ZV_Balance_TypeBooked)},
                             std::pair{&extras->notedBalance, int(ZV_Balance_TypeNoted)}}) {
    if (!*value)
      continue;
    if (info == nullptr)
      info = ZV_ImExporterContext_GetOrAddAccountInfo(
          balanceCtx, ZV_Transaction_GetUniqueAccountId(t), ZV_Transaction_GetLocalIban(t),
          ZV_Transaction_GetLocalBankCode(t), ZV_Transaction_GetLocalAccountNumber(t), 0);
    const int kind = type;  // a structured binding is no lambda capture in every compiler
    auto track = std::find_if(balances->begin(), balances->end(),
                              [&](const BalanceTrack &b) { return b.info == info && b.type == kind; });
    if (track == balances->end())
      track = balances->insert(balances->end(), BalanceTrack(info, kind));
    track->take(line, date, std::move(*value));
  }
}

// Whether the profile reads the amount of a booking (a "value" or debit/credit column).
bool readsAmounts(const CsvProfile &profile) {
  for (const CsvField *f : profile.columns)
    if (f->getValue == ZV_Transaction_GetValue || f->kind == CsvFieldKind::DebitValue ||
        f->kind == CsvFieldKind::CreditValue)
      return true;
  return false;
}

// A money amount with more decimals than its currency has is no amount of that currency.
bool checkDecimals(const CsvProfile &profile, const RowExtras &extras, const std::string &currency, int line,
                   CsvError *error) {
  const int allowed = currencyDecimals(currency);
  const char mark[] = {profile.decimalMark, 0};
  for (const auto &[field, cell] : extras.money)
    if (significantDecimals(cell, mark) > allowed) {
      error->line = line;
      error->message = "amount \"" + cell + "\" in column \"" + field->name + "\" has more decimals than " +
                       (currency.empty() ? std::string("a currency") : currency) + " has (" +
                       std::to_string(allowed) + ")";
      return false;
    }
  return true;
}

// The record, its fields in the order of the profile's columns.
CsvRecord inProfileOrder(const CsvRecord &record, const CsvLayout &layout) {
  CsvRecord ordered{record.line, {}};
  for (int from : layout.source)
    ordered.fields.push_back(from < 0 ? std::string() : record.fields[size_t(from)]);
  return ordered;
}

// A profile that counts its head lines: the last of them must not read as a booking, or the
// file's head is shorter than the profile expects and a booking would be lost.
bool headEndsBeforeBookings(const CsvProfile &profile, const std::vector<CsvRecord> &records,
                            const CsvLayout &layout, CsvError *error) {
  if (layout.titleLine != 0 || layout.firstRecord == 0)
    return true;
  const CsvRecord &last = records[layout.firstRecord - 1];
  if (last.fields.size() != profile.columns.size())
    return true;
  CsvError ignored;
  zv::TransactionPtr t(ZV_Transaction_new());
  RowExtras extras;
  if (!RowReader(profile, last, &ignored).read(t.get(), &extras))
    return true;
  if (ZV_Transaction_GetDate(t.get()) == nullptr && ZV_Transaction_GetValutaDate(t.get()) == nullptr)
    return true;
  if (!extras.hasAmount && !extras.bookedBalance && !extras.notedBalance)
    return true;
  error->line = last.line;
  error->message = "reads as a booking, but the profile skips the first " + std::to_string(profile.ignoreLines) +
                   " lines as the file's head: the head is shorter than the profile expects";
  return false;
}

// Whether the record has the fields of the layout: as many, or more whose surplus at the end
// is empty (some banks end every row with a separator their title row lacks).
bool fitsLayout(const CsvRecord &record, const CsvLayout &layout) {
  if (record.fields.size() < layout.fileColumns)
    return false;
  return std::all_of(record.fields.begin() + long(layout.fileColumns), record.fields.end(),
                     [](const std::string &f) { return trimmedCell(f).empty(); });
}

// Whether every record must have a date: bookings and transfers are filed by their day.
bool needsDate(const CsvProfile &profile) {
  return profile.type == ZV_Transaction_TypeStatement || profile.type == ZV_Transaction_TypeTransfer;
}

// Reads the file's head, up to the record that ends it (the title row, or the first record
// after the head lines), into head, with the layout it gives → false with the fault. The
// records after the head are read one by one as they are imported.
bool readHead(const CsvProfile &profile, CsvRecordReader &reader, std::vector<CsvRecord> *head, CsvLayout *layout,
              CsvError *error) {
  CsvRecord record;
  for (CsvRead got; (got = reader.next(&record, error)) != CsvRead::End;) {
    if (got == CsvRead::Fault)
      return false;
    head->push_back(std::move(record));
    if (endsCsvHead(profile, head->back()))
      break;
  }
  return findCsvLayout(profile, *head, layout, error);
}

// Notes on values stored as given that the log shows one by one; the rest are counted.
constexpr int kNotesShown = 20;

}  // namespace

bool importCsv(const CsvProfile &profile, TextSource &text, ZV_IMEXPORTER_CONTEXT *ctx, CsvError *error,
               const PartSink &handPart) {
  CsvRecordReader reader(text, profile.separator, profile.quote);
  std::vector<CsvRecord> records;
  CsvLayout layout;
  if (!readHead(profile, reader, &records, &layout, error) || !headEndsBeforeBookings(profile, records, layout, error))
    return false;
  std::string ownIban;
  if (!profile.accountLines.empty()) {
    ownIban = headIban(profile, records, layout, error);
    if (ownIban.empty())
      return false;
  }
  const bool needsAmount = readsAmounts(profile) && profile.type != ZV_Transaction_TypeSecurity;
  std::vector<BalanceTrack> balances;
  // The bookings go into ctx, or into parts handed on as they fill; the balances into ctx.
  BookingParts parts(ctx, handPart);
  int rows = 0;
  int pending = 0;
  int firstPendingLine = 0;
  int endLine = 0;
  size_t afterEnd = 0;
  int notes = 0;
  // One record after the head → false with the fault.
  auto takeRecord = [&](const CsvRecord &record) {
    // A line of separators only (spreadsheets write them for empty rows) holds no row.
    if (std::all_of(record.fields.begin(), record.fields.end(), [](const std::string &f) { return f.empty(); }))
      return true;
    if (endLine != 0) {
      afterEnd++;
      return true;
    }
    // The closing line of the bookings (an old balance, say): the records end there.
    if (isLabelLine(record, profile.endLines)) {
      endLine = record.line;
      return true;
    }
    if (!fitsLayout(record, layout)) {
      error->line = record.line;
      error->message = "expected " + std::to_string(layout.fileColumns) + " columns, found " +
                       std::to_string(record.fields.size());
      return false;
    }
    const CsvRecord row = inProfileOrder(record, layout);
    zv::TransactionPtr t(ZV_Transaction_new());
    ZV_Transaction_SetType(t.get(), profile.type);
    ZV_Transaction_SetSourceLine(t.get(), int(record.line));
    if (!ownIban.empty())
      ZV_Transaction_SetLocalIban(t.get(), ownIban.c_str());
    RowExtras extras;
    if (!RowReader(profile, row, error).read(t.get(), &extras))
      return false;
    if (isOneOf(extras.bookingState, profile.pendingStates)) {
      if (pending++ == 0)
        firstPendingLine = record.line;
      return true;
    }
    if (!profile.bookedStates.empty() && !isOneOf(extras.bookingState, profile.bookedStates)) {
      error->line = record.line;
      error->message = "unknown booking state \"" + shortened(extras.bookingState) + "\"";
      return false;
    }
    // A record with a balance but no amount of its own only reports the balance.
    bool balanceOnly = !extras.hasAmount && (extras.bookedBalance || extras.notedBalance);
    if (needsAmount && !extras.hasAmount && !balanceOnly) {
      error->line = record.line;
      error->message = "no amount";
      return false;
    }
    if (needsDate(profile) && ZV_Transaction_GetDate(t.get()) == nullptr &&
        ZV_Transaction_GetValutaDate(t.get()) == nullptr) {
      error->line = record.line;
      error->message = "no date";
      return false;
    }
    if (extras.currencySign && !extras.currency.empty() && !equalsIgnoreCase(extras.currency, profile.currency)) {
      error->line = record.line;
      error->message = "amount with the sign of " + profile.currency + " in a row of " + shortened(extras.currency);
      return false;
    }
    for (const std::string &note : extras.notes)
      if (notes++ < kNotesShown)
        VELK_LOG_WARN(ZV_LOGDOMAIN, "Line %d: %s", record.line, note.c_str());
    applyCurrency(t.get(), &extras, profile.currency);
    if (!checkDecimals(profile, extras, extras.currency.empty() ? profile.currency : extras.currency, record.line, error))
      return false;
    takeBalances(ctx, t.get(), record.line, &extras, &balances);
    rows++;
    if (balanceOnly)
      return true;
    ZV_ImExporterContext_AddTransaction(parts.target(), t.release());
    return parts.filed();
  };
  for (size_t r = layout.firstRecord; r < records.size(); r++)
    if (!takeRecord(records[r]))
      return false;
  // The rest of the file is read record by record.
  CsvRecord record;
  for (CsvRead got; (got = reader.next(&record, error)) != CsvRead::End;)
    if (got == CsvRead::Fault || !takeRecord(record))
      return false;
  const int headEnd = layout.titleLine ? layout.titleLine : profile.ignoreLines;
  const std::string pendingNote = pending == 0 ? ""
                                               : std::to_string(pending) + " pending row(s) left out, the first on line " +
                                                     std::to_string(firstPendingLine);
  if (rows == 0) {
    error->line = 0;
    error->message = std::string("no booking found") + (headEnd ? " after line " + std::to_string(headEnd) : "") +
                     (pending ? " (" + pendingNote + ")" : "");
    return false;
  }
  fileBalances(balances);
  parts.finish();
  if (notes > kNotesShown)
    VELK_LOG_WARN(ZV_LOGDOMAIN, "%d more value(s) of other parties stored as given", notes - kNotesShown);
  if (pending)
    VELK_LOG_WARN(ZV_LOGDOMAIN, "%s", pendingNote.c_str());
  if (afterEnd)
    VELK_LOG_WARN(ZV_LOGDOMAIN, "%zu line(s) after the closing line %d not read", afterEnd, endLine);
  return true;
}

}  // namespace zv
