// Names of transaction types, commands and statuses, from one table per code family.
#include <zentavo/transaction.h>

#include "common.h"

#include <string>

namespace {

// Translates between numeric codes and their names by searching a small table of pairs, one table
// for each family of codes. Codes are compared exactly and names without regard to case, and the
// first matching row wins, so codes and names must each be unique within a table. Nothing here
// fails: a code without a row becomes "unknown", and a name without a row becomes the fallback its
// family passes in. The names returned are string constants that the caller must not free.
struct CodeName {
  int code;
  const char *name;
};

// The order of the rows carries no meaning, as each row names its code; a new status needs a row
// here to be readable and writable by name.
const CodeName statusNames[] = {
    {ZV_Transaction_StatusUnknown, "unknown"},     {ZV_Transaction_StatusNone, "none"},
    {ZV_Transaction_StatusEnqueued, "enqueued"},   {ZV_Transaction_StatusSending, "sending"},
    {ZV_Transaction_StatusSent, "sent"},           {ZV_Transaction_StatusAccepted, "accepted"},
    {ZV_Transaction_StatusRejected, "rejected"},   {ZV_Transaction_StatusPending, "pending"},
    {ZV_Transaction_StatusAutoReconciled, "autoReconciled"},
    {ZV_Transaction_StatusManuallyReconciled, "manuallyReconciled"},
    {ZV_Transaction_StatusRevoked, "revoked"},     {ZV_Transaction_StatusAborted, "aborted"},
    {ZV_Transaction_StatusError, "error"},
};

// The SEPA commands have names of their own beside the older ones: "transfer" and "sepaTransfer"
// lead to different codes, and neither is found for the other.
const CodeName commandNames[] = {
    {ZV_Transaction_CommandUnknown, "unknown"},
    {ZV_Transaction_CommandNone, "none"},
    {ZV_Transaction_CommandGetBalance, "getBalance"},
    {ZV_Transaction_CommandGetTransactions, "getTransactions"},
    {ZV_Transaction_CommandGetStandingOrders, "getStandingOrders"},
    {ZV_Transaction_CommandGetDatedTransfers, "getDatedTransfers"},
    {ZV_Transaction_CommandGetSepaStandingOrders, "getSepaStandingOrders"},
    {ZV_Transaction_CommandLoadCellPhone, "loadCellPhone"},
    {ZV_Transaction_CommandGetEStatements, "getEStatements"},
    {ZV_Transaction_CommandTransfer, "transfer"},
    {ZV_Transaction_CommandDebitNote, "debitNote"},
    {ZV_Transaction_CommandCreateStandingOrder, "createStandingOrder"},
    {ZV_Transaction_CommandModifyStandingOrder, "modifyStandingOrder"},
    {ZV_Transaction_CommandDeleteStandingOrder, "deleteStandingOrder"},
    {ZV_Transaction_CommandCreateDatedTransfer, "createDatedTransfer"},
    {ZV_Transaction_CommandModifyDatedTransfer, "modifyDatedTransfer"},
    {ZV_Transaction_CommandDeleteDatedTransfer, "deleteDatedTransfer"},
    {ZV_Transaction_CommandInternalTransfer, "internalTransfer"},
    {ZV_Transaction_CommandGetDepot, "getDepot"},
    {ZV_Transaction_CommandSepaTransfer, "sepaTransfer"},
    {ZV_Transaction_CommandSepaDebitNote, "sepaDebitNote"},
    {ZV_Transaction_CommandSepaFlashDebitNote, "sepaFlashDebitNote"},
    {ZV_Transaction_CommandSepaCreateStandingOrder, "sepaCreateStandingOrder"},
    {ZV_Transaction_CommandSepaModifyStandingOrder, "sepaModifyStandingOrder"},
    {ZV_Transaction_CommandSepaDeleteStandingOrder, "sepaDeleteStandingOrder"},
    {ZV_Transaction_CommandSepaCreateDatedTransfer, "sepaCreateDatedTransfer"},
    {ZV_Transaction_CommandSepaModifyDatedTransfer, "sepaModifyDatedTransfer"},
    {ZV_Transaction_CommandSepaDeleteDatedTransfer, "sepaDeleteDatedTransfer"},
    {ZV_Transaction_CommandSepaInternalTransfer, "sepaInternalTransfer"},
};

// This table has no row for "unknown", so the name given for an unlisted type reads back as the
// none type and not as the code it came from.
const CodeName typeNames[] = {
    {ZV_Transaction_TypeNone, "none"},
    {ZV_Transaction_TypeStatement, "statement"},
    {ZV_Transaction_TypeTransfer, "transfer"},
    {ZV_Transaction_TypeStandingOrder, "standingOrder"},
    {ZV_Transaction_TypeSecurity, "security"},
};

// The array is taken by reference so that its length N is deduced; the loop then covers all rows
// and the tables need no end marker.
template <size_t N>
const char *nameOf(const CodeName (&table)[N], int code) {
  for (const CodeName &entry : table)
    if (entry.code == code)
      return entry.name;
  // Reached only when no row has the code, so callers can print the result without testing for
  // null.
  return "unknown";
}

template <size_t N>
int codeOf(const CodeName (&table)[N], const char *name, int fallback) {
  // A missing name counts as an unrecognised one and never reaches the comparison.
  if (name == nullptr)
    return fallback;
  for (const CodeName &entry : table)
    if (zv::equalsIgnoreCase(entry.name, name))
      return entry.code;
  return fallback;
}

}  // namespace

const char *ZV_Transaction_Status_toString(int status) {
  return nameOf(statusNames, status);
}
// "SENT" and "sent" both give the sent status. The text "unknown" and a text without a row give
// the same code, so the result cannot tell them apart.
int ZV_Transaction_Status_fromString(const char *name) {
  return codeOf(statusNames, name, ZV_Transaction_StatusUnknown);
}
const char *ZV_Transaction_Command_toString(int command) {
  return nameOf(commandNames, command);
}
// A caller that must reject misspelt commands has to test for the unknown code, as there is no
// separate error result.
int ZV_Transaction_Command_fromString(const char *name) {
  return codeOf(commandNames, name, ZV_Transaction_CommandUnknown);
}
// The none type is answered without a search; its row in the table serves the opposite direction.
const char *ZV_Transaction_Type_toString(int type) {
  return type == ZV_Transaction_TypeNone ? "none" : nameOf(typeNames, type);
}
// Null, "none" and any unrecognised name all give the none type.
int ZV_Transaction_Type_fromString(const char *name) {
  return codeOf(typeNames, name, ZV_Transaction_TypeNone);
}
