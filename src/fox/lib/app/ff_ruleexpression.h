#pragma once
// The text in which a matching rule keeps its conditions, as the rule dialogs read and write
// it: one line per condition, "key<TAB>operator<TAB>operand", the operand as typed (it may
// hold TABs; the engine quotes and escapes it when it builds the query). Keys and operator
// tokens are found without regard to case and written as the tables give them.
//
// The dialogs show at most four conditions. Whatever they cannot show (further lines, lines
// that are no condition) and keys or operators the tables lack are carried through
// unchanged, so that accepting a rule never loses a condition the engine knows.
#include <string>
#include <vector>

#include <fx.h>

typedef struct VELK_DB_NODE VELK_DB_NODE;

// A row of a field or operator table: the key as written into expressions and the label
// shown (a translation key). Tables end with a pair of null pointers.
struct FF_RuleField {
  const char *key;
  const char *label;
};

// The eight comparison operators of the query language, in the order the dialogs offer them.
extern const FF_RuleField kFF_RuleOperators[];
// The thirty statement fields a rule on bank statements can test.
extern const FF_RuleField kFF_StatementRuleFields[];

// Number of rows before the terminating pair.
int ffRuleTableSize(const FF_RuleField *table);
// The index of the row whose key equals key without regard to ASCII case, else -1.
int ffFindRuleKey(const FF_RuleField *table, const std::string &key);

// One condition as stored: key, operator token and operand, raw.
struct FF_RuleCondition {
  std::string key;
  std::string token;
  std::string operand;
  bool operator==(const FF_RuleCondition &) const = default;
};

// An expression split for a dialog of maxRows rows: the conditions shown, in text order,
// and the lines not shown (further conditions, lines without both TABs) as they were.
// Empty lines are dropped.
struct FF_RuleExpression {
  std::vector<FF_RuleCondition> rows;
  std::vector<std::string> kept;
};
FF_RuleExpression ffParseRuleExpression(const char *text, size_t maxRows = 4);

// The expression text: one line per row that has both a key and an operator token, each
// ended by a line feed, then the kept lines unchanged. A line feed inside an operand would
// start a new condition and becomes a blank.
std::string ffWriteRuleExpression(const std::vector<FF_RuleCondition> &rows, const std::vector<std::string> &kept);

// The operand as it can be stored: the typed text with every line feed replaced by a blank.
std::string ffRuleOperand(const std::string &typed);

// The value the field key has in an example statement (its configuration group): for
// "amount" the statement's value with two decimals; else a non-empty text value, or an
// integer in decimal digits; anything else, and no example, the empty text.
FXString ffRuleExampleValue(VELK_DB_NODE *example, const char *key);

// The line a rule shows in a list, in words: each condition as its field's and operator's
// labels and the operand in quotes ("Remote Name contains "Stadtwerke""), a line that is no
// condition with its TABs as blanks; joined by the combine mode's "or" (0), "and" (1), ","
// (-1) or a blank (otherwise). Empty lines add nothing.
std::string ffRuleSummary(const char *expression, int combineMode);
// The non-empty lines of an expression text, in order.
std::vector<std::string> ffRuleLines(const char *text);
