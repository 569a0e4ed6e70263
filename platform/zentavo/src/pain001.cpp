// Building pain.001 documents: group header, one payment information block, one transaction.
#include "pain001.h"

#include "common.h"
#include "value_holder.h"

#include <zentavo/transaction.h>

#include <velkano/holders.h>
#include <velkano/vtime.h>
#include <velkano/xml.h>

#include <cstring>

namespace zv {
namespace {

// By Pain001Version; the newest first in kNewestFirst.
const char *const urns[] = {"urn:iso:std:iso:20022:tech:xsd:pain.001.001.03",
                            "urn:iso:std:iso:20022:tech:xsd:pain.001.001.09",
                            "urn:iso:std:iso:20022:tech:xsd:pain.001.003.03"};
// The functions below that pick or recognise a version walk this list and stop at the first hit,
// so its order decides which version wins. A new version needs an entry here and one in urns at
// the index of its enum value.
constexpr Pain001Version kNewestFirst[] = {Pain001Version::V09, Pain001Version::V03, Pain001Version::V0303};
const char urnPrefix[] = "urn:iso:std:iso:20022:tech:xsd:";
const char sepadePrefix[] = "sepade:xsd:";

// Text in the SEPA character set: letters, digits, blank and / - ? : ( ) . , ' +.
std::string sepaText(const char *utf8) {
  // No entry is the beginning of another, so their order does not matter. Spelling out lengthens a
  // text: "Müller & Söhne" becomes "Mueller + Soehne".
  static const std::pair<const char *, const char *> spelt[] = {
      {"\xc3\xa4", "ae"}, {"\xc3\xb6", "oe"}, {"\xc3\xbc", "ue"}, {"\xc3\x84", "Ae"},
      {"\xc3\x96", "Oe"}, {"\xc3\x9c", "Ue"}, {"\xc3\x9f", "ss"}, {"&", "+"}};
  std::string out;
  if (utf8 == nullptr)
    return out;
  for (const char *p = utf8; *p;) {
    bool done = false;
    for (const auto &[from, to] : spelt)
      if (std::strncmp(p, from, std::strlen(from)) == 0) {
        out += to;
        p += std::strlen(from);
        done = true;
        break;
      }
    if (done)
      continue;
    // Where plain char is signed, bytes from 0x80 up would be negative, pass the c < 0x80 test and
    // be invalid arguments for isalnum.
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\n' || c == '\r' || c == '\t') {
      out += ' ';
      p++;
    } else if (c < 0x80) {
      out += (isalnum(c) || std::strchr(" /-?:().,'+", c)) ? char(c) : '.';
      p++;
    } else {
      // One "." for the whole multi-byte character.
      out += '.';
      p++;
      // Continuation bytes have the bits 10xxxxxx. The terminating NUL has not, so a character cut
      // off at the end of the text cannot carry p past it. "€" is three bytes and gives one ".".
      while ((static_cast<unsigned char>(*p) & 0xC0) == 0x80)
        p++;
    }
  }
  // Trimming comes last, after line breaks and tabs have become blanks, so a text of nothing but
  // white space ends up empty and fails makePain001's checks for missing names.
  size_t b = out.find_first_not_of(' ');
  size_t e = out.find_last_not_of(' ');
  return b == std::string::npos ? "" : out.substr(b, e - b + 1);
}

// With no text the element is a bare parent for others. It is linked into the tree before it is
// returned, so callers use the pointer just to add below it; the holder of the root is the one
// owner makePain001 keeps.
VELK_XMLNODE *add(VELK_XMLNODE *parent, const char *name, const std::string *text = nullptr) {
  VELK_XMLNODE *node = VELK_XMLNode_new(VELK_XMLNodeTypeTag, name);
  if (text != nullptr)
    VELK_XMLNode_AddChild(node, VELK_XMLNode_new(VELK_XMLNodeTypeData, text->c_str()));
  VELK_XMLNode_AddChild(parent, node);
  return node;
}

// parent/a/b/…/last holding text.
void addPath(VELK_XMLNODE *parent, std::initializer_list<const char *> path, const std::string &text) {
  // Every step makes a new element, even if parent already has one of that name. Two paths with a
  // common start would give two siblings, so shared parents such as Amt are made with add.
  VELK_XMLNODE *node = parent;
  size_t i = 0;
  // The counter finds the last step: for {"Dbtr", "Nm"} it is 1 at Dbtr, which gets no text, and 2
  // at Nm, which gets it.
  for (const char *step : path)
    node = add(node, step, ++i == path.size() ? &text : nullptr);
}

std::string timeText(const VELK_TIME *t, const char *tmpl) {
  velk::BufferPtr buf = velk::newBuffer(32);
  VELK_Time_toString(t, tmpl, buf.get());
  return VELK_Buffer_GetStart(buf.get());
}

// An IBAN or BIC without the blanks people write into it.
std::string accountText(const char *text) {
  std::string out;
  // sepaText has already turned tabs and line breaks into blanks, so they are dropped here too:
  // "DE12 3456" gives "DE123456".
  for (char c : sepaText(text))
    if (c != ' ')
      out += c;
  return out;
}

// makePain001 fills the members by position, so their order must stay the same as that of its
// initialiser; all are strings, and the compiler would not notice a swap.
struct Parties {
  std::string debtorName, debtorIban, debtorBic, creditorName, creditorIban, creditorBic, purpose, endToEnd;
};

bool fail(std::string *reason, const std::string &what) {
  *reason = what;
  return false;
}

}  // namespace

const char *pain001Urn(Pain001Version version) {
  return urns[static_cast<int>(version)];
}

bool pickPain001Version(const std::string &supportedUrns, Pain001Version *version) {
  // The URN is searched as a substring, so the separators in the bank's list do not matter. A list
  // with both .001.03 and .001.09 gives V09. Without a hit *version keeps its old value.
  for (Pain001Version v : kNewestFirst)
    if (supportedUrns.find(pain001Urn(v)) != std::string::npos) {
      *version = v;
      return true;
    }
  return false;
}

bool pain001VersionOf(const std::string &format, Pain001Version *version) {
  // Both notations are cut down to the bare name, such as "pain.001.001.03", and compared with the
  // URN behind its prefix. sizeof counts the terminating NUL, hence the "- 1". For "sepade:xsd:"
  // it is 12, so the size must exceed 15, which is 11 for the prefix and 4 for ".xsd", leaving at
  // least one character of name.
  std::string name;
  if (format.rfind(urnPrefix, 0) == 0)
    name = format.substr(sizeof(urnPrefix) - 1);
  else if (format.rfind(sepadePrefix, 0) == 0 && format.size() > sizeof(sepadePrefix) + 3 &&
           format.compare(format.size() - 4, 4, ".xsd") == 0)
    name = format.substr(sizeof(sepadePrefix) - 1, format.size() - (sizeof(sepadePrefix) - 1) - 4);
  for (Pain001Version v : kNewestFirst)
    if (!name.empty() && name == pain001Urn(v) + sizeof(urnPrefix) - 1) {
      *version = v;
      return true;
    }
  return false;
}

bool pickPain001Format(const std::vector<std::string> &formats, Pain001Version *version, std::string *format) {
  // The version is the outer loop, so the bank's order counts only between two notations of the
  // same version, where the first listed is taken.
  for (Pain001Version wanted : kNewestFirst)
    for (const std::string &f : formats) {
      Pain001Version v;
      if (pain001VersionOf(f, &v) && v == wanted) {
        *version = v;
        *format = f;
        return true;
      }
    }
  return false;
}

bool makePain001(const ZV_TRANSACTION *job, Pain001Version version, bool dated, const std::string &messageId,
                 std::string *document, std::string *reason) {
  // Everything is converted before it is checked, because the conversion can empty a text or
  // lengthen it.
  Parties p{sepaText(ZV_Transaction_GetLocalName(job)),     accountText(ZV_Transaction_GetLocalIban(job)),
            accountText(ZV_Transaction_GetLocalBic(job)),   sepaText(ZV_Transaction_GetRemoteName(job)),
            accountText(ZV_Transaction_GetRemoteIban(job)), accountText(ZV_Transaction_GetRemoteBic(job)),
            sepaText(ZV_Transaction_GetPurpose(job)),    sepaText(ZV_Transaction_GetEndToEndReference(job))};
  if (p.debtorName.empty() || p.debtorIban.empty())
    return fail(reason, "the transfer has no name or IBAN of the paying account");
  if (p.creditorName.empty() || p.creditorIban.empty())
    return fail(reason, "the transfer has no name or IBAN of the payee");
  // The texts are plain ASCII by now, so bytes equal characters. A name of 69 letters with two
  // umlauts has grown to 71 and is refused, not cut.
  if (p.debtorName.size() > 70 || p.creditorName.size() > 70)
    return fail(reason, "a name is longer than 70 characters");
  if (p.purpose.size() > 140)
    return fail(reason, "the purpose is longer than 140 characters");
  if (p.endToEnd.size() > 35)
    return fail(reason, "the end-to-end reference is longer than 35 characters");
  const ZV_VALUE *value = ZV_Transaction_GetValue(job);
  if (value == nullptr || ZV_Value_IsNegative(value) || ZV_Value_IsZero(value))
    return fail(reason, "the amount must be positive");
  // A value without a currency passes and is written as EUR.
  const char *currency = ZV_Value_GetCurrency(value);
  if (currency != nullptr && std::strcmp(currency, "EUR") != 0)
    return fail(reason, "SEPA transfers are made in EUR");
  velk::BufferPtr amountBuf = velk::newBuffer(32);
  // The amount is printed with two decimals and read back. 10.50 survives that unchanged; 10.005
  // cannot, whichever way it is rounded, and is refused instead of being sent as another amount.
  ZV_Value_toHumanReadableString(value, amountBuf.get(), 2, 0);
  std::string amount = VELK_Buffer_GetStart(amountBuf.get());
  ValuePtr rounded(ZV_Value_fromString(amount.c_str()));
  if (!rounded || ZV_Value_Compare(rounded.get(), value) != 0)
    return fail(reason, "the amount has more than two decimals");
  std::string executionDate = "1999-01-01";
  if (dated) {
    const VELK_DATE *date = ZV_Transaction_GetDate(job);
    if (date == nullptr)
      return fail(reason, "the dated transfer has no execution date");
    char text[16];
    snprintf(text, sizeof(text), "%04d-%02d-%02d", VELK_Date_GetYear(date), VELK_Date_GetMonth(date),
             VELK_Date_GetDay(date));
    executionDate = text;
  }

  // The versions differ in two places: V09 names the BIC element BICFI and wraps the execution
  // date in Dt. V0303 takes the same branches as V03.
  const bool v09 = version == Pain001Version::V09;
  const char *bicTag = v09 ? "BICFI" : "BIC";
  velk::TimePtr now(VELK_CurrentTime());
  const std::string created = timeText(now.get(), "YYYY-MM-DDThh:mm:ss");
  const std::string one = "1";

  velk::XmlNodePtr root(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "root"));
  VELK_XMLNode_AddHeader(root.get(), VELK_XMLNode_new(VELK_XMLNodeTypeHeader, "xml"));
  VELK_XMLNODE *doc = add(root.get(), "Document");
  VELK_XMLNode_SetProperty(doc, "xmlns", pain001Urn(version));
  VELK_XMLNode_SetProperty(doc, "xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
  VELK_XMLNODE *init = add(doc, "CstmrCdtTrfInitn");

  // The schema fixes the order of sibling elements, so the calls from here on must stay in
  // sequence.
  VELK_XMLNODE *group = add(init, "GrpHdr");
  add(group, "MsgId", &messageId);
  add(group, "CreDtTm", &created);
  add(group, "NbOfTxs", &one);
  // With a single transaction its amount is also the control sum, both here and in the payment
  // block.
  add(group, "CtrlSum", &amount);
  addPath(group, {"InitgPty", "Nm"}, p.debtorName);

  VELK_XMLNODE *payment = add(init, "PmtInf");
  const std::string paymentId = messageId + "-1";
  const std::string method = "TRF";
  add(payment, "PmtInfId", &paymentId);
  add(payment, "PmtMtd", &method);
  add(payment, "NbOfTxs", &one);
  add(payment, "CtrlSum", &amount);
  addPath(payment, {"PmtTpInf", "SvcLvl", "Cd"}, "SEPA");
  if (v09)
    addPath(payment, {"ReqdExctnDt", "Dt"}, executionDate);
  else
    add(payment, "ReqdExctnDt", &executionDate);
  addPath(payment, {"Dbtr", "Nm"}, p.debtorName);
  addPath(payment, {"DbtrAcct", "Id", "IBAN"}, p.debtorIban);
  // The paying bank's element is written even without a BIC, with a placeholder in it, while the
  // payee's bank is left out altogether when its BIC is empty.
  if (p.debtorBic.empty())
    addPath(payment, {"DbtrAgt", "FinInstnId", "Othr", "Id"}, "NOTPROVIDED");
  else
    addPath(payment, {"DbtrAgt", "FinInstnId", bicTag}, p.debtorBic);
  addPath(payment, {"ChrgBr"}, "SLEV");

  VELK_XMLNODE *tx = add(payment, "CdtTrfTxInf");
  addPath(tx, {"PmtId", "EndToEndId"}, p.endToEnd.empty() ? "NOTPROVIDED" : p.endToEnd);
  VELK_XMLNODE *amt = add(tx, "Amt");
  VELK_XMLNODE *instructed = add(amt, "InstdAmt", &amount);
  VELK_XMLNode_SetProperty(instructed, "Ccy", "EUR");
  if (!p.creditorBic.empty())
    addPath(tx, {"CdtrAgt", "FinInstnId", bicTag}, p.creditorBic);
  addPath(tx, {"Cdtr", "Nm"}, p.creditorName);
  addPath(tx, {"CdtrAcct", "Id", "IBAN"}, p.creditorIban);
  if (!p.purpose.empty())
    addPath(tx, {"RmtInf", "Ustrd"}, p.purpose);

  velk::BufferPtr out = velk::newBuffer(4096);
  if (VELK_XMLNode_toBuffer(root.get(), out.get(), VELK_XML_FLAGS_HANDLE_HEADERS | VELK_XML_FLAGS_INDENT) < 0)
    return fail(reason, "the document cannot be written");
  document->assign(VELK_Buffer_GetStart(out.get()), VELK_Buffer_GetUsedBytes(out.get()));
  return true;
}

}  // namespace zv
