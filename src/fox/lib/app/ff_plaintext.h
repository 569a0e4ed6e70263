#pragma once
// Plain text of the GUI's simple HTML texts, for labels that cannot show mark-up: headings
// and paragraphs become lines of their own, other tags are dropped, the basic entities
// are decoded.
#include <fx.h>

FXString FF_HtmlToPlainText(const char *html);
