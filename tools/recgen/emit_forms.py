"""Enums and the stored forms: configuration tree, XML element, database object."""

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
    return f'RECGEN_CHECK("{r.log_domain}", {expr});'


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


def db_read(f):
    m, n = f"p_struct->{f.name}", f'"{f.name}"'
    k = f.kind
    if k in ("uint32", "flags", "int32", "enum"):
        return scalar_read(f, f"RecGen_DbReadInt(p_db, {n}, {{}})", f"RecGen_DbReadRawText(p_db, {n})")
    if k == "double":
        return [f"{m} = RecGen_DbReadDouble(p_db, {n});"]
    rel = release(f, "p_struct")
    old = free_call(f, m).split("\n")
    if k == "string":
        return old + [f"{m} = RecGen_DbReadText(p_db, {n});"]
    if k == "date":
        return old + [f"{m} = RecGen_DbReadDate(p_db, {n});"]
    if k == "value":
        return old + [f"{m} = RecGen_DbReadValue(p_db, {n});"]
    if k == "binary":
        return old + [f"RecGen_DbReadBinary(p_db, {n}, &{m}, &{m}Len);"]
    if k == "stringlist":
        return old + [f"{m} = VELK_StringList2_fromDb(p_db, {n});"]
    find = f"VELK_DB_GetGroup(p_db, VELK_DB_FLAGS_PATHMUSTEXIST, {n})"
    if k == "record":
        return rel + ["{", f"  VELK_DB_NODE *p_sub = {find};", "  if (p_sub)",
                      f"    {m} = {f.ref.type}_fromDb(p_sub);", "  else {"] + \
               ["    " + s for s in init_default(f, "p_struct")] + ["  }", "}"]
    if k == "list":
        R = f.ref
        return rel + [f"{m} = {R.type}_List_new();", "{", f"  VELK_DB_NODE *p_sub = {find};",
                      '  for (VELK_DB_NODE *g = p_sub ? VELK_DB_FindFirstGroup(p_sub, "element") : NULL; g;',
                      '       g = VELK_DB_FindNextGroup(g, "element")) {',
                      f"    {R.declared} *e = {R.type}_fromDb(g);", "    if (e)",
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


def xml_read(r, f):
    m, n = f"p_struct->{f.name}", f'"{f.name}"'
    k = f.kind
    if k in ("uint32", "flags", "int32", "enum"):
        return scalar_read(f, f"RecGen_XmlReadInt(p_xml, {n}, {{}})", f"RecGen_XmlReadRawText(p_xml, {n})")
    if k == "double":
        return [f"{m} = RecGen_XmlReadDouble(p_xml, {n});"]
    rel = release(f, "p_struct")
    old = free_call(f, m).split("\n")
    if k == "string":
        return old + [f"{m} = RecGen_XmlReadText(p_xml, {n});"]
    if k == "date":
        return old + [f"{m} = RecGen_XmlReadDate(p_xml, {n});"]
    if k == "value":
        return old + [f"{m} = RecGen_XmlReadValue(p_xml, {n});"]
    find = f"VELK_XMLNode_FindFirstTag(p_xml, {n}, NULL, NULL)"
    if k == "binary":
        return old + [f'RecGen_XmlReadBinary(p_xml, {n}, &{m}, &{m}Len, "{r.log_domain}");']
    if k == "stringlist":
        return old + ["{", f"  VELK_XMLNODE *p_sub = {find};",
                      f"  {m} = p_sub ? VELK_StringList2_fromXml(p_sub) : NULL;", "}"]
    if k == "record":
        return rel + ["{", f"  VELK_XMLNODE *p_sub = {find};", "  if (p_sub)",
                      f"    {m} = {f.ref.type}_fromXml(p_sub);", "  else {"] + \
               ["    " + s for s in init_default(f, "p_struct")] + ["  }", "}"]
    if k == "list":
        R = f.ref
        return rel + [f"{m} = {R.type}_List_new();", "{", f"  VELK_XMLNODE *p_sub = {find};",
                      '  for (VELK_XMLNODE *x = p_sub ? VELK_XMLNode_FindFirstTag(p_sub, "element", NULL, NULL) : NULL;',
                      '       x; x = VELK_XMLNode_FindNextTag(x, "element", NULL, NULL)) {',
                      f"    {R.declared} *e = {R.type}_fromXml(x);", "    if (e)",
                      f"      {R.type}_List_Add(e, {m});", "  }", "}"]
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
        body += db_read(f)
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
        body += xml_read(r, f)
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
    columns_name = f"{T}_CreateColumnList" if full else "createColumnList"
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
            "if (rv < 0) {", f'  VELK_LOG_INFO("{r.log_domain}", "here (%d)", rv);',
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
    out.func(f"STV_COLUMN_LIST *{columns_name}(void)", body + ["return p_list;"], public=full,
             doc="A new column list, one column per stored member in order.")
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
