#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/i18n.h>
#include <velkano/stringlist.h>

#include <libintl.h>

#include <climits>
#include <clocale>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

namespace {

// Untranslated texts handed out; kept for the process so the pointers stay valid.
const char *internText(const std::string &text) {
  static std::mutex internMutex;
  static auto &texts = *new std::unordered_set<std::string>;  // never destroyed
  std::lock_guard<std::mutex> lock(internMutex);
  return texts.insert(text).first->c_str();
}

// Folder for bindtextdomain: a relative folder is taken below the installation prefix;
// empty when the prefix is unknown.
std::string catalogueFolder(const char *folder) {
  if (folder[0] == '/') return folder;
  char prefix[PATH_MAX];
  if (VELK_Directory_GetPrefixDirectory(prefix, sizeof prefix) < 0) return std::string();
  std::string path = prefix;
  if (path.back() != '/') path += '/';
  return path + folder;
}

}  // namespace

int VELK_I18N_BindTextDomain_Dir(const char *domain, const char *folder) {
  if (!domain || !folder || !*folder) return VELK_ERROR_INVALID;
  const std::string path = catalogueFolder(folder);
  if (path.empty()) return VELK_ERROR_NOT_FOUND;
  return bindtextdomain(domain, path.c_str()) ? 0 : VELK_ERROR_GENERIC;
}

int VELK_I18N_BindTextDomain_Codeset(const char *domain, const char *codeset) {
  if (!domain || !codeset) return VELK_ERROR_INVALID;
  return bind_textdomain_codeset(domain, codeset) ? 0 : VELK_ERROR_GENERIC;
}

const char *VELK_I18N_Translate(const char *domain, const char *key) {
  if (!key) return nullptr;
  const char *translated = dgettext(domain, key);
  if (translated != key && strcmp(translated, key) != 0) return translated;
  // No translation: drop a context prefix such as "Table|" (up to the first "|").
  const char *bar = strchr(key, '|');
  return internText(bar ? bar + 1 : key);
}

VELK_STRINGLIST *VELK_I18N_GetCurrentLocaleList(void) {
  const char *current = setlocale(LC_MESSAGES, nullptr);
  if (!current || !*current || strcmp(current, "C") == 0 || strncmp(current, "C.", 2) == 0 ||
      strcmp(current, "POSIX") == 0)
    return nullptr;
  // "ll_CC.codeset@modifier" → itself, without modifier, without codeset, the language.
  std::string name = current;
  VELK_STRINGLIST *list = VELK_StringList_new();
  VELK_StringList_AppendString(list, name.c_str(), 0, 1);
  const size_t at = name.find('@');
  if (at != std::string::npos) name.erase(at);
  VELK_StringList_AppendString(list, name.c_str(), 0, 1);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.erase(dot);
  VELK_StringList_AppendString(list, name.c_str(), 0, 1);
  const size_t underscore = name.find('_');
  if (underscore != std::string::npos) name.erase(underscore);
  VELK_StringList_AppendString(list, name.c_str(), 0, 1);
  return list;
}
