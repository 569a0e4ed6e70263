#pragma once
// Profiles of the csv importer and exporter (format in PROFILES.md) and where they are found.
#include "csv_fields.h"

#include <string>
#include <vector>

typedef struct VELK_DB_NODE VELK_DB_NODE;
typedef struct ZV_BANKING ZV_BANKING;

namespace zv {

struct CsvProfile {
  std::string name;
  bool canImport = true;
  bool canExport = true;
  int type = ZV_Transaction_TypeStatement;
  char separator = ';';
  char quote = '"';  // 0: fields are never quoted
  int ignoreLines = 0;
  bool header = false;
  std::string dateFormat = "YYYYMMDD";
  // Character set of the file (an iconv name). "UTF-8" also reads files that are not valid
  // UTF-8, as Windows-1252.
  std::string charset = "UTF-8";
  char decimalMark = '.';
  char thousandsMark = 0;
  std::string currency;
  std::vector<const CsvField *> columns;
  // The title of each column as export writes it; on import a column is also known by the
  // other titles its bank writes for it (all of them in titleForms, this one first). A
  // profile gives them as one text parted by "|": "Valuta|Wertstellungsdatum".
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> titleForms;
  bool debitMarkSign = false;  // signMode "debitMark"
  std::vector<std::string> debitMarks;
  std::vector<std::string> creditMarks;
  // Labels of a line before the records (among the ignored lines) that names the own
  // account: the first IBAN after the label becomes every record's local IBAN.
  std::vector<std::string> accountLines;
  // Values of the "bookingState" column of rows the bank has not booked (yet).
  std::vector<std::string> pendingStates;
  // Values of that column of booked rows: when given, a row of another state is refused.
  std::vector<std::string> bookedStates;
  // Labels of a line that closes the records (an old balance below the bookings).
  std::vector<std::string> endLines;
};

// Reads one "profile" group → 0, or VELK_ERROR_BAD_DATA with the fault logged.
int csvProfileFromDb(VELK_DB_NODE *group, CsvProfile *profile);

// Finds the profile by name (case ignored): in profileFile when given, else among the
// user's profile files (folder "profiles/csv" of the layer) and then the shipped ones
// → 0, VELK_ERROR_NOT_FOUND when there is none, VELK_ERROR_BAD_DATA when it is malformed, other
// negatives for I/O.
int loadCsvProfile(const ZV_BANKING *banking, const char *profileName, const char *profileFile,
                   CsvProfile *profile);

// One importer or profile as a user chooses it: the name the layer knows it by and the words
// that say what it reads (a profile's "shortDescr"; its name when it has none).
struct ImportChoice {
  std::string name;
  std::string description;
};

// The importers of statement files ("csv", "swift", "camt") with their descriptions.
const std::vector<ImportChoice> &importerChoices();

// The profiles of the importer ("csv", "swift", "camt") that the user's files and the
// shipped ones offer for import (forImport) or export, a name hidden by an earlier one left
// out, in search order.
std::vector<ImportChoice> profileChoices(const ZV_BANKING *banking, const char *importer, bool forImport);

}  // namespace zv
