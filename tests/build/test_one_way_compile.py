#!/usr/bin/env python3
"""Plants the ordinary C++ spellings that would do a job of the GUI another way than its one
way, each in a source of the layer where it would stand, and expects the build to refuse each:

- a dialog of the dialog table reached past ffDialogs(): its static entries are private to
  the class (behind an alias, a function pointer or a macro, and from the program's own
  folder src/fox/apps alike), and a dialog object built and run with ffRunDialog outside the
  table compiles but fails the link check (scripts/check-dialog-links);
- a menu command or check entry made past ffMenuCommand and ffMenuCheck: the toolkit's entry
  classes are poisoned (qualified, unqualified or aliased), and the types those functions
  return cannot be made or derived from;
- a typed amount read past ffReadDecimalText, or values multiplied in the GUI (the sums of an
  item line are the engine's): the raw readers and the product are poisoned.

Each planted source is compiled with the command its layer's sources compile with (from the
build's compile_commands.json), so it reads what they read first; the allowed forms beside
them compile and pass the link check.

Usage: test_one_way_compile.py <build folder> <source root>
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

PRIVATE = r"private"
POISONED = r"poison"
FINAL = r"final"
LINK = "link"

DIALOG = "#include <app/ff_dialog.h>\n#include <dialogs/business/ff_edittax.h>\n"
MENU = "#include <type_traits>\n\n#include <app/ff_menucommand.h>\n"
VALUE = "#include <strovia/value.h>\n\n#include <app/ff_dialogdecimal.h>\n"

# (name, layer's target, planted text, expected refusal (a pattern of the compiler's message,
# or LINK for the link check; None: compiles and links), line of the refusal)
CASES = [
    ("entry behind an alias", "brindorfox_modules",
     DIALOG + "using D = FF_EditTax;\nbool f(FF_App *a, BE_TAX *t) { return D::editTax(a, nullptr, \"t\", t); }\n",
     PRIVATE, 4),
    ("entry by a function pointer", "brindorfox_modules",
     DIALOG + "bool f(FF_App *a, BE_TAX *t) {\n  auto *e = &FF_EditTax::editTax;\n  return e(a, nullptr, \"t\", t);\n}\n",
     PRIVATE, 4),
    ("entry behind a macro", "brindorfox_flows",
     DIALOG + "#define EDIT_TAX FF_EditTax::editTax\nbool f(FF_App *a, BE_TAX *t) { return EDIT_TAX(a, nullptr, \"t\", t); }\n",
     PRIVATE, 4),
    ("entry called from the program's folder", "brindorapp",
     DIALOG + "bool f(FF_App *a, BE_TAX *t) { return FF_EditTax::editTax(a, nullptr, \"t\", t); }\n", PRIVATE, 3),
    ("entry called from a dialog", "brindorfox_dialogs",
     DIALOG + "bool f(FF_App *a, BE_TAX *t) { return FF_EditTax::editTax(a, nullptr, \"t\", t); }\n", PRIVATE, 3),
    ("dialog built and run with ffRunDialog", "brindorfox_modules",
     DIALOG + "bool f(FF_App *a) {\n  FF_EditTax dialog(a, nullptr, \"t\");\n  return ffRunDialog(dialog, nullptr, nullptr);\n}\n",
     LINK, 0),
    ("check entry qualified with FX::", "brindorfox_modules",
     MENU + "void f(FXComposite *p) { new FX::FXMenuCheck(p, \"x\", p, 1); }\n", POISONED, 4),
    ("check entry qualified with ::", "brindorfox_dialogs",
     MENU + "void f(FXComposite *p) { new ::FXMenuCheck(p, \"x\", p, 1); }\n", POISONED, 4),
    ("check entry behind an alias", "brindorfox_modules",
     MENU + "using Check = FXMenuCheck;\nvoid f(FXComposite *p) { new Check(p, \"x\", p, 1); }\n", POISONED, 4),
    ("command made in the core layer", "brindorfox_core",
     MENU + "void f(FXComposite *p) { new FXMenuCommand(p, \"x\", nullptr, p, 1); }\n", POISONED, 4),
    ("command of the type ffMenuCommand returns", "brindorfox_views",
     MENU + "using C = std::remove_pointer_t<decltype(ffMenuCommand(nullptr, \"\", nullptr, 0))>;\n"
     "void f(FXComposite *p) { new C(p, \"x\", p, 1); }\n", PRIVATE, 5),
    ("command derived from the returned type", "brindorfox_modules",
     MENU + "class Entry : public FF_MenuCommand {};\n", FINAL, 4),
    ("typed amount read raw in a dialog", "brindorfox_dialogs",
     VALUE + "STV_VALUE *f(FXTextField *field) { return STV_Value_fromString(field->getText().text()); }\n",
     POISONED, 4),
    ("item total multiplied in a table", "brindorfox_views",
     VALUE + "void f(STV_VALUE *quantity, const STV_VALUE *price) { STV_Value_MultValue(quantity, price); }\n",
     POISONED, 4),
    ("the one ways", "brindorfox_modules",
     DIALOG + MENU + VALUE + "#include <app/ff_dialogentries.h>\n"
     "bool f(FF_App *a, BE_TAX *t, FXComposite *p, FXTextField *field) {\n"
     "  FF_MenuCommand *command = ffMenuCommand(p, \"x\", p, 1);\n  ffMenuCheck(p, \"y\", p, 2, true);\n"
     "  stv::ValuePtr amount;\n  ffReadDecimalText(field->getText(), amount);\n"
     "  return command && ffDialogs().editTax(a, nullptr, \"t\", t);\n}\n", None, 0),
]


def layer_commands(build):
    """{target: (directory, arguments, source)} of one source of each GUI target."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    commands = {}
    for entry in entries:
        args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        output = args[args.index("-o") + 1] if "-o" in args else ""
        match = re.search(r"CMakeFiles/(\w+)\.dir/", output)
        if match and match.group(1) not in commands:
            commands[match.group(1)] = (entry["directory"], args, entry["file"])
    return commands


def filler_object(build):
    for base, _, files in os.walk(os.path.join(build, "src", "fox", "lib")):
        if "ff_builtindialogs.cpp.o" in files:
            return os.path.join(base, "ff_builtindialogs.cpp.o")
    return None


def run_case(case, commands, root, filler, scratch):
    name, target, text, expected, line = case
    if target not in commands:
        return f"{name}: no compile command of {target}"
    directory, args, source = commands[target]
    planted = os.path.join(scratch, re.sub(r"\W+", "_", name) + ".cpp")
    with open(planted, "w", encoding="utf-8") as f:
        f.write(text)
    obj = planted + ".o"
    command = []
    skip = False
    for arg in args:
        if skip:
            skip = False
        elif arg == "-o":
            skip = True
        elif arg in ("-MD", "-MT", "-MF"):
            skip = arg != "-MD"
        else:
            command.append(planted if arg == source else arg)
    command += ["-o", obj]
    run = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    output = run.stdout + run.stderr
    if expected in (None, LINK):
        if run.returncode != 0:
            return f"{name}: does not compile:\n{output[:1500]}"
        links = subprocess.run([sys.executable, os.path.join(root, "scripts", "check-dialog-links"), filler, obj],
                               capture_output=True, text=True)
        if expected is None and links.returncode != 0:
            return f"{name}: the link check refuses it:\n{links.stdout}{links.stderr}"
        if expected == LINK and (links.returncode != 1 or "FF_EditTax::FF_EditTax" not in links.stdout):
            return f"{name}: the link check lets it pass:\n{links.stdout}{links.stderr}"
        return None
    if run.returncode == 0:
        return f"{name}: compiles"
    where = f"{os.path.basename(planted)}:{line}:"
    if not any(where in l and re.search(expected, l) for l in output.splitlines()):
        return f"{name}: refused, but not at line {line} for /{expected}/:\n{output[:1500]}"
    return None


def main():
    build, root = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    commands = layer_commands(build)
    filler = filler_object(build)
    if filler is None:
        print("the dialog table's filler object is not built")
        return 1
    with tempfile.TemporaryDirectory() as scratch:
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            failures = [f for f in pool.map(lambda c: run_case(c, commands, root, filler, scratch), CASES) if f]
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
