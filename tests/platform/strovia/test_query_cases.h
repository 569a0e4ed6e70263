#pragma once
// One table of query texts and the records each one selects, run against the in-memory
// evaluator and against an SQLite table, so that both paths are held to the same results.
#include <cstdint>
#include <optional>
#include <string>

#include <strovia/query.h>

#include "query_fields.h"

namespace querycases {

// The fields of the fixture, in column order, with their column type codes.
using querytest::FieldDef;
inline constexpr FieldDef kFields[] = {{"id", 1},     {"name", 2},    {"date", 4}, {"amount", 6},
                                       {"flags", 1}, {"groupId", 1}, {"note", 2}};

// The field hook of in-memory queries over the fixture fields (by name, case ignored).
inline constexpr auto makeFieldExpr = querytest::makeFieldExpr<kFields>;

struct Record {
  int64_t id;
  std::optional<std::string> name;
  std::optional<std::string> date;    // "YYYYMMDD"
  std::optional<std::string> amount;  // value text
  int64_t flags;
  std::optional<int64_t> groupId;
  std::optional<std::string> note;
};

inline const Record kRecords[] = {
    {1, "Alice Smith", "20240115", "12.50", 5, 7, std::nullopt},
    {2, "bob \"the\" builder\\", "20240201", "-3.25", 2, 0, "x"},
    {3, "", std::nullopt, std::nullopt, 0, std::nullopt, std::nullopt},
    {4, "\xC3\x84LICE", "20231231", "1/3", 7, 7, "Alice"},
};

struct Case {
  const char *query;
  const char *ids;  // the matching ids, comma-separated; nullptr: the text must be refused
};

inline const Case kCases[] = {
    // Relational operators on integers; field names and operator words in any case.
    {"$id==1", "1"},
    {"$ID == 2", "2"},
    {"$Id!=1", "2,3,4"},
    {"$id>2", "3,4"},
    {"$id>=2", "2,3,4"},
    {"$id<2", "1"},
    {"$id<=2", "1,2"},
    {"$id==-1", ""},
    {"$groupid==\"7\"", "1,4"},
    {"$groupId==0", "2"},
    // An absent field satisfies only "!=".
    {"$groupId!=7", "2,3"},
    {"$groupId<100", "1,2,4"},
    {"$note!=\"x\"", "1,3,4"},
    {"$amount!=\"12.50\"", "2,3,4"},
    // A bare field is a truth test: set and not zero or empty.
    {"$groupid", "1,4"},
    {"$name", "1,2,4"},
    {"$note", "2,4"},
    {"$amount", "1,2,4"},
    {"$date", "1,2,4"},
    {"$flags", "1,2,4"},
    // Texts: exact comparison, byte order, escapes.
    {"$name==\"Alice Smith\"", "1"},
    {"$name==\"alice smith\"", ""},
    {"$name==\"\"", "3"},
    {"$name>\"B\"", "2,4"},
    {"$name<=\"Alice Smith\"", "1,3"},
    {"$name==\"bob \\\"the\\\" builder\\\\\"", "2"},
    // ?contains and ?matches ignore ASCII case.
    {"$name?contains\"SMITH\"", "1"},
    {"$name ?CONTAINS \"\"", "1,2,3,4"},
    {"$note ?contains \"\"", "2,4"},
    {"$name ?contains \"\\\"the\\\"\"", "2"},
    {"$name ?matches \"a*h\"", "1"},
    {"$name ?Matches \"?lice\"", "4"},
    {"$name ?matches \"*\"", "1,2,3,4"},
    {"$name ?matches \"alice\"", ""},
    // Dates as "YYYYMMDD".
    {"$date>=\"20240101\"", "1,2"},
    {"$date<\"20240201\"", "1,4"},
    {"$date==\"20240201\"", "2"},
    {"$date!=\"20240201\"", "1,3,4"},
    {"($date>=\"20240101\") && ($date<=\"20240131\")", "1"},
    // Values compare exactly.
    {"$amount==\"12.5\"", "1"},
    {"$amount==\"12,50\"", "1"},
    {"$amount==12", ""},
    {"$amount>0", "1,4"},
    {"$amount<\"0\"", "2"},
    {"$amount==\"1/3\"", "4"},
    {"$amount>\"0.3333333333333333333\"", "1,4"},
    {"$amount<\"0.3333333333333333334\"", "2,4"},
    // Bit tests: any, none, all of the mask.
    {"$flags ?isset 1", "1,4"},
    {"$flags ?isclear 4", "2,3"},
    {"($flags ?isset 1) && ($flags ?isclear 4)", ""},
    {"$flags ?areset 5", "1,4"},
    {"$flags ?ISSET \"2\"", "2,4"},
    {"$groupId ?isclear 1", "2"},
    // Joiners, precedence and the nesting rules write.
    {"($id==1)||($id==3)", "1,3"},
    {"$id==1 || $id==2 && $flags==0", "1"},
    {"($id==1 || $id==2) && $flags ?isset 1", "1"},
    {"((($id==1)||($id==2))||($id==3))", "1,2,3"},
    {"(($name ?contains \"L\")&&($note))&&($amount)", "2,4"},
    {"(($name ?contains \"\tx\")||($note))||($name == \"\")", "2,3,4"},
    {"$id==4294967295", ""},
    // Outside text stays a literal.
    {"$name==\"x\\\"; DROP TABLE t1; --\"", ""},
    {"$name==\"' OR 1=1 --\"", ""},
    {"$name ?matches \"%\"", ""},
    // Texts that do not parse, or do not fit the field, are refused.
    {"", nullptr},
    {"   ", nullptr},
    {"()", nullptr},
    {"$id==", nullptr},
    {"$id==1 &&", nullptr},
    {"$id=1", nullptr},
    {"$id==1 & $id==2", nullptr},
    {"$id==1 $id==2", nullptr},
    {"($id==1)($id==2)", nullptr},
    {"$unknown==1", nullptr},
    {"$ ==1", nullptr},
    {"$id ?foo 1", nullptr},
    {"($id==1", nullptr},
    {"$id==1)", nullptr},
    {"$name==\"abc", nullptr},
    {"$name==\"a\\nb\"", nullptr},
    {"$name==abc", nullptr},
    {"$name==5", nullptr},
    {"$id==\"abc\"", nullptr},
    {"$id==\"1.5\"", nullptr},
    {"$id==99999999999999999999", nullptr},
    {"$id ?contains \"1\"", nullptr},
    {"$name ?isset 1", nullptr},
    {"$date==\"2024-01-01\"", nullptr},
    {"$date==\"20241301\"", nullptr},
    {"$date==20240101", nullptr},
    {"$date ?contains \"2024\"", nullptr},
    {"$amount==\"1,234.5\"", nullptr},
    {"$amount ?isset 1", nullptr},
    {"$id==1 || $name", "1,2,4"},
};

}  // namespace querycases
