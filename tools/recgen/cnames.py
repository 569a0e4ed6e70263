"""C spellings shared by the emitters: member, getter and setter types per field kind."""


def banner(record):
    return f"// Generated from {record.stem}.rec by tools/recgen; do not edit."


def holder_namespace(record):
    """The C++ namespace of a record type's holders: its prefix in lower case (BE_ -> be)."""
    return record.type.split("_", 1)[0].lower()


def holder_stem(record):
    """The holder name's stem: the type without its prefix and underscores (BE_Account -> Account)."""
    return record.type.split("_", 1)[1].replace("_", "")


def list_type(rec):
    return rec.declared + "_LIST"


def member_decls(f):
    """Struct member declarations of a field."""
    k = f.kind
    if k == "uint32" or k == "flags":
        return [f"uint32_t {f.name};"]
    if k in ("int32", "enum"):
        return [f"int32_t {f.name};"]
    if k == "double":
        return [f"double {f.name};"]
    if k == "string":
        return [f"char *{f.name};"]
    if k == "value":
        return [f"STV_VALUE *{f.name};"]
    if k == "date":
        return [f"VELK_DATE *{f.name};"]
    if k in ("record", "pointer"):
        return [f"{f.ref.declared} *{f.name};"]
    if k == "list":
        return [f"{list_type(f.ref)} *{f.name};"]
    if k == "binary":
        return [f"uint8_t *{f.name};", f"uint32_t {f.name}Len;"]
    if k == "stringlist":
        return [f"VELK_STRINGLIST2 *{f.name};"]
    if k == "function":
        return [f"{f.type} {f.name};"]
    if k == "object":
        return [f"{f.type} *{f.name};"]
    raise AssertionError(k)


def getter_type(f):
    k = f.kind
    return {
        "uint32": "uint32_t", "flags": "uint32_t", "int32": "int32_t", "enum": "int", "double": "double",
        "string": "const char *", "value": "STV_VALUE *", "date": "const VELK_DATE *",
        "binary": "const uint8_t *", "stringlist": "VELK_STRINGLIST2 *",
    }.get(k) or {
        "record": lambda: f.ref.declared + " *",
        "pointer": lambda: f.ref.declared + " *",
        "list": lambda: list_type(f.ref) + " *",
        "function": lambda: f.type,
        "object": lambda: f.type + " *",
    }[k]()


def setter_param(f):
    k = f.kind
    if k == "value":
        return "STV_VALUE *" if f.set == "take" else "const STV_VALUE *"
    if k == "date":
        return "const VELK_DATE *"
    if k == "record":
        return f"const {f.ref.declared} *" if f.set == "copy" else f"{f.ref.declared} *"
    return getter_type(f)


def join_type(t, name):
    """A declaration of name with type t, with or without a blank before the name."""
    return f"{t}{name}" if t.endswith("*") else f"{t} {name}"


def double_literal(v):
    """C spelling of a finite double (Python's repr reads back to the same bits)."""
    return repr(float(v))
