// The MT940/MT942 importer: records of tagged fields (":20:" … ":62F:"), each ":61:"
// booking line with its ":86:" details becoming one statement.
#include "mt940_import.h"

#include <zentavo/balance.h>
#include <zentavo/bankinfo.h>

#include <algorithm>
#include <optional>
#include <cctype>
#include <cstring>

namespace zv {
namespace {

struct Field {
  std::string tag;      // "61", "60F", …
  std::string content;  // the field's lines joined by "\n"
  int line;
};

bool isDigits(std::string_view s) {
  for (char c : s)
    if (!isdigit(static_cast<unsigned char>(c)))
      return false;
  return !s.empty();
}

bool isUpper(char c) {
  return c >= 'A' && c <= 'Z';
}

// A line that ends a record: "-" (some banks write "-XXX"), or "-}" that also ends a
// transmission's block.
bool isRecordEnd(std::string_view bare) {
  return bare == "-" || bare == "-XXX" || bare.substr(0, 2) == "-}";
}

// The start of a transmission's block frame: "{1:" … "{5:".
bool isBlockFrame(std::string_view bare) {
  return bare.size() >= 3 && bare[0] == '{' && bare[1] >= '1' && bare[1] <= '5' && bare[2] == ':';
}

// A line that starts a field: ":" two digits, an optional capital letter, ":".
bool tagOf(std::string_view line, std::string *tag, std::string *rest) {
  if (line.size() < 4 || line[0] != ':' || !isdigit(static_cast<unsigned char>(line[1])) ||
      !isdigit(static_cast<unsigned char>(line[2])))
    return false;
  size_t end = 3;
  if (isUpper(line[3]))
    end = 4;
  if (end >= line.size() || line[end] != ':')
    return false;
  *tag = std::string(line.substr(1, end - 1));
  *rest = std::string(line.substr(end + 1));
  return true;
}

// "YYMMDD" → date (years 70-99 are 19xx), NULL when invalid.
velk::DatePtr shortDate(std::string_view s) {
  if (s.size() != 6 || !isDigits(s))
    return nullptr;
  int yy = std::stoi(std::string(s.substr(0, 2)));
  int month = std::stoi(std::string(s.substr(2, 2)));
  int day = std::stoi(std::string(s.substr(4, 2)));
  if (month < 1 || month > 12 || day < 1 || day > 31)
    return nullptr;
  velk::DatePtr d(VELK_Date_fromGregorian(yy < 70 ? 2000 + yy : 1900 + yy, month, day));
  // Refuse days the month does not have instead of letting them roll over.
  if (d && (VELK_Date_GetMonth(d.get()) != month || VELK_Date_GetDay(d.get()) != day))
    return nullptr;
  return d;
}

// Widths of a field's lines and of the purpose sub-fields "?20" … "?29", "?60" … "?63": text
// that fills one is continued in the next.
constexpr size_t kLineWidth = 65;
constexpr size_t kPurposeChunkWidth = 27;

// Reads one record (statement) field by field as the file gives them, so that a statement of
// any length is never held whole: its bookings go to the parts, its balances to the context.
class RecordReader {
public:
  RecordReader(ZV_IMEXPORTER_CONTEXT *ctx, BookingParts &parts, StatementError *error)
      : ctx_(ctx), parts_(parts), error_(error) {}

  // Takes the record's next field.
  bool take(Field f) {
    lastLine_ = f.line;
    // A booking line is read once it is known whether its details follow.
    if (booking_) {
      Field booking = std::move(*booking_);
      booking_.reset();
      line_ = booking.line;
      if (f.tag == "86")
        return readBooking(booking.content, &f);
      if (!readBooking(booking.content, nullptr))
        return false;
    }
    line_ = f.line;
    if (f.tag == "25") {
      // One statement belongs to one account: a second one means records ran together.
      if (accountRead_)
        return fault("second account (:25:) in one statement");
      accountRead_ = true;
      return readAccount(f.content);
    }
    if (f.tag == "60F" || f.tag == "60M" || f.tag == "62F" || f.tag == "62M") {
      if (!readBalance(f.content))
        return false;
      (f.tag[1] == '0' ? opened_ : closed_) = true;
    } else if (f.tag == "90D" || f.tag == "90C") {
      summed_ = true;
    } else if (f.tag == "34F") {
      // Intraday statements name their currency only with the floor limit.
      if (account_.currency.empty() && f.content.size() >= 3)
        account_.currency = f.content.substr(0, 3);
    } else if (f.tag == "61") {
      booking_ = std::move(f);
      closed_ = summed_ = false;
    }
    // Other fields (references, statement number, available balances, MT942 limits and
    // sums, details without booking) carry nothing the context keeps.
    return true;
  }

  // The record has ended; ended tells whether the file closed it (its line "-", a block
  // frame, the next record's start) rather than running out inside it.
  bool end(bool ended) {
    if (booking_) {
      line_ = booking_->line;
      if (!readBooking(booking_->content, nullptr))
        return false;
      booking_.reset();
    }
    line_ = lastLine_;
    if (!hasAccount())
      return fault("statement without account (:25:)");
    accountInfoFor(ctx_, account_);
    // A statement with an opening balance ends with its closing balance: without it the
    // statement was cut, and what was read of its last booking may be incomplete.
    if (opened_ && !closed_)
      return fault("statement ends without its closing balance (:62F:)");
    // A statement need not end with a line "-": one that has its closing balance (or, an
    // intraday report, its sums) is whole. Without either and without "-" the file was cut.
    if (!ended && !closed_ && !summed_)
      return fault("the file ends inside a statement (no closing balance :62F: after its last booking)");
    return true;
  }

private:
  bool fault(const std::string &what) {
    error_->line = line_;
    error_->message = what;
    return false;
  }

  bool hasAccount() const { return !account_.iban.empty() || !account_.accountNumber.empty(); }

  // "BLZ/account number", an IBAN or an account number; a currency code may follow the
  // number or IBAN ("12345678/0123EUR", "NL68INGB0000012345EUR", "1567.50.961EUR").
  bool readAccount(const std::string &content) {
    std::string text = content.substr(0, content.find('\n'));
    while (!text.empty() && text.back() == ' ')
      text.pop_back();
    size_t slash = text.find('/');
    std::string number = slash == std::string::npos ? text : text.substr(slash + 1);
    const bool ibanForm = slash == std::string::npos && text.size() > 4 && isUpper(text[0]) && isUpper(text[1]);
    // An IBAN that checks as it stands keeps its letters (some countries' IBANs end in them).
    if (endsInCurrency(number) && !(ibanForm && ZV_Banking_CheckIban(number.c_str()) == 0)) {
      account_.currency = number.substr(number.size() - 3);
      number.resize(number.size() - 3);
      while (!number.empty() && number.back() == ' ')
        number.pop_back();
    }
    if (slash != std::string::npos) {
      account_.bankCode = text.substr(0, slash);
      account_.accountNumber = number;
    } else if (ibanForm) {
      account_.iban = number;
    } else {
      account_.accountNumber = number;
    }
    if (account_.iban.empty() && account_.accountNumber.empty())
      return fault("invalid account \"" + text.substr(0, 40) + "\"");
    return true;
  }

  // Whether the text ends in a currency code after a digit, with or without a blank between
  // ("…0123EUR", "…0123 EUR").
  static bool endsInCurrency(const std::string &text) {
    const size_t n = text.size();
    if (n < 4 || !isUpper(text[n - 1]) || !isUpper(text[n - 2]) || !isUpper(text[n - 3]))
      return false;
    const size_t last = text.find_last_not_of(' ', n - 4);
    return last != std::string::npos && isdigit(static_cast<unsigned char>(text[last]));
  }

  // "C|D" "YYMMDD" currency amount: the booked balance of that day.
  bool readBalance(const std::string &content) {
    std::string text = content.substr(0, content.find('\n'));
    if (text.size() < 11 || (text[0] != 'C' && text[0] != 'D'))
      return fault("invalid balance \"" + text.substr(0, 40) + "\"");
    velk::DatePtr date = shortDate(std::string_view(text).substr(1, 6));
    std::string currency = text.substr(7, 3);
    ValuePtr value = amountValue(text.substr(10), currency, text[0] == 'D');
    if (!date || !value || !isUpper(currency[0]) || !isUpper(currency[1]) || !isUpper(currency[2]))
      return fault("invalid balance \"" + text.substr(0, 40) + "\"");
    if (account_.currency.empty())
      account_.currency = currency;
    if (!hasAccount())
      return fault("balance before the account (:25:)");
    ZV_ImExporterAccountInfo_AddBalance(accountInfoFor(ctx_, account_),
                                        ZV_Balance_new(ZV_Balance_TypeBooked, date.get(), value.get()));
    return true;
  }

  // Value date, optional booking date MMDD, mark (C, D, RC, RD), optional funds code,
  // amount, type ("N" + 3 characters), customer reference, optional "//" bank reference.
  bool readBooking(const std::string &content, const Field *details) {
    std::string text = content.substr(0, content.find('\n'));
    auto bad = [&] { return fault("invalid booking line \"" + text.substr(0, 60) + "\""); };
    // Some banks write blanks between the sub-fields (before the amount, around the type):
    // they separate nothing and are passed over.
    size_t p = 0;
    auto skipBlanks = [&] {
      while (p < text.size() && text[p] == ' ')
        p++;
    };
    skipBlanks();
    velk::DatePtr valuta = shortDate(std::string_view(text).substr(p, 6));
    if (!valuta)
      return bad();
    p += 6;
    skipBlanks();
    velk::DatePtr booked;
    if (p + 4 <= text.size() && isDigits(std::string_view(text).substr(p, 4))) {
      int month = std::stoi(text.substr(p, 2));
      int day = std::stoi(text.substr(p + 2, 2));
      // The booking date takes the value date's year, moved across a year end.
      int year = VELK_Date_GetYear(valuta.get());
      int valutaMonth = VELK_Date_GetMonth(valuta.get());
      if (month == 12 && valutaMonth == 1)
        year--;
      else if (month == 1 && valutaMonth == 12)
        year++;
      if (month < 1 || month > 12 || day < 1 || day > 31)
        return bad();
      booked.reset(VELK_Date_fromGregorian(year, month, day));
      if (!booked || VELK_Date_GetDay(booked.get()) != day)
        return bad();
      p += 4;
      skipBlanks();
    }
    bool reversal = false;
    if (p < text.size() && text[p] == 'R') {
      reversal = true;
      p++;
    }
    if (p >= text.size() || (text[p] != 'C' && text[p] != 'D'))
      return bad();
    // A reversal of a credit ("RC") takes money away, of a debit ("RD") gives it back.
    bool debit = (text[p] == 'D') != reversal;
    p++;
    if (p < text.size() && isUpper(text[p]))
      p++;  // third letter of the currency code
    skipBlanks();
    size_t amountEnd = text.find_first_not_of("0123456789,", p);
    if (amountEnd == std::string::npos || text.find_first_of("0123456789", p) >= amountEnd)
      return bad();  // no amount, or a comma without digits
    ValuePtr value = amountValue(text.substr(p, amountEnd - p), account_.currency, debit);
    if (!value)
      return bad();
    p = amountEnd;
    skipBlanks();
    if (p + 4 > text.size() || (text[p] != 'N' && text[p] != 'F' && text[p] != 'S'))
      return bad();
    p += 4;
    std::string rest = text.substr(p);
    std::string customerRef = rest;
    std::string bankRef;
    size_t slashes = rest.find("//");
    if (slashes != std::string::npos) {
      customerRef = rest.substr(0, slashes);
      bankRef = rest.substr(slashes + 2);
    }
    customerRef = trimmedBlanks(customerRef);
    bankRef = trimmedBlanks(bankRef);

    TransactionPtr t = newStatement();
    ZV_Transaction_SetValutaDate(t.get(), valuta.get());
    ZV_Transaction_SetDate(t.get(), booked ? booked.get() : valuta.get());
    ZV_Transaction_SetValue(t.get(), value.get());
    if (!isNoReference(customerRef))
      ZV_Transaction_SetCustomerReference(t.get(), customerRef.c_str());
    if (!isNoReference(bankRef))
      ZV_Transaction_SetBankReference(t.get(), bankRef.c_str());
    if (details)
      readDetails(details->content, t.get());
    if (!hasAccount())
      return fault("booking before the account (:25:)");
    addStatement(accountInfoFor(parts_.target(), account_), account_, std::move(t));
    return parts_.filed();
  }

  // Whether the details are structured: three digits (the business transaction code), then
  // sub-fields "?NN" with the separator.
  static bool isStructured(std::string_view content) {
    return content.size() >= 4 && isDigits(content.substr(0, 3)) &&
           !isalnum(static_cast<unsigned char>(content[3])) && content[3] != ' ' && content[3] != '\n';
  }

  // Structured details (some banks write blanks before them); anything else is the purpose
  // as it stands.
  void readDetails(const std::string &field, ZV_TRANSACTION *t) {
    const size_t first = field.find_first_not_of(' ');
    const bool structured = first != std::string::npos && isStructured(std::string_view(field).substr(first));
    const std::string content = structured ? field.substr(first) : field;
    if (!structured) {
      std::vector<std::string> lines;
      size_t pos = 0;
      while (pos <= content.size()) {
        size_t end = content.find('\n', pos);
        if (end == std::string::npos)
          end = content.size();
        lines.push_back(content.substr(pos, end - pos));
        pos = end + 1;
      }
      applyPurpose(t, lines, kLineWidth);
      return;
    }
    // Lines of a structured field are wrapped at a fixed width: they join without break.
    std::string joined = content;
    joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
    const char separator = joined[3];  // isStructured: the fourth character is no line break
    ZV_Transaction_SetTextKey(t, std::stoi(joined.substr(0, 3)));
    std::vector<std::string> purpose;
    std::string name;
    size_t pos = 3;
    while (pos < joined.size()) {
      // pos stands on a separator followed by two digits.
      if (pos + 3 > joined.size() || !isDigits(std::string_view(joined).substr(pos + 1, 2))) {
        pos++;
        continue;
      }
      int code = std::stoi(joined.substr(pos + 1, 2));
      size_t from = pos + 3;
      size_t to = from;
      while (to < joined.size() &&
             !(joined[to] == separator && to + 3 <= joined.size() &&
               isDigits(std::string_view(joined).substr(to + 1, 2))))
        to++;
      std::string value = joined.substr(from, to - from);
      pos = to;
      if (code == 0)
        ZV_Transaction_SetTransactionText(t, value.c_str());
      else if (code == 10)
        ZV_Transaction_SetPrimanota(t, value.c_str());
      else if ((code >= 20 && code <= 29) || (code >= 60 && code <= 63))
        purpose.push_back(value);
      else if (code == 30)
        (isDigits(value) ? ZV_Transaction_SetRemoteBankCode : ZV_Transaction_SetRemoteBic)(t, value.c_str());
      else if (code == 31)
        (value.size() > 2 && isUpper(value[0]) && isUpper(value[1]) ? ZV_Transaction_SetRemoteIban
                                                                     : ZV_Transaction_SetRemoteAccountNumber)(
            t, value.c_str());
      else if (code == 32 || code == 33)
        name += value;
    }
    if (!name.empty())
      ZV_Transaction_SetRemoteName(t, name.c_str());
    applyPurpose(t, purpose, kPurposeChunkWidth);
  }

  ZV_IMEXPORTER_CONTEXT *ctx_;
  BookingParts &parts_;
  StatementError *error_;
  StatementAccount account_;
  bool accountRead_ = false;
  std::optional<Field> booking_;  // the last booking line, its details not yet known
  // Whether a closing balance (MT940) or the sums of an intraday report (MT942) came after
  // the record's last booking.
  bool opened_ = false, closed_ = false, summed_ = false;
  int line_ = 0;
  int lastLine_ = 0;
};

}  // namespace

bool importMt940(const StatementProfile &, TextSource &text, ZV_IMEXPORTER_CONTEXT *ctx, StatementError *error,
                 const PartSink &handPart) {
  BookingParts parts(ctx, handPart);
  std::optional<RecordReader> record;
  std::optional<Field> field;  // the field whose lines are being gathered
  int records = 0;
  // Hands the gathered field to its record.
  auto takeField = [&] {
    if (!field)
      return true;
    Field whole = std::move(*field);
    field.reset();
    return record->take(std::move(whole));
  };
  // Ends the record read so far; ended: the file closed it (its line "-", a frame's end, the
  // next record's start) rather than running out inside it.
  auto flush = [&](bool ended) {
    if (!record)
      return true;
    records++;
    bool ok = takeField() && record->end(ended);
    record.reset();
    return ok;
  };
  TextLines lines(text);
  std::string_view line;
  for (int number = 0; lines.next(&line, &number);) {
    std::string tag, rest;
    // Blanks at a line's end are read over; in the details they may belong to the text.
    std::string_view bare = line;
    while (!bare.empty() && (bare.back() == ' ' || bare.back() == '\t'))
      bare.remove_suffix(1);
    // Blank lines (a DOS end-of-file mark, ^Z, reads as a blank) hold nothing.
    if (bare.find_first_not_of(" \t") == std::string_view::npos)
      continue;
    // A block frame of a transmission: "{1:…}{2:…}{4:" before a statement, "-}" after it.
    // What follows "{4:" on its line is the statement's first line.
    if (isBlockFrame(bare)) {
      if (!flush(true))
        return false;
      const size_t block = line.find("{4:");
      if (block == std::string_view::npos || !tagOf(line.substr(block + 3), &tag, &rest))
        continue;
      line = line.substr(block + 3);
    }
    // A record's end with the next record's first field on the same line ("-:20:").
    if (line.size() > 1 && line[0] == '-' && tagOf(line.substr(1), &tag, &rest)) {
      if (!flush(true))
        return false;
      line = line.substr(1);
    }
    // A statement's first field may follow a DOS end-of-file mark (read as a blank) on its line.
    const size_t start = line.find_first_not_of(' ');
    if (start > 0 && tagOf(line.substr(start), &tag, &rest) && tag == "20")
      line = line.substr(start);
    if (tagOf(line, &tag, &rest)) {
      if (tag == "20" && !flush(true))
        return false;
      if (tag != "86")
        rest = trimmedBlanks(rest);
      if (!record)
        record.emplace(ctx, parts, error);
      if (!takeField())
        return false;
      field = Field{tag, rest, number};
    } else if (isRecordEnd(bare)) {
      if (!flush(true))
        return false;
    } else if (field) {
      field->content += "\n";
      field->content += field->tag == "86" ? line : bare;
    }
    // Lines outside a record (transmission headers) are skipped.
  }
  // The last statement needs no line "-"; without its closing balance the file was cut.
  if (!flush(false))
    return false;
  if (records == 0) {
    error->line = 0;
    error->message = "no MT940 statement found";
    return false;
  }
  parts.finish();
  return true;
}

bool importMt940(const StatementProfile &profile, std::string_view text, ZV_IMEXPORTER_CONTEXT *ctx,
                 StatementError *error) {
  WholeText whole(text);
  return importMt940(profile, whole, ctx, error, nullptr);
}

}  // namespace zv
