#!/usr/bin/env python3
"""List the longest C++ functions of a source tree.

    tools/funclen/funclen.py [--over N] [--top N] [--check] [PATH ...]

PATH defaults to src/ of the checkout. A function's length is the number of
lines from the first line of its declaration (return type, template head)
to its closing brace, both included; lambdas, local classes and everything
else inside the body count towards the function that holds them. Functions
are found by a tokenizer that knows comments, strings (raw strings too),
character literals, digit separators and preprocessor lines, and a brace
matcher that knows namespaces, classes, constructor initialiser lists
(brace-initialised members included), access specifiers and initialisers
(`= { ... }`), so it needs no build and no compiler.

With --check the exit status is 1 when a function is over the limit and
the comment just above it does not start with "Kept long:" (the reason).
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = ('.cpp', '.cc', '.cxx', '.h', '.hpp')
KEPT_LONG_MARK = 'Kept long:'

ACCESS_WORDS = {'public', 'private', 'protected', 'signals', 'slots', 'Q_SIGNALS', 'Q_SLOTS'}
CONTAINER_WORDS = {'namespace', 'class', 'struct', 'union', 'extern'}
QUALIFIER_WORDS = {'const', 'volatile', 'noexcept', 'override', 'final', 'throw', 'Q_DECL_OVERRIDE',
                   'Q_DECL_NOEXCEPT', 'Q_DECL_FINAL', 'mutable', '&', '&&', '__attribute__'}

_IDENT_RE = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')
_NUMBER_RE = re.compile(r"\.?[0-9](?:[eEpP][+-]|[0-9A-Za-z_.']|)*")
_PUNCT3 = ('<<=', '>>=', '...', '->*', '<=>')
_PUNCT2 = ('::', '->', '&&', '||', '==', '!=', '<=', '>=', '<<', '>>', '++', '--', '+=', '-=', '*=', '/=',
           '%=', '&=', '|=', '^=', '.*', '##')


class Token:
    __slots__ = ('text', 'line', 'kind')

    def __init__(self, text, line, kind):
        self.text = text
        self.line = line
        self.kind = kind  # 'id', 'num', 'str', 'punct'

    def __repr__(self):
        return '%s@%d' % (self.text, self.line)


def comment_end(text, i):
    """Index just past the comment at i (a line comment ends before its newline)."""
    if text.startswith('//', i):
        end = text.find('\n', i)
        return len(text) if end < 0 else end
    end = text.find('*/', i + 2)
    return len(text) if end < 0 else end + 2


def tokenize(text):
    """Tokens of a C++ source, without comments and preprocessor lines."""
    tokens = []
    i = 0
    n = len(text)
    line = 1
    at_line_start = True
    while i < n:
        c = text[i]
        if c == '\n':
            line += 1
            i += 1
            at_line_start = True
            continue
        if c in ' \t\r\f\v':
            i += 1
            continue
        if c == '\\' and i + 1 < n and text[i + 1] == '\n':
            i += 2
            line += 1
            continue
        if c == '#' and at_line_start:
            # A preprocessor line, with its continuations and comments.
            while i < n and text[i] != '\n':
                if text[i] == '\\' and i + 1 < n and text[i + 1] == '\n':
                    i += 2
                    line += 1
                    continue
                if text.startswith('/*', i) or text.startswith('//', i):
                    end = comment_end(text, i)
                    line += text.count('\n', i, end)
                    i = end
                    continue
                i += 1
            continue
        at_line_start = False
        if text.startswith('/*', i) or text.startswith('//', i):
            end = comment_end(text, i)
            line += text.count('\n', i, end)
            i = end
            continue
        if c == '"' or c == "'":
            raw = bool(tokens) and tokens[-1].kind == 'id' and tokens[-1].text in ('R', 'uR', 'UR', 'LR', 'u8R') \
                and tokens[-1].line == line and c == '"'
            if raw:
                tokens.pop()
                open_paren = text.find('(', i)
                delim = text[i + 1:open_paren]
                closing = ')' + delim + '"'
                end = text.find(closing, open_paren)
                end = n if end < 0 else end + len(closing)
            else:
                end = i + 1
                while end < n and text[end] != c:
                    if text[end] == '\\':
                        end += 1
                    elif text[end] == '\n':
                        break  # unterminated; stop at the line end
                    end += 1
                end = min(end + 1, n)
            tokens.append(Token(c, line, 'str'))
            line += text.count('\n', i, end)
            i = end
            continue
        m = _IDENT_RE.match(text, i)
        if m:
            tokens.append(Token(m.group(0), line, 'id'))
            i = m.end()
            continue
        m = _NUMBER_RE.match(text, i)
        if m:
            tokens.append(Token(m.group(0), line, 'num'))
            i = m.end()
            continue
        for p in _PUNCT3 + _PUNCT2:
            if text.startswith(p, i):
                tokens.append(Token(p, line, 'punct'))
                i += len(p)
                break
        else:
            tokens.append(Token(c, line, 'punct'))
            i += 1
    return tokens


class Function:
    def __init__(self, path, name, first, last):
        self.path = path
        self.name = name
        self.first = first
        self.last = last

    @property
    def length(self):
        return self.last - self.first + 1


class Scanner:
    def __init__(self, path, tokens):
        self.path = path
        self.t = tokens
        self.functions = []
        self.problems = []

    def match(self, i):
        """Index of the bracket that closes the one at i."""
        pairs = {'(': ')', '[': ']', '{': '}'}
        opener = self.t[i].text
        closer = pairs[opener]
        depth = 0
        n = len(self.t)
        j = i
        while j < n:
            s = self.t[j].text
            if s == opener:
                depth += 1
            elif s == closer:
                depth -= 1
                if depth == 0:
                    return j
            j += 1
        self.problems.append('%s:%d: unmatched %s' % (self.path, self.t[i].line, opener))
        return n - 1

    def groups(self, lo, hi):
        """Top-level items of tokens[lo:hi]: ('tok', i) or ('group', open, close)."""
        items = []
        i = lo
        while i < hi:
            s = self.t[i].text
            if s in ('(', '['):
                j = min(self.match(i), hi - 1)
                items.append(('group', i, j))
                i = j + 1
            else:
                items.append(('tok', i))
                i += 1
        return items

    def init_list_colon(self, lo, hi):
        """Index of the ':' that starts a constructor's initialiser list in tokens[lo:hi], or -1."""
        items = self.groups(lo, hi)
        for k, item in enumerate(items):
            if item[0] == 'tok' and self.t[item[1]].text == ':':
                # The colon must follow the parameter list (and qualifiers).
                m = k - 1
                while m >= 0 and items[m][0] == 'tok' and self.t[items[m][1]].text in QUALIFIER_WORDS:
                    m -= 1
                if m >= 0 and items[m][0] == 'group' and self.t[items[m][1]].text == '(':
                    return item[1]
                return -1
        return -1

    def function_name(self, lo, hi):
        """Name of the function whose head is tokens[lo:hi], or None when it is no function."""
        colon = self.init_list_colon(lo, hi)
        items = self.groups(lo, colon if colon >= 0 else hi)
        if any(it[0] == 'tok' and self.t[it[1]].text == '=' for it in items):
            # An initialiser (`x = {`, `f = [](...) {`), unless it is an operator's name.
            if not any(it[0] == 'tok' and self.t[it[1]].text == 'operator' for it in items):
                return None
        # The parameter list: the last '(' group followed only by qualifiers or a trailing return type.
        param = None
        for k in range(len(items) - 1, -1, -1):
            it = items[k]
            if it[0] == 'group' and self.t[it[1]].text == '(':
                rest = items[k + 1:]
                ok = True
                trailing = False
                for r in rest:
                    if trailing:
                        continue
                    if r[0] == 'tok':
                        s = self.t[r[1]].text
                        if s == '->':
                            trailing = True
                        elif s not in QUALIFIER_WORDS:
                            ok = False
                            break
                    else:
                        prev = self.t[r[1] - 1].text
                        if prev not in ('noexcept', 'throw', '__attribute__') and self.t[r[1]].text != '[':
                            ok = False
                            break
                if ok:
                    param = k
                break
        if param is None or param == 0:
            return None
        # The name: identifiers joined by '::' just before the parameter list.
        k = param - 1
        if items[k][0] != 'tok':
            return None
        parts = []
        first_tok = items[k][1]
        s = self.t[first_tok].text
        if self.t[first_tok].kind == 'id':
            parts.append(s)
            k -= 1
        else:
            # operator symbols
            j = k
            while j >= 0 and items[j][0] == 'tok' and self.t[items[j][1]].text != 'operator' \
                    and self.t[items[j][1]].kind == 'punct':
                j -= 1
            if j < 0 or items[j][0] != 'tok' or self.t[items[j][1]].text != 'operator':
                return None
            parts.append('operator' + ''.join(self.t[items[m][1]].text for m in range(j + 1, k + 1)))
            k = j - 1
        if self.t[items[param - 1][1]].text in ('if', 'for', 'while', 'switch', 'catch', 'return', 'sizeof'):
            return None
        while k >= 0 and items[k][0] == 'tok' and self.t[items[k][1]].text == '~':
            parts[-1] = '~' + parts[-1]
            k -= 1
        while k >= 1 and items[k][0] == 'tok' and self.t[items[k][1]].text == '::':
            prev = items[k - 1]
            if prev[0] == 'tok' and self.t[prev[1]].kind == 'id':
                parts.insert(0, self.t[prev[1]].text)
                k -= 2
            elif prev[0] == 'tok' and self.t[prev[1]].text == '>':
                # Class template argument list: skip back to its '<'.
                depth = 0
                m = k - 1
                while m >= 0:
                    if items[m][0] == 'tok':
                        txt = self.t[items[m][1]].text
                        if txt == '>':
                            depth += 1
                        elif txt == '<':
                            depth -= 1
                            if depth == 0:
                                break
                    m -= 1
                if m >= 1 and items[m - 1][0] == 'tok' and self.t[items[m - 1][1]].kind == 'id':
                    parts.insert(0, self.t[items[m - 1][1]].text)
                    k = m - 2
                else:
                    break
            else:
                break
        return '::'.join(parts)

    def head_start(self, lo, hi):
        """First token of a declaration, past leading Qt markers such as Q_OBJECT."""
        i = lo
        while i < hi - 1 and re.fullmatch(r'Q_[A-Z_]+', self.t[i].text):
            if self.t[i + 1].text == '(':
                i = self.match(i + 1) + 1
            else:
                i += 1
        return i

    def is_container(self, lo, hi):
        depth = 0
        for i in range(lo, hi):
            s = self.t[i].text
            if s == '<':
                depth += 1
            elif s == '>':
                depth = max(0, depth - 1)
            elif s == '>>':
                depth = max(0, depth - 2)
            elif depth == 0 and s in CONTAINER_WORDS:
                if s == 'extern' and i + 1 < hi:
                    continue
                return True
            elif s == 'extern' and i == hi - 1:
                return True
        return False

    def scope(self, i, end):
        """Scans declarations in tokens[i:end] (a file, namespace or class body)."""
        head = i
        while i < end:
            tok = self.t[i]
            s = tok.text
            if s == ';':
                i += 1
                head = i
            elif s == ':' and i > head and self.t[i - 1].text in ACCESS_WORDS:
                i += 1
                head = i
            elif s in ('(', '['):
                i = self.match(i) + 1
            elif s == '}':
                # Stray closing brace (unbalanced preprocessor branches); step over it.
                self.problems.append('%s:%d: unexpected }' % (self.path, tok.line))
                i += 1
                head = i
            elif s == '{':
                close = self.match(i)
                colon = self.init_list_colon(head, i)
                if colon >= 0 and i - 1 > colon and (self.t[i - 1].kind == 'id' or self.t[i - 1].text == '>'):
                    # A member initialised with braces inside an initialiser list.
                    i = close + 1
                    continue
                start = self.head_start(head, i)
                name = self.function_name(start, i) if start < i else None
                if name is not None:
                    self.functions.append(Function(self.path, name, self.t[start].line, self.t[close].line))
                    i = close + 1
                    head = i
                elif start < i and self.is_container(start, i):
                    self.scope(i + 1, close)
                    i = close + 1
                    head = i
                else:
                    i = close + 1
            else:
                i += 1


def scan_file(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        text = f.read()
    tokens = tokenize(text)
    scanner = Scanner(path, tokens)
    scanner.scope(0, len(tokens))
    return scanner.functions, scanner.problems


def source_files(paths):
    for p in paths:
        if os.path.isfile(p):
            yield p
            continue
        for root, dirs, files in os.walk(p):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(root, name)


def has_reason(func, path):
    with open(path, encoding='utf-8', errors='replace') as f:
        lines = f.read().split('\n')
    # Look at every comment line of the block just above the function.
    line = func.first - 1
    while line >= 1:
        stripped = lines[line - 1].strip()
        if not (stripped.startswith('//') or stripped.startswith('*') or stripped.startswith('/*')
                or stripped.endswith('*/')):
            break
        if KEPT_LONG_MARK in stripped:
            return True
        line -= 1
    return False


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default_root = os.path.normpath(os.path.join(here, '..', '..', 'src'))
    parser = argparse.ArgumentParser(description='List the longest C++ functions.')
    parser.add_argument('paths', nargs='*', default=[default_root])
    parser.add_argument('--over', type=int, default=80, help='list functions longer than this (default 80)')
    parser.add_argument('--top', type=int, default=0, help='list the N longest instead')
    parser.add_argument('--check', action='store_true',
                        help='exit 1 when a function over the limit has no "%s" comment above it' % KEPT_LONG_MARK)
    args = parser.parse_args(argv)

    functions = []
    problems = []
    base = os.path.commonpath([os.path.abspath(p) for p in args.paths])
    if os.path.isfile(base):
        base = os.path.dirname(base)
    base = os.path.dirname(base)
    for path in source_files(args.paths):
        funcs, probs = scan_file(path)
        functions.extend(funcs)
        problems.extend(probs)
    functions.sort(key=lambda f: (-f.length, f.path, f.first))
    chosen = functions[:args.top] if args.top else [f for f in functions if f.length > args.over]
    unexplained = 0
    for f in chosen:
        kept = has_reason(f, f.path)
        if f.length > args.over and not kept:
            unexplained += 1
        rel = os.path.relpath(f.path, base)
        print('%5d  %s:%d  %s%s' % (f.length, rel, f.first, f.name, '  (kept long)' if kept else ''))
    over = sum(1 for f in functions if f.length > args.over)
    print('%d functions in all, %d over %d lines, %d of them without a reason' %
          (len(functions), over, args.over, sum(1 for f in functions if f.length > args.over
                                                 and not has_reason(f, f.path))))
    for p in problems:
        print('warning: ' + p, file=sys.stderr)
    return 1 if args.check and unexplained else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
