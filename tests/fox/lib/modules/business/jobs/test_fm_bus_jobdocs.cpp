// A job's saved document from the task page: its path below the user data folder, and the
// PDF viewer and e-mail client started on it, both a program that records its arguments;
// the variables they receive, the e-mail body from the partner's invoice template, and
// document names that would leave the folder.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <app/ff_appspec.h>
#include <engine/be_engine.h>
#include <modules/business/fm_bus_jobdocs.h>
#include <print/br_print_table_descr.h>
#include <velkano/buffer.h>
#include <velkano/error.h>

#include "business_documents.h"
#include "jobpage_fixture.h"

namespace {

using jobtest::JobPageTest;
using BusJobdocsPage = FM_BusinessTaskPage;

std::string userData() { return BE_GetUserDataFolder(); }

struct PathCase {
  int type;
  const char *docName;
  int rv;
  const char *below;  // the path below the user data folder
};

class DocumentPath : public foxtest::FoxTest {};

TEST_F(DocumentPath, UsesOnlyTheLastComponentOfTheName) {
  const PathCase cases[] = {
      {BE_Job_Type_Invoice, "inv-7.pdf", 0, "/documents/saved/invoice/inv-7.pdf"},
      {BE_Job_Type_Invoice, "archive/2026/inv-7.pdf", 0, "/documents/saved/invoice/inv-7.pdf"},
      {BE_Job_Type_Invoice, "../../../etc/passwd", 0, "/documents/saved/invoice/passwd"},
      {BE_Job_Type_Offer, "/abs/o 1.pdf", 0, "/documents/saved/offer/o 1.pdf"},
      {BE_Job_Type_None, "x.pdf", 0, "/documents/saved/none/x.pdf"},
      {BE_Job_Type_Invoice, nullptr, VELK_ERROR_NOT_FOUND, nullptr},
      {BE_Job_Type_Invoice, "", VELK_ERROR_NOT_FOUND, nullptr},
      {BE_Job_Type_Invoice, ".", VELK_ERROR_BAD_DATA, nullptr},
      {BE_Job_Type_Invoice, "..", VELK_ERROR_BAD_DATA, nullptr},
      {BE_Job_Type_Invoice, "a/..", VELK_ERROR_BAD_DATA, nullptr},
      {BE_Job_Type_Invoice, "a/.", VELK_ERROR_BAD_DATA, nullptr},
      {BE_Job_Type_Invoice, "a/", VELK_ERROR_BAD_DATA, nullptr},
      {BE_Job_Type_Invoice, "/", VELK_ERROR_BAD_DATA, nullptr},
  };
  for (const PathCase &c : cases) {
    velk::BufferPtr path = velk::newBuffer(64);
    EXPECT_EQ(c.rv, fmJobDocumentPath(c.type, c.docName, path.get())) << brindortest::text(c.docName);
    EXPECT_EQ(c.below ? userData() + c.below : "", brindortest::text(path.get())) << brindortest::text(c.docName);
  }
}

class JobDocsTest : public JobPageTest {
protected:
  void SetUp() override {
    JobPageTest::SetUp();
    record_ = home_.file("argv.txt");
    setenv("ARGV_RECORD_FILE", record_.c_str(), 1);
    setenv("ARGV_RECORD_TMP", (record_ + ".tmp").c_str(), 1);
    invoiceId_ = addJob(false, BE_Job_Type_Invoice, "119.00", 0, "R-7");
    ASSERT_EQ(0, bizdocs::writeSender());
    // The invoice's saved document, as Create PDF leaves it.
    std::filesystem::create_directories(std::filesystem::path(invoicePath()).parent_path());
    std::ofstream(invoicePath()) << "%PDF-1.4\n";
  }
  void TearDown() override {
    unsetenv("ARGV_RECORD_FILE");
    unsetenv("ARGV_RECORD_TMP");
    JobPageTest::TearDown();
  }

  // The recording program as the chosen viewer and e-mail client, with these arguments.
  void useRecorder(const char *viewerArgs, const char *emailArgs) {
    FF_App *app = foxtest::app();
    for (FF_APPSPEC_LIST *list : {app->getPdfViewerSpecs(), app->getEmailClientSpecs()}) {
      FF_APPSPEC *spec = FF_AppSpec_List_GetByName(list, "recorder");
      if (spec == nullptr) {
        spec = FF_AppSpec_new();
        FF_AppSpec_SetName(spec, "recorder");
        FF_AppSpec_SetPath(spec, FOXTEST_ARGV_RECORDER);
        FF_AppSpec_List_Add(spec, list);
      }
      FF_AppSpec_SetArguments(spec, list == app->getPdfViewerSpecs() ? viewerArgs : emailArgs);
    }
    app->setPdfViewer("recorder");
    app->setEmailClient("recorder");
  }
  void setDocName(uint32_t jobId, const char *docName) {
    be::JobPtr job = storedJob(jobId);
    BE_Job_SetDocName(job.get(), docName);
    ASSERT_EQ(0, BE_Book_WriteJob(book_.get(), BE_BOOK_TABLE_TYPE_JOB, job.get(), 1));
  }
  // Runs the command on the job's row → the arguments the program received; none when
  // nothing was started (the log names every start).
  std::vector<std::string> run(uint32_t jobId, FXSelector id) {
    unlink(record_.c_str());
    pick(false, jobId);
    brindortest::LogCapture log;
    command(false, id);
    if (!log.contains(VELK_LoggerLevel_Info, "Started app")) return {};
    for (int i = 0; i < 500 && access(record_.c_str(), F_OK) != 0; i++)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> out;
    std::string cur;
    for (char ch : testsupport::readFile(record_)) {
      if (ch == '\n') {
        out.push_back(cur);
        cur.clear();
      } else {
        cur.push_back(ch);
      }
    }
    return out;
  }
  void setOwnTemplateBody(const char *body) {
    br::PrintTableDescrPtr descr(BR_PrintTableDescr_new());
    BR_PrintTableDescr_SetEmailBody(descr.get(), body);
    BE_WritePsInvoiceForPartner(descr.get(), partner_);
  }
  std::string invoicePath() const { return userData() + "/documents/saved/invoice/inv-7.pdf"; }

  std::string record_;
  uint32_t invoiceId_ = 0;
};

TEST_F(JobDocsTest, ViewPdfHandsThePathTheJobAndTheUserDataFolder) {
  useRecorder("$(fileName) $(job/code) $(job/type) $(job/enterDate) $(userdatadir) $(body?nobody)", "");
  setDocName(invoiceId_, "archive/inv-7.pdf");
  EXPECT_EQ((std::vector<std::string>{invoicePath(), "R-7", "invoice", "20261201", userData(), "nobody"}),
            run(invoiceId_, BusJobdocsPage::ID_VIEW_PDF));
}

TEST_F(JobDocsTest, WithoutDocumentNothingStarts) {
  useRecorder("$(fileName)", "$(fileName)");
  foxtest::MessageBoxes boxes;
  EXPECT_TRUE(run(invoiceId_, BusJobdocsPage::ID_VIEW_PDF).empty());
  EXPECT_TRUE(run(invoiceId_, BusJobdocsPage::ID_EMAIL_PDF).empty());
  EXPECT_TRUE(run(invoiceId_, BusJobdocsPage::ID_CREATE_PDF).empty());
  EXPECT_TRUE(boxes.boxes().empty());
}

// A document removed since it was made: the box says so and names the file; no viewer or mail
// program starts on nothing.
TEST_F(JobDocsTest, AMissingDocumentIsNamedAndNothingStarts) {
  useRecorder("$(fileName)", "$(fileName)");
  setDocName(invoiceId_, "inv-7.pdf");
  ASSERT_EQ(0, unlink(invoicePath().c_str()));
  for (FXSelector id : {BusJobdocsPage::ID_VIEW_PDF, BusJobdocsPage::ID_EMAIL_PDF}) {
    foxtest::MessageBoxes boxes;
    EXPECT_TRUE(run(invoiceId_, id).empty());
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Document Error", boxes.boxes()[0].title);
    EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("The document of this job is missing: the file " +
                                                            invoicePath() + " was removed or moved."))
        << boxes.boxes()[0].text;
  }
}

TEST_F(JobDocsTest, HostileDocumentNamesAreRefused) {
  useRecorder("$(fileName)", "$(fileName)");
  for (const char *name : {"..", "archive/..", "x/.", "archive/"}) {
    setDocName(invoiceId_, name);
    for (FXSelector id : {BusJobdocsPage::ID_VIEW_PDF, BusJobdocsPage::ID_EMAIL_PDF}) {
      foxtest::MessageBoxes boxes;
      EXPECT_TRUE(run(invoiceId_, id).empty()) << name;
      ASSERT_EQ(1u, boxes.boxes().size()) << name;
      EXPECT_EQ("Document Error", boxes.boxes()[0].title);
      EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find(name));
    }
  }
}

// Where the e-mail body comes from, and what the client then receives.
struct BodyCase {
  const char *name;
  const char *ownBody;      // the partner's own invoice template; NULL: none
  const char *generalBody;  // the general invoice template; NULL: none
  bool unreadable;          // the partner's template cannot be read at all
  const char *body;         // the "body" the client receives ("" for an empty one); NULL: not started
};

class EmailBodies : public JobDocsTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(EmailBodies, ReachTheClientWithTheirVariablesReplaced) {
  const BodyCase &c = GetParam();
  // No default: a body without text is empty, never the variable's name.
  useRecorder("", "--attach $(fileName) --body=$(body)");
  setDocName(invoiceId_, "inv-7.pdf");
  if (c.generalBody) {
    br::PrintTableDescrPtr general(BR_PrintTableDescr_new());
    BR_PrintTableDescr_SetEmailBody(general.get(), c.generalBody);
    BE_SetPsInvoice(general.get());
  }
  if (c.ownBody) setOwnTemplateBody(c.ownBody);
  if (c.unreadable) {
    // The partner's settings entry is a folder: the store cannot read it.
    setOwnTemplateBody("x");
    char id[32];
    std::snprintf(id, sizeof id, "%08x", partner_);
    const std::string entry = userData() + "/settings/partnersettings/" + id + "-print-invoice.conf";
    ASSERT_EQ(0, access(entry.c_str(), F_OK));
    ASSERT_EQ(0, unlink(entry.c_str()));
    ASSERT_EQ(0, mkdir(entry.c_str(), 0700));
  }
  foxtest::MessageBoxes boxes;
  const std::vector<std::string> args = run(invoiceId_, BusJobdocsPage::ID_EMAIL_PDF);
  if (c.body == nullptr) {
    EXPECT_TRUE(args.empty());
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Setup  Error", boxes.boxes()[0].title);
    return;
  }
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ((std::vector<std::string>{"--attach", invoicePath(), std::string("--body=") + c.body}), args);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, EmailBodies,
    ::testing::Values(BodyCase{"partnersOwn", "Invoice $(job/code) of $(job/enterDate:DDD.MM.YYYY)", "General", false,
                               "Invoice R-7 of 01.12.2026"},
                      BodyCase{"general", nullptr, "Dear customer, see $(job/code).", false, "Dear customer, see R-7."},
                      BodyCase{"emptyBody", "", nullptr, false, ""},
                      BodyCase{"unreadableTemplate", nullptr, "General", true, ""},
                      BodyCase{"malformedDate", "Due $(job/code:DYYYY)", nullptr, false, nullptr}),
    [](const ::testing::TestParamInfo<BodyCase> &info) { return std::string(info.param.name); });

// The e-mail's subject names the document's kind and number; its body, the ready one of the
// kind, ends with the sender's name.
TEST_F(JobDocsTest, TheSubjectNamesTheKindAndNumberAndTheBodyTheSender) {
  useRecorder("", "$(subject)|$(body)");
  const uint32_t offer = addJob(false, BE_Job_Type_Offer, "10.00", taskOf(invoiceId_), "B-3");
  setDocName(offer, "offer.pdf");
  const std::string offerPath = userData() + "/documents/saved/offer/offer.pdf";
  std::filesystem::create_directories(std::filesystem::path(offerPath).parent_path());
  std::ofstream(offerPath) << "%PDF-1.4\n";
  const std::vector<std::string> args = run(offer, BusJobdocsPage::ID_EMAIL_PDF);
  ASSERT_FALSE(args.empty());
  std::string all;
  for (const std::string &a : args) all += a + "\n";
  EXPECT_EQ(0u, all.find("Angebot Nr. B-3|Sehr geehrte Damen und Herren,")) << all;
  EXPECT_NE(std::string::npos, all.find("anbei erhalten Sie: Angebot Nr. B-3.")) << all;
  EXPECT_NE(std::string::npos, all.find("Mit freundlichen Grüßen\nBäckerei Groß")) << all;
}

// A value that a compose line enclosing values in apostrophes cannot carry is refused with
// its name, the value and the reason; nothing starts.
TEST_F(JobDocsTest, AnApostropheTheComposeLineCannotCarryIsNamed) {
  useRecorder("", "--compose \"to='$(compose/job/addressEmail)',body='$(compose/body)'\"");
  be::JobPtr job = storedJob(invoiceId_);
  BE_Job_SetAddressEmail(job.get(), "x'y@example.org");
  BE_Job_SetDocName(job.get(), "inv-7.pdf");
  ASSERT_EQ(0, BE_Book_WriteJob(book_.get(), BE_BOOK_TABLE_TYPE_JOB, job.get(), 1));
  foxtest::MessageBoxes boxes;
  EXPECT_TRUE(run(invoiceId_, BusJobdocsPage::ID_EMAIL_PDF).empty());
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("E-Mail Not Started", boxes.boxes()[0].title);
  EXPECT_EQ("The e-mail was not handed to recorder: the recipient's e-mail address (\"x'y@example.org\") holds an "
            "apostrophe ('), which the compose line of recorder cannot carry, as it encloses every value in "
            "apostrophes.\nPlease change that value, or choose another e-mail client under Edit > Settings.",
            boxes.boxes()[0].text);
}

}  // namespace
