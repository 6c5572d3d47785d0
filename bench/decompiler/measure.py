#!/usr/bin/env python2.7
"""Measures the decompiler on real compiled files.

For every source file: compile it with this interpreter (CPython 2.7), run
decompile-pyc on the compiled file, compile the output again and compare the
two code objects (instructions with their constants and names, argument
counts, flags and variable names, recursively through nested code).

    python2.7 measure.py DECOMPILE_PYC [--stdlib] [--corpus DIR] [--list] [FILE.py ...]

--stdlib adds every module of this interpreter's standard library (without
its test suites); --corpus DIR adds every .py file below DIR, counting each
folder directly below DIR as a package of its own (fetch-corpus.sh makes such
a folder); --list prints one line per file that is not equal. Files that are
not valid Python 2.7 are skipped.
Prints: files loaded, decompiled without warning, output that compiles,
code objects equal; with more than one package also a line per package.
"""
import dis
import imp
import marshal
import os
import subprocess
import sys
import tempfile

WARNING = '# WARNING: Codeloom incomplete'


def stdlib_sources():
    root = os.path.dirname(os.__file__)
    skip = set(['test', 'tests', 'site-packages', 'lib2to3_tests', 'idle_test'])
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in skip and not d.startswith('plat-'))
        for name in sorted(files):
            if name.endswith('.py'):
                found.append(os.path.join(folder, name))
    return found


def write_pyc(code, path):
    with open(path, 'wb') as out:
        out.write(imp.get_magic())
        out.write('\0\0\0\0')
        marshal.dump(code, out)


def instructions(code):
    """The instructions of a code object with their arguments resolved."""
    raw = code.co_code
    result = []
    i = 0
    extended = 0
    while i < len(raw):
        op = ord(raw[i])
        name = dis.opname[op]
        i += 1
        arg = None
        if op >= dis.HAVE_ARGUMENT:
            arg = ord(raw[i]) + ord(raw[i + 1]) * 256 + extended
            extended = 0
            i += 2
            if op == dis.EXTENDED_ARG:
                extended = arg * 65536
                continue
            if op in dis.hasconst:
                arg = ('const', constant_key(code.co_consts[arg]))
            elif op in dis.hasname:
                arg = ('name', code.co_names[arg])
            elif op in dis.haslocal:
                arg = ('local', code.co_varnames[arg])
            elif op in dis.hasfree:
                cells = code.co_cellvars + code.co_freevars
                arg = ('free', cells[arg])
            elif op in dis.hasjrel:
                arg = ('jump', i + arg)
        result.append((name, arg))
    return result


def constant_key(value):
    if hasattr(value, 'co_code'):
        return ('code', code_key(value))
    if isinstance(value, tuple):
        return ('tuple', tuple(constant_key(v) for v in value))
    if isinstance(value, frozenset):
        return ('frozenset', frozenset(constant_key(v) for v in value))
    if isinstance(value, float):
        # repr keeps -0.0 apart from 0.0 and every bit of the value.
        return ('float', repr(value))
    if isinstance(value, complex):
        return ('complex', repr(value))
    return (type(value).__name__, value)


def code_key(code):
    doc = None
    if code.co_flags & 0x2 and code.co_consts and isinstance(code.co_consts[0], basestring):
        doc = code.co_consts[0]
    return (code.co_name, code.co_argcount, code.co_flags, code.co_varnames[:code.co_argcount],
            code.co_freevars, code.co_cellvars, doc, tuple(instructions(code)))


def first_difference(a, b, path='<module>'):
    """A short text saying where two code objects first differ."""
    if a.co_name != b.co_name:
        return '%s: name %s != %s' % (path, a.co_name, b.co_name)
    path = path + '/' + a.co_name if path != '<module>' or a.co_name != '<module>' else path
    ia, ib = instructions(a), instructions(b)
    # The first instruction that differs in kind says most; a jump target
    # that differs only shows that something after it does.
    order = range(max(len(ia), len(ib)))
    kinds = [k for k in order if k >= len(ia) or k >= len(ib) or ia[k][0] != ib[k][0]
             or (ia[k][1] != ib[k][1] and not (isinstance(ia[k][1], tuple) and ia[k][1][0] == 'jump')
                 and not dis.opname.index(ia[k][0]) in dis.hasjabs)]
    for k in kinds + list(order):
        x = ia[k] if k < len(ia) else None
        y = ib[k] if k < len(ib) else None
        if x != y:
            if x and y and x[0] == y[0] and isinstance(x[1], tuple) \
                    and isinstance(y[1], tuple) and x[1][0] == 'const' \
                    and x[1][1][0] == 'code' and y[1][1][0] == 'code':
                ca = [c for c in a.co_consts if hasattr(c, 'co_code')]
                cb = [c for c in b.co_consts if hasattr(c, 'co_code')]
                for c, d in zip(ca, cb):
                    if code_key(c) != code_key(d):
                        return first_difference(c, d, path)
            return '%s @%d: %r != %r' % (path, k, x, y)
    for field in ('co_argcount', 'co_flags', 'co_freevars', 'co_cellvars'):
        if getattr(a, field) != getattr(b, field):
            return '%s: %s %r != %r' % (path, field, getattr(a, field), getattr(b, field))
    return '%s: docstring or argument names differ' % path


KEYS = ('files', 'loaded', 'clean', 'compiles', 'equal')


def corpus_sources(root):
    """(package, path) for every .py file below root, the package being the
    folder directly below root."""
    found = []
    for package in sorted(os.listdir(root)):
        top = os.path.join(root, package)
        if not os.path.isdir(top) or package.startswith('.') or package == 'downloads':
            continue
        for folder, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                if name.endswith('.py'):
                    found.append((package, os.path.join(folder, name)))
    return found


def measure_file(decompiler, source, pyc, listing):
    """The stages one source file passes: None when it is not Python 2.7,
    else a list of the keys it reached."""
    try:
        text = open(source).read()
        original = compile(text, os.path.basename(source), 'exec')
    except (SyntaxError, TypeError, ValueError):
        return None
    reached = ['files']
    write_pyc(original, pyc)
    process = subprocess.Popen([decompiler, pyc], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    output, errors = process.communicate()
    if process.returncode != 0:
        if listing:
            print('LOAD    %s: %s' % (source, errors.strip().splitlines()[-1:]))
        return reached
    reached.append('loaded')
    if WARNING not in output and not errors:
        reached.append('clean')
    try:
        rebuilt = compile(output, os.path.basename(source), 'exec')
    except (SyntaxError, TypeError, ValueError) as error:
        if listing:
            print('COMPILE %s: %s' % (source, error))
        return reached
    reached.append('compiles')
    if code_key(original) == code_key(rebuilt):
        reached.append('equal')
    elif listing:
        print('DIFFER  %s: %s' % (source, first_difference(original, rebuilt)))
    return reached


def measure(decompiler, sources, listing):
    """Counts per package for (package, path) pairs, in the packages' order."""
    counts = {}
    order = []
    work = tempfile.mkdtemp(prefix='measure-')
    pyc = os.path.join(work, 'module.pyc')
    try:
        for package, source in sources:
            reached = measure_file(decompiler, source, pyc, listing)
            if reached is None:
                continue
            if package not in counts:
                counts[package] = dict((key, 0) for key in KEYS)
                order.append(package)
            for key in reached:
                counts[package][key] += 1
    finally:
        if os.path.exists(pyc):
            os.remove(pyc)
        os.rmdir(work)
    return [(package, counts[package]) for package in order]


def percent(part, whole):
    return 100.0 * part / (whole or 1)


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    decompiler = argv[1]
    listing = '--list' in argv
    sources = []
    args = iter(argv[2:])
    for arg in args:
        if arg == '--corpus':
            root = next(args, None)
            if root is None or not os.path.isdir(root):
                sys.stderr.write('measure.py: --corpus needs a folder (see fetch-corpus.sh)\n')
                return 2
            sources += corpus_sources(root)
        elif arg == '--stdlib':
            sources += [('stdlib', path) for path in stdlib_sources()]
        elif not arg.startswith('--'):
            sources.append(('files', arg))
    packages = measure(decompiler, sources, listing)
    total = dict((key, sum(c[key] for _, c in packages)) for key in KEYS)
    if len(packages) > 1:
        print('%-14s %6s %6s %6s %8s %6s %7s' % ('package', 'files', 'loaded', 'clean',
                                                'compiles', 'equal', 'equal%'))
        for package, c in packages:
            print('%-14s %6d %6d %6d %8d %6d %6.1f%%' % (
                package, c['files'], c['loaded'], c['clean'], c['compiles'], c['equal'],
                percent(c['equal'], c['files'])))
        print('')
    for key, label in (('loaded', 'loaded'), ('clean', 'decompiled without warning'),
                       ('compiles', 'output compiles'), ('equal', 'code objects equal')):
        print('%-28s %5d of %5d  (%.1f%%)' % (label, total[key], total['files'],
                                             percent(total[key], total['files'])))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
