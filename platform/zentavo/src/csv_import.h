#pragma once
// The csv importer and exporter working on text; the file handling is in imexport.cpp.
#include "csv_profile.h"
#include "csv_reader.h"

#include <zentavo/imexporter.h>

#include <string>
#include <string_view>

namespace zv {

// Reads text with the profile into ctx (which should be new) → true, or false with the
// first fault and its line.
bool importCsv(const CsvProfile &profile, std::string_view text, ZV_IMEXPORTER_CONTEXT *ctx,
               CsvError *error);

// Writes the transactions of the profile's type of every account info → true, or false
// with the reason (line 0).
bool exportCsv(const CsvProfile &profile, const ZV_IMEXPORTER_CONTEXT *ctx, std::string *out,
               CsvError *error);

}  // namespace zv
