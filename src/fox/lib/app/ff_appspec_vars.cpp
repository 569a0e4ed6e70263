/*
 * Turns an argument template into an argument line. The variables are copied into a working group,
 * and a recursive walk adds two mirrors of them, one percent-encoded and one for compose specs, so
 * that the template can name the form that suits the place. Values unfit for a compose spec are
 * collected on the way and refuse the expansion only when the template asks for them in that form.
 */
#include <app/ff_appspec_vars.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include <engine/be_utils.h>
#include <velkano/error.h>
#include <velkano/holders.h>

namespace {

constexpr const char *kUrlGroup = "url";
constexpr const char *kComposeGroup = "compose";

// Passed by reference through the whole recursion, so refused gathers the paths of all groups in
// the order of the walk.
struct Mirrors {
  VELK_DB_NODE *target;              // the expansion group that receives "url/…" and "compose/…"
  std::vector<std::string> refused;  // paths whose value cannot stand in a compose spec
};

// Copies every value below src (at path prefix) into the two mirror groups of the target.
void mirror(VELK_DB_NODE *src, const std::string &prefix, Mirrors &m) {
  for (VELK_DB_NODE *var = VELK_DB_GetFirstVar(src); var; var = VELK_DB_GetNextVar(var)) {
    const std::string path = prefix + VELK_DB_VariableName(var);
    const int count = VELK_DB_ValueCount(var, nullptr);
    for (int i = 0; i < count; i++) {
      const char *value = VELK_DB_GetCharValue(var, nullptr, i, nullptr);
      if (value == nullptr) continue;
      // The first value replaces what the mirror variable held and later ones are added to it, so
      // a variable with several values keeps them.
      const uint32_t flags = i == 0 ? VELK_DB_FLAGS_OVERWRITE_VARS : 0;
      VELK_DB_SetCharValue(m.target, flags, (std::string(kUrlGroup) + "/" + path).c_str(),
                           FF_AppSpec_PercentEncode(value).c_str());
      // The "url/" copy is already made, as an apostrophe is encoded there; the "compose/" copy
      // alone is left out.
      if (strchr(value, '\'') != nullptr) {
        m.refused.push_back(path);
        continue;
      }
      VELK_DB_SetCharValue(m.target, flags, (std::string(kComposeGroup) + "/" + path).c_str(), value);
    }
  }
  // The prefix grows with each level: the variable addressEmail in the group job gets the path
  // "job/addressEmail".
  for (VELK_DB_NODE *g = VELK_DB_GetFirstGroup(src); g; g = VELK_DB_GetNextGroup(g))
    mirror(g, prefix + VELK_DB_GroupName(g) + "/", m);
}

// Whether tmpl names the variable "$(compose/<path>" (case ignored), ended by ")", "?" or ":".
bool namesComposeVar(const char *tmpl, const std::string &path) {
  const std::string needle = std::string("$(") + kComposeGroup + "/" + path;
  for (const char *p = tmpl; (p = BE_Utils_StrCaseStr(p, needle.c_str())) != nullptr; p++) {
    // The character after the match must end the name, or the path "job/code" would be found in
    // "$(compose/job/codeText)". At the end of the template this reads its terminating zero.
    const char end = p[needle.size()];
    if (end == ')' || end == '?' || end == ':') return true;
  }
  return false;
}

}  // namespace

std::string FF_AppSpec_PercentEncode(const char *text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned bytes are needed for isalnum and for the shift below, as the bytes of a UTF-8
  // character are above 127. A null text gives an empty string. A space (0x20) becomes "%20", an
  // ampersand (0x26) "%26".
  for (const unsigned char *p = (const unsigned char *)text; p && *p; p++) {
    if (isalnum(*p) || strchr("-._~@/", *p) != nullptr) {
      out.push_back((char)*p);
    } else {
      out.push_back('%');
      out.push_back(kHex[*p >> 4]);
      out.push_back(kHex[*p & 15]);
    }
  }
  return out;
}

int FF_AppSpec_ExpandArguments(const char *tmpl, VELK_DB_NODE *vars, const char *fileName, VELK_BUFFER *line,
                               std::string *refusedPath) {
  // Works on a copy, so the caller's variables never receive the file name or the mirrors.
  velk::DbNodePtr args(vars ? VELK_DB_Group_dup(vars) : VELK_DB_Group_new("args"));
  if (fileName && !VELK_DB_VariableExists(args.get(), "fileName"))
    VELK_DB_SetCharValue(args.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "fileName", fileName);
  // The mirrors are built from a copy so that they never mirror themselves.
  velk::DbNodePtr source(VELK_DB_Group_dup(args.get()));
  // Groups of these names that came with vars are emptied, so nothing but the mirrored values can
  // stand in them.
  VELK_DB_ClearGroup(args.get(), kUrlGroup);
  VELK_DB_ClearGroup(args.get(), kComposeGroup);
  Mirrors m{args.get(), {}};
  mirror(source.get(), "", m);
  // An apostrophe matters only where the template uses the compose form: a subject with "O'Neil"
  // passes through a template that names "$(subject)". The first path in the order of the walk is
  // reported.
  for (const std::string &path : m.refused) {
    if (!namesComposeVar(tmpl, path)) continue;
    if (refusedPath) *refusedPath = path;
    return VELK_ERROR_BAD_DATA;
  }
  return BE_Utils_Replace_VarsInArgLine(tmpl, line, args.get());
}
