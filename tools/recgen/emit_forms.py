"""Enums and the stored forms: configuration tree, XML element, database object."""

import re

from emit_core import free_call, init_default, release


def enum_value(v):
    """C spelling of an enumerator value: an int, or a "0x..." bit pattern."""
    if isinstance(v, str):
        n = int(v, 16)
        return f"static_cast<int>({v}u)" if n > 0x7FFFFFFF else v
    if v == -2147483648:
        return "(-2147483647 - 1)"
    return str(v)


def enum_decls(e):
    lines = [f"{e.enumerator('unknown')} = -1,"]
    lines += [f"{e.enumerator(t)} = {enum_value(v)}," for v, t in e.values]
    body = ["  " + line for line in lines]
    if e.declared:
        return ["typedef enum {"] + body + [f"}} {e.declared};"]
    return ["enum {"] + body + ["};"]


def emit_enums(r, out):
    for e in r.enums:
        out.source += ["", f"static const RecGenEnumEntry {e.name}_entries[] = {{"]
        out.source += [f'  {{{enum_value(v)}, "{t}"}},' for v, t in e.values]
        out.source.append("};")
        n = f"static_cast<int>(sizeof({e.name}_entries) / sizeof({e.name}_entries[0]))"
        out.func(f"int {e.name}_fromString(const char *s)",
                 [f"return RecGen_EnumFromString(s, {e.name}_entries, {n});"],
                 doc="The number of a text (case ignored); -1 for NULL, \"\" and unknown texts.")
        out.func(f"const char *{e.name}_toString(int v)",
                 [f"return RecGen_EnumToString(v, {e.name}_entries, {n});"],
                 doc="The text of a number; \"unknown\" for numbers without one.")


def text_enum(f):
    return f.kind == "enum" and f.enum_text


def check(r, expr):
    # The step's words for the log line: what is read or written, of which record and field.
    field = re.search(r"p_struct->(\w+)", expr)
    verb = "read" if "Read" in expr else "create the table of" if expr == "rv" else "write"
    step = f"{verb} {r.type}" + (f" field {field.group(1)}" if field else "")
    return f'RECGEN_CHECK("{r.log_domain}", "{step}", {expr});'


def db_write(r, f):
    m, n = f"p_struct->{f.name}", f'"{f.name}"'
    k = f.kind
    if text_enum(f):
        return [check(r, f"RecGen_DbWriteText(p_db, {n}, {f.enum.name}_toString({m}))")]
    if k in ("uint32", "flags", "int32", "enum"):
        return [check(r, f"RecGen_DbWriteInt(p_db, {n}, static_cast<int>({m}))")]
    if k == "string" and f.db_empty_delete:
        return [check(r, f"RecGen_DbWriteText(p_db, {n}, {m} && *{m} ? {m} : NULL)")]
    if k == "string":
        return [check(r, f"RecGen_DbWriteText(p_db, {n}, {m})")]
    if k == "double":
        return [check(r, f"RecGen_DbWriteDouble(p_db, {n}, {m})")]
    if k == "date":
        return [check(r, f"RecGen_DbWriteDate(p_db, {n}, {m})")]
    if k == "value":
        return [check(r, f"RecGen_DbWriteValue(p_db, {n}, {m})")]
    if k == "binary":
        return [check(r, f"RecGen_DbWriteBinary(p_db, {n}, {m}, {m}Len)")]
    if k == "stringlist":
        return [check(r, f"{m} ? VELK_StringList2_toDb({m}, p_db, {n}) : VELK_DB_DeleteVar(p_db, {n})")]
    sub = f"VELK_DB_GetGroup(p_db, VELK_DB_FLAGS_OVERWRITE_GROUPS, {n})"
    if k == "record":
        return [f"if ({m}) {{", f"  VELK_DB_NODE *p_sub = {sub};",
                "  " + check(r, f"p_sub ? {f.ref.type}_toDb({m}, p_sub) : VELK_ERROR_GENERIC"), "}"]
    if k == "list":
        R = f.ref
        return [f"if ({m}) {{", f"  VELK_DB_NODE *p_sub = {sub};",
                "  " + check(r, "p_sub ? 0 : VELK_ERROR_GENERIC"),
                f"  for ({R.declared} *e = {R.type}_List_First({m}); e; e = {R.type}_List_Next(e)) {{",
                '    VELK_DB_NODE *p_element = VELK_DB_GetGroup(p_sub, VELK_DB_FLAGS_CREATE_GROUP, "element");',
                "    " + check(r, f"p_element ? {R.type}_toDb(e, p_element) : VELK_ERROR_GENERIC"),
                "  }", "}"]
    raise AssertionError(k)


def scalar_read(f, raw_int, raw_text):
    """Reading an integer or enum member from a tree form (default when missing)."""
    m = f"p_struct->{f.name}"
    if text_enum(f) and f.missing == "default":
        return ["{", f"  const char *text = {raw_text};",
                f"  {m} = text ? {f.enum.name}_fromString(text) : {f.default};", "}"]
    if text_enum(f):
        return [f"{m} = {f.enum.name}_fromString({raw_text});"]
    if f.kind in ("uint32", "flags"):
        return [f"{m} = static_cast<uint32_t>({raw_int.format(f.default)});"]
    return [f"{m} = {raw_int.format(f.default)};"]


class TreeForm:
    """What tells the configuration-tree and the XML form apart when members are read."""

    def __init__(self, name, var, node, find, element, element_loop, stringlist, binary_domain):
        self.name = name                  # in the runtime's and the record's function names
        self.var = var                    # the node parameter of the reading function
        self.node = node                  # its C type
        self.find = find                  # the child node named {n}, or NULL
        self.element = element            # the loop variable of a list's elements
        self.element_loop = element_loop  # the loop over a list's "element" children
        self.stringlist = stringlist      # (member, name, find) -> the lines reading a string list
        self.binary_domain = binary_domain  # binary reads take the record's log domain


DB_FORM = TreeForm(
    "Db", "p_db", "VELK_DB_NODE", "VELK_DB_GetGroup(p_db, VELK_DB_FLAGS_PATHMUSTEXIST, {n})", "g",
    ['  for (VELK_DB_NODE *g = p_sub ? VELK_DB_FindFirstGroup(p_sub, "element") : NULL; g;',
     '       g = VELK_DB_FindNextGroup(g, "element")) {'],
    lambda m, n, find: [f"{m} = VELK_StringList2_fromDb(p_db, {n});"],
    binary_domain=False)

XML_FORM = TreeForm(
    "Xml", "p_xml", "VELK_XMLNODE", "VELK_XMLNode_FindFirstTag(p_xml, {n}, NULL, NULL)", "x",
    ['  for (VELK_XMLNODE *x = p_sub ? VELK_XMLNode_FindFirstTag(p_sub, "element", NULL, NULL) : NULL;',
     '       x; x = VELK_XMLNode_FindNextTag(x, "element", NULL, NULL)) {'],
    lambda m, n, find: ["{", f"  VELK_XMLNODE *p_sub = {find};",
                        f"  {m} = p_sub ? VELK_StringList2_fromXml(p_sub) : NULL;", "}"],
    binary_domain=True)

# The runtime's reader of each kind that a tree form reads as one call.
PLAIN_READERS = {"string": "Text", "date": "Date", "value": "Value"}


def tree_read(form, r, f):
    """Reading one member from a tree form: configuration tree or XML element."""
    m, n = f"p_struct->{f.name}", f'"{f.name}"'
    F, v = form.name, form.var
    k = f.kind
    if k in ("uint32", "flags", "int32", "enum"):
        return scalar_read(f, f"RecGen_{F}ReadInt({v}, {n}, {{}})", f"RecGen_{F}ReadRawText({v}, {n})")
    if k == "double":
        return [f"{m} = RecGen_{F}ReadDouble({v}, {n});"]
    rel = release(f, "p_struct")
    old = free_call(f, m).split("\n")
    if k in PLAIN_READERS:
        return old + [f"{m} = RecGen_{F}Read{PLAIN_READERS[k]}({v}, {n});"]
    find = form.find.format(n=n)
    if k == "binary":
        domain = f', "{r.log_domain}"' if form.binary_domain else ""
        return old + [f"RecGen_{F}ReadBinary({v}, {n}, &{m}, &{m}Len{domain});"]
    if k == "stringlist":
        return old + form.stringlist(m, n, find)
    if k == "record":
        return rel + ["{", f"  {form.node} *p_sub = {find};", "  if (p_sub)",
                      f"    {m} = {f.ref.type}_from{F}(p_sub);", "  else {"] + \
               ["    " + s for s in init_default(f, "p_struct")] + ["  }", "}"]
    if k == "list":
        R = f.ref
        return rel + [f"{m} = {R.type}_List_new();", "{", f"  {form.node} *p_sub = {find};"] + \
               form.element_loop + \
               [f"    {R.declared} *e = {R.type}_from{F}({form.element});", "    if (e)",
                f"      {R.type}_List_Add(e, {m});", "  }", "}"]
    raise AssertionError(k)


def xml_write(r, f):
    m, n = f"p_struct->{f.name}", f'"{f.name}"'
    k = f.kind
    if text_enum(f):
        return [f"RecGen_XmlWriteText(p_xml, {n}, {f.enum.name}_toString({m}));"]
    if k in ("uint32", "flags", "int32", "enum"):
        return [f"RecGen_XmlWriteInt(p_xml, {n}, static_cast<int>({m}));"]
    if k == "string":
        return [f"RecGen_XmlWriteText(p_xml, {n}, {m});"]
    if k == "double":
        return [f"RecGen_XmlWriteDouble(p_xml, {n}, {m});"]
    if k == "date":
        return [f"RecGen_XmlWriteDate(p_xml, {n}, {m});"]
    if k == "value":
        return [f"RecGen_XmlWriteValue(p_xml, {n}, {m});"]
    if k == "binary":
        return [f'RecGen_XmlWriteBinary(p_xml, {n}, {m}, {m}Len, "{r.log_domain}");']
    if k == "stringlist":
        return [f"if ({m})", f"  VELK_StringList2_toXml({m}, RecGen_XmlAddChild(p_xml, {n}));"]
    if k == "record":
        return [f"if ({m})", f"  {f.ref.type}_toXml({m}, RecGen_XmlAddChild(p_xml, {n}));"]
    if k == "list":
        R = f.ref
        return [f"if ({m}) {{", f"  VELK_XMLNODE *p_sub = RecGen_XmlAddChild(p_xml, {n});",
                f"  for ({R.declared} *e = {R.type}_List_First({m}); e; e = {R.type}_List_Next(e))",
                f'    {R.type}_toXml(e, RecGen_XmlAddChild(p_sub, "element"));', "}"]
    raise AssertionError(k)


def object_write(r, f):
    m, i = f"p_struct->{f.name}", f.index
    fn = {"uint32": "UInt", "flags": "UInt", "int32": "Int", "enum": "Int", "string": "Text",
          "date": "Date", "value": "Value"}.get(f.kind)
    if f.kind == "binary":
        return [check(r, f"RecGen_ObjWriteBinary(p_object, {i}, {m}, {m}Len)")]
    return [check(r, f"RecGen_ObjWrite{fn}(p_object, {i}, {m})")]


def object_read(r, f):
    m, i = f"p_struct->{f.name}", f.index
    k = f.kind
    if k in ("uint32", "flags"):
        return [check(r, f"RecGen_ObjReadInt(p_object, {i}, &{m})")]
    if k in ("int32", "enum"):
        return [check(r, f"RecGen_ObjReadInt32(p_object, {i}, &{m})")]
    if k == "string":
        empty_null = "true" if r.object_empty_null else "false"
        return [check(r, f"RecGen_ObjReadText(p_object, {i}, &{m}, {empty_null})")]
    if k == "date":
        return [check(r, f"RecGen_ObjReadDate(p_object, {i}, &{m})")]
    if k == "value":
        return [check(r, f"RecGen_ObjReadValue(p_object, {i}, &{m})")]
    if k == "binary":
        return [check(r, f"RecGen_ObjReadBinary(p_object, {i}, &{m}, &{m}Len)")]
    raise AssertionError(k)


def emit_db(r, out):
    D, T = r.declared, r.type
    out.section("Configuration-tree form")
    body = ["VELK_ASSERT(p_struct);"]
    for f in r.stored("db"):
        body += db_write(r, f)
    out.func(f"int {T}_WriteDb(const {D} *p_struct, VELK_DB_NODE *p_db)", body + ["return 0;"],
             doc="Writes the stored members into the group: 0 or the first negative code.")
    body = ["VELK_ASSERT(p_struct);"]
    for f in r.stored("db"):
        body += tree_read(DB_FORM, r, f)
    out.func(f"void {T}_ReadDb({D} *p_struct, VELK_DB_NODE *p_db)",
             body + ["resetMemoryMembers(p_struct);"],
             doc="Replaces every member from the group; memory-only members get their defaults "
                 "(those marked to keep stay).")
    out.func(f"int {T}_toDb(const {D} *p_struct, VELK_DB_NODE *p_db)",
             [f"return {T}_WriteDb(p_struct, p_db);"])
    out.func(f"{D} *{T}_fromDb(VELK_DB_NODE *p_db)",
             [f"{D} *p_struct = {T}_new();", f"{T}_ReadDb(p_struct, p_db);", "return p_struct;"])


def emit_xml(r, out):
    D, T = r.declared, r.type
    out.section("XML form: one child element per stored member")
    body = ["VELK_ASSERT(p_struct);"]
    for f in r.stored("xml"):
        body += xml_write(r, f)
    out.func(f"void {T}_WriteXml(const {D} *p_struct, VELK_XMLNODE *p_xml)", body)
    body = ["VELK_ASSERT(p_struct);"]
    for f in r.stored("xml"):
        body += tree_read(XML_FORM, r, f)
    out.func(f"void {T}_ReadXml({D} *p_struct, VELK_XMLNODE *p_xml)",
             body + ["resetMemoryMembers(p_struct);"])
    out.func(f"void {T}_toXml(const {D} *p_struct, VELK_XMLNODE *p_xml)",
             [f"{T}_WriteXml(p_struct, p_xml);"])
    out.func(f"{D} *{T}_fromXml(VELK_XMLNODE *p_xml)",
             [f"{D} *p_struct = {T}_new();", f"{T}_ReadXml(p_struct, p_xml);", "return p_struct;"])


def emit_object(r, out):
    D, T = r.declared, r.type
    full = r.object_ops == "full"
    fields = r.object_fields
    out.section(f"Database form: {len(fields)} columns")
    write_name = f"{T}_WriteObject" if full else "writeObject"
    read_name = f"{T}_ReadObject" if full else "readObject"
    columns_name = f"{T}_CreateColumnList"
    body = ["VELK_ASSERT(p_struct);"]
    for f in fields:
        body += object_write(r, f)
    out.func(f"int {write_name}(const {D} *p_struct, STV_OBJECT *p_object)", body + ["return 0;"],
             public=full, doc="Writes the stored members into the object's fields: 0 or the first "
                              "negative code.")
    body = ["VELK_ASSERT(p_struct);"]
    for f in fields:
        body += object_read(r, f)
    out.func(f"int {read_name}({D} *p_struct, const STV_OBJECT *p_object)",
             body + ["resetMemoryMembers(p_struct);", "return 0;"], public=full,
             doc="Reads the stored members from the object's fields: 0 or the first negative "
                 "code (-101 for a date text that is no day).")
    out.func(f"int {T}_toObject(const {D} *p_struct, STV_OBJECT *p_object)",
             [f"return {write_name}(p_struct, p_object);"])
    body = [f"{D} *p_struct = {T}_new();", f"int rv = {read_name}(p_struct, p_object);",
            "if (rv < 0) {",
            f'  VELK_LOG_INFO("{r.log_domain}", "Unable to read {T} from its stored object (%d)", rv);',
            f"  {T}_free(p_struct);", "  return rv;", "}"]
    if r.from_object_dbid:
        body.append("p_struct->dbId = STV_Object_GetObjectId(p_object);")
    body += ["*pp_struct = p_struct;", "return 0;"]
    out.func(f"int {T}_fromObject(const STV_OBJECT *p_object, {D} **pp_struct)", body,
             doc="A new record read from the object into *pp_struct: 0, or the code (and "
                 "*pp_struct unchanged).")
    body = ["STV_COLUMN_LIST *p_list = STV_Column_List_new();"]
    body += [f'STV_Column_List_Add(STV_Column_new({f.column_type}, "{f.column}", {f.size}), p_list);'
             for f in fields]
    # The book compares every table's stored columns with these at opening, so a type of the
    # basic operations still hands them to the engine, in its private header.
    out.func(f"STV_COLUMN_LIST *{columns_name}(void)", body + ["return p_list;"], public=True if full else "private",
             doc="A new column list, one column per stored member in order.")
    entries = [f'{{"{f.column}", {1 if f.kind in ("int32", "enum") else 0}}},'
               for f in fields if f.kind in ("uint32", "flags", "int32", "enum")]
    out.func(f"const RecGen_IntColumn *{T}_IntColumns(void)",
             ["static const RecGen_IntColumn kColumns[] = {"] + ["    " + e for e in entries] +
             ["    {NULL, 0},", "};", "return kColumns;"],
             doc="The integer columns, each 32 bits wide (signed or not), ended by a NULL name.")
    out.func(f"int {T}_CreateTable(STV_DB *p_db, const char *tableName, uint32_t flags)",
             [f"STV_COLUMN_LIST *p_columns = {columns_name}();",
              "int rv = STV_DB_CreateTable(p_db, tableName, flags, p_columns);",
              "STV_Column_List_free(p_columns);", check(r, "rv"), "return 0;"],
             doc="Creates a table with the columns of this type: 0 or the database's code.")
    out.func(f"int {T}_CreateObject(STV_DB *p_db, uint32_t tableId, uint32_t objectId, "
             f"STV_OBJECT **pp_object)",
             ["(void)p_db;", f"*pp_object = STV_Object_new(tableId, objectId, {len(fields)});",
              "return 0;"], doc=f"A new object of {len(fields)} fields.")


def emit_forms(r, out):
    if "db" in r.forms:
        emit_db(r, out)
    if "xml" in r.forms:
        emit_xml(r, out)
    if "object" in r.forms:
        emit_object(r, out)
