// File import and export through the named importers and exporters ("csv"; importers
// "swift" and "camt" for statement files).
#include "banking_internal.h"
#include "common.h"
#include "camt_import.h"
#include "csv_import.h"
#include "mt940_import.h"
#include "text_stream.h"

#include <zentavo/holders.h>

#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/outfile.h>
#include <velkano/text.h>
#include <velkano/logger.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Writes text to the file (NULL: standard output); a file is replaced only once written
// whole and ends owner-only → 0 or negative.
int writeOutput(const char *path, const std::string &text) {
  if (path != nullptr)
    return VELK_OutFile_WriteWhole(path, text.data(), text.size());
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      VELK_LOG_ERROR(ZV_LOGDOMAIN, "Cannot write \"<stdout>\": %s", strerror(errno));
      return VELK_ERROR_IO;
    }
    done += size_t(n);
  }
  return 0;
}

enum class Direction { Import, Export };

// The named profile of the named importer or exporter ("csv", the only one), checked to
// serve that direction → 0, VELK_ERROR_NOT_SUPPORTED for another importer or exporter,
// VELK_ERROR_INVALID for a profile of the other direction, or the profile's own error.
int loadProfileFor(Direction direction, const ZV_BANKING *banking, const char *imExporterName,
                   const char *profileName, const char *profileFile, zv::CsvProfile *profile) {
  const bool importing = direction == Direction::Import;
  if (imExporterName == nullptr || !zv::equalsIgnoreCase(imExporterName, "csv")) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "%s \"%s\" not available", importing ? "Importer" : "Exporter",
                   imExporterName ? imExporterName : "");
    return VELK_ERROR_NOT_SUPPORTED;
  }
  int rv = zv::loadCsvProfile(banking, profileName, profileFile, profile);
  if (rv < 0)
    return rv;
  if (!(importing ? profile->canImport : profile->canExport)) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "Profile \"%s\" is not for %s", profile->name.c_str(),
                   importing ? "import" : "export");
    return VELK_ERROR_INVALID;
  }
  return 0;
}

// Parses a file's text into a context → false with the fault's line (0: none) and reason.
using Parser = std::function<bool(zv::TextSource &text, ZV_IMEXPORTER_CONTEXT *into, int *line,
                                  std::string *message)>;

// Where a file read in parts goes: each part as it is read, the last with the balances.
struct PartTarget {
  ZV_IMPORT_PART_FN fn;
  void *userData;
  int code = 0;  // the first negative code of fn
  int hand(ZV_IMEXPORTER_CONTEXT *part) {
    if (code == 0)
      code = std::min(fn(part, userData), 0);
    return code;
  }
};

// The parts' function as the importers take it (none without parts).
zv::PartSink sinkOf(PartTarget *parts) {
  if (parts == nullptr)
    return nullptr;
  return [parts](ZV_IMEXPORTER_CONTEXT *part) { return parts->hand(part); };
}

// Reads inFile piece by piece (converted to UTF-8 from charset unless that is NULL) and
// parses it into a context of its own, added to ctx only when all of it was read, so a fault
// leaves ctx untouched; with parts, the context is handed to them as their last part instead
// → 0 or negative, with a refused text's fault in reason, or the first negative code of the
// parts' function. A fault found after parts were handed on is returned all the same.
int importText(const char *inFile, const std::string *charset, const std::string &profileName,
               ZV_IMEXPORTER_CONTEXT *ctx, PartTarget *parts, const Parser &parse, std::string *reason) {
  zv::FileText text;
  int rv = text.open(inFile, charset, profileName, reason);
  if (rv < 0)
    return rv;
  zv::ContextPtr read(ZV_ImExporterContext_new());
  int line = 0;
  std::string message;
  const bool parsed = parse(text, read.get(), &line, &message);
  if (parts && parts->code < 0)
    return parts->code;
  // A file whose reading failed part way was not read whole, whatever was made of its start.
  if (text.error() < 0)
    return text.error();
  if (!parsed) {
    const char *name = inFile ? inFile : "<stdin>";
    if (line > 0)
      VELK_LOG_ERROR(ZV_LOGDOMAIN, "Error in \"%s\", line %d: %s", name, line, message.c_str());
    else
      VELK_LOG_ERROR(ZV_LOGDOMAIN, "Error in \"%s\": %s", name, message.c_str());
    *reason = line > 0 ? "line " + std::to_string(line) + ": " + message : message;
    return VELK_ERROR_BAD_DATA;
  }
  if (parts)
    return parts->hand(read.get());
  ZV_ImExporterContext_AddContext(ctx, read.get());
  return 0;
}

// Reads a statement file with importer "swift" (MT940/MT942) or "camt" (camt.052/053).
int importStatementFile(ZV_BANKING *banking, const char *importerName, ZV_IMEXPORTER_CONTEXT *ctx,
                        PartTarget *parts, const char *profileName, const char *profileFile, const char *inFile,
                        std::string *reason) {
  const bool swift = zv::equalsIgnoreCase(importerName, "swift");
  zv::StatementProfile profile;
  int rv = zv::loadStatementProfile(banking, swift ? "swift" : "camt", profileName, profileFile, &profile);
  if (rv < 0)
    return rv;
  const zv::PartSink handPart = sinkOf(parts);
  // An XML document names its own encoding; MT940 files are text in the profile's.
  return importText(inFile, swift ? &profile.charset : nullptr, profile.name, ctx, parts,
                    [&](zv::TextSource &text, ZV_IMEXPORTER_CONTEXT *into, int *line, std::string *message) {
                      zv::StatementError error;
                      bool ok = swift ? zv::importMt940(profile, text, into, &error, handPart)
                                      : zv::importCamt(profile, text, into, &error, handPart);
                      *line = error.line;
                      *message = error.message;
                      return ok;
                    },
                    reason);
}

// ImportFromFileLoadProfile, with the bookings handed to parts as they are read when parts is
// not NULL (ctx is not used then).
int importFile(ZV_BANKING *banking, const char *importerName, ZV_IMEXPORTER_CONTEXT *ctx, PartTarget *parts,
               const char *profileName, const char *profileFile, const char *inFile, std::string *reason) {
  if (banking == nullptr || (ctx == nullptr && parts == nullptr))
    return VELK_ERROR_INVALID;
  if (importerName != nullptr &&
      (zv::equalsIgnoreCase(importerName, "swift") || zv::equalsIgnoreCase(importerName, "camt")))
    return importStatementFile(banking, importerName, ctx, parts, profileName, profileFile, inFile, reason);
  zv::CsvProfile profile;
  int rv = loadProfileFor(Direction::Import, banking, importerName, profileName, profileFile, &profile);
  if (rv < 0)
    return rv;
  const zv::PartSink handPart = sinkOf(parts);
  return importText(inFile, &profile.charset, profile.name, ctx, parts,
                    [&](zv::TextSource &text, ZV_IMEXPORTER_CONTEXT *into, int *line, std::string *message) {
                      zv::CsvError error;
                      bool ok = zv::importCsv(profile, text, into, &error, handPart);
                      *line = error.line;
                      *message = error.message;
                      return ok;
                    },
                    reason);
}

}  // namespace

int ZV_Banking_ImportFromFileLoadProfile(ZV_BANKING *banking, const char *importerName,
                                         ZV_IMEXPORTER_CONTEXT *ctx, const char *profileName,
                                         const char *profileFile, const char *inFile) {
  return zv::importFromFile(banking, importerName, ctx, profileName, profileFile, inFile, nullptr);
}

int ZV_Banking_ImportFromFileInParts(ZV_BANKING *banking, const char *importerName, const char *profileName,
                                     const char *profileFile, const char *inFile, ZV_IMPORT_PART_FN fn,
                                     void *userData) {
  if (fn == nullptr)
    return VELK_ERROR_INVALID;
  PartTarget parts{fn, userData};
  std::string ignored;
  return importFile(banking, importerName, nullptr, &parts, profileName, profileFile, inFile, &ignored);
}

int zv::importFromFile(ZV_BANKING *banking, const char *importerName, ZV_IMEXPORTER_CONTEXT *ctx,
                       const char *profileName, const char *profileFile, const char *inFile,
                       std::string *reason) {
  std::string ignored;
  if (reason == nullptr)
    reason = &ignored;
  if (ctx == nullptr)
    return VELK_ERROR_INVALID;
  return importFile(banking, importerName, ctx, nullptr, profileName, profileFile, inFile, reason);
}

int ZV_Banking_ExportToFileLoadProfile(ZV_BANKING *banking, const char *exporterName,
                                       ZV_IMEXPORTER_CONTEXT *ctx, const char *outFile,
                                       const char *profileName, const char *profileFile) {
  if (banking == nullptr || ctx == nullptr)
    return VELK_ERROR_INVALID;
  zv::CsvProfile profile;
  int rv = loadProfileFor(Direction::Export, banking, exporterName, profileName, profileFile, &profile);
  if (rv < 0)
    return rv;
  std::string text;
  zv::CsvError error;
  if (!zv::exportCsv(profile, ctx, &text, &error)) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "Cannot export with profile \"%s\": %s", profile.name.c_str(),
                   error.message.c_str());
    return VELK_ERROR_INVALID;
  }
  if (!zv::equalsIgnoreCase(profile.charset, "UTF-8")) {
    velk::BufferPtr converted = velk::newBuffer(uint32_t(text.size()) + 16);
    rv = VELK_Text_FromUtf8(profile.charset.c_str(), text.data(), uint32_t(text.size()), converted.get());
    if (rv < 0) {
      VELK_LOG_ERROR(ZV_LOGDOMAIN, "Cannot write the export in \"%s\" (%d)", profile.charset.c_str(), rv);
      return rv;
    }
    text.assign(VELK_Buffer_GetStart(converted.get()), VELK_Buffer_GetUsedBytes(converted.get()));
  }
  return writeOutput(outFile, text);
}
