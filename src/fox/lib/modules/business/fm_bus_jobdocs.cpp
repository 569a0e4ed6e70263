// The task page's commands on a job's saved document: "View PDF" opens it in the user's
// PDF viewer, "Email PDF" starts the user's e-mail client on it with a subject naming the
// document's kind and number and a message body made from the e-mail body of the template
// the job prints with. Both hand the external program the variables "fileName", "job" (the
// job's configuration form) and "userdatadir"; the e-mail client also gets "subject",
// "body", "document/..." and "sender/...". "Create PDF" first says which sender data the
// document would print empty, and keeps a document marked printed or sent. Only the last
// component of a document name is used, so a stored name can never point outside its job
// type's folder.
#include <app/ff_text.h>
#include <modules/business/fm_bus_jobdocs.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include <print/br_print.h>
#include <velkano/directory.h>

#include <engine/be_engine.h>
#include <engine/be_utils.h>
#include <engine/lib/book/be_job.h>
#include <print/br_print_table_descr.h>
#include <velkano/buffer.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <modules/business/fm_bus_taskpage.h>
#include <views/ff_jobtree.h>

namespace {

// Sets "subject" to the document's name and number ("Angebot Nr. A-7"), "document/..."
// and "sender/..." (the settings), and "body" to the e-mail body of the template the job
// prints with, its variables replaced from args → false when they could not be replaced
// (shown; nothing may start). Without a readable template or with an empty body, "body" is
// empty: the mail program's command then gets an empty text, not the variable's name.
bool addEmailTexts(FF_App *app, FXWindow *owner, const BE_JOB *job, bool incoming, VELK_DB_NODE *args) {
  VELK_DB_SetCharValue(args, VELK_DB_FLAGS_OVERWRITE_VARS, "body", "");
  br::PrintTableDescrPtr descr(BR_Print_JobTemplate(job, incoming ? 1 : 0));
  const char *name = descr ? BR_PrintTableDescr_GetName(descr.get()) : nullptr;
  VELK_DB_SetCharValue(args, VELK_DB_FLAGS_OVERWRITE_VARS, "document/name", name ? name : "");
  BR_Print_SetDocumentTitle(args, job);
  VELK_DB_SetCharValue(args, VELK_DB_FLAGS_OVERWRITE_VARS, "subject",
                       VELK_DB_GetCharValue(args, "document/title", 0, ""));
  velk::DbNodePtr sender(BE_ReadSenderSettings());
  if (sender) VELK_DB_AddGroupChildren(VELK_DB_GetGroup(args, VELK_DB_FLAGS_OVERWRITE_GROUPS, "sender"), sender.get());
  if (!descr) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No document template readable, e-mail without body");
    return true;
  }
  const char *body = BR_PrintTableDescr_GetEmailBody(descr.get());
  if (!ffHasText(body)) return true;
  velk::BufferPtr text = velk::newBuffer(256);
  if (BE_Utils_Replace_Vars(body, text.get(), args) < 0) {
    FF_ShowErrorBox(app, owner, FF_N_("Setup  Error"),
                    FF_Tr("There seems to be an error in the email body settings in the job templates."));
    return false;
  }
  VELK_DB_SetCharValue(args, VELK_DB_FLAGS_OVERWRITE_VARS, "body", VELK_Buffer_GetStart(text.get()));
  return true;
}

// The labels (Edit > Settings > Business) of the sender data a document of the side prints
// and the settings leave empty, separated by ", "; empty when all are there. Every document
// names the sender with address; the business's own documents also its tax number or VAT id
// and its bank account.
FXString missingSenderData(bool incoming) {
  velk::DbNodePtr sender(BE_ReadSenderSettings());
  auto filled = [&](const char *key) { return sender && ffHasText(VELK_DB_GetCharValue(sender.get(), key, 0, "")); };
  struct Needed {
    const char *key, *alternative, *label;
    bool ownOnly;
  };
  static const Needed kNeeded[] = {
      {"name", nullptr, FF_N_("Business Name"), false},
      {"street", nullptr, FF_N_("Street"), false},
      {"zipCode", nullptr, FF_N_("ZIP Code"), false},
      {"city", nullptr, FF_N_("City"), false},
      {"taxNumber", "vatId", FF_N_("Tax Number or VAT ID"), true},
      {"bankName", nullptr, FF_N_("Bank"), true},
      {"iban", nullptr, FF_N_("IBAN"), true},
  };
  FXString missing;
  for (const Needed &n : kNeeded) {
    if ((n.ownOnly && incoming) || filled(n.key) || (n.alternative && filled(n.alternative))) continue;
    if (!missing.empty()) missing += ", ";
    missing += FF_Tr(n.label);
  }
  return missing;
}

}  // namespace

int FM_BusinessTaskPage::getJobDocumentFolder(int jobType, VELK_BUFFER *buf) {
  const char *userData = BE_GetUserDataFolder();
  if (!ffHasText(userData)) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No user data folder");
    return VELK_ERROR_NOT_OPEN;
  }
  const char *type = BE_Job_Type_toString(jobType);
  VELK_Buffer_AppendString(buf, userData);
  VELK_Buffer_AppendString(buf, "/documents/saved/");
  VELK_Buffer_AppendString(buf, type ? type : "none");
  return 0;
}

int fmJobDocumentPath(int jobType, const char *docName, VELK_BUFFER *path) {
  if (!ffHasText(docName)) return VELK_ERROR_NOT_FOUND;
  const char *slash = strrchr(docName, '/');
  const std::string file = slash ? slash + 1 : docName;
  if (file.empty() || file == "." || file == "..") {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Document name names no file");
    return VELK_ERROR_BAD_DATA;
  }
  velk::BufferPtr folder = velk::newBuffer(256);
  if (int rv = FM_BusinessTaskPage::getJobDocumentFolder(jobType, folder.get()); rv < 0) return rv;
  VELK_Buffer_AppendString(path, VELK_Buffer_GetStart(folder.get()));
  VELK_Buffer_AppendString(path, "/");
  VELK_Buffer_AppendString(path, file.c_str());
  return 0;
}

void FM_BusinessTaskPage::startDocumentProgram(bool email) {
  be::JobPtr kept = currentStoredJob();
  const BE_JOB *job = kept.get();
  if (job == nullptr) return;
  FF_App *app = ffApp();
  const char *docName = BE_Job_GetDocName(job);
  if (!ffHasText(docName)) return;
  velk::BufferPtr path = velk::newBuffer(256);
  if (int rv = fmJobDocumentPath(BE_Job_GetType(job), docName, path.get()); rv < 0) {
    FF_ShowErrorBox(app, this, FF_N_("Document Error"),
                    FXStringFormat(FF_Tr("The document name \"%s\" names no file."), docName));
    return;
  }
  const char *fileName = VELK_Buffer_GetStart(path.get());
  // A viewer or mail program started on a file that is gone only shows an error of its own.
  if (struct stat st{}; stat(fileName, &st) != 0 || !S_ISREG(st.st_mode)) {
    FF_ShowErrorBox(app, this, FF_N_("Document Error"),
                    FXStringFormat(FF_Tr("The document of this job is missing: the file %s was removed or moved. "
                                         "Use Create PDF to make it again."),
                                   fileName));
    return;
  }

  velk::DbNodePtr args(VELK_DB_Group_new("args"));
  VELK_DB_SetCharValue(args.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "fileName", fileName);
  BE_Job_toDb(job, VELK_DB_GetGroup(args.get(), VELK_DB_FLAGS_OVERWRITE_GROUPS, "job"));
  if (const char *userData = BE_GetUserDataFolder(); ffHasText(userData))
    VELK_DB_SetCharValue(args.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "userdatadir", userData);

  int rv = 0;
  if (email) {
    if (!addEmailTexts(app, this, job, incoming, args.get())) return;
    rv = app->startEmailClient(fileName, args.get());
  } else {
    rv = app->startPdfViewer(fileName, args.get());
  }
  if (rv < 0) VELK_LOG_INFO(FF_LOG_DOMAIN, "External program not started (%d)", rv);
}

namespace {

bool documentExists(int jobType, const std::string &docName) {
  velk::BufferPtr path = velk::newBuffer(256);
  if (fmJobDocumentPath(jobType, docName.c_str(), path.get()) < 0) return false;
  struct stat st;
  return lstat(VELK_Buffer_GetStart(path.get()), &st) == 0;
}

}  // namespace

std::string fmJobDocumentName(const BE_JOB *job) {
  const char *type = BE_Job_Type_toString(BE_Job_GetType(job));
  const std::string base = std::string(type ? type : "none") + "-" + std::to_string(BE_Job_GetId(job));
  if ((BE_Job_GetFlags(job) & (BE_JOB_FLAGS_PRINTED | BE_JOB_FLAGS_MAILED)) == 0) return base + ".pdf";
  for (int n = 2;; n++) {
    const std::string name = base + "-" + std::to_string(n) + ".pdf";
    if (!documentExists(BE_Job_GetType(job), name)) return name;
  }
}

long FM_BusinessTaskPage::onCmdCreatePdf(FXObject *, FXSelector, void *) {
  be::JobPtr job = currentStoredJob();
  FF_App *app = ffApp();
  if (job == nullptr) return 1;
  if (const FXString missing = missingSenderData(incoming); !missing.empty()) {
    FF_ShowErrorBox(app, this, FF_N_("Sender Data Missing"),
                    FXStringFormat(FF_Tr("The document is not made: these sender data it prints are empty: %s.\n"
                                         "Please fill them in under Edit > Settings > Business."),
                                   missing.text()));
    return 1;
  }
  if (velk::BufferPtr price = velk::newBuffer(64);
      BR_Print_MissingEuroPrice(app->getBook(), job.get(), incoming ? 1 : 0, price.get()) > 0) {
    FF_ShowErrorBox(app, this, FF_N_("Price Missing"),
                    FXStringFormat(FF_Tr("The document is not made: an invoice in another currency than the euro "
                                         "states its tax in euro too, and the book has no %s.\nPlease enter that "
                                         "price first."),
                                   VELK_Buffer_GetStart(price.get())));
    return 1;
  }
  const std::string docName = fmJobDocumentName(job.get());
  velk::BufferPtr path = velk::newBuffer(256);
  int rv = fmJobDocumentPath(BE_Job_GetType(job.get()), docName.c_str(), path.get());
  if (rv == 0)
    rv = VELK_Directory_GetPath(VELK_Buffer_GetStart(path.get()), VELK_PATH_FLAGS_CREATE | VELK_PATH_FLAGS_NAMEISFILE);
  if (rv == 0) rv = BR_Print_JobDocument(app->getBook(), job.get(), incoming ? 1 : 0, VELK_Buffer_GetStart(path.get()));
  if (rv < 0) {
    FF_ShowErrorBox(app, this, FF_N_("Document Error"),
                    FXStringFormat(FF_Tr("The document of the job could not be made (%d); the log names the "
                                         "failed step. A document made before is kept."),
                                   rv));
    return 1;
  }
  storeDocumentName(BE_Job_GetId(job.get()), docName.c_str());
  return 1;
}
