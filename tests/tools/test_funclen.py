#!/usr/bin/env python3
"""Tests of the function-length measure on small sources with the shapes it must know."""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.environ.get('FUNCLEN_DIR', os.path.join(HERE, '..', '..', 'tools', 'funclen')))

import funclen  # noqa: E402


def measure(source):
    """(name, first line, length) of each function of a source text."""
    with tempfile.NamedTemporaryFile('w', suffix='.cpp', delete=False) as f:
        f.write(source)
        path = f.name
    try:
        functions, problems = funclen.scan_file(path)
    finally:
        os.unlink(path)
    if problems:
        raise AssertionError(problems)
    return [(fn.name, fn.first, fn.length) for fn in functions]


class FunctionLengths(unittest.TestCase):
    def test_constructor_with_initialiser_list_and_braced_members(self):
        src = ('Foo::Foo(int a)\n'          # 1
               '    : Base(a)\n'
               '    , m_x { 1 }\n'
               '    , m_y(g({ 2, 3 }))\n'
               '{\n'
               '    run();\n'
               '}\n')                         # 7
        self.assertEqual(measure(src), [('Foo::Foo', 1, 7)])

    def test_lambdas_count_towards_their_function(self):
        src = ('void f()\n'
               '{\n'
               '    auto g = [](int x) {\n'
               '        return x;\n'
               '    };\n'
               '    connect(a, b, [this] { run(); });\n'
               '}\n')
        self.assertEqual(measure(src), [('f', 1, 7)])

    def test_strings_comments_and_characters_hold_no_braces(self):
        src = ('int f()\n'
               '{\n'
               '    const char *a = "}{";\n'
               '    const char *b = R"x(} // {)x";\n'
               "    char c = '{';\n"
               '    int n = 1\'000\'000; /* } */\n'
               '    // }\n'
               '    return n;\n'
               '}\n'
               'int g() { return 0; }\n')
        self.assertEqual(measure(src), [('f', 1, 9), ('g', 10, 1)])

    def test_tables_and_classes(self):
        src = ('namespace a {\n'
               'const Row kRows[] = {\n'
               '    { "x", 1 },\n'
               '};\n'
               'class C : public QObject {\n'
               '    Q_OBJECT\n'
               'public:\n'
               '    int size() const override { return 1; }\n'
               '    ~C() noexcept\n'
               '    {\n'
               '    }\n'
               'private:\n'
               '    QString name_ { "n" };\n'
               '    std::function<void()> done_ {};\n'
               '};\n'
               'bool operator==(const C &, const C &) { return true; }\n'
               'auto h() -> int\n'
               '{\n'
               '    return 2;\n'
               '}\n'
               '} // namespace a\n')
        self.assertEqual(measure(src), [('size', 8, 1), ('~C', 9, 3), ('operator==', 16, 1), ('h', 17, 4)])

    def test_preprocessor_lines_are_skipped(self):
        src = ('#define OPEN {\n'
               '#if 0 // }\n'
               '#endif\n'
               'void f()\n'
               '{\n'
               '}\n')
        self.assertEqual(measure(src), [('f', 4, 3)])

    def test_a_kept_long_comment_gives_the_reason(self):
        src = ('// Kept long: one table literal.\n'
               'void f()\n'
               '{\n'
               '}\n'
               'void g()\n'
               '{\n'
               '}\n')
        with tempfile.NamedTemporaryFile('w', suffix='.cpp', delete=False) as f:
            f.write(src)
            path = f.name
        try:
            functions, _ = funclen.scan_file(path)
            self.assertEqual([funclen.has_reason(fn, path) for fn in functions], [True, False])
        finally:
            os.unlink(path)


if __name__ == '__main__':
    unittest.main()
