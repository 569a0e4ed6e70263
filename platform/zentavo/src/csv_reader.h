#pragma once
// Splitting csv text into records of fields: separator and quote character as the profile
// says, a doubled quote inside a quoted field stands for one, quoted fields may span lines,
// lines end with LF, CRLF or CR, empty lines are skipped, unquoted fields lose surrounding
// blanks and TABs (unless that character separates).
#include "text_stream.h"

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

// What reading the next record gave.
enum class CsvRead { Record, End, Fault };

// Reads the records of a text one at a time, as the source gives its pieces, so that neither
// a file's text nor its records are ever all held at once. The source must outlive the reader.
class CsvRecordReader {
public:
  CsvRecordReader(TextSource &source, char separator, char quote);
  // The next record into *record; CsvRead::Fault with the first fault in *error.
  CsvRead next(CsvRecord *record, CsvError *error);

private:
  // Whether n characters from the current one are at hand (reading more pieces as needed).
  bool have(size_t n);
  bool atEnd() { return !have(1); }
  char peek() const { return text_[pos_]; }
  bool isLineEnd(char c) const { return c == '\n' || c == '\r'; }
  bool isTrimmed(char c) const { return c != separator_ && (c == ' ' || c == '\t'); }
  void skipLineEnd();
  bool readRecord(std::vector<std::string> *fields, CsvError *error);
  bool readField(std::string *field, CsvError *error);

  TextSource &source_;
  std::string text_;  // the text from the current character on (and some read before it)
  bool ended_ = false;
  char separator_;
  char quote_;
  size_t pos_ = 0;
  int line_ = 1;
  bool lastWasQuoted_ = false;
};

// Writes one field, quoted when it holds the separator, the quote, a line break or
// surrounding blanks → false when such a field must be quoted but the profile has no quote.
bool appendCsvField(std::string *out, const std::string &field, char separator, char quote);

}  // namespace zv
