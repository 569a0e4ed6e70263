#pragma once
// A debugging aid: with the environment variable BRD_SAVE_CTX set (any value), a banking
// result context is written, in the configuration-tree text form, to a new private file of
// the temporary folder (never a fixed name there); the path is logged at notice level.
typedef struct ZV_IMEXPORTER_CONTEXT ZV_IMEXPORTER_CONTEXT;

#define BE_SAVECTX_ENV "BRD_SAVE_CTX"

// namePrefix starts the file's name ("brindor-ctx-"); failures are only logged.
void BE_StatementDebug_SaveContext(const ZV_IMEXPORTER_CONTEXT *ctx, const char *namePrefix);
