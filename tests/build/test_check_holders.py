#!/usr/bin/env python3
"""Plants one violation of each rule of scripts/check-holders in a small tree and expects the
check to fail naming the file and line; the allowed forms beside them pass.

Usage: test_check_holders.py <source root>
"""
import sys

from planted_tree import run_planted

ENGINE = "src/lib/brindor/engine/lib/book/planted.cpp"
GUI = "src/fox/lib/dialogs/planted.cpp"
HOLDERS = "platform/velkano/include/velkano/holders.h"
GUARD = "src/lib/brindor/engine/lib/book/be_book_edit_guard.h"

# The holder template's home and the edit guard's, present in every planted tree.
BASE = {
    HOLDERS: "template <class T, void (*F)(T *)> struct Owned {};\nusing DatePtr = Owned<VELK_DATE, VELK_Date_free>;\n",
    GUARD: ("class EditGuard {\npublic:\n  ~EditGuard() { BE_Book_EndEdit(book, 0); }\n  BE_BOOK *book;\n};\n"),
}

# (file, its text, the line of the violation; 0: none expected).
CASES = [
    (ENGINE, "void f(VELK_DATE *d) {\n  std::shared_ptr<VELK_DATE> held(d, VELK_Date_free);\n}\n", 2),
    (ENGINE, "void f(VELK_DATE *d) {\n  auto held = std::shared_ptr<VELK_DATE>{\n      d, &VELK_Date_free};\n}\n", 2),
    (ENGINE, "void f(VELK_DATE *d) {\n  std::shared_ptr<VELK_DATE> held(d);\n  auto s = std::make_shared<int>(1);\n}\n", 0),
    (ENGINE, "std::unique_ptr<VELK_DATE, decltype(&VELK_Date_free)> held;\n", 1),
    (ENGINE, "struct Free {\n  void operator()(VELK_DATE *d) const { VELK_Date_free(d); }\n};\n", 2),
    (ENGINE, "using Mine = velk::Owned<VELK_DATE, VELK_Date_free>;\n", 1),
    (ENGINE, "velk::DatePtr held(VELK_Date_new());\n", 0),
    (ENGINE, "template <class T, auto F>\nusing Hold = velk::Owned<T, F>;\nHold<BE_BOOK, BE_Book_free> b;\n", 1),
    (ENGINE, "namespace be {\ntemplate <typename T, void (*F)(T *)> using Hold = std::unique_ptr<T, velk::FreeWith<F>>;\n}\n", 2),
    (ENGINE, "#define HOLD(T, F) velk::Owned<T, F>\nHOLD(BE_BOOK, BE_Book_free) b;\n", 1),
    (ENGINE, "#define HOLD(T, F) \\\n  velk::Owned<T, F>\n", 1),
    (ENGINE, "template <class R, auto Free>\nvoid take(R *raw) {\n  velk::Owned<R, Free> held(raw);\n}\n", 0),
    (ENGINE, "class BookEdit {\n  ~BookEdit() { BE_Book_EndEdit(book, 0); }\n  BE_BOOK *book;\n};\n", 1),
    (GUI, "FF_X::~FF_X() {\n  BE_Account_free(account);\n}\n", 2),
    (GUI, "FF_X::~FF_X() = default;\nvoid FF_X::drop() { BE_Account_free(account); }\n", 0),
]


def run_case(root, planted, text, line):
    return run_planted(root, "check-holders", [], dict(BASE, **{planted: text}), planted, line)


def main():
    root = sys.argv[1]
    failures = [f for f in (run_case(root, *case) for case in CASES) if f]
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
