#!/usr/bin/env python3
"""Generates the book's table-type list and its per-family readers and writers.

bookgen.py --tables be_book_tables.toml --registry FILE [--registry FILE ...] --out DIR
           [--depfile FILE]

The tables file lists the 52 table types of a book (number, enumerator, table name, record
type), the creation order and the record types that have a reader and writer family. A
registry file lists the record descriptions of the build ("root<TAB>path" per line, as
tools/recgen writes it). A family or a table layout whose record type has no description
yet is left out: its readers and writers do not exist and its table cannot be created.

Output (in DIR): be_book_tabletypes.h/.cpp, be_book_families.h, be_book_replace.h,
be_book_read.cpp, be_book_write.cpp.
"""

import argparse
import os
import sys
import tomllib

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "recgen"))

from genfiles import registry_entries, write_depfile, write_if_changed  # noqa: E402

BANNER = "// Generated from be_book_tables.toml by tools/bookgen; do not edit."
FIRST_TYPE, LAST_TYPE = 1, 52


class BookgenError(Exception):
    pass


class RecordInfo:
    """What the book needs to know of one record description."""

    def __init__(self, root, path):
        with open(path, "rb") as f:
            try:
                raw = tomllib.load(f)
            except tomllib.TOMLDecodeError as e:
                raise BookgenError(f"{path}: {e}")
        self.path = os.path.abspath(path)
        self.type = raw.get("type")
        self.declared = raw.get("declared")
        self.forms = raw.get("forms", ["db", "xml", "object"])
        self.containers = raw.get("containers", ["List", "List2"])
        self.full_object_ops = raw.get("object_ops", "full") == "full"
        # Stored columns that hold the id of a currency (`names = "currency"`).
        self.currency_columns = [f.get("column", f["name"]) for f in raw.get("field", [])
                                 if f.get("names") == "currency"]
        stem = os.path.splitext(os.path.basename(path))[0]
        rel_dir = os.path.relpath(os.path.dirname(os.path.abspath(path)), os.path.abspath(root))
        self.header = stem + ".h" if rel_dir == "." else f"{rel_dir.replace(os.sep, '/')}/{stem}.h"
        self.private_header = self.header[:-2] + "_p.h"

    @property
    def has_object_form(self):
        return "object" in self.forms

    @property
    def family(self):
        """The name inside the book's function names: BE_Statement gives Statement."""
        return self.type.split("_", 1)[1]


def read_registry(paths):
    records = {}
    for root, rec in registry_entries(paths):
        info = RecordInfo(root, rec)
        records[info.type] = info
    return records


def read_tables(path):
    with open(path, "rb") as f:
        raw = tomllib.load(f)
    tables = {}
    for t in raw.get("table", []):
        n = t["number"]
        if not FIRST_TYPE <= n <= LAST_TYPE or n in tables:
            raise BookgenError(f"{path}: bad or repeated table number {n}")
        tables[n] = t
    missing = set(range(FIRST_TYPE, LAST_TYPE + 1)) - set(tables)
    if missing:
        raise BookgenError(f"{path}: table types missing: {sorted(missing)}")
    order = raw.get("creation_order", [])
    if len(set(order)) != len(order) or any(n not in tables or "record" not in tables[n]
                                            for n in order):
        raise BookgenError(f"{path}: creation_order must list distinct table types with a record")
    return tables, order, raw.get("families", [])


def layout_records(tables, records):
    """Record types whose layout some table uses and that can create a table."""
    used = {}
    for n in sorted(tables):
        r = records.get(tables[n].get("record"))
        if r is not None and r.has_object_form:
            used.setdefault(r.type, r)
    return used


def tabletypes_header(tables):
    lines = ["#pragma once", BANNER,
             "// The table types of a book; each names one table of the object database.", "",
             "enum {", "  BE_BOOK_TABLE_TYPE_NONE = 0,"]
    for n in sorted(tables):
        lines.append(f"  BE_BOOK_TABLE_TYPE_{tables[n]['enumerator']} = {n},")
    lines += [f"  // End mark of the creation order; no table type.",
              f"  BE_BOOK_TABLE_TYPE_END = {LAST_TYPE + 1}", "};",
              "typedef int BE_BOOK_TABLE_TYPE;", ""]
    return "\n".join(lines) + "\n"


def tabletypes_source(tables, order, records):
    layouts = layout_records(tables, records)
    lines = [BANNER, '#include "engine/lib/book/be_book_tabletypes_p.h"', "", "#include <cstddef>", ""]
    # A type of the basic object operations hands its column list out in its private header.
    lines += [f'#include "{r.header if r.full_object_ops else r.private_header}"' for r in layouts.values()]
    lines += ["", "namespace {", "",
              f"const BE_BOOK_TABLEINFO kTableInfos[{LAST_TYPE + 1}] = {{",
              "    {0, NULL, NULL, NULL, NULL},"]
    for n in sorted(tables):
        t = tables[n]
        r = layouts.get(t.get("record"))
        create = f"{r.type}_CreateTable" if r else "NULL"
        ints = f"{r.type}_IntColumns" if r else "NULL"
        columns = f"{r.type}_CreateColumnList" if r else "NULL"
        lines.append(f'    {{{n}, "{t["name"]}", {create}, {ints}, {columns}}},')
    lines += ["};", "",
              "const int kCreationOrder[] = {" + ", ".join(map(str, order)) +
              f", {LAST_TYPE + 1}}};", "", "}  // namespace", "",
              "const BE_BOOK_TABLEINFO *BE_Book_TableInfo(int tableType) {",
              f"  if (tableType < {FIRST_TYPE} || tableType > {LAST_TYPE})",
              "    return NULL;",
              "  return &kTableInfos[tableType];",
              "}", "",
              "const int *BE_Book_CreationOrder(void) {",
              "  return kCreationOrder;",
              "}", ""]
    lines += currency_columns_source(tables, layouts)
    return "\n".join(lines) + "\n"


def currency_columns_source(tables, layouts):
    """Every column of every table whose record type says it names a currency."""
    lines = ["namespace {", "", "const BE_BOOK_COLUMNREF kCurrencyColumns[] = {"]
    for n in sorted(tables):
        r = layouts.get(tables[n].get("record"))
        for column in r.currency_columns if r else []:
            lines.append(f'    {{{n}, "{column}"}},')
    lines += ["    {0, NULL}};", "", "}  // namespace", "",
              "const BE_BOOK_COLUMNREF *BE_Book_CurrencyColumns(void) {",
              "  return kCurrencyColumns;",
              "}"]
    return lines


def families_of(names, records):
    out = []
    for name in names:
        r = records.get(name)
        if r is None:
            continue
        if not r.has_object_form or "List" not in r.containers:
            raise BookgenError(f"{name}: a book family needs the object form and a List")
        out.append(r)
    return out


def families_header(families):
    lines = ["#pragma once", BANNER,
             "// Readers and writers of every record family of the book, one set per type.",
             "#include <cstdint>", "", "typedef struct BE_BOOK BE_BOOK;"]
    for r in families:
        lines.append(f"typedef struct {r.declared} {r.declared};")
        lines.append(f"typedef struct {r.declared}_LIST {r.declared}_LIST;")
    for r in families:
        f, d = r.family, r.declared
        lines += ["", f"// {r.type}",
                  f"int BE_Book_Read{f}List(BE_BOOK *book, int tableType, {d}_LIST *list);",
                  f"int BE_Book_Query{f}List(BE_BOOK *book, int tableType, int queryFlags, "
                  f"const char *query, {d}_LIST *list);",
                  f"int BE_Book_Read{f}(BE_BOOK *book, int tableType, uint32_t id, {d} **pp_record);",
                  f"int BE_Book_Add{f}(BE_BOOK *book, int tableType, {d} *record, int lock);",
                  f"int BE_Book_Write{f}(BE_BOOK *book, int tableType, {d} *record, int lock);",
                  f"int BE_Book_Delete{f}(BE_BOOK *book, int tableType, {d} *record, int lock);"]
    return "\n".join(lines) + "\n"


def replace_header(families):
    lines = ["#pragma once", BANNER,
             "// The store of every record family against the version its writer read: newRecord in",
             "// place of oldRecord, the version read before the change (oldRecord NULL: newRecord",
             "// added), or oldRecord deleted (newRecord NULL), in one edit; storing nothing,",
             "// STV_ERROR_CHANGED when the book holds oldRecord changed (another program changed it",
             "// meanwhile), VELK_ERROR_NOT_FOUND when it holds it no longer. The caller keeps both.",
             "#include <cstdint>", "", "typedef struct BE_BOOK BE_BOOK;"]
    for r in families:
        lines.append(f"typedef struct {r.declared} {r.declared};")
    lines.append("")
    for r in families:
        f, d = r.family, r.declared
        lines.append(f"int BE_Book_Replace{f}(BE_BOOK *book, int tableType, {d} *newRecord, "
                     f"const {d} *oldRecord, int lock);")
    return "\n".join(lines) + "\n"


def traits(r):
    t, d = r.type, r.declared
    return [f"struct {r.family}Family {{",
            f"  using Record = {d};",
            f"  using List = {d}_LIST;",
            f"  static constexpr auto fromObject = {t}_fromObject;",
            f"  static constexpr auto toObject = {t}_toObject;",
            f"  static constexpr auto createObject = {t}_CreateObject;",
            f"  static constexpr auto setId = {t}_SetId;",
            f"  static constexpr auto setDbId = {t}_SetDbId;",
            f"  static constexpr auto getDbId = {t}_GetDbId;",
            f"  static constexpr auto listAdd = {t}_List_Add;",
            "};"]


def family_source(families, what):
    lines = [BANNER, '#include "engine/lib/book/be_book_family_p.h"']
    if what != "read":
        lines.append('#include "engine/lib/book/be_book_replace.h"')
    lines.append("")
    lines += [f'#include "{r.header}"' for r in families]
    # The traits live in a namespace of their own source, so that the read and write sources
    # compile together in one translation unit too (the unity build).
    ns = f"{what}_families"
    lines += ["", f"namespace {ns} {{", ""]
    for r in families:
        lines += traits(r) + [""]
    lines += [f"}}  // namespace {ns}", ""]
    for r in families:
        f, d, tr = r.family, r.declared, f"BookFamily<{ns}::{r.family}Family>"
        if what == "read":
            lines += [f"int BE_Book_Read{f}List(BE_BOOK *book, int tableType, {d}_LIST *list) {{",
                      f"  return {tr}::QueryList(book, tableType, 0, NULL, list);", "}", "",
                      f"int BE_Book_Query{f}List(BE_BOOK *book, int tableType, int queryFlags, "
                      f"const char *query, {d}_LIST *list) {{",
                      f"  return {tr}::QueryList(book, tableType, queryFlags, query, list);", "}", "",
                      f"int BE_Book_Read{f}(BE_BOOK *book, int tableType, uint32_t id, "
                      f"{d} **pp_record) {{",
                      f"  return {tr}::Read(book, tableType, id, pp_record);", "}", ""]
        else:
            for op in ("Add", "Write", "Delete"):
                lines += [f"int BE_Book_{op}{f}(BE_BOOK *book, int tableType, {d} *record, int lock) {{",
                          f"  return {tr}::{op}(book, tableType, record, lock);", "}", ""]
            lines += [f"int BE_Book_Replace{f}(BE_BOOK *book, int tableType, {d} *newRecord, "
                      f"const {d} *oldRecord, int lock) {{",
                      f"  return {tr}::Replace(book, tableType, newRecord, oldRecord, lock);", "}", ""]
    return "\n".join(lines)


def render(tables_path, records):
    """The generated files: {file name: text}. records: {type: RecordInfo} of every
    description of the build. The engine's include check reads them too."""
    tables, order, family_names = read_tables(tables_path)
    families = families_of(family_names, records)
    return {
        "be_book_tabletypes.h": tabletypes_header(tables),
        "be_book_tabletypes.cpp": tabletypes_source(tables, order, records),
        "be_book_families.h": families_header(families),
        "be_book_replace.h": replace_header(families),
        "be_book_read.cpp": family_source(families, "read"),
        "be_book_write.cpp": family_source(families, "write"),
    }


def main():
    p = argparse.ArgumentParser(description="Generates the book's table types and families.")
    p.add_argument("--tables", required=True)
    p.add_argument("--registry", action="append", default=[])
    p.add_argument("--out", required=True)
    p.add_argument("--depfile")
    args = p.parse_args()
    try:
        records = read_registry(args.registry)
        outputs = render(args.tables, records)
    except (BookgenError, OSError, KeyError, tomllib.TOMLDecodeError) as e:
        print(f"bookgen: {e}", file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    for name, text in outputs.items():
        write_if_changed(os.path.join(args.out, name), text)
    if args.depfile:
        deps = sorted({r.path for r in records.values()} | {os.path.abspath(args.tables)})
        # The depfile names the first output of the build rule (BookGen.cmake): a depfile
        # naming another one leaves the rule out of date for ever.
        target = os.path.abspath(os.path.join(args.out, "be_book_tabletypes.cpp"))
        write_depfile(args.depfile, target, deps)
    return 0


if __name__ == "__main__":
    sys.exit(main())
