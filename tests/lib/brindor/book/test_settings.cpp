// Print templates in the settings store and the units of measure.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <cstring>

#include <engine/be_engine.h>
#include <engine/lib/book/be_job.h>
#include <print/br_print_table_descr.h>
#include <velkano/dbnode.h>
#include <velkano/directory.h>
#include <velkano/holders.h>
#include <velkano/stringlist.h>

#include "book_test_support.h"

namespace {

using Template = br::PrintTableDescrPtr;

// The name is the only field that varies between templates, so a comparison that mixes up two
// templates fails on the name alone. The returned holder owns the template and frees it when it
// goes out of scope.
Template makeTemplate(const char *name) {
  Template t(BR_PrintTableDescr_new());
  BR_PrintTableDescr_SetName(t.get(), name);
  BR_PrintTableDescr_SetDocTemplateName(t.get(), "letter.html");
  BR_PrintTableDescr_SetPrologue(t.get(), "Dear customer,");
  BR_PrintTableDescr_SetEpilogue(t.get(), "Regards");
  BR_PrintTableDescr_SetEmailBody(t.get(), "Please find attached");
  return t;
}

// Takes plain pointers, so a template held by the test and one still owned by the engine can be
// compared alike. A null text becomes "<null>", which keeps std::string from being built from null
// and keeps a missing text distinct from an empty one.
void expectSameTemplate(const BR_PRINT_TABLEDESCR *a, const BR_PRINT_TABLEDESCR *b) {
  auto text = [](const char *s) { return std::string(s ? s : "<null>"); };
  EXPECT_EQ(text(BR_PrintTableDescr_GetName(a)), text(BR_PrintTableDescr_GetName(b)));
  EXPECT_EQ(text(BR_PrintTableDescr_GetDocTemplateName(a)), text(BR_PrintTableDescr_GetDocTemplateName(b)));
  EXPECT_EQ(text(BR_PrintTableDescr_GetPrologue(a)), text(BR_PrintTableDescr_GetPrologue(b)));
  EXPECT_EQ(text(BR_PrintTableDescr_GetEpilogue(a)), text(BR_PrintTableDescr_GetEpilogue(b)));
  EXPECT_EQ(text(BR_PrintTableDescr_GetEmailBody(a)), text(BR_PrintTableDescr_GetEmailBody(b)));
}

// Ties a getter to the setter of the same slot. The id doubles as the template name in the round
// trip, so it has to be unique within the table.
struct Kind {
  const char *id;
  BR_PRINT_TABLEDESCR *(*get)(void);
  void (*set)(const BR_PRINT_TABLEDESCR *);
};
// A new kind needs a row here to be covered by the round trip. A row whose getter and setter
// belong to different slots would make that test fail.
const Kind kKinds[] = {
    {"Invoice", BE_GetPsInvoice, BE_SetPsInvoice},
    {"Request", BE_GetPsRequest, BE_SetPsRequest},
    {"Offer", BE_GetPsOffer, BE_SetPsOffer},
    {"Confirmation", BE_GetPsConfirmation, BE_SetPsConfirmation},
    {"Delivery", BE_GetPsDelivery, BE_SetPsDelivery},
    {"Release", BE_GetPsRelease, BE_SetPsRelease},
    {"Reminder", BE_GetPsReminder, BE_SetPsReminder},
    {"BuyOrder", BE_GetPsBuyOrder, BE_SetPsBuyOrder},
    {"SellOrder", BE_GetPsSellOrder, BE_SetPsSellOrder},
    {"Payment", BE_GetPsPayment, BE_SetPsPayment},
    {"Cancellation", BE_GetPsCancellation, BE_SetPsCancellation},
    {"Received", BE_GetPsReceived, BE_SetPsReceived},
};

using PrintTemplates = booktest::EngineTest;

// The null mask asks for no filtering by name. The count is taken before the list is freed, since
// it comes from the list itself.
int filesBelow(const std::string &folder) {
  VELK_STRINGLIST *list = VELK_StringList_new();
  VELK_Directory_GetMatchingFilesRecursively(folder.c_str(), list, nullptr);
  int n = static_cast<int>(VELK_StringList_Count(list));
  VELK_StringList_free(list);
  return n;
}

// Paths below folder (and folder itself) that group or others may read, write or enter.
std::vector<std::string> notOwnerOnly(const std::string &folder) {
  // A path whose lstat fails is reported too, so a file that cannot be examined does not pass as
  // private. The mask 077 covers the group and other bits: mode 0644 leaves 044 and is listed,
  // mode 0600 leaves 0 and is not. The iterator yields only what lies below the folder, hence the
  // separate check of the folder itself.
  std::vector<std::string> open;
  auto check = [&open](const std::filesystem::path &path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || (st.st_mode & 077) != 0) open.push_back(path.string());
  };
  check(folder);
  for (const auto &entry : std::filesystem::recursive_directory_iterator(folder)) check(entry.path());
  return open;
}

}  // namespace

// Until the user stores one, each kind, and the template each job type prints with, is the
// ready German one named after its document.
TEST_F(PrintTemplates, NeverWrittenKindGivesItsReadyTemplate) {
  BR_PRINT_TABLEDESCR *t = BE_GetPsOffer();
  ASSERT_NE(nullptr, t);
  EXPECT_STREQ("Angebot", BR_PrintTableDescr_GetName(t));
  EXPECT_NE(nullptr, strstr(BR_PrintTableDescr_GetEpilogue(t), "$(rate/tax)"));
  // The direction decides for orders: outgoing gives "Auftrag", incoming gives "Bestellung". The
  // last two rows expect null, so the lookup has to cope with types that have no template.
  const struct {
    int type, incoming;
    const char *name;  // NULL: no template
  } jobs[] = {{BE_Job_Type_Request, 0, "Anfrage"},
              {BE_Job_Type_Offer, 0, "Angebot"},
              {BE_Job_Type_Order, 0, "Auftrag"},
              {BE_Job_Type_Order, 1, "Bestellung"},
              {BE_Job_Type_Confirmation, 0, "Auftragsbestätigung"},
              {BE_Job_Type_Release, 0, "Freigabe"},
              {BE_Job_Type_Delivery, 0, "Lieferschein"},
              {BE_Job_Type_Invoice, 0, "Rechnung"},
              {BE_Job_Type_Payment, 0, "Zahlungsbestätigung"},
              {BE_Job_Type_Reminder, 0, "Zahlungserinnerung"},
              {BE_Job_Type_Cancellation, 0, "Stornierung"},
              {BE_Job_Type_None, 0, nullptr},
              {99, 0, nullptr}};
  for (const auto &j : jobs) {
    BR_PRINT_TABLEDESCR *kind = BE_GetPsForJob(j.type, j.incoming);
    if (j.name == nullptr) {
      EXPECT_EQ(nullptr, kind) << j.type;
      continue;
    }
    // This has to stop the test, because the next line reads the name through the pointer.
    ASSERT_NE(nullptr, kind) << j.type;
    EXPECT_STREQ(j.name, BR_PrintTableDescr_GetName(kind));
  }
  // A stored template takes the ready one's place.
  Template written = makeTemplate("own offer");
  // Stored through the setter of the kind but read through the job lookup, which shows that both
  // reach the same slot.
  BE_SetPsOffer(written.get());
  expectSameTemplate(written.get(), BE_GetPsForJob(BE_Job_Type_Offer, 0));
}

TEST_F(PrintTemplates, TheSenderRoundTripsThroughTheSettingsFiles) {
  // Before anything is stored, the read still yields a node, only one without variables. Null is
  // kept for the case without an engine, which PrintTemplatesWithoutEngine checks.
  velk::DbNodePtr none(BE_ReadSenderSettings());
  ASSERT_TRUE(none);
  EXPECT_EQ(0, VELK_DB_Variables_Count(none.get()));
  velk::DbNodePtr sender(VELK_DB_Group_new("sender"));
  VELK_DB_SetCharValue(sender.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "name", "Bäckerei Groß");
  VELK_DB_SetCharValue(sender.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "vatId", "DE123456789");
  ASSERT_EQ(0, BE_WriteSenderSettings(sender.get()));
  // Stopping and starting the engine drops what it held in memory, so the values below have to
  // come from storage. The umlaut and the sharp s show that text outside ASCII survives the trip.
  BE_Fini();
  ASSERT_EQ(0, BE_Init(nullptr));
  velk::DbNodePtr read(BE_ReadSenderSettings());
  ASSERT_TRUE(read);
  EXPECT_STREQ("Bäckerei Groß", VELK_DB_GetCharValue(read.get(), "name", 0, ""));
  EXPECT_STREQ("DE123456789", VELK_DB_GetCharValue(read.get(), "vatId", 0, ""));
}

TEST_F(PrintTemplates, EveryKindRoundTripsThroughTheSettingsFiles) {
  for (const Kind &k : kKinds) {
    // This template is freed at the end of each pass, so what is read back later cannot depend on
    // the object passed in. The kinds are stored in one loop and read in another, so one that
    // overwrote another's entry would come back with the wrong name.
    Template written = makeTemplate(k.id);
    k.set(written.get());
  }
  EXPECT_GE(filesBelow(home_.file("settings")), 9);
  // A fresh engine reads them back from the files.
  BE_Fini();
  ASSERT_EQ(0, BE_Init(nullptr));
  for (const Kind &k : kKinds) {
    Template expected = makeTemplate(k.id);
    BR_PRINT_TABLEDESCR *read = k.get();
    ASSERT_NE(nullptr, read) << k.id;
    expectSameTemplate(expected.get(), read);
  }
}

// The kinds edited under their own names are the ones the jobs print with.
TEST_F(PrintTemplates, StoredKindIsWhatItsJobsPrintWith) {
  // The direction is part of the match: an invoice with incoming 1 prints with the received kind,
  // and an order with incoming 0 with the sell order kind.
  const struct {
    void (*set)(const BR_PRINT_TABLEDESCR *);
    int type, incoming;
  } kinds[] = {{BE_SetPsPayment, BE_Job_Type_Payment, 0},
               {BE_SetPsCancellation, BE_Job_Type_Cancellation, 0},
               {BE_SetPsReceived, BE_Job_Type_Invoice, 1},
               {BE_SetPsSellOrder, BE_Job_Type_Order, 0}};
  for (const auto &k : kinds) {
    Template written = makeTemplate("edited");
    k.set(written.get());
    expectSameTemplate(written.get(), BE_GetPsForJob(k.type, k.incoming));
  }
}

// The settings hold the user's documents: the folder and all the store writes are owner-only.
TEST_F(PrintTemplates, SettingsFilesAreOwnerOnly) {
  // A permissive mask, so that only the store's own modes can keep the files private.
  struct ScopedUmask {
    // umask sets the new mask and returns the old one, so this initialiser does both jobs. The
    // mask belongs to the whole process, so the destructor has to put it back for the tests that
    // follow. With 022, a file created with mode 0666 ends up as 0644 and is reported.
    mode_t previous = ::umask(022);
    ~ScopedUmask() { ::umask(previous); }
  } mask;
  Template written = makeTemplate("private");
  BE_SetPsInvoice(written.get());
  BE_WritePsInvoiceForPartner(written.get(), 26);
  // Guards the next check, which would also succeed if nothing had been written. The general and
  // the partner template make at least two files.
  ASSERT_GE(filesBelow(home_.file("settings")), 2);
  // Comparing with an empty list rather than testing a flag makes a failure print the offending
  // paths.
  EXPECT_EQ(std::vector<std::string>{}, notOwnerOnly(BE_GetUserDataFolder()));
}

TEST_F(PrintTemplates, SetterAcceptsTheEnginesOwnTemplate) {
  Template written = makeTemplate("own");
  BE_SetPsInvoice(written.get());
  BR_PRINT_TABLEDESCR *own = BE_GetPsInvoice();
  BE_SetPsInvoice(own);  // the slot is replaced by a copy taken first
  // The comparison uses the test's own template, because the pointer in own may no longer be valid
  // once its slot has been replaced.
  expectSameTemplate(written.get(), BE_GetPsInvoice());
}

TEST_F(PrintTemplates, PartnerTemplateFallsBackToTheInvoice) {
  Template general = makeTemplate("general");
  BE_SetPsInvoice(general.get());
  // The partner read hands over a template that the caller must free, hence the holder. The result
  // of BE_GetPsInvoice stays with the engine and is used as a plain pointer.
  Template fallback(BE_ReadPsInvoiceForPartner(26));
  ASSERT_NE(nullptr, fallback);
  expectSameTemplate(general.get(), fallback.get());

  Template own = makeTemplate("partner 26");
  BE_WritePsInvoiceForPartner(own.get(), 26);
  EXPECT_EQ(0, access(home_.file("settings").c_str(), F_OK));
  Template read(BE_ReadPsInvoiceForPartner(26));
  expectSameTemplate(own.get(), read.get());
  expectSameTemplate(general.get(), BE_GetPsInvoice());  // the general one is untouched
  // Partner 27 has nothing stored, so it still gets the general template after partner 26 received
  // its own.
  Template other(BE_ReadPsInvoiceForPartner(27));
  expectSameTemplate(general.get(), other.get());
}

// Uses no fixture, so no engine is started here. The getters have to answer null, and the two
// setters at the end pass simply by returning.
TEST(PrintTemplatesWithoutEngine, DoNothing) {
  EXPECT_EQ(nullptr, BE_GetPsInvoice());
  EXPECT_EQ(nullptr, BE_GetPsForJob(BE_Job_Type_Invoice, 0));
  EXPECT_EQ(nullptr, BE_ReadSenderSettings());
  EXPECT_EQ(nullptr, BE_ReadPsInvoiceForPartner(1));
  Template t = makeTemplate("x");
  BE_SetPsInvoice(t.get());
  BE_WritePsInvoiceForPartner(t.get(), 1);
}

TEST(Units, FromAndToText) {
  // Matching ignores case, as "SQUAREmeters" shows. Empty, null and unknown texts all give -1,
  // which is distinct from 0, the value of "none".
  struct Case {
    const char *text;
    int units;
  } cases[] = {{"none", 0},         {"liters", 1},      {"grammes", 2}, {"meters", 3}, {"squareMeters", 4},
               {"SQUAREmeters", 4}, {"cubicMeters", 5}, {"minutes", 6}, {"hours", 7},  {"", -1},
               {nullptr, -1},       {"miles", -1}};
  for (const Case &c : cases) EXPECT_EQ(c.units, BE_Units_fromString(c.text)) << (c.text ? c.text : "NULL");
  EXPECT_STREQ("hours", BE_Units_toString(7));
  EXPECT_STREQ("squareMeters", BE_Units_toString(4));
  // 8 is the first number past "hours". -1 is what a failed parse returns, so a failure can be
  // turned back into text without a special case.
  for (int outside : {8, 9, -1}) EXPECT_STREQ("unknown", BE_Units_toString(outside));
}
