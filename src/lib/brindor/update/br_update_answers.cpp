// The update server's answers read: the release list and a release description. Pure
// parsing, without the network, so that they can be tried on any bytes.
#include <strings.h>

#include <string>
#include <vector>

#include <velkano/buffer.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/i18n.h>
#include <velkano/logger.h>
#include <velkano/stringlist.h>

#include "update/br_update_p.h"

namespace br_update {

namespace {

// Drops control characters from the texts of a description the server gave, so that
// printing or showing them cannot drive the user's terminal; the change log keeps its
// line breaks.
void makePrintable(BR_UPDATE_RELEASE *release) {
  using Getter = const char *(*)(const BR_UPDATE_RELEASE *);
  using Setter = void (*)(BR_UPDATE_RELEASE *, const char *);
  const struct {
    Getter get;
    Setter set;
    bool keepLineBreaks;
  } texts[] = {
      {BR_UpdateRelease_GetName, BR_UpdateRelease_SetName, false},
      {BR_UpdateRelease_GetSystem, BR_UpdateRelease_SetSystem, false},
      {BR_UpdateRelease_GetArchitecture, BR_UpdateRelease_SetArchitecture, false},
      {BR_UpdateRelease_GetUrl, BR_UpdateRelease_SetUrl, false},
      {BR_UpdateRelease_GetChangeLog, BR_UpdateRelease_SetChangeLog, true},
  };
  for (const auto &t : texts) {
    const char *text = t.get(release);
    if (text) t.set(release, printable(text, t.keepLineBreaks).c_str());
  }
}

}  // namespace

std::string printable(const std::string &text, bool keepLineBreaks) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); i++) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      i++;  // a C1 control in UTF-8
      continue;
    }
    if ((c < 0x20 && !(keepLineBreaks && (c == '\n' || c == '\t'))) || c == 0x7f) continue;
    out += text[i];
  }
  return out;
}

const char *tr(const char *text) { return VELK_I18N_Translate("brindor", text); }

int newerEntriesOfList(const char *answer, size_t len, const std::string &installed, std::vector<std::string> &newer) {
  const std::string text(answer, len);
  velk::StringListPtr entries(VELK_StringList_fromString(text.c_str(), "\n,", 1));
  bool seenInstalled = false;
  bool anyEntry = false;
  for (VELK_STRINGLISTENTRY *e = entries ? VELK_StringList_FirstEntry(entries.get()) : nullptr; e;
       e = VELK_StringListEntry_Next(e)) {
    std::string entry = VELK_StringListEntry_Data(e);
    // A list written with CR LF line ends still names the same versions.
    while (!entry.empty() && (entry.back() == '\r' || entry.back() == ' ')) entry.pop_back();
    while (!entry.empty() && entry.front() == ' ') entry.erase(0, 1);
    if (entry.empty()) continue;
    anyEntry = true;
    if (seenInstalled && !readsAsVersion(entry)) {
      VELK_LOG_WARN(BR_UPDATE_LOGDOMAIN, "The list entry \"%s\" is no version, left out", printable(entry).c_str());
    } else if (seenInstalled) {
      VELK_LOG_INFO(BR_UPDATE_LOGDOMAIN, "Version \"%s\" is newer than \"%s\", adding", printable(entry).c_str(),
                    installed.c_str());
      newer.push_back(entry);
    } else if (strcasecmp(entry.c_str(), installed.c_str()) == 0) {
      seenInstalled = true;
    } else {
      VELK_LOG_INFO(BR_UPDATE_LOGDOMAIN, "Version \"%s\" is older than \"%s\", ignoring", printable(entry).c_str(),
                    installed.c_str());
    }
  }
  if (!anyEntry) {
    VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "No releases found");
    return VELK_ERROR_BAD_DATA;
  }
  if (!seenInstalled) {
    VELK_LOG_ERROR(BR_UPDATE_LOGDOMAIN, "This release (%s) is not in the list", installed.c_str());
    VELK_Gui_ProgressLog2(0, VELK_LoggerLevel_Error, tr("This release (%s) is not in the list"), installed.c_str());
    return VELK_ERROR_NOT_FOUND;
  }
  return 0;
}

bool readsAsVersion(const std::string &entry) {
  // Each of the five numbers ends at its separator; the last at the end of the entry.
  static const char kSeparators[] = {'.', '.', '.', '-', '\0'};
  size_t at = 0;
  for (char separator : kSeparators) {
    const size_t start = at;
    while (at < entry.size() && entry[at] >= '0' && entry[at] <= '9') at++;
    // At most 9 digits without leading zeros beyond a single "0" keep the number below 2^31.
    if (at == start || at - start > 9 || (entry[start] == '0' && at - start > 1)) return false;
    if (separator == '\0') return at == entry.size();
    if (at >= entry.size() || entry[at] != separator) return false;
    at++;
  }
  return false;
}

BR_UPDATE_RELEASE *releaseOfDescription(const char *answer, uint32_t len, std::string *why) {
  velk::DbNodePtr tree(VELK_DB_Group_new("release"));
  velk::BufferPtr reason = velk::newBuffer(64);
  if (VELK_DB_ParseFromString(tree.get(), answer, len, 0x10f80000, reason.get()) < 0) {
    if (why) *why = printable(VELK_Buffer_GetStart(reason.get()));
    return nullptr;
  }
  BR_UPDATE_RELEASE *release = BR_UpdateRelease_fromDb(tree.get());
  if (release) makePrintable(release);
  else if (why) *why = "no release described";
  return release;
}

}  // namespace br_update
