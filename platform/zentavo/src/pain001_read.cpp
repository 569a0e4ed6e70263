// Reading the credit transfer of a pain.001 document.
#include "pain001.h"

#include "statement_file.h"
#include "xml_paths.h"

#include <zentavo/transaction.h>

#include <velkano/holders.h>

namespace zv {

bool readPain001(const std::string &document, ZV_TRANSACTION *t, std::string *reason) {
  // The size is checked before the cast to uint32_t below, which could otherwise shorten a huge
  // length.
  if (document.size() > VELK_XML_MAX_DOCUMENT_SIZE) {
    *reason = "document too large";
    return false;
  }
  velk::XmlNodePtr root(VELK_XMLNode_fromString(document.data(), uint32_t(document.size()), 0));
  const VELK_XMLNODE *payment = root ? at(root.get(), {"Document", "CstmrCdtTrfInitn", "PmtInf"}) : nullptr;
  // payment is null when the XML did not parse or has no payment block. The single test of tx
  // catches these cases too, and root then tells which reason to give.
  const VELK_XMLNODE *tx = at(payment, {"CdtTrfTxInf"});
  if (tx == nullptr) {
    *reason = root ? "no credit transfer in the document" : "not well-formed XML";
    return false;
  }
  const VELK_XMLNODE *amount = at(tx, {"Amt", "InstdAmt"});
  // An amount without a Ccy attribute is taken as EUR.
  ValuePtr value = amountValue(textOf(amount), VELK_XMLNode_GetProperty(amount, "Ccy", "EUR"), false);
  if (!value) {
    *reason = "malformed amount";
    return false;
  }
  // The first change to t comes after the last failure return, so a refused document leaves t as
  // it was.
  ZV_Transaction_SetValue(t, value.get());
  // Elements that are missing or empty do not clear a field: t keeps what it held before.
  auto set = [t](void (*setter)(ZV_TRANSACTION *, const char *), const std::string &text) {
    if (!text.empty())
      setter(t, text.c_str());
  };
  set(ZV_Transaction_SetRemoteName, textAt(tx, {"Cdtr", "Nm"}));
  set(ZV_Transaction_SetRemoteIban, textAt(tx, {"CdtrAcct", "Id", "IBAN"}));
  set(ZV_Transaction_SetRemoteBic,
      firstText(tx, {{"CdtrAgt", "FinInstnId", "BICFI"}, {"CdtrAgt", "FinInstnId", "BIC"}}));
  set(ZV_Transaction_SetPurpose, textAt(tx, {"RmtInf", "Ustrd"}));
  // makePain001 writes a placeholder for a missing reference, so the text is tested before it is
  // stored as one.
  std::string endToEnd = textAt(tx, {"PmtId", "EndToEndId"});
  if (!isNoReference(endToEnd))
    set(ZV_Transaction_SetEndToEndReference, endToEnd);
  set(ZV_Transaction_SetLocalName, textAt(payment, {"Dbtr", "Nm"}));
  set(ZV_Transaction_SetLocalIban, textAt(payment, {"DbtrAcct", "Id", "IBAN"}));
  return true;
}

}  // namespace zv
