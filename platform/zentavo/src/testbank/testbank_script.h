#pragma once
// The script of the test bank (TESTBANK.md), read into plain data.
#include <zentavo/holders.h>
#include <zentavo/provider.h>

#include "../value_holder.h"

#include <set>
#include <string>
#include <vector>

namespace zv::testbank {

struct TanMethodScript {
  TanMethod method;
  std::set<std::string> tanDigests;  // SHA-256 in lower-case hexadecimal
  std::vector<uint8_t> image;
  int confirmations = 1;
};

struct AccountScript {
  AccountSpecPtr spec;  // identity of the account (no unique ids)
  std::set<int> commands;  // empty: every command
  std::set<int> failCommands;
  std::vector<BalancePtr> balances;
  std::vector<TransactionPtr> statements;
  std::vector<TransactionPtr> standingOrders;

  bool offers(int command) const { return commands.empty() || commands.count(command) != 0; }
};

struct CertificateScript {
  std::string subject, issuer, fingerprint, validFrom, validUntil, statusText;
};

struct BankScript {
  std::string country = "de";
  std::string bankCode, bic, bankName, userId;
  std::string pinDigest;
  bool unreachable = false;
  ValuePtr maxAmount;
  std::set<std::string> rejectIbans;
  std::vector<CertificateScript> certificate;  // empty or one
  std::vector<TanMethodScript> tanMethods;
  std::vector<AccountScript> accounts;

  // The account of the bank that spec names (IBAN, or bank code and account number), or NULL.
  const AccountScript *findAccount(const ZV_ACCOUNTSPEC *spec) const;
  // The method with that id; the first one for an empty or unknown id; NULL when none.
  const TanMethodScript *tanMethod(const std::string &id) const;
};

// Reads the script named by a user's server address (a path or "file://" URL) → 0 or
// negative (-101 for a malformed script, with the reason logged).
int readScript(const std::string &serverUrl, BankScript &script);

// SHA-256 of text in lower-case hexadecimal.
std::string sha256Hex(const std::string &text);

}  // namespace zv::testbank
