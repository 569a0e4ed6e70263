#!/usr/bin/env python3
"""Plants one violation of each rule of scripts/check-conventions in a small tree and expects
the check to fail naming the file and line; the allowed forms beside it pass.

Usage: test_check_conventions.py <source root>
"""
import os
import shutil
import subprocess
import sys
import tempfile

PLANTED = "src/fox/lib/dialogs/planted.cpp"

# rule, the planted file's text, the line of the violation (0: none expected).
CASES = [
    ("menu-command", "void f(FXMenuPane *p) {\n  new FXMenuCommand(p, \"x\", nullptr, p, 1);\n}\n", 2),
    ("menu-command", "// new FXMenuCommand in a comment\nvoid f(FXMenuPane *p) { ffMenuCommand(p, \"x\", p, 1); }\n",
     0),
    ("dialog-box", "class Box : public FXDialogBox {};\n", 1),
    ("dialog-box", "void f(FF_Dialog &d) {\n  int id = FXDialogBox::ID_ACCEPT;\n  d.execute(PLACEMENT_OWNER);\n}\n",
     3),
    ("dialog-box", "void f(FF_Dialog &d) {\n  int id = FXDialogBox::ID_CANCEL;\n  ffRunModal(d);\n}\n", 0),
    ("database-error", "void f() {\n\n  FF_ShowErrorBox(app, owner, \"Database Error\", text);\n}\n", 3),
    ("database-error", "// a refused store shows \"Database Error\"\nconst char *t = \"Database Errors\";\n", 0),
    ("literal-size", "void f(FXWindow *w) {\n  w->resize(440, 400);\n}\n", 2),
    ("literal-size", "void f(FXWindow *w) {\n  w->setHeight(20);\n}\n", 2),
    ("literal-size", "void f(FXWindow *w) {\n  w->resize(kWidth, w->getHeight() + 4);\n}\n", 0),
    ("format", "int f() { return 1; }\n\nint  g( ) { return 2; }\n", 3),
    ("format", "int f() { return 1; }\n", 0),
]


def run_case(root, rule, text, line, pending=False):
    work = tempfile.mkdtemp(prefix="check-conventions-")
    try:
        shutil.copy(os.path.join(root, ".clang-format"), work)
        path = os.path.join(work, PLANTED)
        os.makedirs(os.path.dirname(path))
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        if pending:
            os.makedirs(os.path.join(work, "scripts"))
            with open(os.path.join(work, "scripts", "format-pending"), "w", encoding="utf-8") as f:
                f.write("# not yet laid out\n" + PLANTED + "\n")
        run = subprocess.run([sys.executable, os.path.join(root, "scripts", "check-conventions"), "--rule", rule, work],
                             capture_output=True, text=True, check=False)
        expected = f"{PLANTED}:{line}:"
        if line == 0:
            return None if run.returncode == 0 else f"{rule}: expected a pass, got {run.returncode}: {run.stdout}"
        if run.returncode != 1 or expected not in run.stdout:
            return f"{rule}: expected a failure naming {expected}, got {run.returncode}: {run.stdout}{run.stderr}"
        return None
    finally:
        shutil.rmtree(work)


def main():
    root = sys.argv[1]
    failures = [f for f in (run_case(root, *case) for case in CASES) if f]
    # A file named in the list of files not yet laid out is passed over.
    if f := run_case(root, "format", CASES[-2][1], 0, pending=True):
        failures.append("pending list: " + f)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
