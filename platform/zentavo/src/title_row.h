#pragma once
// Where the records of a csv file begin and which file column feeds which profile column:
// the head lines before the records, the title row, the own account named in the head.
#include "csv_profile.h"
#include "csv_reader.h"

#include <string>
#include <vector>

namespace zv {

struct CsvLayout {
  size_t firstRecord = 0;   // index of the first record after the head
  size_t fileColumns = 0;   // fields of every record after the head
  std::vector<int> source;  // per profile column: its column in the file, -1 when the file has none
  int titleLine = 0;        // line of the title row found by its titles, 0 when none was looked for
};

// Finds the head of the file. An import profile (not for export) with titles and head lines
// finds its title row wherever the file has it, and reads the columns by their titles; a file
// without it is refused. Other profiles skip ignoreLines lines. → false with the fault.
bool findCsvLayout(const CsvProfile &profile, const std::vector<CsvRecord> &records, CsvLayout *layout,
                   CsvError *error);

// Whether the record, the last one read, ends the head that findCsvLayout looks for: the title
// row, or the first record after the head lines. The records up to it are all it needs.
bool endsCsvHead(const CsvProfile &profile, const CsvRecord &record);

// The own account's IBAN from the profile's account line in the head, or "" with the fault
// set (no such line, or its IBAN has wrong check digits).
std::string headIban(const CsvProfile &profile, const std::vector<CsvRecord> &records, const CsvLayout &layout,
                     CsvError *error);

// Whether the record's first field is one of the labels (compared without case, blanks and a
// trailing colon).
bool isLabelLine(const CsvRecord &record, const std::vector<std::string> &labels);

}  // namespace zv
