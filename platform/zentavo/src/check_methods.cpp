// The German account check-digit methods. Most methods are a weighted digit sum with a
// result rule (a Scheme); the others combine schemes in variants or branch on the number's
// form, and a few have arithmetic of their own. Every method is one row of kMethods.
#include "check_methods.h"

#include <zentavo/banking.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// An account number left-padded with zeros to ten digits: d[1] … d[10] are the positions
// counted from the left (d[0] is unused).
struct Account {
  std::array<int, 11> d{};
  int length = 0;                // significant digits, leading zeros not counted
  const char *bankCode = "";     // 8 digits, for the methods that use it

  int64_t value() const {
    int64_t v = 0;
    for (int pos = 1; pos <= 10; pos++)
      v = v * 10 + d[pos];
    return v;
  }
  // The number as written without its sub-account "00": every digit two places left,
  // positions 9 and 10 become 0.
  Account shifted() const {
    Account s = *this;
    for (int pos = 1; pos <= 8; pos++)
      s.d[pos] = d[pos + 2];
    s.d[9] = s.d[10] = 0;
    return s;
  }
};

bool parseAccount(const char *number, const char *bankCode, Account &a) {
  const size_t n = std::strlen(number);
  if (n == 0 || n > 10 || std::strlen(bankCode) != 8)
    return false;
  for (size_t i = 0; i < n; i++) {
    if (number[i] < '0' || number[i] > '9')
      return false;
    a.d[11 - n + i] = number[i] - '0';
  }
  for (int pos = 1; pos <= 10; pos++)
    if (a.d[pos] != 0) {
      a.length = 11 - pos;
      break;
    }
  a.bankCode = bankCode;
  return true;
}

// How a product of digit and weight enters the sum.
enum class Product {
  Plain,
  CrossSum,   // a two-digit product counts as the sum of its digits
  UnitsOnly,  // only the units digit of the product counts
};

// How the check digit follows from the sum S. kUnusable: no check digit makes the
// number valid.
enum class Rule {
  Mod10,           // 10 - S mod 10, 10 becoming 0
  Mod11,           // r = S mod 11: 11 - r, r 0 or 1 giving 0
  Mod11Unusable,   // as Mod11, but r 1 makes the number unusable
  Mod11Nine,       // as Mod11, but r 1 gives 9
  Mod11SameLast,   // as Mod11, but with r 1 also valid when positions 9 and 10 agree
  Mod11SameAt7,    // r 0 gives 0; r 1 valid only when positions 6 and 7 agree; else 11 - r
  Mod11Work89,     // r 0 gives 0; r 1 gives 0 only when position 2 is 8 or 9; else 11 - r
  Mod11Less1,      // r = (S - 1) mod 11: 10 - r, r 0 giving 0
  Mod11Remainder,  // the remainder itself; 10 makes the number unusable
  Mod7,            // r = S mod 7: 7 - r, r 0 giving 0
  Mod10CrossSum,   // S cross-summed down to one digit d: 10 - d (d 0 unusable)
};
constexpr int kUnusable = -1;

// A weighted digit sum over positions first … last, the weights applied from position last
// leftwards and repeated (a 0 ends the list); the check digit stands at position check.
struct Scheme {
  int first, last, check;
  std::array<int, 9> weights;
  Product product;
  Rule rule;
};

int weightedSum(const Account &a, const Scheme &s) {
  int count = 0;
  while (count < int(s.weights.size()) && s.weights[count] != 0)
    count++;
  int sum = 0;
  for (int pos = s.last, i = 0; pos >= s.first; pos--, i++) {
    int p = a.d[pos] * s.weights[i % count];
    if (s.product == Product::CrossSum)
      p = p / 10 + p % 10;
    else if (s.product == Product::UnitsOnly)
      p %= 10;
    sum += p;
  }
  return sum;
}

int crossSumToDigit(int n) {
  while (n >= 10) {
    int s = 0;
    for (; n > 0; n /= 10)
      s += n % 10;
    n = s;
  }
  return n;
}

// The check digit the rule asks for, or kUnusable.
int expectedCheckDigit(const Account &a, int sum, Rule rule) {
  const int r = sum % 11;
  switch (rule) {
  case Rule::Mod10:
    return (10 - sum % 10) % 10;
  case Rule::Mod11:
    return r <= 1 ? 0 : 11 - r;
  case Rule::Mod11Unusable:
    return r == 0 ? 0 : r == 1 ? kUnusable : 11 - r;
  case Rule::Mod11Nine:
    return r == 0 ? 0 : r == 1 ? 9 : 11 - r;
  case Rule::Mod11SameLast:
    return r == 1 && a.d[9] == a.d[10] ? a.d[10] : r <= 1 ? 0 : 11 - r;
  case Rule::Mod11SameAt7:
    return r == 0 ? 0 : r == 1 ? (a.d[6] == a.d[7] ? a.d[7] : kUnusable) : 11 - r;
  case Rule::Mod11Work89:
    return r == 0 ? 0 : r == 1 ? (a.d[2] >= 8 ? 0 : kUnusable) : 11 - r;
  case Rule::Mod11Less1: {
    const int rest = ((sum - 1) % 11 + 11) % 11;
    return rest == 0 ? 0 : 10 - rest;
  }
  case Rule::Mod11Remainder:
    return r == 10 ? kUnusable : r;
  case Rule::Mod7:
    return sum % 7 == 0 ? 0 : 7 - sum % 7;
  case Rule::Mod10CrossSum: {
    const int digit = crossSumToDigit(sum);
    return digit == 0 ? kUnusable : 10 - digit;
  }
  }
  return kUnusable;
}

bool passes(const Account &a, const Scheme &s) {
  const int expected = expectedCheckDigit(a, weightedSum(a, s), s.rule);
  return expected != kUnusable && expected == a.d[s.check];
}

constexpr std::array<int, 9> k21{2, 1}, k2to7{2, 3, 4, 5, 6, 7}, k2to6{2, 3, 4, 5, 6},
    k2to8{2, 3, 4, 5, 6, 7, 8}, k2to9{2, 3, 4, 5, 6, 7, 8, 9}, k2to10{2, 3, 4, 5, 6, 7, 8, 9, 10};

// The schemes, named after the method that defines them.
constexpr Scheme s00{1, 9, 10, k21, Product::CrossSum, Rule::Mod10};
constexpr Scheme s01{1, 9, 10, {3, 7, 1}, Product::Plain, Rule::Mod10};
constexpr Scheme s02{1, 9, 10, k2to9, Product::Plain, Rule::Mod11Unusable};
constexpr Scheme s03{1, 9, 10, k21, Product::Plain, Rule::Mod10};
constexpr Scheme s04{1, 9, 10, k2to7, Product::Plain, Rule::Mod11Unusable};
constexpr Scheme s05{1, 9, 10, {7, 3, 1}, Product::Plain, Rule::Mod10};
constexpr Scheme s06{1, 9, 10, k2to7, Product::Plain, Rule::Mod11};
constexpr Scheme s07{1, 9, 10, k2to10, Product::Plain, Rule::Mod11Unusable};
constexpr Scheme s10{1, 9, 10, k2to10, Product::Plain, Rule::Mod11};
constexpr Scheme s11{1, 9, 10, k2to10, Product::Plain, Rule::Mod11Nine};
constexpr Scheme s13{2, 7, 8, k21, Product::CrossSum, Rule::Mod10};
constexpr Scheme s14{4, 9, 10, k2to7, Product::Plain, Rule::Mod11Unusable};
constexpr Scheme s15{6, 9, 10, {2, 3, 4, 5}, Product::Plain, Rule::Mod11};
constexpr Scheme s16{1, 9, 10, k2to7, Product::Plain, Rule::Mod11SameLast};
constexpr Scheme s17{2, 7, 8, k21, Product::CrossSum, Rule::Mod11Less1};
constexpr Scheme s18{1, 9, 10, {3, 9, 7, 1}, Product::Plain, Rule::Mod10};
constexpr Scheme s19{1, 9, 10, {2, 3, 4, 5, 6, 7, 8, 9, 1}, Product::Plain, Rule::Mod11};
constexpr Scheme s20{1, 9, 10, {2, 3, 4, 5, 6, 7, 8, 9, 3}, Product::Plain, Rule::Mod11};
constexpr Scheme s21{1, 9, 10, k21, Product::CrossSum, Rule::Mod10CrossSum};
constexpr Scheme s22{1, 9, 10, {3, 1}, Product::UnitsOnly, Rule::Mod10};
constexpr Scheme s23{1, 6, 7, k2to7, Product::Plain, Rule::Mod11SameAt7};
constexpr Scheme s25{2, 9, 10, k2to9, Product::Plain, Rule::Mod11Work89};
constexpr Scheme s26{1, 7, 8, k2to7, Product::Plain, Rule::Mod11};
constexpr Scheme s28{1, 7, 8, k2to8, Product::Plain, Rule::Mod11};
constexpr Scheme s32{4, 9, 10, k2to7, Product::Plain, Rule::Mod11};
constexpr Scheme s33{5, 9, 10, k2to6, Product::Plain, Rule::Mod11};
constexpr Scheme s34{1, 7, 8, {2, 4, 8, 5, 10, 9, 7}, Product::Plain, Rule::Mod11};
constexpr Scheme s38{4, 9, 10, {2, 4, 8, 5, 10, 9}, Product::Plain, Rule::Mod11};
constexpr Scheme s51c{4, 9, 10, k21, Product::CrossSum, Rule::Mod10};
constexpr Scheme s51d{5, 9, 10, k2to6, Product::Plain, Rule::Mod7};
constexpr Scheme s51ledger{3, 9, 10, k2to8, Product::Plain, Rule::Mod11};
constexpr Scheme s61{1, 7, 8, k21, Product::CrossSum, Rule::Mod10};
constexpr Scheme s68{4, 9, 10, k21, Product::CrossSum, Rule::Mod10};
constexpr Scheme s76{2, 7, 8, k2to7, Product::Plain, Rule::Mod11Remainder};
constexpr Scheme s93{1, 5, 6, k2to6, Product::Plain, Rule::Mod11};
constexpr Scheme s93seven{1, 5, 6, k2to6, Product::Plain, Rule::Mod7};
constexpr Scheme sA0{5, 9, 10, {2, 4, 8, 5, 10}, Product::Plain, Rule::Mod11};
constexpr Scheme sA1{3, 9, 10, k21, Product::CrossSum, Rule::Mod10};
constexpr Scheme sA4seven{4, 9, 10, k2to7, Product::Plain, Rule::Mod7};

using Check = bool (*)(const Account &);

// A method that is one scheme.
template <const Scheme &S>
bool by(const Account &a) {
  return passes(a, S);
}
// A method of variants: valid when one of them passes, tried in order.
template <Check... Variants>
bool firstOf(const Account &a) {
  return (Variants(a) || ...);
}

bool always(const Account &) {
  return true;
}

// Positions 9 … 1 take the rows 1, 2, 3, 4, 1, 2, … of this table in turn.
constexpr int kTransformation[4][10] = {
    {0, 1, 5, 9, 3, 7, 4, 8, 2, 6},
    {0, 1, 7, 6, 9, 8, 3, 2, 5, 4},
    {0, 1, 8, 4, 6, 2, 9, 5, 7, 3},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
};

bool m29(const Account &a) {
  int sum = 0;
  for (int pos = 9, row = 0; pos >= 1; pos--, row = (row + 1) % 4)
    sum += kTransformation[row][a.d[pos]];
  return (10 - sum % 10) % 10 == a.d[10];
}

bool m08(const Account &a) {
  return a.value() < 60000 || passes(a, s00);
}

// A sub-account "00" may have been left out: the number is tried once more shifted.
bool m13(const Account &a) {
  return passes(a, s13) || passes(a.shifted(), s13);
}

// Terms (digit × weight + weight) mod 11 with weights 1, 2, 3 from the first significant
// digit on; the check digit is the units digit of their sum.
bool m24(const Account &a) {
  Account b = a;
  if (b.d[1] >= 3 && b.d[1] <= 6)
    b.d[1] = 0;
  else if (b.d[1] == 9)
    b.d[1] = b.d[2] = b.d[3] = 0;
  int pos = 1;
  while (pos <= 9 && b.d[pos] == 0)
    pos++;
  int sum = 0;
  for (int weight = 1; pos <= 9; pos++, weight = weight % 3 + 1)
    sum += (b.d[pos] * weight + weight) % 11;
  return sum % 10 == b.d[10];
}

bool m26(const Account &a) {
  return passes(a.d[1] == 0 && a.d[2] == 0 ? a.shifted() : a, s26);
}

bool m27(const Account &a) {
  return a.d[1] == 0 ? passes(a, s00) : m29(a);
}

bool m51(const Account &a) {
  // Ledger accounts (position 3 is 9) have their own two variants.
  if (a.d[3] == 9)
    return passes(a, s51ledger) || passes(a, s10);
  if (passes(a, s32) || passes(a, s33) || passes(a, s51c))
    return true;
  return a.d[10] < 7 && passes(a, s51d);
}

// The check of an old eight- to twelve-digit number: weights 2, 4, 8, 5, 10, 9, 7, 3, 6, 1,
// 2, 4 from the right; the digit at checkIndex is the factor that brings the sum's
// remainder mod 11 to 10.
bool oldNumberPasses(const std::string &digits, size_t checkIndex) {
  static constexpr int kWeights[] = {2, 4, 8, 5, 10, 9, 7, 3, 6, 1, 2, 4};
  if (digits.size() > std::size(kWeights) || checkIndex >= digits.size())
    return false;
  int sum = 0, checkWeight = 0;
  for (size_t i = 0; i < digits.size(); i++) {
    const int weight = kWeights[digits.size() - 1 - i];
    if (i == checkIndex)
      checkWeight = weight;
    else
      sum += (digits[i] - '0') * weight;
  }
  for (int k = 0; k <= 9; k++)
    if ((sum + k * checkWeight) % 11 == 10)
      return k == digits[checkIndex] - '0';
  return false;
}

// The count digits at digits without their leading zeros.
std::string digitsWithoutLeadingZeros(const char *digits, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; i++)
    if (!out.empty() || digits[i] != '0')
      out += digits[i];
  return out;
}
// The digits of positions first … last.
std::string accountDigits(const Account &a, int first, int last) {
  std::string out;
  for (int pos = first; pos <= last; pos++)
    out += char('0' + a.d[pos]);
  return out;
}

// 52 and 53 rebuild the bank's old account number from the bank code and the account.
bool m52(const Account &a) {
  if (a.length == 10 && a.d[1] == 9)
    return passes(a, s20);
  if (a.length != 8)
    return false;
  const std::string bank = digitsWithoutLeadingZeros(a.bankCode + 4, 4);
  const std::string rest = accountDigits(a, 5, 10);
  const std::string old = bank + accountDigits(a, 3, 4) + digitsWithoutLeadingZeros(rest.c_str(), rest.size());
  return oldNumberPasses(old, bank.size() + 1);
}

bool m53(const Account &a) {
  if (a.length == 10 && a.d[1] == 9)
    return passes(a, s20);
  if (a.length != 9)
    return false;
  const char group[] = {a.bankCode[4], a.bankCode[5], char('0' + a.d[3]), a.bankCode[7]};
  const std::string bank = digitsWithoutLeadingZeros(group, 4);
  const std::string rest = accountDigits(a, 5, 10);
  const std::string old = bank + accountDigits(a, 2, 2) + accountDigits(a, 4, 4) +
                          digitsWithoutLeadingZeros(rest.c_str(), rest.size());
  return oldNumberPasses(old, bank.size() + 1);
}

// With an 8 at position 9, positions 9 and 10 join the sum: as method 00 over positions 1 to
// 7, 9 and 10 with the check digit of position 8.
bool m61(const Account &a) {
  if (a.d[9] != 8)
    return passes(a, s61);
  Account b = a;
  b.d[8] = a.d[9];
  b.d[9] = a.d[10];
  b.d[10] = a.d[8];
  return passes(b, s00);
}

// Position 1 must be 0; with positions 1 to 3 all 0 the sub-account was left out.
bool m63(const Account &a) {
  if (a.d[1] != 0)
    return false;
  return passes(a.d[2] == 0 && a.d[3] == 0 ? a.shifted() : a, s13);
}

bool m68(const Account &a) {
  if (a.length == 10)
    return a.d[4] == 9 && passes(a, s68);
  if (a.length == 9 && a.d[2] == 4)
    return true;
  if (a.length < 6)
    return false;
  Account b = a;
  b.d[3] = b.d[4] = 0;
  return passes(a, s00) || passes(b, s00);
}

bool m76once(const Account &a) {
  const int type = a.d[1];
  return (type == 0 || type >= 6 || type == 4) && passes(a, s76);
}
bool m76(const Account &a) {
  return m76once(a) || m76once(a.shifted());
}

bool m88(const Account &a) {
  return passes(a, a.d[3] == 9 ? s51ledger : s32);
}

// The customer number stands at positions 1 to 5, or at 5 to 9 after "0000".
bool m93(const Account &a) {
  const bool atFront = a.d[1] || a.d[2] || a.d[3] || a.d[4];
  return atFront ? passes(a, s93) || passes(a, s93seven) : passes(a, s33) || passes(a, s51d);
}

bool m99(const Account &a) {
  const int64_t v = a.value();
  return (v >= 396000000 && v <= 499999999) || passes(a, s06);
}

bool mA0(const Account &a) {
  for (int pos = 1; pos <= 7; pos++)
    if (a.d[pos] != 0)
      return passes(a, sA0);
  return true;
}

bool mA1(const Account &a) {
  return (a.length == 8 || a.length == 10) && passes(a, sA1);
}

bool mA4(const Account &a) {
  if (a.d[3] == 9 && a.d[4] == 9)
    return passes(a, s33) || m93(a);
  return passes(a, s32) || passes(a, sA4seven) || m93(a);
}

bool mA5(const Account &a) {
  return passes(a, s00) || (a.d[1] != 9 && passes(a, s10));
}

bool mA6(const Account &a) {
  return passes(a, a.d[2] == 8 ? s00 : s01);
}

bool mA8(const Account &a) {
  if (a.d[3] == 9)
    return passes(a, s51ledger) || passes(a, s10);
  return passes(a, s32) || passes(a, s51c);
}

bool mB2(const Account &a) {
  return passes(a, a.d[1] <= 7 ? s02 : s00);
}

bool mB3(const Account &a) {
  return passes(a, a.d[1] <= 8 ? s32 : s06);
}

bool mB4(const Account &a) {
  return passes(a, a.d[1] == 9 ? s00 : s07);
}

bool mB5(const Account &a) {
  return passes(a, s05) || (a.d[1] < 8 && passes(a, s00));
}

bool mB6(const Account &a) {
  const bool range02691 = a.d[1] == 0 && a.d[2] == 2 && a.d[3] == 6 && a.d[4] == 9 && a.d[5] >= 1;
  return a.d[1] >= 1 || range02691 ? passes(a, s20) : m53(a);
}

bool mB7(const Account &a) {
  const int64_t v = a.value();
  const bool checked = (v >= 1000000 && v <= 5999999) || (v >= 700000000 && v <= 899999999);
  return !checked || passes(a, s01);
}

bool mB8(const Account &a) {
  if (passes(a, s20) || m29(a))
    return true;
  const int first3 = a.d[1] * 100 + a.d[2] * 10 + a.d[3];
  return (first3 >= 510 && first3 <= 599) || (first3 >= 901 && first3 <= 910);
}

// After a mismatch the check digit plus 5 (less 10 from 10 on) is compared once more.
bool matchesOrPlusFive(int expected, int digit) {
  return expected == digit || (expected + 5) % 10 == digit;
}

bool mB9(const Account &a) {
  const int zeros = 10 - a.length;
  int sum = 0;
  if (zeros == 2) {
    static constexpr int kWeights[] = {1, 3, 2};
    for (int pos = 9, i = 0; pos >= 3; pos--, i++) {
      const int w = kWeights[i % 3];
      sum += (a.d[pos] * w + w) % 11;
    }
    return matchesOrPlusFive(sum % 10, a.d[10]);
  }
  if (zeros == 3) {
    for (int pos = 9, w = 1; pos >= 4; pos--, w++)
      sum += a.d[pos] * w;
    return matchesOrPlusFive(sum % 11, a.d[10]);
  }
  return false;
}

bool mC0(const Account &a) {
  return (a.length == 8 && m52(a)) || passes(a, s20);
}

bool mD0(const Account &a) {
  return (a.d[1] == 5 && a.d[2] == 7) || passes(a, s20);
}

struct Method {
  char code[3];
  Check check;
};

constexpr Method kMethods[] = {
    {"00", by<s00>},
    {"01", by<s01>},
    {"02", by<s02>},
    {"03", by<s03>},
    {"04", by<s04>},
    {"05", by<s05>},
    {"06", by<s06>},
    {"07", by<s07>},
    {"08", m08},
    {"09", always},
    {"10", by<s10>},
    {"11", by<s11>},
    {"13", m13},
    {"14", by<s14>},
    {"15", by<s15>},
    {"16", by<s16>},
    {"17", by<s17>},
    {"18", by<s18>},
    {"19", by<s19>},
    {"20", by<s20>},
    {"21", by<s21>},
    {"22", by<s22>},
    {"23", by<s23>},
    {"24", m24},
    {"25", by<s25>},
    {"26", m26},
    {"27", m27},
    {"28", by<s28>},
    {"29", m29},
    {"32", by<s32>},
    {"33", by<s33>},
    {"34", by<s34>},
    {"38", by<s38>},
    {"51", m51},
    {"52", m52},
    {"53", m53},
    {"61", m61},
    {"63", m63},
    {"68", m68},
    {"76", m76},
    {"88", m88},
    {"93", m93},
    {"99", m99},
    {"A0", mA0},
    {"A1", mA1},
    {"A2", firstOf<by<s00>, by<s04>>},
    {"A3", firstOf<by<s00>, by<s10>>},
    {"A4", mA4},
    {"A5", mA5},
    {"A6", mA6},
    {"A7", firstOf<by<s00>, by<s03>>},
    {"A8", mA8},
    {"A9", firstOf<by<s01>, by<s06>>},
    {"B1", firstOf<by<s05>, by<s01>, by<s00>>},
    {"B2", mB2},
    {"B3", mB3},
    {"B4", mB4},
    {"B5", mB5},
    {"B6", mB6},
    {"B7", mB7},
    {"B8", mB8},
    {"B9", mB9},
    {"C0", mC0},
    {"D0", mD0},
};

}  // namespace

int zv::checkGermanAccount(const char *method, const char *bankCode, const char *accountNumber) {
  if (method == nullptr || bankCode == nullptr || accountNumber == nullptr)
    return ZV_AccountCheck_Undetermined;
  for (const Method &m : kMethods) {
    if (std::strcmp(m.code, method) != 0)
      continue;
    Account a;
    if (!parseAccount(accountNumber, bankCode, a))
      return ZV_AccountCheck_Invalid;
    return m.check(a) ? ZV_AccountCheck_Valid : ZV_AccountCheck_Invalid;
  }
  return ZV_AccountCheck_Undetermined;
}

