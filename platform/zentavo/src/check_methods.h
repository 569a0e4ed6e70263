#pragma once
// The German account check-digit methods, one table row per method code.

namespace zv {

// Checks a German account number (1 to 10 digits) of the bank with the 8-digit bankCode
// by the method code ("00" ... "D0") → ZV_AccountCheck_Valid, ZV_AccountCheck_Invalid
// (also for a malformed number), or ZV_AccountCheck_Undetermined for a method not built
// (or NULL).
int checkGermanAccount(const char *method, const char *bankCode, const char *accountNumber);

}  // namespace zv
