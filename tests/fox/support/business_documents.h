#pragma once
// What the business documents of the tests and of brindor-shots are made of: the sender of
// a bakery, the taxes of 19 % and 7 %, and five lines at both rates.
#include <cstdint>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_tax.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>

namespace bizdocs {

// The sender's data stored as the engine's settings → 0 or the store's code.
inline int writeSender() {
  velk::DbNodePtr sender(VELK_DB_Group_new("sender"));
  const char *const values[][2] = {{"name", "Bäckerei Groß"},
                                   {"street", "Marktstraße 3"},
                                   {"zipCode", "50667"},
                                   {"city", "Köln"},
                                   {"phone", "0221 123456"},
                                   {"email", "info@baeckerei-gross.example"},
                                   {"taxNumber", "215/5678/1234"},
                                   {"vatId", "DE123456789"},
                                   {"bankName", "Sparkasse Köln"},
                                   {"iban", "DE02370501980001802057"},
                                   {"bic", "COLSDE33"}};
  for (const auto &v : values) VELK_DB_SetCharValue(sender.get(), VELK_DB_FLAGS_OVERWRITE_VARS, v[0], v[1]);
  return BE_WriteSenderSettings(sender.get());
}

// A percentage tax added to the book → its id, 0 when it could not be added.
inline uint32_t addRate(BE_BOOK *book, const char *name, const char *rate) {
  be::TaxPtr tax(BE_Tax_new());
  BE_Tax_SetName(tax.get(), name);
  stv::ValuePtr amount(STV_Value_fromString(rate));
  BE_Tax_SetAmount(tax.get(), amount.get());
  return BE_Book_AddTax(book, BE_BOOK_TABLE_TYPE_TAX, tax.get(), 1) < 0 ? 0 : BE_Tax_GetId(tax.get());
}

// One line of a job: name, quantity, the line's net sum and whether it bears the reduced rate.
struct Line {
  const char *name, *quantity, *net;
  bool reduced;
};

// 19 %: 4.72 + 100.00 + 2.97 = 107.69, tax 20.4611 → 20.46, gross 128.15; 7 %: 5.00 +
// 12.34 = 17.34, tax 1.2138 → 1.21, gross 18.55; in total 125.03, 21.67 and 146.70.
constexpr Line kLines[] = {{"Roggenbrot 1 kg", "2", "4.72", false},
                           {"Brötchen, Dinkel", "4", "5.00", true},
                           {"Hochzeitstorte mit Marzipan und Füllung nach Wahl", "1", "100.00", false},
                           {"Kaffee, gemahlen", "1", "12.34", true},
                           {"Lieferung", "3", "2.97", false}};

}  // namespace bizdocs
