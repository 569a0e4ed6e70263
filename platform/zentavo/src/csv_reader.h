#pragma once
// Splitting csv text into records of fields: separator and quote character as the profile
// says, a doubled quote inside a quoted field stands for one, quoted fields may span lines,
// lines end with LF, CRLF or CR, empty lines are skipped, unquoted fields lose surrounding
// blanks and TABs (unless that character separates).
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct CsvRecord {
  int line;  // line on which the record starts (1 = first)
  std::vector<std::string> fields;
};

struct CsvError {
  int line = 0;
  std::string message;
};

// → true with the records, false with the first fault.
bool splitCsv(std::string_view text, char separator, char quote, std::vector<CsvRecord> *records,
              CsvError *error);

// Writes one field, quoted when it holds the separator, the quote, a line break or
// surrounding blanks → false when such a field must be quoted but the profile has no quote.
bool appendCsvField(std::string *out, const std::string &field, char separator, char quote);

}  // namespace zv
