#!/usr/bin/env python3
"""Plants one violation of each rule of scripts/check-conventions in a small tree and expects
the check to fail naming the file and line; the allowed forms beside it pass.

Usage: test_check_conventions.py <source root>
"""
import os
import sys

from planted_tree import run_planted

PLANTED = "src/fox/lib/dialogs/planted.cpp"

# rule, the planted file's text, the line of the violation (0: none expected)[, the planted
# file's path[, other files of the tree]].
CASES = [
    ("menu-pane", "void f(FXWindow *w) {\n  auto *pane = new FXMenuPane(w);\n}\n", 2),
    ("menu-pane", "void f(FXWindow *w) {\n  FXMenuPane pane(w);\n  ffMenuSeparator(&pane);\n}\n", 0),
    ("dialog-box", "class Box : public FXDialogBox {};\n", 1),
    ("dialog-box", "void f(FF_Dialog &d) {\n  int id = FXDialogBox::ID_ACCEPT;\n  d.execute(PLACEMENT_OWNER);\n}\n",
     3),
    ("dialog-box", "void f(FF_Dialog &d) {\n  int id = FXDialogBox::ID_CANCEL;\n  ffRunModal(d);\n}\n", 0),
    ("dialog-box", "void f(FXWindow *w) {\n  w->getApp()->runModalFor(w);\n}\n", 2),
    ("dialog-box", "void f(FXWindow *w) {\n  getApp()->runModalWhileShown(w);\n  getApp()->runModal();\n}\n", 2),
    ("dialog-box", "bool f(FF_TanDialog &d, FXString &t) { return d.runModal(t); }\n", 0),
    ("message-box", "void f(FXWindow *w) {\n  FXMessageBox::information(w, MBOX_OK, \"T\", \"%s\", \"x\");\n}\n", 2),
    ("message-box", "void f(FXWindow *w) {\n  FXMessageBox :: question(w, MBOX_YES_NO, \"T\", \"x\");\n}\n", 2),
    ("message-box", "void f(FXWindow *w) {\n  FXMessageBox::error(w, MBOX_OK, \"Database error\", \"x\");\n}\n", 2),
    ("message-box", "void f(FXWindow *w) {\n  if (FXXQuestion(w, MBOX_YES_NO | MBOX_SAFE_DEFAULT, \"T\", \"x\")) return;\n"
     "  int id = FXMessageBox::ID_CLICKED_YES;\n}\n", 0),
    ("database-error", "void f(FXWindow *w) {\n  FXMessageBox::error(w, MBOX_OK, \"Database error\", \"x\");\n}\n", 2),
    ("database-error", "void f() {\n  FF_ShowErrorBox(app, owner, \"Database \"\n                  \"Error\", text);\n}\n", 2),
    ("database-error", "void f() {\n\n  FF_ShowErrorBox(app, owner, \"Database Error\", text);\n}\n", 3),
    ("database-error", "// a refused store shows \"Database Error\"\nconst char *t = \"Database Errors\";\n", 0),
    ("literal-size", "void f(FXWindow *w) {\n  w->resize(440, 400);\n}\n", 2),
    ("literal-size", "void f(FXWindow *w) {\n  w->setHeight(20);\n}\n", 2),
    ("literal-size", "void f(FXWindow *w) {\n  w->resize(kW, 400);\n}\n", 2),
    ("literal-size", "void f(FXWindow *w) {\n  w->resize(\n      kW,\n      0x190);\n}\n", 2),
    ("literal-size", "void f(FXWindow *w) {\n  w->resize(kWidth, w->getHeight() + 4);\n}\n", 0),
    ("literal-size", "void D::init() {\n  resize(FXMAX(getWidth(), getDefaultWidth()), FXMAX(getHeight(), getDefaultHeight()));\n}\n",
     2),
    ("error-wrapper", "namespace {\nvoid oops(FXApp *a, const FXString &t) { FF_ShowErrorBox(a, nullptr, \"Error\", t); }\n}\n",
     2),
    ("error-wrapper", "void f(FXApp *a) {\n  auto fail = [&](int rv) {\n    FF_ShowDatabaseError(a, nullptr, \"Step (%d)\", rv);\n"
     "  };\n  fail(-1);\n}\n", 2),
    ("error-wrapper", "void f(FXApp *a, int rv) {\n  if (rv < 0) {\n    FF_ShowDatabaseError(a, nullptr, \"Step (%d)\", rv);\n"
     "  }\n}\nvoid g(FXApp *a, int rv) {\n  log(rv);\n  FF_ShowDatabaseError(a, nullptr, \"Step (%d)\", rv);\n}\n", 0),
    ("option-word", "namespace {\nconstexpr FXuint kOpts = 0x80220000;\n}\n", 2),
    ("option-word", "void f(FXComposite *p) {\n  new FXHorizontalFrame(p, 0x00020000);\n}\n", 2),
    ("option-word", "#define FF_X_WITH_GROUP 0x80000000u\nconstexpr FXuint kOpts = FF_X_WITH_GROUP | DECOR_TITLE;\n"
     "constexpr unsigned char kLead = 0xC3;\ninline constexpr FXuint FF_Y_PAGE = 0x1000000;\n", 0),
    ("own-size", "D::D(FXWindow *o) : FF_Dialog(o, FF_Tr(\"T\")) {\n  keepSettings(\"D\");\n  resize(kWidth, kHeight);\n}\n", 3),
    ("own-size", "void D::layoutRows() {\n  this->resize(getDefaultWidth(), kHeight);\n}\n", 2),
    ("own-size", "void D::show(FXWindow *o) {\n  FF_TextReport dialog(o, t, r);\n  ffRunModal(dialog);\n}\n", 3),
    ("own-size", "void f(FXWindow *o) {\n  FF_Dialog test(o, t);\n}\nvoid g(FXWindow *o) {\n  FXPrintDialog test(o, t);\n"
     "  ffRunModal(test);\n  rows.resize(n);\n  list->resize(n);\n}\nvoid resize(int n);\n", 0),
    ("own-size", "void E::run(FF_EntryDialog &dialog) {\n  ffPrepareDialog(dialog, show);\n  ffRunModal(dialog);\n}\n", 0),
    ("user-text", "void f(FXComposite *p) {\n  new FXLabel(p, FF_Tr(\"Name\"));\n  new ThemeButton(p, \"Automatch\", nullptr);\n}\n", 3),
    ("user-text", "void f(FXLabel *l, int n) {\n  l->setText(FXStringFormat(\"%d rows left\", n));\n}\n", 2),
    ("user-text", "void f(FXWindow *w, bool a) {\n  FXXQuestion(w, MBOX_YES_NO, FF_Tr(\"Delete\"),\n"
     "              a ? FF_Tr(\"Delete all?\") : \"Delete one?\");\n}\n", 3),
    ("user-text", "void f(FXApp *a) {\n  FF_ShowErrorBox(a, nullptr, \"Setup  Error\",\n                  \"No viewer\");\n}\n", 3),
    ("user-text", "bool edit(FXWindow *o, const FXString &title, int n);\nvoid f(FXWindow *o) {\n  edit(o, \"Edit Trade\", 1);\n}\n",
     3),
    ("user-text", "D::D(FXWindow *o) : FF_Dialog(o, \"Test\") {}\n", 1),
    ("user-text", "void row(FXComposite *p, const char *key) { new FXLabel(p, FF_Tr(key)); }\n"
     "void f(FXComposite *p) {\n  row(p, FF_N_(\"Name\"));\n  row(p, \"Code\");\n}\n", 4),
    ("user-text", "void f(FXComposite *p, FXLabel *l, FXTextField *t) {\n  new FXLabel(p, FF_Tr(\"Name\"));\n"
     "  l->setText(FXStringFormat(FF_Tr(\"%d rows\"), 2) + \": \");\n  t->setText(\"900\");\n"
     "  new FXLabel(p, ffAmountText(v, \"EUR\"));\n  setTitle(FXStringFormat(\"Brindor v%s\", v));\n"
     "  ffMenuCommand(p, \"Split Editor\", p, 1);\n  FF_ShowDatabaseError(a, p, \"Unable to add (%d)\", rv);\n"
     "  new FOX16_HtmlLabel(p, \"<b>%s</b>\");\n}\n", 0),
    ("class-declare", "class T : public FXXTable {\n  FXDECLARE(T)\npublic:\n  T(FXComposite *p);\n};\n", 2,
     "src/fox/lib/tables/planted.h"),
    ("class-declare", "class B : public FF_ModTabBook {\n  FXDECLARE_ABSTRACT(B)\n};\n", 2, "src/fox/lib/tables/planted.h"),
    ("class-declare", "class D : public FF_Dialog {\n  FXX_DECLARE(D)\n  D(FXWindow *o);\npublic:\n};\n", 2,
     "src/fox/lib/tables/planted.h"),
    ("class-declare", "class D : public FF_Dialog {\n  FXX_DECLARE(D)\n  // Opens with its public members.\npublic:\n"
     "  D(FXWindow *o);\n};\n#define PAGE(cls) \\\n  class cls {   \\\n    FXX_DECLARE(cls) \\\n  public:  \\\n  }\n", 0,
     "src/fox/lib/tables/planted.h"),
    ("settings-store", "void f() {\n  VELK_ConfigMgr_GetGroup(mgr, \"a\", \"b\", &db);\n}\n", 2),
    ("header-namespace", "#pragma once\nusing namespace std;\n", 2, "src/fox/lib/dialogs/planted.h"),
    ("header-namespace", "using namespace std;\nint f() { return 1; }\n", 0),
    ("format", "int f() { return 1; }\n\nint  g( ) { return 2; }\n", 3),
    ("format", "int f() { return 1; }\n", 0),
]


def run_case(root, rule, text, line, planted=PLANTED, extra=None, pending=False):
    with open(os.path.join(root, ".clang-format"), encoding="utf-8") as f:
        files = {".clang-format": f.read(), planted: text}
    files.update(extra or {})
    if pending:
        files["scripts/format-pending"] = "# not yet laid out\n" + planted + "\n"
    failure = run_planted(root, "check-conventions", ["--rule", rule], files, planted, line)
    return failure and f"{rule}: {failure}"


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
