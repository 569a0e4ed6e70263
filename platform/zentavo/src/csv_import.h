#pragma once
// The csv importer and exporter working on text; the file handling is in imexport.cpp.
#include "csv_profile.h"
#include "csv_reader.h"
#include "import_parts.h"

#include <zentavo/imexporter.h>

#include <string>
#include <string_view>

namespace zv {

// Reads the text the source gives with the profile into ctx (which should be new) → true, or
// false with the first fault and its line. With handPart, the bookings are handed on in parts
// as they are read (BookingParts), and ctx receives the rest with the file's balances; a part
// refused by handPart ends the reading with false and the fault left empty.
bool importCsv(const CsvProfile &profile, TextSource &text, ZV_IMEXPORTER_CONTEXT *ctx, CsvError *error,
               const PartSink &handPart = nullptr);

// Writes the transactions of the profile's type of every account info → true, or false
// with the reason (line 0).
bool exportCsv(const CsvProfile &profile, const ZV_IMEXPORTER_CONTEXT *ctx, std::string *out,
               CsvError *error);

}  // namespace zv
