#!/usr/bin/env python3
"""Generates the C++ of one record type from its description (see FORMAT.md).

recgen.py --registry FILE [--registry FILE ...] --desc X.rec --root DIR --out DIR
          [--fns-header PATH] [--depfile FILE]

A registry file lists every description of a build, one "root<TAB>path" per line; it lets a
description name record types and enums of other descriptions.
"""

import argparse
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cnames import banner, holder_namespace, holder_stem, member_decls  # noqa: E402
from emit_containers import emit_containers, structs, typedefs  # noqa: E402
from emit_core import emit_accessors, emit_lifecycle, emit_lookups  # noqa: E402
from emit_forms import emit_enums, emit_forms, enum_decls  # noqa: E402
from genfiles import registry_entries, write_depfile, write_if_changed  # noqa: E402
from model import DescriptionError, Record, Registry, resolve  # noqa: E402
from out import Out  # noqa: E402

LAYER_TYPES = ["VELK_DATE", "VELK_DB_NODE", "VELK_XMLNODE", "VELK_STRINGLIST2", "STV_VALUE",
               "STV_DB", "STV_OBJECT", "STV_COLUMN_LIST", "RecGen_IntColumn"]


def constant(value):
    if isinstance(value, str):
        return value + ("u" if value.lower().startswith("0x") else "")
    return str(value)


def referenced(r):
    """Record types other than r that its fields and 'uses' name, in first-seen order."""
    seen = {}
    for f in r.fields:
        if f.ref is not None and f.ref.type != r.type:
            seen.setdefault(f.ref.type, f.ref)
    for u in r.used:
        if u.type != r.type:
            seen.setdefault(u.type, u)
    return list(seen.values())


def holders(r):
    """The type's owning holders (and its containers'), aliases of the project's one holder."""
    D, T, stem = r.declared, r.type, holder_stem(r)
    held = [(stem, D, T + "_free")]
    if "List" in r.containers:
        held.append((stem + "List", D + "_LIST", T + "_List_free"))
    if "List2" in r.containers:
        held.append((stem + "List2", D + "_LIST2", T + "_List2_free"))
    if "IdMap" in r.containers:
        held.append((stem + "IdMap", D + "_IDMAP", T + "_IdMap_free"))
    if r.has_tree:
        held.append((stem + "Tree", D + "_TREE", T + "_Tree_free"))
    lines = ["", "#include <velkano/holders.h>", "",
             "// Owning holders: each frees what it holds with the type's own _free when it goes out",
             "// of scope.", f"namespace {holder_namespace(r)} {{", ""]
    lines += [f"using {name}Ptr = velk::Owned<{t}, {free}>;" for name, t, free in held]
    lines += ["", f"}}  // namespace {holder_namespace(r)}"]
    return lines


def public_header(r, out, fns_header):
    lines = ["#pragma once", banner(r), "#include <cstdint>"]
    if r.inherit:
        lines.append("#include <velkano/inherit.h>")
    lines.append("")
    object_types = sorted({f.type for f in r.fields if f.kind == "object"})
    for t in LAYER_TYPES + object_types:
        lines.append(f"typedef struct {t} {t};")
    lines.append(f"typedef struct {r.declared} {r.declared};")
    for o in referenced(r):
        lines.append(f"typedef struct {o.declared} {o.declared};")
        if "List" in o.containers:
            lines.append(f"typedef struct {o.declared}_LIST {o.declared}_LIST;")
    lines += typedefs(r)
    if r.prelude.strip():
        lines += [""] + r.prelude.strip("\n").splitlines()
    if r.constants:
        lines.append("")
        lines += [f"#define {k} {constant(v)}" for k, v in r.constants.items()]
    for e in r.enums:
        lines.append("")
        lines += enum_decls(e)
    if r.doc:
        lines += ["", f"// {r.type}: {r.doc}"]
    lines += out.decls
    lines += holders(r)
    others = [o for o in referenced(r) if isinstance(o, Record)]
    if others:
        # The types this one hands out, with their functions; every declaration above needs
        # only their forward declarations, so types that refer to each other include cleanly.
        lines += [""] + [f'#include "{o.header}"' for o in others]
    if fns_header:
        lines += ["", "// What the type does beyond the generated pattern.", f'#include "{fns_header}"']
    return "\n".join(lines) + "\n"


def private_header(r, out):
    lines = ["#pragma once", banner(r), "// The record's struct, for the type's own hand-written code.",
             f'#include "{r.header}"', "", '#include "recgen_idmap.h"', '#include "recgen_list.h"',
             '#include "recgen_list2.h"', '#include "recgen_tree.h"']
    if r.inherit:
        lines.append("#include <velkano/inherit.h>")
    lines += ["", f"struct {r.declared} {{"]
    lines += [f"  {link} {member};" for member, link in r.links]
    if r.inherit:
        lines.append(f"  VELK_INHERIT_ELEMENT({r.declared});")
    if r.refcount:
        lines.append("  int _refCount;")
    for f in r.fields:
        lines += ["  " + d for d in member_decls(f)]
    lines.append("};")
    lines += structs(r)
    if out.private:
        lines += [""] + out.private
    return "\n".join(lines) + "\n"


def source(r, out):
    lines = [banner(r), f'#include "{r.private_header}"', "", "#include <cstdlib>", "",
             "#include <strovia/strovia.h>", "#include <velkano/date.h>",
             "#include <velkano/dbnode.h>", "#include <velkano/error.h>",
             "#include <velkano/init.h>", "#include <velkano/logger.h>",
             "#include <velkano/stringlist.h>", "#include <velkano/xml.h>"]
    lines += [f"#include <{inc}>" for inc in r.includes]
    lines.append("")
    lines += [f'#include "{o.header}"' for o in referenced(r) if isinstance(o, Record)]
    for f in r.fields:
        if getattr(f, "enum_header", None):
            lines.append(f'#include "{f.enum_header}"')
    lines.append('#include "recgen_forms.h"')
    if r.pool:
        lines.append("#include <velkano/roompool.h>")
    lines.append("")
    lines += out.statics
    lines += out.source
    return file_local_names(r, "\n".join(lines) + "\n")


# Helpers every record's source defines; named after the record so that the sources of many
# records compile together in one translation unit (the unity build).
FILE_LOCAL_HELPERS = ("freeVoid", "listCompare", "listVisit", "list2Visit", "SortContext",
                      "ForEachContext", "List2Context", "createColumnList", "recordPool", "listPool")


def file_local_names(r, text):
    for name in FILE_LOCAL_HELPERS:
        text = re.sub(rf"\b{name}\b", f"{r.declared}_{name}", text)
    return text


def read_registry(paths):
    """The (root, description path) entries of the registry files."""
    return registry_entries(paths)


def render(desc, root, registry, fns_header=None):
    """The generated files of one description: {file name: text} (the public header, the
    private header, the source). The engine's include check reads them too."""
    r = Record(desc, root)
    resolve(r, registry)
    out = Out()
    emit_enums(r, out)
    emit_lifecycle(r, out)
    emit_accessors(r, out)
    emit_forms(r, out)
    emit_containers(r, out)
    emit_lookups(r, out)
    # The source's body refers to helpers defined later in it; the prototypes come first.
    return {r.stem + ".h": public_header(r, out, fns_header),
            r.stem + "_p.h": private_header(r, out),
            r.stem + ".cpp": source(r, out)}


def generate(args):
    registry = Registry(read_registry(args.registry))
    os.makedirs(args.out, exist_ok=True)
    files = render(args.desc, args.root, registry, args.fns_header)
    for name, text in files.items():
        write_if_changed(os.path.join(args.out, name), text)
    target = os.path.join(args.out, os.path.splitext(os.path.basename(args.desc))[0])
    if args.depfile:
        deps = sorted(registry.used_paths | {os.path.abspath(args.desc)})
        write_depfile(args.depfile, os.path.abspath(target + ".cpp"), deps)


def main():
    p = argparse.ArgumentParser(description="Generates one record type.")
    p.add_argument("--registry", action="append", default=[])
    p.add_argument("--desc", required=True)
    p.add_argument("--root", required=True, help="folder the include paths are relative to")
    p.add_argument("--out", required=True)
    p.add_argument("--fns-header", help="include path of the hand-written header")
    p.add_argument("--depfile")
    args = p.parse_args()
    try:
        generate(args)
    except DescriptionError as e:
        print(f"recgen: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
