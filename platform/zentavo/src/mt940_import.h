#pragma once
// The "swift" importer: bank statements in MT940 (and intraday MT942) form.
#include "statement_file.h"

#include <string_view>

namespace zv {

// Reads the statements of text (UTF-8) into ctx (which should be new) → true, or false with
// the first fault and its line.
bool importMt940(const StatementProfile &profile, std::string_view text, ZV_IMEXPORTER_CONTEXT *ctx,
                 StatementError *error);

}  // namespace zv
