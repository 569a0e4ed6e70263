"""Lifecycle, copies, accessors and lookups of a record type."""

from cnames import double_literal, getter_type, join_type, list_type, setter_param


def init_default(f, p):
    """Statements giving an empty member its _new default."""
    k = f.kind
    m = f"{p}->{f.name}"
    if k in ("uint32", "int32", "enum", "flags"):
        return [f"{m} = {f.default};"] if f.default else []
    if k == "double":
        return [f"{m} = {double_literal(f.default)};"] if f.default else []
    if k == "value" and f.default == "zero":
        return [f"{m} = STV_Value_new();"]
    if k == "list" and f.default == "empty":
        return [f"{m} = {f.ref.type}_List_new();"]
    if k == "record" and f.default == "new":
        return [f"{m} = {f.ref.type}_new();"]
    if k == "object" and f.new_fn:
        return [f"{m} = {f.new_fn}();"]
    return []


def free_call(f, m):
    """The statement that releases an owned member m (which may be NULL), or None."""
    k = f.kind
    if k == "stringlist":
        return f"if ({m})\n  VELK_StringList2_free({m});"
    fn = {
        "string": "RecGen_StrFree", "value": "STV_Value_free", "date": "VELK_Date_free",
        "binary": "RecGen_BytesFree",
    }.get(k)
    if k == "record":
        fn = f"{f.ref.type}_free"
    elif k == "list":
        fn = f"{f.ref.type}_List_free"
    elif k == "object":
        fn = f.free_fn
    return f"{fn}({m});" if fn else None


def release(f, p):
    """Statements releasing an owned member and leaving it empty."""
    m = f"{p}->{f.name}"
    call = free_call(f, m)
    if call is None:
        return []
    lines = call.split("\n") + [f"{m} = NULL;"]
    if f.kind == "binary":
        lines.append(f"{m}Len = 0;")
    return lines


def reset(f, p):
    """Statements putting a member back to its _new default."""
    if f.kind == "list" and f.default == "empty":
        # Readers reset every record they fill: an empty list is kept and emptied rather than
        # freed and made anew.
        m, L = f"{p}->{f.name}", f"{f.ref.type}_List"
        return [f"if ({m}) {{", f"  {L}_Clear({m});", f"  {L}_SetSortFn({m}, NULL);", "} else {",
                f"  {m} = {L}_new();", "}"]
    if f.owned:
        return release(f, p) + init_default(f, p)
    if f.kind in ("pointer", "function"):
        return [f"{p}->{f.name} = NULL;"]
    if f.kind == "double":
        return [f"{p}->{f.name} = {double_literal(f.default)};"]
    return [f"{p}->{f.name} = {f.default};"]


def copy_member(f):
    """Statements making dst's member a deep copy of src's; dst's own was released."""
    k = f.kind
    d, s = f"p_struct->{f.name}", f"p_src->{f.name}"
    if not f.owned:
        return [f"{d} = {s};"]
    if k == "string":
        copy = f"RecGen_StrDup({s})"
    elif k == "value":
        return [f"RecGen_ValueSet(&{d}, {s});"]
    elif k == "date":
        copy = f"{s} ? VELK_Date_dup({s}) : NULL"
    elif k == "record":
        copy = f"{s} ? {f.ref.type}_dup({s}) : NULL"
    elif k == "list":
        copy = f"{s} ? {f.ref.type}_List_dup({s}) : NULL"
    elif k == "stringlist":
        copy = f"{s} ? VELK_StringList2_dup({s}) : NULL"
    elif k == "object":
        copy = f"{s} ? {f.dup_fn}({s}) : NULL"
    elif k == "binary":
        return [free_call(f, d), f"{d} = RecGen_BytesDup({s}, {s}Len);",
                f"{d}Len = {d} ? {s}Len : 0;"]
    return free_call(f, d).split("\n") + [f"{d} = {copy};"]


def copies(f):
    return f.copy and not (f.kind == "object" and not f.dup_fn)


def emit_lifecycle(r, out):
    D, T = r.declared, r.type
    # Internal helpers shared by _new, _free, _dup, _copy and the readers.
    release_lines = []
    for f in r.fields:
        release_lines += release(f, "p_struct")
    out.func(f"void releaseMembers({D} *p_struct)", release_lines or ["(void)p_struct;"],
             public=False)
    copy_lines = []
    for f in r.fields:
        if copies(f):
            copy_lines += copy_member(f)
    if r.has_dup or r.has_copy:
        out.func(f"void copyMembers({D} *p_struct, const {D} *p_src)",
                 copy_lines or ["(void)p_struct;", "(void)p_src;"], public=False)
    reset_lines = []
    for f in r.fields:
        if f.memory and f.reset:
            reset_lines += reset(f, "p_struct")
    if r.forms:
        out.func(f"void resetMemoryMembers({D} *p_struct)",
                 reset_lines or ["(void)p_struct;"], public=False)
    out.func(f"void freeVoid(void *p)", [f"{T}_free(static_cast<{D} *>(p));"],
             public=False)

    out.section("Lifecycle")
    if r.pool:
        out.statics.append("static velk::RoomPool recordPool;")
        body = [f"{D} *p_struct = new (recordPool.allocate(sizeof({D}))) {D}();"]
    else:
        body = [f"{D} *p_struct = new {D}();"]
    if r.refcount:
        body.append("p_struct->_refCount = 1;")
    body += [f"p_struct->{member}.record = p_struct;" for member, _ in r.links]
    if r.inherit:
        body.append(f"VELK_INHERIT_INIT({D}, p_struct);")
    for f in r.fields:
        body += init_default(f, "p_struct")
    body.append("return p_struct;")
    out.func(f"{D} *{T}_new(void)", body,
             doc="A new record: one reference, every member at its default."
             if r.refcount else "A new record with one owner, every member at its default.")

    body = ["if (p_struct == NULL)", "  return;"]
    if r.refcount:
        body += ["VELK_ASSERT(p_struct->_refCount);",
                 "if (p_struct->_refCount > 1) {", "  p_struct->_refCount--;", "  return;", "}"]
    if r.inherit:
        body.append(f"VELK_INHERIT_FINI({D}, p_struct);")
    if "List" in r.containers:
        body.append("RecGenList_Unlink(&p_struct->_listLink);")
    if r.has_tree or r.has_tree2:
        body += [f"RecGenTree_FreeChildren(&p_struct->_treeLink, freeVoid);",
                 "RecGenTree_Unlink(&p_struct->_treeLink);"]
    body.append(f"releaseMembers(p_struct);")
    if r.refcount:
        body.append("p_struct->_refCount = 0;")
    if r.pool:
        body += [f"p_struct->~{D}();", "recordPool.release(p_struct);"]
    else:
        body.append("delete p_struct;")
    out.func(f"void {T}_free({D} *p_struct)", body,
             doc="Drops one reference; the last frees the record with what it owns. NULL is ignored."
             if r.refcount else "Frees the record with what it owns. NULL is ignored.")

    if r.refcount:
        out.func(f"void {T}_Attach({D} *p_struct)",
                 ["VELK_ASSERT(p_struct);", "VELK_ASSERT(p_struct->_refCount);",
                  "p_struct->_refCount++;"], doc="Adds one reference.")
    if r.has_dup:
        out.func(f"{D} *{T}_dup(const {D} *p_src)",
                 ["VELK_ASSERT(p_src);", f"{D} *p_struct = {T}_new();",
                  f"copyMembers(p_struct, p_src);", "return p_struct;"],
                 doc="A new deep copy with one reference.")
    if r.has_copy:
        out.func(f"{D} *{T}_copy({D} *p_struct, const {D} *p_src)",
                 ["VELK_ASSERT(p_struct);", "VELK_ASSERT(p_src);", "if (p_struct != p_src)",
                  f"  copyMembers(p_struct, p_src);", "return p_struct;"],
                 doc="Makes p_struct a deep copy of p_src in place; its list and tree places and "
                     "references stay.")
    if r.inherit:
        out.decls.append(f"VELK_INHERIT_FUNCTION_DEFS({D});")
        out.source += ["", f"VELK_INHERIT_FUNCTIONS({D})"]


def getter_ownership(f):
    """Who owns what a getter hands out, for its header comment."""
    k = f.kind
    if k == "string":
        return "The record keeps the text; valid until the next set or free."
    if k in ("value", "date", "record", "list", "stringlist", "object", "binary"):
        return "The record keeps it; the caller must not free it."
    if k == "pointer":
        return "A pointer the record does not own."
    return "By value."


def setter_ownership(f):
    """Who owns the argument of a setter, for its header comment."""
    k = f.kind
    if k in ("string", "date") or (k in ("value", "record") and f.set == "copy"):
        return "Copies v (NULL clears); the caller keeps v."
    if k in ("value", "record", "list", "stringlist", "object"):
        return "Takes over v (NULL clears) and frees the previous one; the caller must not free v."
    if k == "pointer":
        return "Keeps the pointer; the record does not own it."
    if k == "function":
        return "Replaces the function; returns the previous one."
    return "By value."


def with_ownership(doc, ownership):
    return f"{doc} {ownership}" if doc else ownership


def emit_accessors(r, out):
    D, T = r.declared, r.type
    out.section("Members")
    for f in r.fields:
        if f.ops == "none":
            continue
        m = f"p_struct->{f.name}"
        get = f"{T}_Get{f.accessor}"
        sett = f"{T}_Set{f.accessor}"
        gt = getter_type(f)
        pt = setter_param(f)
        if f.kind == "binary":
            out.func(f"const uint8_t *{get}(const {D} *p_struct, uint32_t *p_len)",
                     ["VELK_ASSERT(p_struct);", "if (p_len)", f"  *p_len = {m}Len;",
                      f"return {m};"],
                     doc=with_ownership(f.doc or "The record's own block; its length into *p_len.",
                                        getter_ownership(f)))
            if f.ops == "get":
                continue
            out.func(f"void {sett}({D} *p_struct, const void *bytes, uint32_t len)",
                     ["VELK_ASSERT(p_struct);", "uint8_t *copy = RecGen_BytesDup(bytes, len);",
                      f"RecGen_BytesFree({m});", f"{m} = copy;", f"{m}Len = copy ? len : 0;"])
            continue
        out.func(f"{join_type(gt, get)}(const {D} *p_struct)",
                 ["VELK_ASSERT(p_struct);", f"return {m};"], doc=with_ownership(f.doc, getter_ownership(f)))
        if f.ops == "get":
            continue
        k = f.kind
        if k == "function":
            out.func(f"{f.type} {sett}({D} *p_struct, {f.type} fn)",
                     ["VELK_ASSERT(p_struct);", f"{f.type} previous = {m};", f"{m} = fn;",
                      "return previous;"], doc=setter_ownership(f))
            continue
        if k == "string":
            body = ["char *copy = RecGen_StrDup(v);", f"RecGen_StrFree({m});", f"{m} = copy;"]
        elif k == "value" and f.set == "copy":
            body = [f"RecGen_ValueSet(&{m}, v);"]
        elif k == "date":
            body = ["VELK_DATE *copy = v ? VELK_Date_dup(v) : NULL;", f"VELK_Date_free({m});",
                    f"{m} = copy;"]
        elif k == "record" and f.set == "copy":
            body = [f"{f.ref.declared} *copy = v ? {f.ref.type}_dup(v) : NULL;",
                    f"{f.ref.type}_free({m});", f"{m} = copy;"]
        elif k in ("value", "record", "list", "stringlist", "object"):
            body = [f"if ({m} != v) {{"] + ["  " + s for s in release(f, "p_struct")] + \
                   [f"  {m} = v;", "}"]
        else:
            body = [f"{m} = v;"]
        out.func(f"void {sett}({D} *p_struct, {join_type(pt, 'v')})",
                 ["VELK_ASSERT(p_struct);"] + body, doc=setter_ownership(f))
        if k == "flags" and f.ops == "full":
            out.func(f"void {T}_Add{f.accessor}({D} *p_struct, uint32_t v)",
                     ["VELK_ASSERT(p_struct);", f"{m} |= v;"])
            out.func(f"void {T}_Sub{f.accessor}({D} *p_struct, uint32_t v)",
                     ["VELK_ASSERT(p_struct);", f"{m} &= ~v;"])


def match_expr(f, var, key):
    if f.kind == "string":
        return f"RecGen_TextEqualNoCase({var}->{f.name}, {key})"
    if f.kind == "date":
        return f"RecGen_DateEqual({var}->{f.name}, {key})"
    return f"{var}->{f.name} == {key}"


def key_type(f):
    return {"string": "const char *", "date": "const VELK_DATE *", "int32": "int32_t",
            "enum": "int"}.get(f.kind, "uint32_t")


def emit_lookups(r, out):
    D, T = r.declared, r.type
    lookups = [f for f in r.fields if f.lookup]
    if r.get_by_id:
        lookups = [r.field("id")] + [f for f in lookups if f.name != "id"]
    if not lookups:
        return
    out.section("Lookups: the first match in order, owned by the container, or NULL")
    for f in lookups:
        kt = join_type(key_type(f), "key")
        cond = match_expr(f, "p", "key")
        if "List" in r.containers:
            out.func(f"{D} *{T}_List_GetBy{f.accessor}(const {list_type(r)} *p_list, {kt})",
                     ["VELK_ASSERT(p_list);",
                      "for (RecGenListLink *l = p_list->list.first; l; l = l->next) {",
                      f"  {D} *p = static_cast<{D} *>(l->record);",
                      f"  if ({cond})", "    return p;", "}", "return NULL;"])
        if r.has_tree:
            out.func(f"{D} *{T}_Tree_GetBy{f.accessor}(const {D}_TREE *p_tree, {kt})",
                     ["VELK_ASSERT(p_tree);",
                      "for (RecGenTreeLink *l = p_tree->tree.first; l; l = RecGenTree_Below(l)) {",
                      f"  {D} *p = static_cast<{D} *>(l->record);",
                      f"  if ({cond})", "    return p;", "}", "return NULL;"])
        if r.has_tree2 and f.name == "id":
            # Searches below node: the first match after it in depth-first order.
            out.func(f"{D} *{T}_Tree2_GetById(const {D} *p_struct, {kt})",
                     ["VELK_ASSERT(p_struct);",
                      "for (const RecGenTreeLink *l = RecGenTree_Below(&p_struct->_treeLink); l;",
                      "     l = RecGenTree_Below(l)) {",
                      f"  {D} *p = static_cast<{D} *>(l->record);",
                      f"  if ({cond})", "    return p;", "}", "return NULL;"],
                     doc="The first record after p_struct in depth-first order whose id matches.")
