#pragma once
// The representation of STV_VALUE, shared by the value sources and the query functions.
#include <gmp.h>

#include <string>

struct STV_VALUE {
  mpq_t q;
};

namespace stv {

// Scoped GMP integer and rational.
struct Mpz {
  Mpz() { mpz_init(z); }
  ~Mpz() { mpz_clear(z); }
  Mpz(const Mpz &) = delete;
  Mpz &operator=(const Mpz &) = delete;
  mpz_t z;
};

struct Mpq {
  Mpq() { mpq_init(q); }
  ~Mpq() { mpq_clear(q); }
  Mpq(const Mpq &) = delete;
  Mpq &operator=(const Mpq &) = delete;
  mpq_t q;
};

// Reads the texts STV_Value_fromString accepts into q (canonical form); false otherwise,
// with q unchanged.
bool parseValueText(const char *text, mpq_t q);

// Decimal digits of z (with "-" when negative).
std::string mpzToString(const mpz_t z);

// The exact text of STV_Value_toString.
std::string valueToExactText(const mpq_t q);

// True when text is exactly what valueToExactText writes for a finite decimal: "-"
// for negative, no leading zeros, decimals without trailing zeros.
bool isExactDecimalText(const char *text);

}  // namespace stv
