// The camt importer: every report (camt.052) or statement (camt.053) of the document is one
// account; its balances and entries go into that account's info. Element names are
// compared without namespace prefix, so that every version of the messages reads alike. The
// document is read element by element: one entry (and the head of its report) is held at a
// time, whatever the document's length.
#include "camt_import.h"

#include <velkano/logger.h>

#include "xml_paths.h"

#include <zentavo/balance.h>

#include <velkano/holders.h>
#include <velkano/xml.h>
#include <velkano/xml_tree_reader.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace zv {
namespace {

class DocumentReader {
public:
  DocumentReader(const StatementProfile &profile, ZV_IMEXPORTER_CONTEXT *ctx, BookingParts &parts,
                 StatementError *error)
      : profile_(profile), ctx_(ctx), parts_(parts), error_(error) {}

  // Entries whose status the profile does not read (pending ones by default), and the
  // statements read.
  int entriesLeftOut() const { return leftOut_; }
  int statementsRead() const { return read_; }

  // The report's account and the balances it holds so far; its entries follow one at a time
  // (readEntry), and balances written after them (readBalance).
  bool beginReport(const VELK_XMLNODE *report) {
    const VELK_XMLNODE *acct = at(report, {"Acct"});
    account_ = StatementAccount();
    account_.iban = textAt(acct, {"Id", "IBAN"});
    if (account_.iban.empty())
      account_.accountNumber = textAt(acct, {"Id", "Othr", "Id"});
    if (account_.iban.empty() && account_.accountNumber.empty())
      return fault("report without account");
    account_.currency = textAt(acct, {"Ccy"});
    account_.bic = firstText(acct, {{"Svcr", "FinInstnId", "BICFI"}, {"Svcr", "FinInstnId", "BIC"}});
    account_.ownerName = textAt(acct, {"Ownr", "Nm"});
    info_ = accountInfoFor(ctx_, account_);
    for (const VELK_XMLNODE *bal : children(report, "Bal"))
      if (!readBalance(bal))
        return false;
    return true;
  }

  // Booked balances (opening, closing, interim, previous closing) become booked balances of
  // their day; available amounts are not kept.
  bool readBalance(const VELK_XMLNODE *bal) {
    std::string type = firstText(bal, {{"Tp", "CdOrPrtry", "Cd"}, {"Tp", "CdOrPrtry", "Prtry"}});
    static const char *booked[] = {"OPBD", "CLBD", "ITBD", "PRCD"};
    if (std::none_of(std::begin(booked), std::end(booked), [&](const char *b) { return type == b; }))
      return true;
    const std::string day = firstText(at(bal, {"Dt"}), {{"Dt"}, {"DtTm"}});
    const std::string owner = "balance " + type + (day.empty() ? "" : " of " + day.substr(0, 10));
    ValuePtr value;
    if (!amountOf(at(bal, {"Amt"}), bal, "", owner, &value))
      return false;
    velk::DatePtr date = dateOf(at(bal, {"Dt"}));
    if (!date)
      return fault(owner + " without valid date");
    ZV_ImExporterAccountInfo_AddBalance(info_, ZV_Balance_new(ZV_Balance_TypeBooked, date.get(), value.get()));
    return true;
  }

  bool readEntry(const VELK_XMLNODE *entry) {
    const StatementAccount &account = account_;
    std::string status = firstText(entry, {{"Sts", "Cd"}, {"Sts"}});
    if (std::find(profile_.entryStatuses.begin(), profile_.entryStatuses.end(), status) ==
        profile_.entryStatuses.end()) {
      leftOut_++;
      return true;
    }
    ValuePtr entryValue;
    const std::string reference = textAt(entry, {"AcctSvcrRef"});
    if (!amountOf(at(entry, {"Amt"}), entry, account.currency,
                  "entry" + (reference.empty() ? "" : " \"" + reference.substr(0, 40) + "\""), &entryValue))
      return false;
    const bool debit = textAt(entry, {"CdtDbtInd"}) == "DBIT";
    const std::string reversalMark = textAt(entry, {"RvslInd"});
    const bool reversal = reversalMark == "true" || reversalMark == "1";
    velk::DatePtr booked = dateOf(at(entry, {"BookgDt"}));
    velk::DatePtr valuta = dateOf(at(entry, {"ValDt"}));
    if (!booked && !valuta)
      return fault("entry without booking or value date");

    // A batch booking with the amount of each transaction gives one statement each.
    std::vector<const VELK_XMLNODE *> details;
    for (const VELK_XMLNODE *d : children(entry, "NtryDtls"))
      for (const VELK_XMLNODE *tx : children(d, "TxDtls"))
        details.push_back(tx);
    bool split = details.size() > 1 && std::all_of(details.begin(), details.end(), [](const VELK_XMLNODE *tx) {
      return at(tx, {"AmtDtls", "TxAmt", "Amt"}) || at(tx, {"Amt"});
    });
    // A batch whose transactions carry no amounts of their own stays one statement with the
    // batch's data: no single party is its counterparty.
    const bool batch = details.size() > 1 && !split;
    size_t count = split ? details.size() : 1;
    for (size_t i = 0; i < count; i++) {
      const VELK_XMLNODE *tx = details.empty() ? nullptr : details[i];
      ValuePtr value;
      if (split) {
        const VELK_XMLNODE *amt = at(tx, {"AmtDtls", "TxAmt", "Amt"});
        if (amt == nullptr)
          amt = at(tx, {"Amt"});
        std::string currency = VELK_XMLNode_GetProperty(amt, "Ccy", "");
        value = amountValue(textOf(amt), currency.empty() ? account.currency : currency, debit);
        if (!value)
          return fault("invalid amount \"" + textOf(amt).substr(0, 30) + "\"");
      } else {
        value = dupValue(entryValue.get());
      }
      TransactionPtr t = newStatement();
      ZV_Transaction_SetDate(t.get(), booked ? booked.get() : valuta.get());
      ZV_Transaction_SetValutaDate(t.get(), valuta ? valuta.get() : booked.get());
      ZV_Transaction_SetValue(t.get(), value.get());
      readEntryTexts(entry, t.get());
      if (batch)
        readBatch(details, t.get());
      else if (tx)
        readDetails(tx, debit, reversal, t.get());
      addStatement(accountInfoFor(parts_.target(), account), account, std::move(t));
      read_++;
      if (!parts_.filed())
        return false;
    }
    return true;
  }

private:
  bool fault(const std::string &what) {
    error_->message = what;
    return false;
  }

  // "YYYY-MM-DD" or a date-time beginning with it → date, NULL when malformed.
  static velk::DatePtr isoDate(const std::string &text) {
    if (text.size() < 10)
      return nullptr;
    velk::DatePtr d(VELK_Date_fromStringWithTemplate(text.substr(0, 10).c_str(), "YYYY-MM-DD"));
    return d;
  }

  static velk::DatePtr dateOf(const VELK_XMLNODE *node) {
    return isoDate(firstText(node, {{"Dt"}, {"DtTm"}}));
  }

  // Amount element with its currency and the sign of the indicator beside it; a fault names
  // what it belongs to (owner).
  bool amountOf(const VELK_XMLNODE *amt, const VELK_XMLNODE *indicatorParent, const std::string &fallbackCurrency,
                const std::string &owner, ValuePtr *out) {
    if (amt == nullptr)
      return fault(owner + " without amount");
    std::string indicator = textAt(indicatorParent, {"CdtDbtInd"});
    if (indicator != "CRDT" && indicator != "DBIT")
      return fault(owner + ": invalid credit/debit indicator \"" + indicator.substr(0, 20) + "\"");
    std::string currency = VELK_XMLNode_GetProperty(amt, "Ccy", "");
    *out = amountValue(textOf(amt), currency.empty() ? fallbackCurrency : currency, indicator == "DBIT");
    if (!*out)
      return fault(owner + ": invalid amount \"" + textOf(amt).substr(0, 30) + "\"");
    return true;
  }

  static void setIfAny(ZV_TRANSACTION *t, void (*set)(ZV_TRANSACTION *, const char *), const std::string &text) {
    if (!text.empty())
      set(t, text.c_str());
  }

  static void readEntryTexts(const VELK_XMLNODE *entry, ZV_TRANSACTION *t) {
    std::string bankRef = textAt(entry, {"AcctSvcrRef"});
    if (!isNoReference(bankRef))
      ZV_Transaction_SetBankReference(t, bankRef.c_str());
    setIfAny(t, ZV_Transaction_SetTransactionText, textAt(entry, {"AddtlNtryInf"}));
    // The bank's own code "NTRF+166+9310": booking type, business transaction code, primanota.
    std::string code = textAt(entry, {"BkTxCd", "Prtry", "Cd"});
    size_t plus = code.find('+');
    if (plus != std::string::npos) {
      size_t second = code.find('+', plus + 1);
      std::string gvc = code.substr(plus + 1, second == std::string::npos ? std::string::npos : second - plus - 1);
      if (gvc.size() == 3 && gvc.find_first_not_of("0123456789") == std::string::npos)
        ZV_Transaction_SetTextKey(t, std::stoi(gvc));
      if (second != std::string::npos)
        setIfAny(t, ZV_Transaction_SetPrimanota, code.substr(second + 1));
    }
  }

  // The remittance texts of a transaction: its unstructured lines, else its structured
  // ones (the creditor's reference, such as an RF reference, and additional lines).
  static std::vector<std::string> remittanceOf(const VELK_XMLNODE *tx) {
    std::vector<std::string> lines, structured;
    for (const VELK_XMLNODE *rmt : children(tx, "RmtInf")) {
      for (const VELK_XMLNODE *line : children(rmt, "Ustrd"))
        if (!textOf(line).empty())
          lines.push_back(textOf(line));
      for (const VELK_XMLNODE *strd : children(rmt, "Strd")) {
        const std::string reference = textAt(strd, {"CdtrRefInf", "Ref"});
        if (!reference.empty())
          structured.push_back(reference);
        for (const VELK_XMLNODE *line : children(strd, "AddtlRmtInf"))
          if (!textOf(line).empty())
            structured.push_back(textOf(line));
      }
    }
    return lines.empty() ? structured : lines;
  }

  static void setPurpose(ZV_TRANSACTION *t, const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &l : lines)
      text += (text.empty() ? "" : "\n") + l;
    setIfAny(t, ZV_Transaction_SetPurpose, text);
  }

  // A batch as one statement: the remittance texts of all its transactions as purpose.
  static void readBatch(const std::vector<const VELK_XMLNODE *> &details, ZV_TRANSACTION *t) {
    std::vector<std::string> purpose;
    for (const VELK_XMLNODE *tx : details)
      for (std::string &line : remittanceOf(tx))
        purpose.push_back(std::move(line));
    setPurpose(t, purpose);
  }

  // The other party is the creditor of a debit and the debtor of a credit. A reversal
  // carries the roles of the transaction it reverses: its debit takes back what that
  // party's transfer credited, so the party is the debtor (and the creditor of a reversed
  // debit).
  static void readDetails(const VELK_XMLNODE *tx, bool debit, bool reversal, ZV_TRANSACTION *t) {
    std::string e2e = textAt(tx, {"Refs", "EndToEndId"});
    if (!isNoReference(e2e))
      ZV_Transaction_SetEndToEndReference(t, e2e.c_str());
    const bool creditorRole = debit != reversal;
    const char *party = creditorRole ? "Cdtr" : "Dbtr";
    const char *partyAcct = creditorRole ? "CdtrAcct" : "DbtrAcct";
    const char *partyAgt = creditorRole ? "CdtrAgt" : "DbtrAgt";
    const VELK_XMLNODE *parties = at(tx, {"RltdPties"});
    setIfAny(t, ZV_Transaction_SetRemoteName, firstText(parties, {{party, "Nm"}, {party, "Pty", "Nm"}}));
    setIfAny(t, ZV_Transaction_SetRemoteIban, textAt(parties, {partyAcct, "Id", "IBAN"}));
    setIfAny(t, ZV_Transaction_SetRemoteAccountNumber, textAt(parties, {partyAcct, "Id", "Othr", "Id"}));
    setIfAny(t, ZV_Transaction_SetUltimateDebtor, firstText(parties, {{"UltmtDbtr", "Nm"}, {"UltmtDbtr", "Pty", "Nm"}}));
    setIfAny(t, ZV_Transaction_SetUltimateCreditor,
             firstText(parties, {{"UltmtCdtr", "Nm"}, {"UltmtCdtr", "Pty", "Nm"}}));
    setIfAny(t, ZV_Transaction_SetRemoteBic,
             firstText(tx, {{"RltdAgts", partyAgt, "FinInstnId", "BICFI"}, {"RltdAgts", partyAgt, "FinInstnId", "BIC"}}));
    std::vector<std::string> purpose = remittanceOf(tx);
    std::string mandate = textAt(tx, {"Refs", "MndtId"});
    if (!mandate.empty())
      purpose.push_back("MREF+" + mandate);
    std::string creditorId = firstText(parties, {{"Cdtr", "Id", "PrvtId", "Othr", "Id"},
                                                 {"Cdtr", "Pty", "Id", "PrvtId", "Othr", "Id"}});
    if (!creditorId.empty() && !mandate.empty())
      purpose.push_back("CRED+" + creditorId);
    setPurpose(t, purpose);
  }

  const StatementProfile &profile_;
  ZV_IMEXPORTER_CONTEXT *ctx_;
  BookingParts &parts_;
  StatementError *error_;
  StatementAccount account_;
  ZV_IMEXPORTER_ACCOUNTINFO *info_ = nullptr;
  int leftOut_ = 0;
  int read_ = 0;
};

}  // namespace

namespace {

// Reads a document element by element as the XML reader hands them over: a report (or
// statement) is begun at its first entry, each entry is read and dropped as it ends, and the
// report is dropped at its end, so that what is held does not grow with the document. A
// fault stops the reading of bookings, but the document is read on to its end, so that a
// malformed document is refused as such whatever stands before its fault.
class DocumentStream {
public:
  explicit DocumentStream(DocumentReader &reader) : reader_(reader) {}

  static int onEnd(VELK_XMLNODE *element, int depth, void *user) {
    return static_cast<DocumentStream *>(user)->ended(element, depth);
  }

  // Whether the bookings were read whole (no fault, no part refused).
  bool readWhole() const { return !stopped_; }

private:
  static constexpr int kKeep = 0, kDrop = 1;

  // Whether element (a child of a message, at depth 3) is a report the document is read
  // for: a report of the first account report message, a statement of the first statement
  // message, below the document element.
  static bool isReport(const VELK_XMLNODE *element) {
    const VELK_XMLNODE *message = VELK_XMLNode_GetParent(element);
    const VELK_XMLNODE *document = VELK_XMLNode_GetParent(message);
    if (!isElement(document, "Document"))
      return false;
    if (isElement(element, "Rpt") && isElement(message, "BkToCstmrAcctRpt"))
      return at(document, {"BkToCstmrAcctRpt"}) == message;
    if (isElement(element, "Stmt") && isElement(message, "BkToCstmrStmt"))
      return at(document, {"BkToCstmrStmt"}) == message;
    return false;
  }

  int ended(VELK_XMLNODE *element, int depth) {
    // The document element and its messages stay (what is read of them is dropped below),
    // for the check that the document is one.
    if (depth == 3)
      return endReport(element);
    if (depth != 4)
      return kKeep;
    const VELK_XMLNODE *parent = VELK_XMLNode_GetParent(element);
    if (parent != report_) {
      report_ = parent;
      isReport_ = isReport(parent);
    }
    return isReport_ ? endInReport(element) : kDrop;
  }

  int endReport(VELK_XMLNODE *element) {
    // A report whose account stands after its first entry (or that has none) is read at
    // its end, whole.
    if (!stopped_ && !begun_ && (element == report_ ? isReport_ : isReport(element)) &&
        !(begin(element) && readEntries(element)))
      stop();
    report_ = nullptr;
    begun_ = false;
    faultReport_ = nullptr;
    return kDrop;
  }

  int endInReport(VELK_XMLNODE *element) {
    if (stopped_) {
      // Balances come before entries: one written after the refused entry of its report is
      // still read, and its fault said instead.
      if (report_ == faultReport_ && isElement(element, "Bal") && !reader_.readBalance(element))
        faultReport_ = nullptr;
      return kDrop;
    }
    if (isElement(element, "Ntry")) {
      if (!begun_ && at(report_, {"Acct"}) == nullptr)
        return kKeep;
      // Entries written before the account were kept until it came: they are read first.
      if (!begun_ && !(begin(report_) && readEntries(report_, element)))
        return stop();
      if (!readEntry(element))
        return stop();
      return kDrop;
    }
    if (isElement(element, "Bal") && begun_)
      return reader_.readBalance(element) ? kDrop : stop();
    return kKeep;
  }

  bool begin(const VELK_XMLNODE *report) {
    begun_ = true;
    return reader_.beginReport(report);
  }

  // The entries the report holds (those before the one ending, when one is).
  bool readEntries(const VELK_XMLNODE *report, const VELK_XMLNODE *ending = nullptr) {
    for (const VELK_XMLNODE *entry : children(report, "Ntry"))
      if (entry == ending || !readEntry(entry))
        return entry == ending;
    return true;
  }

  // A refused entry leaves its report open for the balances written after it.
  bool readEntry(const VELK_XMLNODE *entry) {
    if (reader_.readEntry(entry))
      return true;
    faultReport_ = report_;
    return false;
  }

  int stop() {
    stopped_ = true;
    return kDrop;
  }

  DocumentReader &reader_;
  const VELK_XMLNODE *report_ = nullptr;  // the parent of the elements ending at depth 4
  bool isReport_ = false;                 // ... is a report the document is read for
  bool begun_ = false;                    // its account and first balances are read
  bool stopped_ = false;
  const VELK_XMLNODE *faultReport_ = nullptr;  // the report whose entry was refused
};

bool readDocument(const StatementProfile &profile, TextSource &document, ZV_IMEXPORTER_CONTEXT *ctx,
                  StatementError *error, CamtOnlyLeftOut onlyLeftOut, const PartSink &handPart) {
  BookingParts parts(ctx, handPart);
  DocumentReader reader(profile, ctx, parts, error);
  DocumentStream stream(reader);
  velk::XmlTreeReaderPtr xml(VELK_XMLTreeReader_new(0, DocumentStream::onEnd, &stream));
  std::string piece;
  size_t length = 0;
  int rv = 0;
  for (bool more = true; more && rv >= 0;) {
    piece.clear();
    more = document.more(&piece);
    length += piece.size();
    if (length > VELK_XML_MAX_DOCUMENT_SIZE) {
      error->message = "document too large";
      return false;
    }
    rv = VELK_XMLTreeReader_Feed(xml.get(), piece.data(), piece.size(), !more);
  }
  if (rv < 0) {
    error->message = "not well-formed XML";
    return false;
  }
  if (!stream.readWhole())
    return false;
  const VELK_XMLNODE *root = at(VELK_XMLTreeReader_GetRoot(xml.get()), {"Document"});
  if (root == nullptr || (at(root, {"BkToCstmrAcctRpt"}) == nullptr && at(root, {"BkToCstmrStmt"}) == nullptr)) {
    error->message = "not a camt.052 or camt.053 document";
    return false;
  }
  parts.finish();
  if (reader.entriesLeftOut() == 0)
    return true;
  const std::string note = std::to_string(reader.entriesLeftOut()) + " entries left out whose status profile \"" +
                           profile.name + "\" does not read (such as pending)";
  // A document whose every entry is left out would import nothing without saying so.
  if (reader.statementsRead() == 0 && onlyLeftOut == CamtOnlyLeftOut::Refuse) {
    error->message = "no booking found (" + note + ")";
    return false;
  }
  VELK_LOG_WARN(ZV_LOGDOMAIN, "%s", note.c_str());
  return true;
}

}  // namespace

bool importCamt(const StatementProfile &profile, std::string_view document, ZV_IMEXPORTER_CONTEXT *ctx,
                StatementError *error, CamtOnlyLeftOut onlyLeftOut) {
  WholeText text(document);
  return readDocument(profile, text, ctx, error, onlyLeftOut, nullptr);
}

bool importCamt(const StatementProfile &profile, TextSource &document, ZV_IMEXPORTER_CONTEXT *ctx,
                StatementError *error, const PartSink &handPart) {
  return readDocument(profile, document, ctx, error, CamtOnlyLeftOut::Refuse, handPart);
}

}  // namespace zv
