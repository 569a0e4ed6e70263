#include "date_template.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace velk::datetemplate {
namespace {

enum class Field { Year4, Year2, Month, Day, Hour, Minute, Second, Literal };

struct Token {
  Field field;
  size_t length;  // characters of the template it covers
};

// The placeholder starting at tmpl, or a one-character literal.
Token tokenAt(const char *tmpl) {
  struct Placeholder {
    const char *text;
    Field field;
  };
  static const Placeholder kPlaceholders[] = {
      {"YYYY", Field::Year4}, {"YY", Field::Year2},  {"MM", Field::Month}, {"DD", Field::Day},
      {"hh", Field::Hour},    {"mm", Field::Minute}, {"ss", Field::Second}};
  for (const auto &p : kPlaceholders) {
    const size_t len = strlen(p.text);
    if (strncmp(tmpl, p.text, len) == 0) return {p.field, len};
  }
  return {Field::Literal, 1};
}

// Reads between minDigits and maxDigits decimal digits at text; advances text.
bool readNumber(const char *&text, int minDigits, int maxDigits, int &value) {
  int count = 0;
  value = 0;
  while (count < maxDigits && isdigit(static_cast<unsigned char>(text[count]))) {
    value = value * 10 + (text[count] - '0');
    ++count;
  }
  if (count < minDigits) return false;
  text += count;
  return true;
}

// Two-digit years: 00-69 are 2000-2069, 70-99 are 1970-1999.
int fullYearOf(int twoDigits) { return twoDigits < 70 ? 2000 + twoDigits : 1900 + twoDigits; }

// The member a placeholder reads and writes (both year forms share the year).
int Fields::*slotOf(Field field) {
  switch (field) {
    case Field::Month:
      return &Fields::month;
    case Field::Day:
      return &Fields::day;
    case Field::Hour:
      return &Fields::hour;
    case Field::Minute:
      return &Fields::minute;
    case Field::Second:
      return &Fields::second;
    default:
      return &Fields::year;
  }
}

// Appends value as "%0*d" writes it with that width; without printf, as dates are formatted
// by the ten thousand in listings.
void appendPadded(std::string &out, int value, int width) {
  if (value < 0) {
    char digits[16];
    snprintf(digits, sizeof digits, "%0*d", width, value);
    out += digits;
    return;
  }
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  if (count < width) out.append(static_cast<size_t>(width - count), '0');
  while (count > 0) out += digits[--count];
}

}  // namespace

bool parse(const char *text, const char *tmpl, Fields &fields) {
  if (!text || !tmpl) return false;
  while (*tmpl) {
    const Token token = tokenAt(tmpl);
    if (token.field == Field::Literal) {
      if (*text != *tmpl) return false;
      ++text;
    } else {
      const int minDigits = token.field == Field::Year4 ? 4 : 1;
      const int maxDigits = token.field == Field::Year4 ? 4 : 2;
      int value = 0;
      if (!readNumber(text, minDigits, maxDigits, value)) return false;
      fields.*slotOf(token.field) = token.field == Field::Year2 ? fullYearOf(value) : value;
    }
    tmpl += token.length;
  }
  return *text == '\0';
}

std::string format(const char *tmpl, const Fields &fields) {
  std::string out;
  if (!tmpl) return out;
  while (*tmpl) {
    const Token token = tokenAt(tmpl);
    if (token.field == Field::Literal) {
      out += *tmpl;
    } else {
      int value = fields.*slotOf(token.field);
      if (token.field == Field::Year2) value %= 100;
      appendPadded(out, value, token.field == Field::Year4 ? 4 : 2);
    }
    tmpl += token.length;
  }
  return out;
}

}  // namespace velk::datetemplate
