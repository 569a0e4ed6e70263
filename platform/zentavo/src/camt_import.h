#pragma once
// The "camt" importer: account reports (camt.052) and statements (camt.053) in ISO 20022 XML.
#include "import_parts.h"
#include "statement_file.h"
#include "text_stream.h"

#include <string_view>

namespace zv {

// What a document whose every entry is of a status the profile does not read amounts to: a
// file that imports nothing is refused; a bank's answer may hold only entries not booked yet.
enum class CamtOnlyLeftOut { Refuse, Accept };

// Reads the reports or statements of the document into ctx (which should be new) → true,
// or false with the first fault.
bool importCamt(const StatementProfile &profile, std::string_view document, ZV_IMEXPORTER_CONTEXT *ctx,
                StatementError *error, CamtOnlyLeftOut onlyLeftOut = CamtOnlyLeftOut::Refuse);
// The same for a document read from a source, element by element; with handPart, the
// bookings are handed on in parts (BookingParts), and ctx receives the rest with the balances; a
// part refused by handPart ends the reading with false and the fault left empty.
bool importCamt(const StatementProfile &profile, TextSource &document, ZV_IMEXPORTER_CONTEXT *ctx,
                StatementError *error, const PartSink &handPart);

}  // namespace zv
