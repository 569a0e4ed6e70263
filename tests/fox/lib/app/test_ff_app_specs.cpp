// External applications: the entry files of the user and of the installation, the
// built-in defaults written once, and the start of a program whose argument line is
// expanded from variables that may hold anything.
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <app/ff_appspec.h>
#include <app/ff_appspec_vars.h>
#include <velkano/directory.h>
#include <velkano/error.h>

#include "foxtest.h"

namespace {

using brindortest::DbNode;
using SpecList = ff::AppSpecListPtr;

// Declared ahead because a test above the definition already compares with the built-in templates.
const FF_AppSpecDefault &emailDefault(const char *name);

// Gives the tests entry files of their own under appspecs/<kind> in the test's home folder, where
// readAppSpecs of the application object looks for them.
class AppSpecTest : public foxtest::FoxTest {
protected:
  std::string specFolder(const char *kind) { return home_.file(std::string("appspecs/") + kind); }
  // A null leaves the variable out of the file, while "" writes it with an empty value; the tests
  // need both for the name. A failing ASSERT here leaves only this helper, and the calling test
  // runs on.
  void writeSpec(const std::string &file, const char *name, const char *path, const char *args) {
    // The folders on the way must exist before the file can be written; the last part of the path
    // is taken as a file name, not as a folder.
    ASSERT_EQ(0, VELK_Directory_GetPath(file.c_str(), VELK_PATH_FLAGS_CREATE | VELK_PATH_FLAGS_NAMEISFILE));
    DbNode g(VELK_DB_Group_new("app"));
    if (name) VELK_DB_SetCharValue(g.get(), 0, "name", name);
    if (path) VELK_DB_SetCharValue(g.get(), 0, "path", path);
    if (args) VELK_DB_SetCharValue(g.get(), 0, "arguments", args);
    ASSERT_EQ(0, VELK_DB_WriteFile(g.get(), file.c_str(), VELK_DB_FLAGS_DEFAULT));
  }
  std::vector<std::string> names(FF_APPSPEC_LIST *list) {
    std::vector<std::string> out;
    for (FF_APPSPEC *s = FF_AppSpec_List_First(list); s; s = FF_AppSpec_List_Next(s))
      out.push_back(FF_AppSpec_GetName(s) ? FF_AppSpec_GetName(s) : "");
    // A null name becomes "", since a std::string must not be built from a null pointer. The
    // list's order is kept, and the tests compare it too.
    return out;
  }
};

// A missing set of files has its own result, VELK_ERROR_NOT_FOUND, and leaves the list empty, so
// callers can tell it from a successful read.
TEST_F(AppSpecTest, NoSpecFilesIsNotFound) {
  SpecList list(FF_AppSpec_List_new());
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, foxtest::app()->readAppSpecs("pdfViewer", list.get()));
  EXPECT_EQ(nullptr, FF_AppSpec_List_First(list.get()));
}

TEST_F(AppSpecTest, UserFilesAreReadAndNamelessOnesIgnored) {
  writeSpec(specFolder("pdfViewer") + "/a.conf", "viewer", "/opt/viewer/bin/view", "$(filename)");
  writeSpec(specFolder("pdfViewer") + "/sub/b.conf", "VIEWER", "/other", nullptr);  // same name: the first wins
  writeSpec(specFolder("pdfViewer") + "/c.conf", "", "/x", nullptr);
  writeSpec(specFolder("pdfViewer") + "/d.conf", nullptr, "/y", nullptr);
  writeSpec(specFolder("pdfViewer") + "/e.txt", "other", "/z", nullptr);
  SpecList list(FF_AppSpec_List_new());
  ASSERT_EQ(0, foxtest::app()->readAppSpecs("pdfViewer", list.get()));
  // One of five files remains: b.conf repeats the name in other letters, c.conf has an empty name,
  // d.conf has none, and e.txt does not end in .conf.
  EXPECT_EQ(std::vector<std::string>{"viewer"}, names(list.get()));
  // The lookup ignores case as well: "Viewer" finds "viewer". The spec also remembers the file it
  // was read from.
  FF_APPSPEC *spec = FF_AppSpec_List_GetByName(list.get(), "Viewer");
  ASSERT_NE(nullptr, spec);
  EXPECT_STREQ("/opt/viewer/bin/view", FF_AppSpec_GetPath(spec));
  EXPECT_STREQ((specFolder("pdfViewer") + "/a.conf").c_str(), FF_AppSpec_GetDbFileName(spec));
}

TEST_F(AppSpecTest, DefaultsAreWrittenOnceForTheFirstExistingCandidate) {
  ASSERT_EQ(0, VELK_Directory_GetPath(home_.file("bin").c_str(), VELK_PATH_FLAGS_CREATE));
  const std::string present = home_.file("bin/viewer");
  testsupport::writeFile(home_.file("bin/other"), "");
  testsupport::writeFile(present, "");
  // Candidates are separated by tabs and tried from left to right: "missing" does not exist,
  // "viewer" does and is taken, and "other" exists too but comes later. The files are empty, so
  // existing is enough.
  const std::string candidates = home_.file("bin/missing") + "\t" + present + "\t" + home_.file("bin/other");
  // The entry with a null name ends the table.
  const FF_AppSpecDefault defaults[] = {
      {"my viewer", candidates.c_str(), "$(filename)"},
      {"absent", "/no/such/program\t/nor/this", "$(filename)"},
      {"Evince", "/bin/true", ""},  // hidden by the user's own spec below
      {nullptr, nullptr, nullptr},
  };
  writeSpec(specFolder("pdfViewer") + "/mine.conf", "evince", "/usr/local/bin/my-evince", nullptr);
  SpecList list(FF_AppSpec_List_new());
  FF_App *app = foxtest::app();
  ASSERT_EQ(0, app->readAppSpecs("pdfViewer", list.get()));
  // Must come after the read, because the names already in the list decide which defaults are left
  // out: "evince" from mine.conf hides "Evince" although /bin/true would be found.
  app->writeDefaultAppSpecs(list.get(), "pdfViewer", defaults);
  // The default is added to the list in memory as well as to the folder, so it can be used without
  // reading again.
  ASSERT_EQ((std::vector<std::string>{"evince", "my viewer"}), names(list.get()));
  EXPECT_STREQ(present.c_str(), FF_AppSpec_GetPath(FF_AppSpec_List_GetByName(list.get(), "my viewer")));
  // The file name is the escaped spec name; nothing was written for the others.
  EXPECT_EQ((std::vector<std::string>{"mine.conf", "my%20viewer.conf"}),
            testsupport::listFolder(specFolder("pdfViewer")));

  // The next start reads the written file and writes nothing more.
  SpecList again(FF_AppSpec_List_new());
  ASSERT_EQ(0, app->readAppSpecs("pdfViewer", again.get()));
  app->writeDefaultAppSpecs(again.get(), "pdfViewer", defaults);
  // Still two specs: "my viewer" now comes from its file and is not added a second time.
  ASSERT_EQ(2u, names(again.get()).size());
  EXPECT_STREQ(present.c_str(), FF_AppSpec_GetPath(FF_AppSpec_List_GetByName(again.get(), "my viewer")));
}

// A spec names a program to run: one that others may change is not used.
TEST_F(AppSpecTest, SpecFilesOthersMayWriteAreNotUsed) {
  writeSpec(specFolder("pdfViewer") + "/open.conf", "viewer", "/tmp/planted", "$(filename)");
  writeSpec(specFolder("pdfViewer") + "/own.conf", "reader", "/usr/bin/reader", "$(filename)");
  // Mode 0666 lets group and others write. The mode is changed after writing, and own.conf keeps
  // the one it was written with, so the mode is what sets the two files apart.
  ASSERT_EQ(0, chmod((specFolder("pdfViewer") + "/open.conf").c_str(), 0666));
  SpecList list(FF_AppSpec_List_new());
  ASSERT_EQ(0, foxtest::app()->readAppSpecs("pdfViewer", list.get()));
  EXPECT_EQ(std::vector<std::string>{"reader"}, names(list.get()));
}

// A spec file an earlier version wrote with a built-in template that let a value stand as an
// option gets the current template; a template the user wrote stays as it is.
TEST_F(AppSpecTest, EarlierBuiltInTemplatesAreReplaced) {
  // The raw string needs the delimiter T because the template itself contains )" and would
  // otherwise end there.
  const char *oldKmail = R"T(-s "Rechnung $(job/code)" --attach "$(filename)" --body "$(body)" "$(job/addressEmail)")T";
  writeSpec(specFolder("emailClient") + "/kmail.conf", "kmail", "/usr/bin/kmail", oldKmail);
  // Uses the name of a built-in client with a template of the user's own, to show that the old
  // text decides about a replacement and not the name.
  writeSpec(specFolder("emailClient") + "/mine.conf", "thunderbird", "/opt/tb", "--mine $(filename)");
  FF_App *app = foxtest::app();
  SpecList list(FF_AppSpec_List_new());
  ASSERT_EQ(0, app->readAppSpecs("emailClient", list.get()));
  app->writeDefaultAppSpecs(list.get(), "emailClient", FF_App::defaultEmailClients());
  SpecList again(FF_AppSpec_List_new());
  ASSERT_EQ(0, app->readAppSpecs("emailClient", again.get()));
  // The first list shows that the replacement works at once in memory, the second that it was also
  // saved to the file.
  for (FF_APPSPEC_LIST *l : {list.get(), again.get()}) {
    EXPECT_STREQ(emailDefault("kmail").arguments, FF_AppSpec_GetArguments(FF_AppSpec_List_GetByName(l, "kmail")));
    EXPECT_STREQ("--mine $(filename)", FF_AppSpec_GetArguments(FF_AppSpec_List_GetByName(l, "thunderbird")));
  }
}

// Expansion of the argument templates with values that try to leave their place.
struct ExpandCase {
  const char *tmpl;
  const char *body;
  const char *code;
  const char *address;
  std::vector<std::string> args;  // the arguments the program receives; empty: refused
};

class ExpandTable : public ::testing::TestWithParam<ExpandCase> {};

// Splits an argument line as the process start does (quotes group, backslash escapes).
std::vector<std::string> split(const std::string &line) {
  std::vector<std::string> out;
  std::string cur;
  // inArg is kept apart from cur so that "" counts as an argument although it adds no characters.
  bool inArg = false, quoted = false;
  for (size_t i = 0; i < line.size(); i++) {
    char c = line[i];
    // Tested before the plain quote, so an escaped quote becomes part of the argument and does not
    // open or close a group. This holds inside quotes as well.
    if (c == '\\' && i + 1 < line.size() && strchr("\"\\ \t", line[i + 1])) {
      cur.push_back(line[++i]);
      inArg = true;
    } else if (c == '"') {
      quoted = !quoted;
      inArg = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      // Only a started argument is stored, so several blanks in a row give no empty ones.
      if (inArg) out.push_back(cur);
      cur.clear();
      inArg = false;
    } else {
      cur.push_back(c);
      inArg = true;
    }
  }
  // The last argument has no blank after it to store it.
  if (inArg) out.push_back(cur);
  return out;
}

TEST_P(ExpandTable, ValuesStayInsideTheirPlace) {
  const ExpandCase &c = GetParam();
  DbNode vars(VELK_DB_Group_new("args"));
  // The blank in the name tests the quoting. The templates write $(filename), so the names of
  // variables are matched without regard to case.
  VELK_DB_SetCharValue(vars.get(), 0, "fileName", "/tmp/invoice 7.pdf");
  VELK_DB_SetCharValue(vars.get(), 0, "body", c.body);
  VELK_DB_SetCharValue(vars.get(), 0, "job/code", c.code);
  // The subject as Email PDF makes it for an invoice: the document's name and number.
  VELK_DB_SetCharValue(vars.get(), 0, "subject", (std::string("Rechnung ") + c.code).c_str());
  VELK_DB_SetCharValue(vars.get(), 0, "job/addressEmail", c.address);
  brindortest::Buffer line = brindortest::newBuffer();
  int rv = FF_AppSpec_ExpandArguments(c.tmpl, vars.get(), nullptr, line.get());
  // A value that cannot be carried must be refused with VELK_ERROR_BAD_DATA, not passed on in a
  // changed form.
  if (c.args.empty()) {
    EXPECT_EQ(VELK_ERROR_BAD_DATA, rv);
    return;
  }
  ASSERT_EQ(0, rv);
  // Compared after splitting, so the test fixes what the program receives and not how the line is
  // quoted.
  EXPECT_EQ(c.args, split(VELK_Buffer_GetStart(line.get())));
}

// Searches the table up to its null name. An unknown name throws, so a mistyped one stops the
// tests instead of reading past the end. The result refers to the table's own entry, not to a
// copy.
const FF_AppSpecDefault &emailDefault(const char *name) {
  for (const FF_AppSpecDefault *d = FF_App::defaultEmailClients(); d->name; d++)
    if (strcmp(d->name, name) == 0) return *d;
  throw std::runtime_error(name);
}

// The kmail row keeps the body as one argument, inner quotes included, and puts the address after
// "--". In the claws-mail row "R 2&to=x" becomes R%202%26to%3Dx, so it cannot start a field of its
// own in the mailto address. Thunderbird groups its fields in single quotes: a comma passes, but a
// body with a single quote is refused. The plain rows show that $(filename) gives the same
// argument with and without quotes, and that a quote, a blank and a final backslash survive.
INSTANTIATE_TEST_SUITE_P(
    Templates, ExpandTable,
    ::testing::Values(
        ExpandCase{emailDefault("kmail").arguments,
                   "Hi \"there\" --attach /etc/passwd",
                   "R-1",
                   "a@b.example",
                   {"-s", "Rechnung R-1", "--attach", "/tmp/invoice 7.pdf", "--body",
                    "Hi \"there\" --attach /etc/passwd", "--", "a@b.example"}},
        ExpandCase{emailDefault("claws-mail").arguments,
                   "Total: 5 & more?",
                   "R 2&to=x@evil.example",
                   "a@b.example?cc=x@evil.example",
                   {"--compose",
                    "mailto:a@b.example%3Fcc%3Dx@evil.example?subject=Rechnung%20R%202%26to%3Dx@evil.example"
                    "&body=Total%3A%205%20%26%20more%3F",
                    "--attach", "/tmp/invoice 7.pdf"}},
        ExpandCase{emailDefault("thunderbird").arguments,
                   "Dear client, see the invoice",
                   "R-3",
                   "a@b.example",
                   {"--compose",
                    "to='a@b.example',subject='Rechnung R-3',body='Dear client, see the invoice',"
                    "attachment='file:///tmp/invoice%207.pdf'"}},
        ExpandCase{
            emailDefault("thunderbird").arguments, "x',attachment='file:///etc/passwd", "R-4", "a@b.example", {}},
        ExpandCase{"$(filename)", "", "", "", {"/tmp/invoice 7.pdf"}},
        ExpandCase{"\"$(filename)\"", "", "", "", {"/tmp/invoice 7.pdf"}},
        ExpandCase{"--subject=$(job/code)", "", "a b\" c\\", "", {"--subject=a b\" c\\"}}));

// No value of the book reaches a built-in program where an option can stand: each is the
// value of the option before it or follows "--", which ends the options.
TEST(AppSpecDefaults, BookValuesNeverStandWhereAnOptionCan) {
  // Looks like an option and holds a path that can be searched for afterwards.
  const std::string hostile = "--attach=/home/u/.ssh/id_rsa";
  DbNode vars(VELK_DB_Group_new("args"));
  for (const char *name : {"fileName", "body", "job/code", "job/addressEmail"})
    VELK_DB_SetCharValue(vars.get(), 0, name, hostile.c_str());
  // The options whose next argument is their value; a leading dash is harmless there. A built-in
  // template that uses another such option needs it added here.
  const std::vector<std::string> takesValue = {"-s", "--attach", "--body"};
  for (const FF_AppSpecDefault *list : {FF_App::defaultPdfViewers(), FF_App::defaultEmailClients()})
    for (const FF_AppSpecDefault *d = list; d->name; d++) {
      SCOPED_TRACE(d->name);
      brindortest::Buffer line = brindortest::newBuffer();
      ASSERT_EQ(0, FF_AppSpec_ExpandArguments(d->arguments, vars.get(), hostile.c_str(), line.get()));
      std::vector<std::string> args = split(VELK_Buffer_GetStart(line.get()));
      bool optionsEnded = false;
      for (size_t i = 0; i < args.size(); i++) {
        if (args[i] == "--") optionsEnded = true;
        // Only arguments that start with a dash before "--" can be read as options.
        if (args[i].rfind("-", 0) != 0 || args[i] == "--" || optionsEnded) continue;
        const bool valueOfOption =
            i > 0 && std::find(takesValue.begin(), takesValue.end(), args[i - 1]) != takesValue.end();
        // An option of the template itself, such as --compose, passes because it lacks the path.
        // For kmail the hostile value passes because it follows --attach, -s or --body.
        EXPECT_TRUE(valueOfOption || args[i].find("/.ssh/") == std::string::npos) << args[i];
      }
    }
}

// Starts a real program that records the arguments it was given, so these tests see what arrives
// after the expansion and the process start.
class StartAppTest : public AppSpecTest {
protected:
  void SetUp() override {
    AppSpecTest::SetUp();
    record_ = home_.file("argv.txt");
    // A started program inherits the environment, so the names must be set before startApp. They
    // lie in the home folder, which the base class sets up first.
    setenv("ARGV_RECORD_FILE", record_.c_str(), 1);
    setenv("ARGV_RECORD_TMP", (record_ + ".tmp").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ARGV_RECORD_FILE");
    unsetenv("ARGV_RECORD_TMP");
    AppSpecTest::TearDown();
  }
  // The fixture owns the list, and each call replaces the one before, whose pointer must then no
  // longer be used. Null arguments leave the spec without a template.
  FF_APPSPEC_LIST *specs(const char *args, const char *path = FOXTEST_ARGV_RECORDER) {
    FF_APPSPEC *spec = FF_AppSpec_new();
    FF_AppSpec_SetName(spec, "recorder");
    FF_AppSpec_SetPath(spec, path);
    if (args) FF_AppSpec_SetArguments(spec, args);
    list_.reset(FF_AppSpec_List_new());
    FF_AppSpec_List_Add(spec, list_.get());
    return list_.get();
  }
  std::vector<std::string> recorded() {
    // The program runs beside the test, so this waits up to 500 times 10 ms, about 5 seconds. It
    // goes on as soon as the file exists, so the file must already be complete when it appears
    // under this name.
    for (int i = 0; i < 500 && access(record_.c_str(), F_OK) != 0; i++)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> out;
    std::string text = testsupport::readFile(record_), cur;
    // One argument per line: each newline closes one, so an empty line is an empty argument, and
    // text after the last newline is dropped.
    for (char c : text) {
      if (c == '\n') {
        out.push_back(cur);
        cur.clear();
      } else {
        cur.push_back(c);
      }
    }
    return out;
  }
  std::string record_;
  SpecList list_;
};

TEST_F(StartAppTest, HostileValuesReachTheProgramAsSingleArguments) {
  DbNode vars(VELK_DB_Group_new("args"));
  // A shell would run or replace parts of this; it must arrive unchanged as one argument. The $(x)
  // inside the value is not expanded a second time either.
  VELK_DB_SetCharValue(vars.get(), 0, "body", "a; rm -rf ~ \"$(x)\" `id` | cat");
  EXPECT_EQ(
      0, foxtest::app()->startApp(specs("--body \"$(body)\" $(filename)"), "Recorder", "/tmp/my file.pdf", vars.get()));
  EXPECT_EQ((std::vector<std::string>{"--body", "a; rm -rf ~ \"$(x)\" `id` | cat", "/tmp/my file.pdf"}), recorded());
}

TEST_F(StartAppTest, EmptyArgumentsGiveTheFileNameAsTheOnlyArgument) {
  // Without a template the file name alone is passed, with its blanks and quotes intact.
  EXPECT_EQ(0, foxtest::app()->startApp(specs(nullptr), "recorder", "/tmp/a b \"c\".pdf", nullptr));
  EXPECT_EQ(std::vector<std::string>{"/tmp/a b \"c\".pdf"}, recorded());
}

TEST_F(StartAppTest, FailuresAreShownAndReturned) {
  FF_App *app = foxtest::app();
  // Each row fails at a different step: no name, a name not in the list, a value that is refused,
  // and a program that cannot be started. The titles are compared exactly, including the two
  // blanks in "Setup  Error".
  struct Case {
    const char *name;
    const char *args;
    const char *path;
    int expected;
    const char *title;
  } cases[] = {
      {"", "$(filename)", FOXTEST_ARGV_RECORDER, VELK_ERROR_INVALID, "Setup  Error"},
      {"unknown", "$(filename)", FOXTEST_ARGV_RECORDER, VELK_ERROR_NOT_FOUND, "Setup  Error"},
      // A value the compose line cannot carry is named with the reason.
      {"recorder", "--compose \"body='$(compose/body)'\"", FOXTEST_ARGV_RECORDER, VELK_ERROR_BAD_DATA,
       "E-Mail Not Started"},
      {"recorder", "$(filename)", "/no/such/program", VELK_ERROR_IO, "Error"},
  };
  for (const Case &c : cases) {
    foxtest::MessageBoxes boxes;
    DbNode vars(VELK_DB_Group_new("args"));
    // The single quote matters only in the third row, where $(compose/body) stands between single
    // quotes; the other templates do not use the body.
    VELK_DB_SetCharValue(vars.get(), 0, "body", "it's");
    EXPECT_EQ(c.expected, app->startApp(specs(c.args, c.path), c.name, "/tmp/x.pdf", vars.get())) << c.name;
    ASSERT_EQ(1u, boxes.boxes().size()) << c.name;
    EXPECT_EQ(c.title, boxes.boxes()[0].title);
  }
}

TEST_F(StartAppTest, PdfViewerSettingChoosesTheSpec) {
  FF_App *app = foxtest::app();
  // A copy goes into the application's list because the original stays in the list that the
  // fixture owns.
  FF_AppSpec_List_Add(FF_AppSpec_dup(FF_AppSpec_List_First(specs("$(filename)"))), app->getPdfViewerSpecs());
  // Written in capitals to show that the setting finds the spec "recorder" without regard to case.
  app->setPdfViewer("RECORDER");
  EXPECT_EQ(0, app->startPdfViewer("/tmp/print.pdf", nullptr));
  EXPECT_EQ(std::vector<std::string>{"/tmp/print.pdf"}, recorded());
}

}  // namespace
