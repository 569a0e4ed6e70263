#pragma once
// The bank account record made from an account spec of the online-banking library, as the
// online-account pickers show it.
#include <engine/lib/book/be_bankaccount.h>
#include <zentavo/accountspec.h>

// How the online account's unique id is kept: as the record's id (to choose an online account) or as
// its banking id (to take the account over into the book).
enum class FF_SpecIdAs { Id, BankingId };

// A new record with name, number, bank code, BIC and IBAN of the online account; with BankingId also
// bank name and owner. Nothing else is set.
BE_BANKACCOUNT *ffBankAccountFromSpec(const ZV_ACCOUNTSPEC *spec, FF_SpecIdAs idAs);
