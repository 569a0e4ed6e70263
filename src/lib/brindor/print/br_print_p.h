#pragma once
// The print run's members, shared by the engine and the job print-out.
#include <print/br_print.h>
#include <velkano/html.h>

#ifndef BE_LOGDOMAIN
#define BE_LOGDOMAIN "be"
#endif
#ifndef BE_TEXTDOMAIN
#define BE_TEXTDOMAIN "brindor"
#endif

struct BR_PRINT {
  BR_PRINT_DOC *docTemplate = nullptr;  // the caller's
  BR_PRINT_DOC *currentDoc = nullptr;   // owned: the pages of this run
  VELK_XML_CONTEXT *htmlCtx = nullptr;  // one reference
};
