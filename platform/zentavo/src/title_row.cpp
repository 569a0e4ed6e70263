// The head of a csv file: the lines before the records, the title row and the account line.
#include "title_row.h"

#include "common.h"

#include <zentavo/bankinfo.h>

#include <algorithm>
#include <cctype>

namespace zv {
namespace {

// A title or label as compared: without surrounding blanks and a trailing colon.
std::string bareLabel(std::string text) {
  while (!text.empty() && (text.back() == ':' || text.back() == ' ' || text.back() == '\t'))
    text.pop_back();
  size_t first = text.find_first_not_of(" \t");
  return first == std::string::npos ? "" : text.substr(first);
}

// Whether the title is one of the forms a profile column is known by.
bool namesColumn(const std::vector<std::string> &forms, const std::string &title) {
  for (const std::string &form : forms)
    if (equalsIgnoreCase(bareLabel(form), title))
      return true;
  return false;
}

// Whether the profile column must be in the file: balance columns may be missing (a bank's
// export without them gives no balances), "-" columns are never read.
bool isRequired(const CsvField &field) {
  return field.kind != CsvFieldKind::Ignore && field.kind != CsvFieldKind::BookedBalance &&
         field.kind != CsvFieldKind::NotedBalance;
}

// Maps the record's fields onto the profile's titles → true when the record is the title row:
// every column the profile needs is there, under any of its titles. A title the profile gives
// several times is matched by its occurrences in order; where the file has it fewer times,
// the columns the profile reads take it before "-" columns (ING: "Saldo;Währung;Betrag;Währung",
// newer exports without the balance "Betrag;Währung"). Columns of other titles (a bank's newer
// layout) are read over.
bool mapTitles(const CsvProfile &profile, const CsvRecord &record, std::vector<int> *source) {
  const size_t columns = profile.titleForms.size();
  std::vector<int> map(columns, -1);
  std::vector<std::string> titles;
  for (const std::string &field : record.fields)
    titles.push_back(bareLabel(field));
  for (size_t j = 0; j < titles.size(); j++) {
    if (titles[j].empty())
      continue;  // an untitled column (a separator at the line end) is read over
    std::vector<size_t> open;  // the profile's columns of this title not matched yet
    for (size_t i = 0; i < columns; i++)
      if (map[i] == -1 && namesColumn(profile.titleForms[i], titles[j]))
        open.push_back(i);
    if (open.empty())
      continue;
    const size_t left = size_t(std::count_if(titles.begin() + long(j), titles.end(),
                                             [&](const std::string &t) { return equalsIgnoreCase(t, titles[j]); }));
    size_t pick = 0;
    // More columns of the title than the file has left: "-" columns may stay unmatched.
    for (size_t spare = open.size() > left ? open.size() - left : 0;
         spare > 0 && pick + 1 < open.size() && profile.columns[open[pick]]->kind == CsvFieldKind::Ignore; spare--)
      pick++;
    map[open[pick]] = int(j);
  }
  for (size_t i = 0; i < profile.columns.size(); i++)
    if (map[i] == -1 && isRequired(*profile.columns[i]))
      return false;
  *source = std::move(map);
  return true;
}

bool isIbanStart(const std::string &text, size_t i) {
  return i + 4 <= text.size() && isupper(static_cast<unsigned char>(text[i])) &&
         isupper(static_cast<unsigned char>(text[i + 1])) && isdigit(static_cast<unsigned char>(text[i + 2])) &&
         isdigit(static_cast<unsigned char>(text[i + 3])) && (i == 0 || !isalnum(static_cast<unsigned char>(text[i - 1])));
}

// The first IBAN in text (printed with or without blanks, text may follow it) → true with it;
// *misprinted set when a number of IBAN form was found whose check digits are wrong.
bool firstIban(const std::string &text, std::string *iban, bool *misprinted) {
  for (size_t i = 0; i < text.size(); i++) {
    if (!isIbanStart(text, i))
      continue;
    std::string compact;
    for (size_t j = i; j < text.size() && compact.size() < 34; j++) {
      if (text[j] == ' ')
        continue;
      if (!isalnum(static_cast<unsigned char>(text[j])))
        break;
      compact += text[j];
    }
    // Text may follow the number after a blank: the longest run that checks is the IBAN.
    for (size_t len = compact.size(); len >= 15; len--)
      if (ZV_Banking_CheckIban(compact.substr(0, len).c_str()) == 0) {
        *iban = compact.substr(0, len);
        return true;
      }
    if (compact.size() >= 15)
      *misprinted = true;
  }
  return false;
}

// Whether the profile skips its head lines by count instead of looking for its title row: a
// profile that also exports writes its titles; the files it reads may title otherwise.
bool countsHeadLines(const CsvProfile &profile) {
  return profile.titles.empty() || profile.ignoreLines == 0 || profile.canExport;
}

}  // namespace

bool endsCsvHead(const CsvProfile &profile, const CsvRecord &record) {
  if (countsHeadLines(profile))
    return record.line > profile.ignoreLines;
  std::vector<int> source;
  return mapTitles(profile, record, &source);
}

bool isLabelLine(const CsvRecord &record, const std::vector<std::string> &labels) {
  if (record.fields.empty())
    return false;
  const std::string label = bareLabel(record.fields[0]);
  for (const std::string &l : labels)
    if (equalsIgnoreCase(bareLabel(l), label))
      return true;
  return false;
}

bool findCsvLayout(const CsvProfile &profile, const std::vector<CsvRecord> &records, CsvLayout *layout,
                   CsvError *error) {
  CsvLayout found;
  if (countsHeadLines(profile)) {
    while (found.firstRecord < records.size() && records[found.firstRecord].line <= profile.ignoreLines)
      found.firstRecord++;
    found.fileColumns = profile.columns.size();
    for (size_t i = 0; i < profile.columns.size(); i++)
      found.source.push_back(int(i));
    *layout = std::move(found);
    return true;
  }
  // The head may be a line longer or shorter than the profile expects: the title row is
  // looked for, never counted.
  for (size_t r = 0; r < records.size(); r++) {
    if (!mapTitles(profile, records[r], &found.source))
      continue;
    found.firstRecord = r + 1;
    found.fileColumns = records[r].fields.size();
    found.titleLine = records[r].line;
    *layout = std::move(found);
    return true;
  }
  error->line = 0;
  error->message = "no title row \"" + profile.titles.front() + "\", \"" +
                   profile.titles[profile.titles.size() > 1 ? 1 : 0] + "\", ... found (expected on line " +
                   std::to_string(profile.ignoreLines) + ")";
  return false;
}

std::string headIban(const CsvProfile &profile, const std::vector<CsvRecord> &records, const CsvLayout &layout,
                     CsvError *error) {
  const int headEnd = (layout.titleLine ? layout.titleLine : profile.ignoreLines) + 1;
  for (size_t r = 0; r < layout.firstRecord && r < records.size(); r++) {
    const CsvRecord &record = records[r];
    if (record.fields.size() < 2 || !isLabelLine(record, profile.accountLines))
      continue;
    std::string rest;
    for (size_t i = 1; i < record.fields.size(); i++)
      rest += record.fields[i] + " ";
    std::string iban;
    bool misprinted = false;
    if (firstIban(rest, &iban, &misprinted))
      return iban;
    if (misprinted) {
      error->line = record.line;
      error->message = "the IBAN in \"" + bareLabel(rest) + "\" has wrong check digits";
      return "";
    }
  }
  error->line = 0;
  error->message = "no line \"" + profile.accountLines.front() + "\" with the account's IBAN before line " +
                   std::to_string(headEnd);
  return "";
}

}  // namespace zv
