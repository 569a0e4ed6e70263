#pragma once
// Expansion of an external application's argument template.
#include <string>

#include <velkano/buffer.h>
#include <velkano/dbnode.h>

// Appends the argument line of tmpl with the variables of vars (may be NULL; "fileName" is
// set from fileName when vars has none). Every value stays inside the argument in which its
// variable stands. Besides the variables themselves the template may name:
// - "url/<name>": the value percent-encoded for a URL (letters, digits, "-._~@/" kept);
// - "compose/<name>": the value for a single-quoted field of a comma-separated compose
//   spec; a value holding a single quote cannot be carried there and is refused.
// → 0, VELK_ERROR_BAD_DATA for a refused value (its variable's path, "body" or
// "job/addressEmail", then in *refusedPath when given) or a bad date, or another negative code.
int FF_AppSpec_ExpandArguments(const char *tmpl, VELK_DB_NODE *vars, const char *fileName, VELK_BUFFER *line,
                               std::string *refusedPath = nullptr);

// The percent-encoded form of text (the "url/" form above).
std::string FF_AppSpec_PercentEncode(const char *text);
