// External applications of the application object: entry files, built-in defaults and the
// start of a program with its argument line expanded from variables.
#include <app/ff_app.h>
#include <app/ff_errorbox.h>

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/be_utils.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/private_path.h>
#include <velkano/process.h>
#include <velkano/text.h>

#include <app/ff_appspec_vars.h>
#include <app/ff_logdomain.h>

namespace {

// Values inside a mailto URL are percent-encoded ("url/..."), values inside a comma-separated
// compose spec stand between single quotes ("compose/..."), so that no value can add a field
// or change the recipients.
// Every value a template passes where an option could stand follows "--", which ends the
// options, so that a value of the book beginning with "-" (an e-mail address such as
// "--attach=...") can never reach the program as an option.
const FF_AppSpecDefault kPdfViewers[] = {
    {"okular", "/usr/bin/okular\t/usr/local/bin/okular", "-- \"$(filename)\""},
    {"acroread", "/usr/bin/acroread\t/usr/local/bin/acroread", "-- \"$(filename)\""},
    {"evince", "/usr/bin/evince\t/usr/local/bin/evince", "-- \"$(filename)\""},
    {nullptr, nullptr, nullptr},
};

// In the thunderbird line the attachment takes the "url/" form although it stands between single
// quotes: an apostrophe in the file name becomes %27 there, so it cannot end the field, and the
// file name is never a reason for refusal.
const FF_AppSpecDefault kEmailClients[] = {
    {"kmail", "/usr/bin/kmail\t/usr/local/bin/kmail",
     R"T(-s "$(subject)" --attach "$(filename)" --body "$(body)" -- "$(job/addressEmail)")T"},
    {"claws-mail", "/usr/bin/claws-mail\t/usr/local/bin/claws-mail",
     R"T(--compose "mailto:$(url/job/addressEmail)?subject=$(url/subject)&body=$(url/body)" --attach "$(filename)")T"},
    {"thunderbird", "/usr/bin/thunderbird\t/usr/local/bin/thunderbird",
     R"T(--compose "to='$(compose/job/addressEmail)',subject='$(compose/subject)',body='$(compose/body)',attachment='file://$(url/filename)'")T"},
    {nullptr, nullptr, nullptr},
};

// Templates earlier versions wrote into the user's spec files, where a value could stand as
// an option: a file still holding one of them (for its program) gets the current template.
const FF_AppSpecDefault kReplacedTemplates[] = {
    {"okular", nullptr, "$(filename)"},
    {"acroread", nullptr, "$(filename)"},
    {"evince", nullptr, "$(filename)"},
    {"kmail", nullptr, R"T(-s "Rechnung $(job/code)" --attach "$(filename)" --body "$(body)" "$(job/addressEmail)")T"},
    // Subjects that called every document an invoice.
    {"kmail", nullptr,
     R"T(-s "Rechnung $(job/code)" --attach "$(filename)" --body "$(body)" -- "$(job/addressEmail)")T"},
    {"claws-mail", nullptr,
     R"T(--compose "mailto:$(url/job/addressEmail)?subject=Rechnung%20$(url/job/code)&body=$(url/body)" --attach "$(filename)")T"},
    {"thunderbird", nullptr,
     R"T(--compose "to='$(compose/job/addressEmail)',subject='Rechnung $(compose/job/code)',body='$(compose/body)',attachment='file://$(url/filename)'")T"},
    {nullptr, nullptr, nullptr},
};

// Name and arguments must both match a row exactly, case included, so a template the user has
// edited by even one character is left as it is.
bool isReplacedTemplate(const char *name, const char *arguments) {
  // The row without a name ends the walk. A program may have several rows (kmail has two), so a
  // matching name with other arguments does not end the search.
  for (const FF_AppSpecDefault *r = kReplacedTemplates; r->name; r++)
    if (arguments && std::strcmp(r->name, name) == 0 && std::strcmp(r->arguments, arguments) == 0) return true;
  return false;
}

// A failed write is only logged and the caller does not learn of it; the spec in memory stays
// usable for this run.
void writeSpecFile(FF_APPSPEC *spec, const char *fileName) {
  velk::DbNodePtr db(VELK_DB_Group_new("app"));
  FF_AppSpec_WriteDb(spec, db.get());
  VELK_LOG_NOTICE(FF_LOG_DOMAIN, "Writing appspec file [%s]", fileName);
  int rv = VELK_DB_WriteFile(db.get(), fileName, VELK_DB_FLAGS_DEFAULT);
  if (rv < 0) VELK_LOG_INFO(FF_LOG_DOMAIN, "Unable to write the application settings file (%d)", rv);
}

// The result has no slash at its end. Callers that test whether a file lies in this folder append
// one first, or a sibling folder whose name merely begins with kind would match too.
std::string userAppSpecFolder(const char *kind) {
  const char *home = BE_GetUserDataFolder();
  return std::string(home ? home : "") + "/appspecs/" + kind;
}

// What the value at path is in words ("the recipient's e-mail address").
FXString valueLabel(const std::string &path) {
  if (path == "job/addressEmail") return FF_Tr("the recipient's e-mail address");
  if (path == "body") return FF_Tr("the message body");
  if (path == "subject") return FF_Tr("the subject");
  if (path == "fileName") return FF_Tr("the document's file name");
  // Any other value is named by its path as it stands, for example "job/code".
  return FXStringFormat(FF_Tr("the value \"%s\""), path.c_str());
}

// A value that the program's compose line cannot carry: which value, what it holds and why.
void showRefusedValue(FXApp *app, const FXString &program, VELK_DB_NODE *vars, const std::string &path) {
  // A message body can be long, so the box shows its beginning: a value of 75 characters appears
  // as its first 60 followed by "...".
  constexpr int kShown = 60;
  FXString value = vars ? VELK_DB_GetCharValue(vars, path.c_str(), 0, "") : "";
  if (value.length() > kShown) value = value.left(kShown) + "...";
  FF_ShowErrorBox(app, nullptr, "E-Mail Not Started",
                  FXStringFormat(FF_Tr("The e-mail was not handed to %s: %s (\"%s\") holds an apostrophe ('), "
                                       "which the compose line of %s cannot carry, as it encloses every value in "
                                       "apostrophes.\nPlease change that value, or choose another e-mail client "
                                       "under Edit > Settings."),
                                 program.text(), valueLabel(path).text(), value.text(), program.text()));
}

}  // namespace

// Both tables are static: the pointer stays valid for the whole run, is not to be freed, and a row
// without a name marks the end.
const FF_AppSpecDefault *FF_App::defaultPdfViewers() { return kPdfViewers; }
const FF_AppSpecDefault *FF_App::defaultEmailClients() { return kEmailClients; }

// The user's folder is searched before the installed data folders, and a name already in the list
// is not added again, so a user's spec takes precedence over an installed one of the same name.
// The results of the two searches are not looked at; what counts is whether any file was found.
int FF_App::readAppSpecs(const char *kind, FF_APPSPEC_LIST *list) {
  velk::StringListPtr files(VELK_StringList_new());
  VELK_Directory_GetMatchingFilesRecursively(userAppSpecFolder(kind).c_str(), files.get(), "*.conf");
  VELK_PathManager_GetMatchingFilesRecursively("brindor", "datadir", kind, "*.conf", files.get());
  if (VELK_StringList_Count(files.get()) == 0) {
    VELK_LOG_INFO(FF_LOG_DOMAIN, "No AppSpecs found for type [%s]", kind);
    return VELK_ERROR_NOT_FOUND;
  }
  // With the slash at its end the prefix matches files below the user's folder alone; installed
  // files skip the ownership check.
  const std::string userFolder = userAppSpecFolder(kind) + "/";
  for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(files.get()); e; e = VELK_StringListEntry_Next(e)) {
    const char *file = VELK_StringListEntry_Data(e);
    if (file == nullptr || *file == 0) continue;
    // A spec names a program to run: one in the user's folder that another user owns or may
    // write is not used (the check says so in the log).
    if (std::string(file).rfind(userFolder, 0) == 0 && VELK_PrivatePath_Check(file, 0) < 0) continue;
    // A fresh group for each file keeps the values of one spec from leaking into the next.
    velk::DbNodePtr db(VELK_DB_Group_new("appSpec"));
    int rv = VELK_DB_ReadFile(db.get(), file, VELK_DB_FLAGS_DEFAULT);
    // One unreadable file does not stop the others from loading.
    if (rv < 0) {
      VELK_LOG_INFO(FF_LOG_DOMAIN, "Unable to read the application settings file [%s] (%d)", file, rv);
      continue;
    }
    // The holder frees the spec at the end of the round unless it is released to the list below,
    // which covers specs without a name and duplicates.
    ff::AppSpecPtr spec(FF_AppSpec_fromDb(db.get()));
    if (!spec) continue;
    // writeDefaultAppSpecs later reads this name to tell whether the spec came from the user's
    // folder and which file to rewrite.
    FF_AppSpec_SetDbFileName(spec.get(), file);
    const char *name = FF_AppSpec_GetName(spec.get());
    // The look-up ignores case, so a spec "Okular" is dropped when "okular" is already held.
    if (name && *name && FF_AppSpec_List_GetByName(list, name) == nullptr) {
      VELK_LOG_INFO(FF_LOG_DOMAIN, "Adding AppSpec [%s]", name);
      FF_AppSpec_List_Add(spec.release(), list);
    }
  }
  // 0 means that files were found, not that any of them gave a spec: the list may still be
  // unchanged.
  return 0;
}

// Expects the list as readAppSpecs filled it. A default whose name is held is at most brought up
// to date; one that is missing is added and written to the user's folder, provided its program is
// installed. Called with a list not yet filled, it would create specs for programs the user has
// already configured.
void FF_App::writeDefaultAppSpecs(FF_APPSPEC_LIST *list, const char *kind, const FF_AppSpecDefault *defaults) {
  const std::string folder = userAppSpecFolder(kind);
  // Without the folder the method gives up before touching the list, so no default is added even
  // for this run.
  int rv = VELK_Directory_GetPath(folder.c_str(), VELK_PATH_FLAGS_CREATE);
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Could not access path [%s]", folder.c_str());
    return;
  }
  for (const FF_AppSpecDefault *d = defaults; d && d->name; d++) {
    FF_APPSPEC *held = FF_AppSpec_List_GetByName(list, d->name);
    // A spec read from an installed data folder is left alone even when it holds a replaced
    // template, since its file is not the user's own.
    const char *heldFile = held ? FF_AppSpec_GetDbFileName(held) : nullptr;
    if (held && heldFile && std::string(heldFile).rfind(folder + "/", 0) == 0 &&
        isReplacedTemplate(d->name, FF_AppSpec_GetArguments(held))) {
      // The spec in the list is changed along with its file, so the new template already applies
      // in this run.
      FF_AppSpec_SetArguments(held, d->arguments);
      writeSpecFile(held, heldFile);
    }
    // A held spec is finished here, whether or not its template was replaced.
    if (held || d->candidates == nullptr || *d->candidates == 0) continue;
    // "/usr/bin/okular\t/usr/local/bin/okular" gives two paths, tried in that order.
    velk::StringListPtr candidates(VELK_StringList_fromString(d->candidates, "\t", 0));
    for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(candidates.get()); e; e = VELK_StringListEntry_Next(e)) {
      const char *path = VELK_StringListEntry_Data(e);
      struct stat st;
      // The first path that exists is taken; when none does, the program gets neither a spec nor a
      // file.
      if (path == nullptr || stat(path, &st) != 0) continue;
      FF_APPSPEC *spec = FF_AppSpec_new();
      FF_AppSpec_SetName(spec, d->name);
      FF_AppSpec_SetPath(spec, path);
      if (d->arguments && *d->arguments) FF_AppSpec_SetArguments(spec, d->arguments);
      // The list owns the spec from here on; the pointer is used again below to write the file.
      FF_AppSpec_List_Add(spec, list);

      velk::BufferPtr fileName = velk::newBuffer(256);
      VELK_Buffer_AppendString(fileName.get(), folder.c_str());
      VELK_Buffer_AppendString(fileName.get(), "/");
      // The name is escaped because it becomes part of a path; the folder before it must stay
      // unescaped to keep its slashes.
      VELK_Text_EscapeToBuffer(d->name, fileName.get());
      VELK_Buffer_AppendString(fileName.get(), ".conf");
      writeSpecFile(spec, VELK_Buffer_GetStart(fileName.get()));
      // One spec per program, even when several of its paths exist.
      break;
    }
  }
}

// Looks up the spec, expands its template into one argument line and starts the program. Each
// failure is shown in a box here, so a caller needs the negative code only to know that nothing
// was started.
int FF_App::startApp(FF_APPSPEC_LIST *list, const FXString &name, const char *fileName, VELK_DB_NODE *vars) {
  // No program was chosen in the settings. The list is compared with the e-mail list just to pick
  // the wording.
  if (name.empty()) {
    FF_ShowErrorBox(this, nullptr, "Setup  Error",
                    list == emailClientSpecs.get()
                        ? FF_Tr("You have not yet specified an external e-mail client.\nYou can do that from "
                                "within the application setup dialog (menu: Edit/settings)")
                        : FF_Tr("You have not yet specified an external PDF viewer.\nYou can do that from "
                                "within the application setup dialog (menu: Edit/settings)"));
    return VELK_ERROR_INVALID;
  }
  // The name comes from the settings and may have no spec in the list, for example when its file
  // could not be read.
  FF_APPSPEC *spec = FF_AppSpec_List_GetByName(list, name.text());
  if (spec == nullptr) {
    FF_ShowErrorBox(this, nullptr, "Setup  Error",
                    FXStringFormat(FF_Tr("There is no application specification for %s"), name.text()));
    return VELK_ERROR_NOT_FOUND;
  }

  velk::BufferPtr line = velk::newBuffer(256);
  const char *arguments = FF_AppSpec_GetArguments(spec);
  if (arguments && *arguments) {
    // Filled only when a value was refused for its apostrophe. That tells this case, where the
    // user can change the value, from an error in the template, where the settings need a
    // correction.
    std::string refused;
    int rv = FF_AppSpec_ExpandArguments(arguments, vars, fileName, line.get(), &refused);
    if (rv < 0 && !refused.empty()) {
      showRefusedValue(this, name, vars, refused);
      return rv;
    }
    if (rv < 0) {
      FF_ShowErrorBox(this, nullptr, "Setup  Error",
                      FXStringFormat(FF_Tr("There seems to be an error in the argument settings for the "
                                           "application %s."),
                                     name.text()));
      return rv;
    }
  } else {
    // The file name alone, as one argument whatever it holds.
    velk::DbNodePtr only(VELK_DB_Group_new("args"));
    VELK_DB_SetCharValue(only.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "fileName", fileName ? fileName : "");
    BE_Utils_Replace_VarsInArgLine("\"$(fileName)\"", line.get(), only.get());
  }

  const char *path = FF_AppSpec_GetPath(spec);
  const char *argLine = VELK_Buffer_GetStart(line.get());
  velk::ProcessPtr process(VELK_Process_new());
  // The result is a process state, not an error code: anything but running counts as a failure,
  // and the state's number is shown in the box.
  int rv = VELK_Process_Start(process.get(), path ? path : "", argLine);
  if (rv == VELK_ProcessStateRunning) {
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Started app: %s %s", name.text(), argLine);
    return 0;
  }
  FF_ShowErrorBox(
      this, nullptr, "Error",
      FXStringFormat(FF_Tr("The following command couldn't be started: %s %s (%d)"), path ? path : "", argLine, rv));
  // The caller gets this one code whatever state the process reported.
  return VELK_ERROR_IO;
}

int FF_App::startPdfViewer(const char *fileName, VELK_DB_NODE *vars) {
  return startApp(pdfViewerSpecs.get(), pdfViewer, fileName, vars);
}

// Passing the e-mail list itself matters: startApp recognises it by its address when it words the
// box for an empty name.
int FF_App::startEmailClient(const char *fileName, VELK_DB_NODE *vars) {
  return startApp(emailClientSpecs.get(), emailClient, fileName, vars);
}
