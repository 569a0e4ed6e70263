// Csv records: splitting text into fields and writing fields back.
#include "csv_reader.h"

namespace zv {

CsvRecordReader::CsvRecordReader(std::string_view text, char separator, char quote)
    : text_(text), separator_(separator), quote_(quote) {
  // A UTF-8 byte order mark is not part of the first field.
  if (text_.substr(0, 3) == "\xEF\xBB\xBF")
    pos_ = 3;
}

CsvRead CsvRecordReader::next(CsvRecord *record, CsvError *error) {
  while (pos_ < text_.size()) {
    record->line = line_;
    record->fields.clear();
    if (!readRecord(&record->fields, error))
      return CsvRead::Fault;
    // An empty line holds no record.
    if (!(record->fields.size() == 1 && record->fields[0].empty() && !lastWasQuoted_))
      return CsvRead::Record;
  }
  return CsvRead::End;
}

// Consumes one line end (LF, CRLF or CR).
void CsvRecordReader::skipLineEnd() {
  if (peek() == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')
    pos_++;
  pos_++;
  line_++;
}

bool CsvRecordReader::readRecord(std::vector<std::string> *fields, CsvError *error) {
  for (;;) {
    std::string field;
    if (!readField(&field, error))
      return false;
    fields->push_back(std::move(field));
    if (atEnd())
      return true;
    if (peek() == separator_) {
      pos_++;
      continue;
    }
    skipLineEnd();
    return true;
  }
}

bool CsvRecordReader::readField(std::string *field, CsvError *error) {
  size_t start = pos_;
  while (!atEnd() && isTrimmed(peek()))
    pos_++;
  lastWasQuoted_ = quote_ != 0 && !atEnd() && peek() == quote_;
  if (!lastWasQuoted_) {
    pos_ = start;
    while (!atEnd() && peek() != separator_ && !isLineEnd(peek()))
      pos_++;
    std::string_view raw = text_.substr(start, pos_ - start);
    size_t first = 0, last = raw.size();
    while (first < last && isTrimmed(raw[first]))
      first++;
    while (last > first && isTrimmed(raw[last - 1]))
      last--;
    field->assign(raw.substr(first, last - first));
    return true;
  }
  int openedOn = line_;
  pos_++;
  for (;;) {
    if (atEnd()) {
      *error = {openedOn, "quoted field left open"};
      return false;
    }
    char c = peek();
    if (c == quote_) {
      if (pos_ + 1 < text_.size() && text_[pos_ + 1] == quote_) {
        field->push_back(quote_);
        pos_ += 2;
        continue;
      }
      pos_++;
      break;
    }
    if (c == '\n' || (c == '\r' && !(pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')))
      line_++;
    field->push_back(c);
    pos_++;
  }
  while (!atEnd() && isTrimmed(peek()))
    pos_++;
  if (!atEnd() && peek() != separator_ && !isLineEnd(peek())) {
    *error = {line_, "text after the closing quote of a field"};
    return false;
  }
  return true;
}

bool appendCsvField(std::string *out, const std::string &field, char separator, char quote) {
  bool needsQuotes = field.find_first_of(std::string{separator, '\n', '\r'}) != std::string::npos ||
                     (quote != 0 && field.find(quote) != std::string::npos) ||
                     (!field.empty() && (field.front() == ' ' || field.back() == ' ' ||
                                         field.front() == '\t' || field.back() == '\t'));
  if (!needsQuotes) {
    out->append(field);
    return true;
  }
  if (quote == 0)
    return false;
  out->push_back(quote);
  for (char c : field) {
    if (c == quote)
      out->push_back(quote);
    out->push_back(c);
  }
  out->push_back(quote);
  return true;
}

}  // namespace zv
