// The text fields that statements and banking transactions share.
#include <engine/lib/book/be_statement.h>
#include <engine/lib/statements/be_stm_p.h>
#include <zentavo/transaction.h>

namespace be_stm {

namespace {

// Each row gives the statement's getter and setter, then the transaction's getter and setter. The
// entries are matched by position, so a getter taken from a neighbouring row would still compile
// and move the text into the wrong field. Some pairs are named differently on the two sides, such
// as info text and transaction text. The remote name and purpose are not listed because the import
// changes them on the way: one may gain the ultimate party, the other is condensed and cut.
const SharedTextField kSharedTextFields[] = {
    {BE_Statement_GetLocalCountry, BE_Statement_SetLocalCountry, ZV_Transaction_GetLocalCountry,
     ZV_Transaction_SetLocalCountry},
    {BE_Statement_GetLocalBankCode, BE_Statement_SetLocalBankCode, ZV_Transaction_GetLocalBankCode,
     ZV_Transaction_SetLocalBankCode},
    {BE_Statement_GetLocalAccountNumber, BE_Statement_SetLocalAccountNumber, ZV_Transaction_GetLocalAccountNumber,
     ZV_Transaction_SetLocalAccountNumber},
    {BE_Statement_GetLocalIban, BE_Statement_SetLocalIban, ZV_Transaction_GetLocalIban, ZV_Transaction_SetLocalIban},
    {BE_Statement_GetLocalBic, BE_Statement_SetLocalBic, ZV_Transaction_GetLocalBic, ZV_Transaction_SetLocalBic},
    {BE_Statement_GetLocalName, BE_Statement_SetLocalName, ZV_Transaction_GetLocalName, ZV_Transaction_SetLocalName},
    {BE_Statement_GetRemoteCountry, BE_Statement_SetRemoteCountry, ZV_Transaction_GetRemoteCountry,
     ZV_Transaction_SetRemoteCountry},
    {BE_Statement_GetRemoteBankCode, BE_Statement_SetRemoteBankCode, ZV_Transaction_GetRemoteBankCode,
     ZV_Transaction_SetRemoteBankCode},
    {BE_Statement_GetRemoteAccountNumber, BE_Statement_SetRemoteAccountNumber, ZV_Transaction_GetRemoteAccountNumber,
     ZV_Transaction_SetRemoteAccountNumber},
    {BE_Statement_GetRemoteIban, BE_Statement_SetRemoteIban, ZV_Transaction_GetRemoteIban,
     ZV_Transaction_SetRemoteIban},
    {BE_Statement_GetRemoteBic, BE_Statement_SetRemoteBic, ZV_Transaction_GetRemoteBic, ZV_Transaction_SetRemoteBic},
    {BE_Statement_GetFiId, BE_Statement_SetFiId, ZV_Transaction_GetFiId, ZV_Transaction_SetFiId},
    {BE_Statement_GetInfoText, BE_Statement_SetInfoText, ZV_Transaction_GetTransactionText,
     ZV_Transaction_SetTransactionText},
    {BE_Statement_GetCustomerRef, BE_Statement_SetCustomerRef, ZV_Transaction_GetCustomerReference,
     ZV_Transaction_SetCustomerReference},
    {BE_Statement_GetBankRef, BE_Statement_SetBankRef, ZV_Transaction_GetBankReference,
     ZV_Transaction_SetBankReference},
    {BE_Statement_GetCategory, BE_Statement_SetCategory, ZV_Transaction_GetCategory, ZV_Transaction_SetCategory},
    {BE_Statement_GetEndToEndId, BE_Statement_SetEndToEndId, ZV_Transaction_GetEndToEndReference,
     ZV_Transaction_SetEndToEndReference},
};

}  // namespace

// A view of the static table, valid for the whole run and sized from the array. fillStatement and
// BE_StatementExport_StatementToTransaction both loop over it, so a new row takes effect in both
// directions at once.
std::span<const SharedTextField> sharedTextFields() { return kSharedTextFields; }

}  // namespace be_stm
