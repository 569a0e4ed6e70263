#pragma once
// Helpers shared by the commands: option tables and their parsing, translation, and the
// lookup of fields by column name.
#include <cstdint>

#include <console_program/command_options.h>
#include <strovia/column.h>
#include <velkano/args.h>
#include <velkano/dbnode.h>

namespace stvtool {

// Text domain of the tool's translated texts.
inline constexpr const char *kTextDomain = "strovia";

// Translation of text in the tool's text domain.
const char *tr(const char *text);

// The help row that closes every option table.
using console_program::kHelpRow;

// A row of an option that takes a text value, with the same short and long help.
constexpr VELK_ARGS textOption(const char *name, uint32_t minNum, uint32_t maxNum,
                               const char *shortOption, const char *longOption,
                               const char *help) {
  return {VELK_ARGS_FLAGS_HAS_ARGUMENT, VELK_ARGS_TYPE_CHAR, name, minNum, maxNum, shortOption,
          longOption, help, help};
}

// The database URL option ("dburl", read back as "dbUrl").
constexpr VELK_ARGS dbUrlOption(uint32_t minNum) {
  return textOption("dburl", minNum, 1, "D", "dburl", "Specify the database URL");
}

// Parses a command's options into the group "local" of the arguments tree.
using console_program::parseCommandArgs;

// The database URL given to a command; nullptr (with an error on standard error) when
// none was given, so that the command ends with status 1 before touching a database.
const char *requireDbUrl(VELK_DB_NODE *local);

// The options of a command that works on one database, and its URL.
struct DbCommandArgs {
  VELK_DB_NODE *local = nullptr;
  const char *url = nullptr;
};
// parseCommandArgs and then requireDbUrl → both set, or the URL nullptr with status set
// (1 when the URL is missing).
DbCommandArgs parseDbCommandArgs(VELK_DB_NODE *args, int argc, char **argv, const VELK_ARGS *table,
                                 int &status);

// Position of the first column named name (ignoring case) and the column itself, or -1.
int columnIndex(const STV_COLUMN_LIST *columns, const char *name, const STV_COLUMN **column);
// The same for a field a user named: VELK_ERROR_INVALID with a log line when there is no such column.
int findColumn(const STV_COLUMN_LIST *columns, const char *name, const STV_COLUMN **column);

// Format of a field's text form by column type: hex for bytes, a readable template for
// timestamps, the library's default text (nullptr) otherwise.
const char *textFormatOfType(int type);

}  // namespace stvtool
