#pragma once
// The "swift" importer: bank statements in MT940 (and intraday MT942) form.
#include "import_parts.h"
#include "statement_file.h"
#include "text_stream.h"

#include <string_view>

namespace zv {

// Reads the statements of text (UTF-8) into ctx (which should be new) → true, or false with
// the first fault and its line.
bool importMt940(const StatementProfile &profile, std::string_view text, ZV_IMEXPORTER_CONTEXT *ctx,
                 StatementError *error);
// The same for a text read in pieces; with handPart, the bookings are handed on in parts as
// they are read (BookingParts), and ctx receives the rest with the statements' balances; a
// part refused by handPart ends the reading with false and the fault left empty.
bool importMt940(const StatementProfile &profile, TextSource &text, ZV_IMEXPORTER_CONTEXT *ctx, StatementError *error,
                 const PartSink &handPart);

}  // namespace zv
