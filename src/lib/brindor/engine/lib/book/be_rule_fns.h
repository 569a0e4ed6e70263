#pragma once
// Hand-written functions of BE_Rule: the query text of a rule's expression.
#include <engine/lib/book/be_rule.h>

typedef struct VELK_BUFFER VELK_BUFFER;

// Appends the query text of the rule's condition lines ("field<TAB>operator<TAB>operand"),
// joined by "||" (combine mode 0) or "&&" (1). Only statement field names the matcher knows
// and the operators == != > >= < <= ?contains ?matches are accepted; operands are always
// quoted and escaped. 0 (also when no line yields a condition); VELK_ERROR_NO_DATA when the rule has no
// expression; VELK_ERROR_BAD_DATA when a line names an unknown field or operator. On failure the buffer
// is left as it was.
int BE_Rule_toQueryString(const BE_RULE *rule, VELK_BUFFER *buf);
