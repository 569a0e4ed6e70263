// Command-line parsing by option tables, and their help text.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <velkano/args.h>
#include <velkano/buffer.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/logger.h>

namespace {

// Collects the rows up to and including the one flagged VELK_ARGS_FLAGS_LAST, so that row is a
// real option and not an empty terminator. The flag is the only end mark: the table carries no
// length. An index into this list also serves as the index into the counts of VELK_Args_Check.
std::vector<const VELK_ARGS *> tableRows(const VELK_ARGS *table) {
  std::vector<const VELK_ARGS *> rows;
  for (const VELK_ARGS *row = table;; row++) {
    rows.push_back(row);
    if (row->flags & VELK_ARGS_FLAGS_LAST) break;
  }
  return rows;
}

bool isHelp(const VELK_ARGS *row) { return (row->flags & VELK_ARGS_FLAGS_HELP) != 0; }

// The row of a short option. When two rows share a letter the help row wins, so that
// "-h" always shows the help.
int findShort(const std::vector<const VELK_ARGS *> &rows, std::string_view name) {
  int found = -1;
  for (size_t i = 0; i < rows.size(); i++) {
    // The whole rest of the word is compared, so "-vx" means one option named "vx" and is not
    // split into "-v" and "-x".
    if (!rows[i]->shortOption || name != rows[i]->shortOption) continue;
    if (isHelp(rows[i])) return static_cast<int>(i);
    if (found < 0) found = static_cast<int>(i);
  }
  return found;
}

// Needs an exact match, so abbreviated long options are not found. With duplicate names the first
// row wins; -1 means no such option.
int findLong(const std::vector<const VELK_ARGS *> &rows, std::string_view name) {
  for (size_t i = 0; i < rows.size(); i++)
    if (rows[i]->longOption && name == rows[i]->longOption) return static_cast<int>(i);
  return -1;
}

bool parseInt(const char *text, int &value) {
  // strtol sets errno on overflow but does not clear it on success, so a stale ERANGE would
  // otherwise refuse a valid number.
  errno = 0;
  char *end = nullptr;
  long number = strtol(text, &end, 10);
  // end == text catches input without digits, *end catches trailing characters as in "12x". The
  // int limits matter where long is wider: 3000000000 passes strtol there and is refused here.
  // value stays untouched on failure.
  if (end == text || *end || errno == ERANGE || number < INT_MIN || number > INT_MAX) return false;
  value = static_cast<int>(number);
  return true;
}

// The option as the user types it: "-o/--outfile", "-o" or "--outfile" (the row's key when
// it has neither).
std::string userName(const VELK_ARGS *row) {
  std::string name;
  if (row->shortOption) name = std::string("-") + row->shortOption;
  if (row->longOption) name += (name.empty() ? "--" : "/--") + std::string(row->longOption);
  return name.empty() ? std::string(row->name ? row->name : "") : name;
}

// Stores the value in db under the row's key: INT rows are parsed first, rows of other types keep
// the text as typed. Returns 0 or VELK_ARGS_RESULT_ERROR.
int storeValue(const VELK_ARGS *row, const char *value, VELK_DB_NODE *db) {
  if (row->type == VELK_ARGS_TYPE_INT) {
    int number = 0;
    if (!parseInt(value, number)) {
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "Option \"%s\" needs a number, not \"%s\"", userName(row).c_str(),
                    value);
      return VELK_ARGS_RESULT_ERROR;
    }
    return VELK_DB_SetIntValue(db, VELK_DB_FLAGS_DEFAULT, row->name, number) < 0
               ? VELK_ARGS_RESULT_ERROR
               : 0;
  }
  return VELK_DB_SetCharValue(db, VELK_DB_FLAGS_DEFAULT, row->name, value) < 0
             ? VELK_ARGS_RESULT_ERROR
             : 0;
}

// counts runs parallel to rows. A row with minNum 0 is optional, help rows are exempt, and only
// the first missing option is reported.
int checkMandatory(const std::vector<const VELK_ARGS *> &rows, const std::vector<uint32_t> &counts) {
  for (size_t i = 0; i < rows.size(); i++) {
    if (isHelp(rows[i]) || counts[i] >= rows[i]->minNum) continue;
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Option \"%s\" is missing", userName(rows[i]).c_str());
    return VELK_ARGS_RESULT_ERROR;
  }
  return 0;
}

// Builds the heading of a help entry: short "o" and long "outfile" with an argument give "-o ARG,
// --outfile=ARG". A row with neither form gives an empty string.
std::string optionForms(const VELK_ARGS *row) {
  bool hasValue = (row->flags & VELK_ARGS_FLAGS_HAS_ARGUMENT) != 0;
  std::string forms;
  if (row->shortOption) {
    forms += "-";
    forms += row->shortOption;
    if (hasValue) forms += " ARG";
  }
  if (row->longOption) {
    if (!forms.empty()) forms += ", ";
    forms += "--";
    forms += row->longOption;
    if (hasValue) forms += "=ARG";
  }
  return forms;
}

}  // namespace

// Returns 0 once all words are read, the index of the first free word in stop mode, or one of the
// HELP and ERROR results. Values are stored in db as the words are read, so those before a failing
// word remain there.
int VELK_Args_Check(int argc, char **argv, int startAt, uint32_t mode, const VELK_ARGS *table,
                    VELK_DB_NODE *db) {
  if (!argv || !table || !db || startAt < 0) return VELK_ARGS_RESULT_ERROR;
  std::vector<const VELK_ARGS *> rows = tableRows(table);
  std::vector<uint32_t> counts(rows.size(), 0);

  for (int i = startAt; i < argc; i++) {
    const char *word = argv[i];
    if (!word) return VELK_ARGS_RESULT_ERROR;
    std::string_view w(word);
    int rowIndex = -1;
    const char *inlineValue = nullptr;
    // The size tests settle the short words: a bare "--" falls through to the short options under
    // the name "-", and a lone "-" counts as a free word.
    if (w.size() > 2 && w.substr(0, 2) == "--") {
      std::string_view name = w.substr(2);
      size_t eq = name.find('=');
      if (eq != std::string_view::npos) {
        // Points into argv, so the value is already NUL-terminated. For "--outfile=a=b" the first
        // '=' is at 7 in the name, and word + 10 is "a=b". "--outfile=" gives an empty but
        // non-null value, which counts as given.
        inlineValue = word + 2 + eq + 1;
        name = name.substr(0, eq);
      }
      rowIndex = findLong(rows, name);
    } else if (w.size() > 1 && w[0] == '-') {
      rowIndex = findShort(rows, w.substr(1));
    } else {
      // A free word.
      if (mode & VELK_ARGS_MODE_STOP_AT_FREEPARAM) {
        // This path returns before the check at the end of the function, so mandatory options must
        // be checked here. Stop mode is tested first and wins when both modes are set.
        int rv = checkMandatory(rows, counts);
        if (rv < 0) return rv;
        if (VELK_DB_SetCharValue(db, VELK_DB_FLAGS_DEFAULT, VELK_ARGS_PARAMS, word) < 0)
          return VELK_ARGS_RESULT_ERROR;
        return i;
      }
      if (mode & VELK_ARGS_MODE_ALLOW_FREEPARAM) {
        if (VELK_DB_SetCharValue(db, VELK_DB_FLAGS_DEFAULT, VELK_ARGS_PARAMS, word) < 0)
          return VELK_ARGS_RESULT_ERROR;
        continue;
      }
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "Unexpected argument \"%s\"", word);
      return VELK_ARGS_RESULT_ERROR;
    }

    if (rowIndex < 0) {
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "Unknown option \"%s\"", word);
      return VELK_ARGS_RESULT_ERROR;
    }
    const VELK_ARGS *row = rows[static_cast<size_t>(rowIndex)];
    // Help ends the parsing at once, so it works even when mandatory options are missing or later
    // words are wrong.
    if (isHelp(row)) return VELK_ARGS_RESULT_HELP;
    uint32_t &count = counts[static_cast<size_t>(rowIndex)];
    // maxNum 0 means no limit. The count is compared before it is raised: with maxNum 2 the third
    // occurrence finds 2 and fails.
    if (row->maxNum && count >= row->maxNum) {
      if (row->maxNum == 1)
        VELK_LOG_ERROR(VELK_LOGDOMAIN, "Option \"%s\" may be given only once", userName(row).c_str());
      else
        VELK_LOG_ERROR(VELK_LOGDOMAIN, "Option \"%s\" given more than %u times", userName(row).c_str(),
                       row->maxNum);
      return VELK_ARGS_RESULT_ERROR;
    }
    count++;

    if (row->flags & VELK_ARGS_FLAGS_HAS_ARGUMENT) {
      const char *value = inlineValue;
      if (!value) {
        if (i + 1 >= argc || !argv[i + 1]) {
          VELK_LOG_ERROR(VELK_LOGDOMAIN, "Option \"%s\" needs a value", word);
          return VELK_ARGS_RESULT_ERROR;
        }
        // The next word is taken whatever it looks like, so "-o -x" stores "-x" as the value of
        // "-o"; raising i keeps it from being parsed again.
        value = argv[++i];
      }
      int rv = storeValue(row, value, db);
      if (rv < 0) return rv;
    } else {
      if (inlineValue) {
        VELK_LOG_ERROR(VELK_LOGDOMAIN, "Option \"%s\" takes no value", userName(row).c_str());
        return VELK_ARGS_RESULT_ERROR;
      }
      // An option without an argument is recorded as the integer 1, however often it occurs.
      if (VELK_DB_SetIntValue(db, VELK_DB_FLAGS_DEFAULT, row->name, 1) < 0)
        return VELK_ARGS_RESULT_ERROR;
    }
  }
  int rv = checkMandatory(rows, counts);
  return rv < 0 ? rv : 0;
}

// Only outType 0 is accepted. The text is built completely before it is appended, so buf gets all
// of the help or none of it.
int VELK_Args_Usage(const VELK_ARGS *table, VELK_BUFFER *buf, int outType) {
  if (!table || !buf || outType != 0) return VELK_ERROR_INVALID;
  std::string text;
  for (const VELK_ARGS *row : tableRows(table)) {
    std::string forms = optionForms(row);
    if (forms.empty()) continue;
    text += "  " + forms + "\n";
    const char *description = row->longDescription ? row->longDescription : row->shortDescription;
    std::string_view rest(description ? description : "");
    while (!rest.empty()) {
      size_t nl = rest.find('\n');
      text += "        ";
      // Without a newline nl is npos and substr takes all that is left. Each line is indented on
      // its own, empty ones inside the text too; a newline at the very end adds no extra line.
      text += rest.substr(0, nl);
      text += '\n';
      rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    }
  }
  return VELK_Buffer_AppendString(buf, text.c_str()) < 0 ? VELK_ERROR_GENERIC : 0;
}
