// Translation of a parsed query into an SQL condition over the columns "c<i>" with bound
// literals: no text of the query ever becomes SQL text.
#include "query_sql.h"

#include "asciitext.h"
#include "logdomain.h"
#include "query_tree.h"
#include "value_internal.h"

#include <velkano/error.h>
#include <velkano/logger.h>

namespace stv {

namespace {

using query::Node;
using query::Op;

const char *relationalSql(Op op) {
  switch (op) {
  case Op::Eq: return "=";
  case Op::Gt: return ">";
  case Op::Ge: return ">=";
  case Op::Lt: return "<";
  case Op::Le: return "<=";
  default: return "<>";
  }
}

class SqlWriter {
public:
  SqlWriter(std::string &where, std::vector<SqlParam> &params) : where_(where), params_(params) {}

  void write(const Node &node) {
    if (node.kind == Node::Kind::Condition) {
      condition(node);
      return;
    }
    if (writeIntegerList(node))
      return;
    writeJoined(node, 0, node.children.size());
  }

private:
  // "$f==1||$f==2||..." on one integer field as "<column> IN (?, ?, ...)": SQLite seeks the
  // field's index once per operand, where an OR of comparisons costs a plan branch and a
  // duplicate check per operand. Longer lists stay comparisons: without table statistics
  // SQLite plans a list of several thousand operands as a scan of the whole table.
  // → false (nothing written) for any other group.
  bool writeIntegerList(const Node &node) {
    constexpr size_t kMaxListOperands = 1000;
    if (node.kind != Node::Kind::Or || node.children.size() < 2 || node.children.size() > kMaxListOperands)
      return false;
    const Node &first = *node.children.front();
    for (const auto &child : node.children)
      if (child->kind != Node::Kind::Condition || child->op != Op::Eq || child->field.type != query::kInt ||
          child->field.index != first.field.index)
        return false;
    where_ += "c" + std::to_string(first.field.index) + " IN (";
    for (size_t i = 0; i < node.children.size(); i++) {
      where_ += i == 0 ? "?" : ", ?";
      bind(node.children[i]->intOperand);
    }
    where_ += ")";
    return true;
  }

  // Children [begin, end) of an "&&" or "||" group, halved into nested pairs: SQLite nests
  // a flat chain one level per operand and refuses deep trees, pairs stay shallow.
  void writeJoined(const Node &node, size_t begin, size_t end) {
    if (end - begin == 1) {
      write(*node.children[begin]);
      return;
    }
    size_t middle = begin + (end - begin) / 2;
    where_ += "(";
    writeJoined(node, begin, middle);
    where_ += node.kind == Node::Kind::And ? " AND " : " OR ";
    writeJoined(node, middle, end);
    where_ += ")";
  }

  void bind(int64_t i) { params_.push_back(SqlParam{SqlParam::Int, i, std::string()}); }
  void bind(const std::string &s) { params_.push_back(SqlParam{SqlParam::Text, 0, s}); }

  // "<column> <op> ?" for the relational operators; "!=" also holds for an absent field.
  template <typename T>
  void relational(const std::string &column, Op op, const T &operand) {
    if (op == Op::Ne) {
      where_ += "(" + column + " IS NULL OR " + column + " <> ?)";
    } else {
      where_ += column + " " + relationalSql(op) + " ?";
    }
    bind(operand);
  }

  void condition(const Node &node) {
    const std::string column = "c" + std::to_string(node.field.index);
    switch (node.field.type) {
    case query::kInt:
      integerCondition(node, column);
      return;
    case query::kValue:
      valueCondition(node, column);
      return;
    default:
      textCondition(node, column);
      return;
    }
  }

  void integerCondition(const Node &node, const std::string &column) {
    switch (node.op) {
    case Op::Truth:
      where_ += column + " <> ?";
      bind(int64_t{0});
      return;
    case Op::IsSet:
    case Op::IsClear:
      where_ += "(" + column + " & ?) " + (node.op == Op::IsSet ? "<>" : "=") + " ?";
      bind(node.intOperand);
      bind(int64_t{0});
      return;
    case Op::AreSet:
      where_ += "(" + column + " & ?) = ?";
      bind(node.intOperand);
      bind(node.intOperand);
      return;
    default:
      relational(column, node.op, node.intOperand);
      return;
    }
  }

  void textCondition(const Node &node, const std::string &column) {
    switch (node.op) {
    case Op::Truth:
      where_ += "stv_nonempty(" + column + ")";
      return;
    case Op::Contains:
    case Op::Matches:
      where_ += (node.op == Op::Contains ? "stv_contains(" : "stv_matches(") + column + ", ?)";
      bind(node.textOperand);
      return;
    default:
      relational(column, node.op, node.textOperand);
      return;
    }
  }

  // Values are compared exactly by stv_value_cmp, which gives NULL for an absent value.
  void valueCondition(const Node &node, const std::string &column) {
    if (node.op == Op::Truth) {
      where_ += "stv_value_nonzero(" + column + ")";
      return;
    }
    const std::string operand = valueToExactText(*node.valueOperand);
    const std::string compare = "stv_value_cmp(" + column + ", ?)";
    if (node.op == Op::Ne) {
      where_ += "(" + compare + " IS NULL OR " + compare + " <> ?)";
      bind(operand);
      bind(operand);
    } else {
      where_ += compare + " " + relationalSql(node.op) + " ?";
      bind(operand);
    }
    bind(int64_t{0});
  }

  std::string &where_;
  std::vector<SqlParam> &params_;
};

}  // namespace

int queryToSql(const char *text, const std::vector<SqlColumn> &columns, std::string &where,
               std::vector<SqlParam> &params) {
  auto resolve = [&columns](const std::string &name, query::Field &field) {
    for (size_t i = 0; i < columns.size(); i++) {
      if (equalsNoCase(columns[i].name, name)) {
        field.index = static_cast<int>(i);
        field.type = columns[i].type;
        return true;
      }
    }
    return false;
  };
  std::unique_ptr<Node> root;
  std::string error;
  int rc = query::parse(text, resolve, root, error);
  if (rc < 0) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Bad query [%s]: %s", query::textForLog(text).c_str(), error.c_str());
    return rc;
  }
  std::string sql;
  std::vector<SqlParam> bound;
  SqlWriter(sql, bound).write(*root);
  where = std::move(sql);
  params = std::move(bound);
  return 0;
}

}  // namespace stv
