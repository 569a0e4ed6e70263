#pragma once
// A test fixture for whole sessions through ZV_Banking_SendCommands: a banking handle on a
// private folder, accounts of bank 12030000, queued jobs and the result context they fill.
#include "zvtest.h"

#include <gtest/gtest.h>

namespace zvtest {

class SessionTest : public ::testing::Test {
protected:
  // Stores an account of the user at the bank (12030000 unless named) → its id.
  uint32_t addAccount(uint32_t user, const char *accountNumber, const char *iban, const char *bic = nullptr,
                      const char *ownerName = nullptr, const char *bankCode = "12030000") {
    zv::AccountSpecPtr spec(ZV_AccountSpec_new());
    ZV_AccountSpec_SetCountry(spec.get(), "de");
    ZV_AccountSpec_SetBankCode(spec.get(), bankCode);
    ZV_AccountSpec_SetBic(spec.get(), bic);
    ZV_AccountSpec_SetAccountNumber(spec.get(), accountNumber);
    ZV_AccountSpec_SetIban(spec.get(), iban);
    ZV_AccountSpec_SetOwnerName(spec.get(), ownerName);
    ZV_AccountSpec_SetUniqueUserId(spec.get(), user);
    EXPECT_EQ(ZV_Banking_AddAccountSpec(banking.get(), spec.get()), 0);
    return ZV_AccountSpec_GetUniqueId(spec.get());
  }

  // A queued job (status 1) owned by the fixture's outbox.
  ZV_TRANSACTION *job(int command, uint32_t accountId) { return queueJob(banking.get(), outbox.get(), command, accountId); }

  // A SEPA transfer from the account, with the id the program gave it.
  ZV_TRANSACTION *transferFrom(uint32_t accountId, const char *value, const char *remoteIban, const char *remoteName,
                               uint32_t transferId) {
    ZV_TRANSACTION *t = job(ZV_Transaction_CommandSepaTransfer, accountId);
    ZV_Transaction_SetValue(t, zvtest::value(value, "EUR").get());
    ZV_Transaction_SetRemoteIban(t, remoteIban);
    ZV_Transaction_SetRemoteName(t, remoteName);
    ZV_Transaction_SetIdForApplication(t, transferId);
    return t;
  }

  int send(const std::vector<ZV_TRANSACTION *> &jobs) { return sendJobs(banking.get(), jobs, ctx.get()); }
  ZV_IMEXPORTER_ACCOUNTINFO *infoOf(uint32_t accountId) const { return accountInfoOf(ctx.get(), accountId); }
  int countOf(uint32_t accountId, int type) const { return transactionCountOf(ctx.get(), accountId, type); }

  Banking banking;
  zv::TransactionListPtr outbox{ZV_Transaction_List_new()};
  zv::ContextPtr ctx{ZV_ImExporterContext_new()};
};

}  // namespace zvtest
