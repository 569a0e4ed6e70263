// Reading csv profiles from configuration trees and finding them by name.
#include "csv_profile.h"

#include <velkano/text.h>

#include "common.h"
#include "profile_search.h"

#include <velkano/error.h>
#include <velkano/logger.h>

#include <algorithm>
#include <cstring>
#include <velkano/holders.h>

namespace zv {
namespace {

// A setting of at most one character → true with *out (0 for ""), false for longer texts.
bool getChar(VELK_DB_NODE *group, const char *name, char fallback, char *out) {
  // A missing setting and an empty one differ: without "quote" the caller's fallback '"' applies,
  // while an empty "quote" gives 0 and so turns quoting off.
  if (!VELK_DB_VariableExists(group, name)) {
    *out = fallback;
    return true;
  }
  std::string text = getText(group, name);
  // The size counts bytes, so a single character that takes two or more bytes in UTF-8 is refused
  // as well.
  if (text.size() > 1)
    return false;
  *out = text.empty() ? 0 : text[0];
  return true;
}

int fail(const std::string &profile, const char *what) {
  VELK_LOG_ERROR(ZV_LOGDOMAIN, "Profile \"%s\": %s", profile.c_str(), what);
  return VELK_ERROR_BAD_DATA;
}

}  // namespace

// Fills a local profile and moves it to *profile only after the last check, so a refused group
// leaves the caller's profile as it was. The name is read first because the later fault messages
// quote it.
int csvProfileFromDb(VELK_DB_NODE *group, CsvProfile *profile) {
  CsvProfile p;
  p.name = getText(group, "name");
  if (p.name.empty())
    return fail(p.name, "no name");
  p.canImport = VELK_DB_GetIntValue(group, "import", 0, 1) != 0;
  p.canExport = VELK_DB_GetIntValue(group, "export", 0, 1) != 0;
  if (VELK_DB_VariableExists(group, "type")) {
    std::string type = getText(group, "type");
    // The type may be a name or a number: a text that is no known name is read again as an
    // integer, and zero or less is refused.
    p.type = ZV_Transaction_Type_fromString(type.c_str());
    if (p.type == ZV_Transaction_TypeNone)
      p.type = VELK_DB_GetIntValue(group, "type", 0, 0);
    if (p.type <= 0)
      return fail(p.name, "unknown transaction type");
  }
  // An empty separator arrives here as 0 and is refused. A line end is refused because
  // CsvRecordReader tests for the separator before the line end, so '\n' would run all lines into
  // one record.
  if (!getChar(group, "separator", ';', &p.separator) || p.separator == 0 || p.separator == '\n' ||
      p.separator == '\r')
    return fail(p.name, "the separator must be one character");
  // 0 passes, meaning no quoting. A quote equal to the separator would make readField take an
  // empty field's separator for an opening quote.
  if (!getChar(group, "quote", '"', &p.quote) || p.quote == p.separator || p.quote == '\n' ||
      p.quote == '\r')
    return fail(p.name, "the quote must be one character other than the separator");
  p.ignoreLines = VELK_DB_GetIntValue(group, "ignoreLines", 0, 0);
  if (p.ignoreLines < 0)
    return fail(p.name, "ignoreLines must not be negative");
  p.header = VELK_DB_GetIntValue(group, "header", 0, 0) != 0;
  // Without the setting the default of CsvProfile stays; a setting that is present but empty is
  // refused below.
  if (VELK_DB_VariableExists(group, "dateFormat"))
    p.dateFormat = getText(group, "dateFormat");
  if (p.dateFormat.empty())
    return fail(p.name, "empty dateFormat");
  if (VELK_DB_VariableExists(group, "charset"))
    p.charset = getText(group, "charset");
  if (p.charset.empty() || !VELK_Text_IsKnownCharset(p.charset.c_str()))
    return fail(p.name, "unknown charset");
  if (!getChar(group, "decimalMark", '.', &p.decimalMark) ||
      (p.decimalMark != '.' && p.decimalMark != ','))
    return fail(p.name, "decimalMark must be \".\" or \",\"");
  // 0 stands for no grouping mark. If both marks were ".", "1.234" could mean 1234 or a fraction.
  if (!getChar(group, "thousandsMark", 0, &p.thousandsMark) ||
      (p.thousandsMark != 0 && p.thousandsMark == p.decimalMark))
    return fail(p.name, "thousandsMark must be one character other than the decimal mark");
  p.currency = getText(group, "currency");
  for (const std::string &name : getTexts(group, "columns")) {
    const CsvField *field = findCsvField(name);
    if (field == nullptr) {
      VELK_LOG_ERROR(ZV_LOGDOMAIN, "Profile \"%s\": unknown column \"%s\"", p.name.c_str(),
                     name.c_str());
      return VELK_ERROR_BAD_DATA;
    }
    // A column that only export can write needs a profile with "import" set to 0, since a missing
    // "import" counts as 1.
    if (!field->importable && p.canImport) {
      VELK_LOG_ERROR(ZV_LOGDOMAIN, "Profile \"%s\": column \"%s\" cannot be imported",
                     p.name.c_str(), name.c_str());
      return VELK_ERROR_BAD_DATA;
    }
    p.columns.push_back(field);
  }
  if (p.columns.empty())
    return fail(p.name, "no columns");
  for (const std::string &given : getTexts(group, "titles")) {
    std::vector<std::string> forms;
    // Splits at each "|": "Valuta|Wertstellungsdatum" has its bar at 6, giving "Valuta", then the
    // rest from 7. A text without a bar gives one form, so forms is never empty and front() is
    // valid.
    for (size_t from = 0;;) {
      const size_t bar = given.find('|', from);
      forms.push_back(given.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
      if (bar == std::string::npos)
        break;
      from = bar + 1;
    }
    p.titles.push_back(forms.front());
    p.titleForms.push_back(std::move(forms));
  }
  // Titles are optional, but once given they belong to the columns by position, so the numbers
  // must match.
  if (!p.titles.empty() && p.titles.size() != p.columns.size())
    return fail(p.name, "titles and columns differ in number");
  auto hasKind = [&p](CsvFieldKind kind) {
    for (const CsvField *f : p.columns)
      if (f->kind == kind)
        return true;
    return false;
  };
  bool hasValueColumn = false;
  // The plain amount column is recognised by its getter, not by its kind.
  for (const CsvField *f : p.columns)
    hasValueColumn = hasValueColumn || f->getValue == ZV_Transaction_GetValue;
  if (hasValueColumn && (hasKind(CsvFieldKind::DebitValue) || hasKind(CsvFieldKind::CreditValue)))
    return fail(p.name, "\"value\" and debit/credit amount columns exclude each other");
  std::string signMode = getText(group, "signMode");
  // The mark lists are read in this mode only; a missing or empty signMode counts as "sign".
  if (signMode == "debitMark") {
    p.debitMarkSign = true;
    p.debitMarks = getTexts(group, "debitMarks");
    p.creditMarks = getTexts(group, "creditMarks");
    if (p.debitMarks.empty() || p.creditMarks.empty() || !hasKind(CsvFieldKind::DebitMark))
      return fail(p.name, "signMode \"debitMark\" needs debitMarks, creditMarks and a debitMark column");
  } else if (!signMode.empty() && signMode != "sign") {
    return fail(p.name, "signMode must be \"sign\" or \"debitMark\"");
  }
  p.accountLines = getTexts(group, "accountLine");
  p.pendingStates = getTexts(group, "pendingStates");
  // Both sides are true when neither is given and false when both are, so the test fails exactly
  // when one comes without the other.
  if (p.pendingStates.empty() != !hasKind(CsvFieldKind::BookingState))
    return fail(p.name, "a \"bookingState\" column and pendingStates go together");
  p.bookedStates = getTexts(group, "bookedStates");
  // The check above has tied pendingStates to the column, so testing pendingStates covers both.
  if (!p.bookedStates.empty() && p.pendingStates.empty())
    return fail(p.name, "bookedStates need a \"bookingState\" column and pendingStates");
  p.endLines = getTexts(group, "endLine");
  *profile = std::move(p);
  return 0;
}

int loadCsvProfile(const ZV_BANKING *banking, const char *profileName, const char *profileFile,
                   CsvProfile *profile) {
  return findProfile(banking, "csv", profileName, profileFile,
                     [profile](VELK_DB_NODE *group) { return csvProfileFromDb(group, profile); });
}

const std::vector<ImportChoice> &importerChoices() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const std::vector<ImportChoice> choices = {
      {"csv", "Text file of records, one per line (CSV)"},
      {"swift", "Bank statements in MT940 or MT942 form"},
      {"camt", "Bank statements in camt.052 or camt.053 form (XML)"},
  };
  return choices;
}

std::vector<ImportChoice> profileChoices(const ZV_BANKING *banking, const char *importer, bool forImport) {
  std::vector<ImportChoice> choices;
  visitProfileTrees(banking, importer, [&](VELK_DB_NODE *tree) {
    for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(tree, "profile"); g; g = VELK_DB_FindNextGroup(g, "profile")) {
      std::string name = getText(g, "name");
      // A missing flag counts as allowed, the same default as in csvProfileFromDb. The other
      // settings are not checked here.
      bool allowed = VELK_DB_GetIntValue(g, forImport ? "import" : "export", 0, 1) != 0;
      // Case is ignored as in the search by name, so "Giro" and "GIRO" count as one profile and
      // the one found first is listed.
      bool known = std::any_of(choices.begin(), choices.end(),
                               [&](const ImportChoice &c) { return equalsIgnoreCase(c.name, name); });
      if (!name.empty() && allowed && !known) {
        const std::string description = getText(g, "shortDescr");
        choices.push_back({name, description.empty() ? name : description});
      }
    }
    // Reports no match even when names were collected, so that the visit goes on to the remaining
    // trees.
    return VELK_ERROR_NOT_FOUND;
  }, UnusableProfileFile::PassOver);
  return choices;
}

}  // namespace zv
