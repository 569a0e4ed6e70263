/*
 * Checks translation lookup against a real gettext catalogue that is built in memory, written
 * below a temporary folder and selected through LC_MESSAGES and LANGUAGE. A key may carry a
 * context before its first bar, and that context must vanish when no translation is found. The
 * other tests cover how a domain is bound to a folder, which missing arguments are refused and
 * what the plain C locale reports.
 */
#include <gtest/gtest.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/i18n.h>
#include <velkano/stringlist.h>

#include <libintl.h>

#include <clocale>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "testsupport.h"

namespace {

// Copies the value in the host's byte order; gettext reads catalogues of either order.
void putWord(std::string &out, uint32_t value) { out.append(reinterpret_cast<const char *>(&value), 4); }

// A message catalogue file holding the given translations (ids in byte order, as required).
std::string catalogueBytes(std::map<std::string, std::string> messages) {
  // The empty id is the catalogue's own header entry, from which gettext learns the charset. It is
  // added before counting, and the map sorts it first.
  messages[""] = "Content-Type: text/plain; charset=UTF-8\n";
  const uint32_t count = static_cast<uint32_t>(messages.size());
  // Seven header words take 28 bytes, and each table entry takes 8 for a length and an offset. Two
  // messages plus the empty id put the tables at 28 and 52 and the texts at 76.
  const uint32_t originals = 28, translations = originals + 8 * count;
  uint32_t textOffset = translations + 8 * count;
  std::string header, originalTable, translationTable, texts;
  auto addText = [&](std::string &table, const std::string &text) {
    putWord(table, static_cast<uint32_t>(text.size()));
    putWord(table, textOffset);
    texts += text;
    texts += '\0';
    // The stored length leaves out the closing NUL, but the offset must step over it: "Hello"
    // stores 5 and advances by 6.
    textOffset += static_cast<uint32_t>(text.size() + 1);
  };
  // Both loops walk the same map, so entry n of one table belongs to entry n of the other.
  for (const auto &[id, text] : messages) addText(originalTable, id);
  for (const auto &[id, text] : messages) addText(translationTable, text);
  putWord(header, 0x950412de);
  putWord(header, 0);
  putWord(header, count);
  putWord(header, originals);
  putWord(header, translations);
  putWord(header, 0);
  putWord(header, 0);
  return header + originalTable + translationTable + texts;
}

// Messages of LC_MESSAGES in a non-"C" locale, with LANGUAGE selecting the catalogue.
class MessagesLocale {
public:
  explicit MessagesLocale(const char *language) : language_("LANGUAGE", language) {
    // Copied into a string because a later setlocale call may overwrite the returned text.
    saved_ = setlocale(LC_MESSAGES, nullptr);
    // gettext ignores LANGUAGE while the locale is "C", so another one has to be set.
    usable_ = setlocale(LC_MESSAGES, "C.UTF-8") != nullptr;
  }
  ~MessagesLocale() { setlocale(LC_MESSAGES, saved_.c_str()); }
  bool usable() const { return usable_; }

private:
  testsupport::ScopedEnv language_;
  std::string saved_;
  bool usable_ = false;
};

}  // namespace

TEST(VelkI18n, UntranslatedKeysLoseTheirContextPrefix) {
  const std::pair<const char *, const char *> cases[] = {
      {"Plain text", "Plain text"},
      {"JobStatus|new", "new"},
      {"BE_STATEMENT|Local Country", "Local Country"},
      {"A|B|C", "B|C"},
      {"Table|", ""},
      {"YYYY/MM/DD", "YYYY/MM/DD"},
  };
  // Only the part up to the first bar goes: "A|B|C" gives "B|C".
  for (const auto &[key, text] : cases) EXPECT_STREQ(text, VELK_I18N_Translate("velk-none", key));
  EXPECT_EQ(nullptr, VELK_I18N_Translate("velk-none", nullptr));
}

TEST(VelkI18n, UntranslatedTextOutlivesTheKey) {
  std::string key = "Context|Kept text";
  const char *text = VELK_I18N_Translate("velk-none", key.c_str());
  // A result pointing into the key would no longer read "Kept text" after this.
  key.assign("overwritten and longer than before, so the old storage is gone");
  key.shrink_to_fit();
  EXPECT_STREQ("Kept text", text);
}

TEST(VelkI18n, TranslatesFromABoundCatalogue) {
  testsupport::TempDir dir;
  const std::string folder = dir.path() + "/xx/LC_MESSAGES";
  std::filesystem::create_directories(folder);
  testsupport::writeFile(folder + "/velktest.mo",
                         catalogueBytes({{"Table|Name", "Tabellenname"}, {"Hello", "Hallo"}}));
  MessagesLocale locale("xx");
  if (!locale.usable()) GTEST_SKIP() << "no C.UTF-8 locale";
  ASSERT_EQ(0, VELK_I18N_BindTextDomain_Dir("velktest", dir.path().c_str()));
  ASSERT_EQ(0, VELK_I18N_BindTextDomain_Codeset("velktest", "UTF-8"));
  EXPECT_STREQ("Hallo", VELK_I18N_Translate("velktest", "Hello"));
  EXPECT_STREQ("Tabellenname", VELK_I18N_Translate("velktest", "Table|Name"));
  EXPECT_STREQ("Other", VELK_I18N_Translate("velktest", "Table|Other"));
}

TEST(VelkI18n, RelativeFolderLiesBelowTheInstallationPrefix) {
  char prefix[4096];
  ASSERT_EQ(0, VELK_Directory_GetPrefixDirectory(prefix, sizeof prefix));
  ASSERT_EQ(0, VELK_I18N_BindTextDomain_Dir("velkrel", "share/locale"));
  // A null folder makes bindtextdomain report the current binding without changing it.
  EXPECT_EQ(std::string(prefix) + "/share/locale", bindtextdomain("velkrel", nullptr));
  ASSERT_EQ(0, VELK_I18N_BindTextDomain_Dir("velkrel", "/opt/locale"));
  EXPECT_STREQ("/opt/locale", bindtextdomain("velkrel", nullptr));
}

TEST(VelkI18n, BindRefusesMissingArguments) {
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_I18N_BindTextDomain_Dir(nullptr, "/tmp"));
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_I18N_BindTextDomain_Dir("velktest", nullptr));
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_I18N_BindTextDomain_Codeset("velktest", nullptr));
}

TEST(VelkI18n, PlainCLocaleHasNoLocaleList) {
  const std::string saved = setlocale(LC_MESSAGES, nullptr);
  setlocale(LC_MESSAGES, "C");
  EXPECT_EQ(nullptr, VELK_I18N_GetCurrentLocaleList());
  setlocale(LC_MESSAGES, saved.c_str());
}
