#pragma once
// The csv importer and exporter working on text; the file handling is in imexport.cpp.
#include "csv_profile.h"
#include "csv_reader.h"

#include <zentavo/imexporter.h>

#include <functional>
#include <string>
#include <string_view>

namespace zv {

// Takes a part of a file's bookings → 0, or a negative code that ends the reading.
using CsvPartSink = std::function<int(ZV_IMEXPORTER_CONTEXT *part)>;

// The bookings a part holds: a file of any length is never held whole.
constexpr size_t kCsvRowsPerPart = 4096;

// Reads text with the profile into ctx (which should be new) → true, or false with the
// first fault and its line. With handPart, the bookings are handed on in parts of
// kCsvRowsPerPart as they are read (a context of their own, freed after), and ctx receives
// the rest with the file's balances; a part refused by handPart ends the reading with false
// and the fault left empty.
bool importCsv(const CsvProfile &profile, std::string_view text, ZV_IMEXPORTER_CONTEXT *ctx, CsvError *error,
               const CsvPartSink &handPart = nullptr);

// Writes the transactions of the profile's type of every account info → true, or false
// with the reason (line 0).
bool exportCsv(const CsvProfile &profile, const ZV_IMEXPORTER_CONTEXT *ctx, std::string *out,
               CsvError *error);

}  // namespace zv
