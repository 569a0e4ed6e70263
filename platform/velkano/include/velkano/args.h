#pragma once
// Command-line options described by tables of rows: parsing into a configuration
// tree group and the help text of a table.
#include <cstdint>

typedef struct VELK_DB_NODE VELK_DB_NODE;
typedef struct VELK_BUFFER VELK_BUFFER;

// Row flags.
#define VELK_ARGS_FLAGS_HAS_ARGUMENT 0x00000001u  // the option takes a value
#define VELK_ARGS_FLAGS_LAST 0x00000002u          // last row of the table
#define VELK_ARGS_FLAGS_HELP 0x00000004u          // the help option (help rows carry 0x6)

// Value types of a row.
#define VELK_ARGS_TYPE_CHAR 0
#define VELK_ARGS_TYPE_INT 1

// Modes of VELK_Args_Check.
#define VELK_ARGS_MODE_ALLOW_FREEPARAM 0x00000001u  // words that are no option are admitted
#define VELK_ARGS_MODE_STOP_AT_FREEPARAM 0x00000002u  // stop at the first such word

// Results of VELK_Args_Check besides an index.
#define VELK_ARGS_RESULT_ERROR (-1)
#define VELK_ARGS_RESULT_HELP (-2)

// Name under which free words are stored.
#define VELK_ARGS_PARAMS "params"

// One option. Values are stored in the group under name (a switch stores integer 1 per
// occurrence). minNum 1 makes the option mandatory; maxNum limits how often it may be
// given, 0 meaning no limit (help rows carry 0 as well).
typedef struct {
  uint32_t flags;
  int type;
  const char *name;
  uint32_t minNum;
  uint32_t maxNum;
  const char *shortOption;  // NULL, or one or two letters used after "-"
  const char *longOption;   // NULL, or a word used after "--"
  const char *shortDescription;
  const char *longDescription;
} VELK_ARGS;

// Parses argv[startAt] … argv[argc-1] with table (ended by a row with VELK_ARGS_FLAGS_LAST)
// into db. Options: "-s value", "--long=value" or "--long value"; switches without value.
// → VELK_ARGS_RESULT_ERROR on a parse error (unknown option, missing or non-numeric value,
// an option given more often than allowed, a mandatory option missing, a free word in mode 0),
// VELK_ARGS_RESULT_HELP when the help option was given. Otherwise, with
// VELK_ARGS_MODE_STOP_AT_FREEPARAM:
// the index of the first free word (stored under "params"), 0 when there is none;
// without it: 0 (with VELK_ARGS_MODE_ALLOW_FREEPARAM free words are stored under "params").
int VELK_Args_Check(int argc, char **argv, int startAt, uint32_t mode, const VELK_ARGS *table,
                    VELK_DB_NODE *db);

// Appends the help text of table to buf: per row the short and long forms (with a value
// marker when the row takes a value) and the long description. outType 0 (plain text) is
// the only type; → 0, non-zero on failure.
int VELK_Args_Usage(const VELK_ARGS *table, VELK_BUFFER *buf, int outType);
