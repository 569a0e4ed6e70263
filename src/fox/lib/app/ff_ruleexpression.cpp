/*
 * Splits a rule's stored text into lines, and lines into conditions a dialog can edit, and puts
 * them together again. What does not fit the rows travels in kept from ffParseRuleExpression to
 * ffWriteRuleExpression, so the caller must hand it back when writing. The two tables supply the
 * keys for the dialogs and the labels for ffRuleSummary, which uses the same line splitter and
 * parser.
 */
#include <app/ff_amounttext.h>
#include <app/ff_ruleexpression.h>

#include <strings.h>

#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>

#include <app/ff_dialogdecimal.h>
#include <app/ff_tr.h>

// ffRuleTableSize and ffFindRuleKey stop at the null key, so a new row belongs before the closing
// pair. The keys are written into stored rules; changing one would leave existing rules without a
// label.
const FF_RuleField kFF_RuleOperators[] = {
    {"==", FF_N_("FF_EditRule|equals")},
    {"!=", FF_N_("FF_EditRule|is not equal")},
    {">", FF_N_("FF_EditRule|is greater than")},
    {">=", FF_N_("FF_EditRule|is greater than or equal")},
    {"<", FF_N_("FF_EditRule|is lesser than")},
    {"<=", FF_N_("FF_EditRule|is lesser than or equal")},
    {"?contains", FF_N_("FF_EditRule|contains")},
    {"?matches", FF_N_("FF_EditRule|matches")},
    {nullptr, nullptr},
};

// The key "amount" is also tested by name in ffRuleExampleValue, which reads it from another entry
// of the statement.
const FF_RuleField kFF_StatementRuleFields[] = {
    {"id", FF_N_("Id")},
    {"bankAccountId", FF_N_("Bank Account Id")},
    {"localCountry", FF_N_("Local Country")},
    {"localBankCode", FF_N_("Local Bank Code")},
    {"localAccountNumber", FF_N_("Local Account Number")},
    {"localiban", FF_N_("Local IBAN")},
    {"localbic", FF_N_("Local BIC")},
    {"localname", FF_N_("Local Name")},
    {"remoteCountry", FF_N_("Remote Country")},
    {"remoteBankCode", FF_N_("Remote Bank Code")},
    {"remoteAccountNumber", FF_N_("Remote Account Number")},
    {"remoteiban", FF_N_("Remote IBAN")},
    {"remotebic", FF_N_("Remote BIC")},
    {"remotename", FF_N_("Remote Name")},
    {"date", FF_N_("Date")},
    {"valutadate", FF_N_("Valuta Date")},
    {"amount", FF_N_("Value (Amount)")},
    {"currency", FF_N_("Value (Currency)")},
    {"fiid", FF_N_("Id from Financial Institute")},
    {"textkey", FF_N_("Text Key")},
    {"textkeyext", FF_N_("Text Key Extension")},
    {"infoText", FF_N_("Info Text")},
    {"customerRef", FF_N_("Customer Reference")},
    {"bankRef", FF_N_("Bank Reference")},
    {"purpose", FF_N_("Purpose")},
    {"status", FF_N_("Status")},
    {"transferid", FF_N_("Transfer Id")},
    {"groupid", FF_N_("Group Id")},
    {"category", FF_N_("Category")},
    {"endToEndId", FF_N_("endToEndId")},
    {nullptr, nullptr},
};

int ffRuleTableSize(const FF_RuleField *table) {
  // A null table counts as zero rows.
  int n = 0;
  while (table && table[n].key) n++;
  return n;
}

int ffFindRuleKey(const FF_RuleField *table, const std::string &key) {
  for (int i = 0; table && table[i].key; i++)
    if (strcasecmp(table[i].key, key.c_str()) == 0) return i;
  return -1;
}

std::vector<std::string> ffRuleLines(const char *text) {
  std::vector<std::string> lines;
  const std::string all(text ? text : "");
  size_t pos = 0;
  while (pos < all.size()) {
    size_t end = all.find('\n', pos);
    if (end == std::string::npos) end = all.size();
    // An empty line has end equal to pos and is skipped: "a", two line feeds and "b" give two
    // lines.
    if (end > pos) lines.push_back(all.substr(pos, end - pos));
    // For a last line without a line feed this puts pos one past the size, which ends the loop.
    pos = end + 1;
  }
  return lines;
}

FF_RuleExpression ffParseRuleExpression(const char *text, size_t maxRows) {
  FF_RuleExpression e;
  for (const std::string &line : ffRuleLines(text)) {
    const size_t tab1 = line.find('\t');
    // The second search depends on the first: npos + 1 wraps to 0 and would find a TAB from the
    // start of the line again.
    const size_t tab2 = tab1 == std::string::npos ? std::string::npos : line.find('\t', tab1 + 1);
    // Once maxRows conditions are taken, later ones are kept raw even when they are well formed.
    // With the default of 4, a text of six conditions gives four rows and two kept lines.
    if (tab2 == std::string::npos || e.rows.size() >= maxRows) {
      e.kept.push_back(line);
      continue;
    }
    // Only the first two TABs separate; further ones stay in the operand, so the line is rebuilt
    // exactly when written.
    e.rows.push_back({line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)});
  }
  return e;
}

std::string ffRuleOperand(const std::string &typed) {
  std::string s = typed;
  for (char &c : s)
    if (c == '\n') c = ' ';
  return s;
}

std::string ffWriteRuleExpression(const std::vector<FF_RuleCondition> &rows, const std::vector<std::string> &kept) {
  std::string out;
  for (const FF_RuleCondition &r : rows) {
    // A row the user left without a field or operator is dropped here together with its operand.
    if (r.key.empty() || r.token.empty()) continue;
    out += r.key + '\t' + r.token + '\t' + ffRuleOperand(r.operand) + '\n';
  }
  // Kept lines follow all rows, so a line that stood between two conditions moves to the end when
  // the rule is written.
  for (const std::string &line : kept) out += line + '\n';
  return out;
}

FXString ffRuleExampleValue(VELK_DB_NODE *example, const char *key) {
  if (example == nullptr || key == nullptr) return FXString();
  if (strcasecmp(key, "amount") == 0) {
    // A statement holds its amount under "value". When that is absent or no readable number, the
    // code goes on and looks for an entry named "amount" itself.
    const char *text = VELK_DB_GetCharValue(example, "value", 0, nullptr);
    stv::ValuePtr value;
    if (text && ffReadDecimalText(text, value) == FF_DecimalText::Read) return ffAmountText(value.get());
  }
  switch (VELK_DB_GetValueType(example, key, 0)) {
  case VELK_DB_NodeType_ValueChar: {
    const char *text = VELK_DB_GetCharValue(example, key, 0, nullptr);
    return text && *text ? FXString(text) : FXString();
  }
  case VELK_DB_NodeType_ValueInt: return FXStringVal(VELK_DB_GetIntValue(example, key, 0, 0));
  default: return FXString();
  }
}

namespace {

// A key's or operator's label from its table (translated), else the key as written.
std::string ruleLabel(const FF_RuleField *table, const std::string &key) {
  // An unknown key has no row and is shown as stored, so a rule with such a key still gets a
  // readable summary.
  const int row = ffFindRuleKey(table, key);
  return row >= 0 ? FF_Tr(table[row].label) : key;
}

std::string withBlanksForTabs(std::string text) {
  for (char &c : text)
    if (c == '\t') c = ' ';
  return text;
}

}  // namespace

std::string ffRuleSummary(const char *expression, int combineMode) {
  const std::string joiner = combineMode == 0    ? std::string(" ") + FF_Tr("FF_RuleSummary|or") + " "
                             : combineMode == 1  ? std::string(" ") + FF_Tr("FF_RuleSummary|and") + " "
                             : combineMode == -1 ? std::string(", ")
                                                 : std::string(" ");
  std::string out;
  for (const std::string &line : ffRuleLines(expression)) {
    if (!out.empty()) out += joiner;
    // Each line is parsed alone with room for one row, so the dialogs' limit of four does not
    // shorten the summary, and rows is empty just when the line lacks one of its two TABs.
    const FF_RuleExpression one = ffParseRuleExpression(line.c_str(), 1);
    if (one.rows.empty()) {
      out += withBlanksForTabs(line);
      continue;
    }
    const FF_RuleCondition &c = one.rows.front();
    out += ruleLabel(kFF_StatementRuleFields, c.key) + " " + ruleLabel(kFF_RuleOperators, c.token) + " \"" +
           withBlanksForTabs(c.operand) + "\"";
  }
  return out;
}
