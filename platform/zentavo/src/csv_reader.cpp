// Csv records: splitting text into fields and writing fields back.
#include "csv_reader.h"

namespace zv {

CsvRecordReader::CsvRecordReader(TextSource &source, char separator, char quote)
    : source_(source), separator_(separator), quote_(quote) {
  // A UTF-8 byte order mark is not part of the first field.
  if (have(3) && text_.compare(0, 3, "\xEF\xBB\xBF") == 0)
    pos_ = 3;
}

bool CsvRecordReader::have(size_t n) {
  while (text_.size() - pos_ < n) {
    if (ended_)
      return false;
    // What was read before the current character is no longer needed.
    text_.erase(0, pos_);
    pos_ = 0;
    ended_ = !source_.more(&text_);
  }
  return true;
}

CsvRead CsvRecordReader::next(CsvRecord *record, CsvError *error) {
  while (have(1)) {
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
  if (peek() == '\r' && have(2) && text_[pos_ + 1] == '\n')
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
  // Blanks before a field are not part of it, quoted or not.
  while (!atEnd() && isTrimmed(peek()))
    pos_++;
  lastWasQuoted_ = quote_ != 0 && !atEnd() && peek() == quote_;
  if (!lastWasQuoted_) {
    // The field runs to the separator or line end, across the pieces of the text.
    while (have(1)) {
      const size_t from = pos_;
      while (pos_ < text_.size() && text_[pos_] != separator_ && !isLineEnd(text_[pos_]))
        pos_++;
      field->append(text_, from, pos_ - from);
      if (pos_ < text_.size())
        break;
    }
    while (!field->empty() && isTrimmed(field->back()))
      field->pop_back();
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
      if (have(2) && text_[pos_ + 1] == quote_) {
        field->push_back(quote_);
        pos_ += 2;
        continue;
      }
      pos_++;
      break;
    }
    if (c == '\n' || (c == '\r' && !(have(2) && text_[pos_ + 1] == '\n')))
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
