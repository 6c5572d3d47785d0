#!/usr/bin/env python2.7
# Writes the compiled files of tests/fuzz/regressions/pyc, each of which once
# made the decompiler fail: hostile counts, jumps and nesting that no compiler
# writes, and one real program that nests deeply. Run with CPython 2.7:
#
#     ~/.pyenv/versions/2.7.18/bin/python make-regressions.py
import imp
import marshal
import os
import struct
import types

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, '..', '..', 'fuzz', 'regressions', 'pyc')

OPS = {'LOAD_NAME': 101, 'STORE_NAME': 90, 'LOAD_CONST': 100, 'RETURN_VALUE': 83,
       'POP_JUMP_IF_TRUE': 115, 'POP_JUMP_IF_FALSE': 114, 'JUMP_ABSOLUTE': 113,
       'JUMP_FORWARD': 110}
FIELDS = ['argcount', 'nlocals', 'stacksize', 'flags', 'code', 'consts', 'names', 'varnames',
          'filename', 'name', 'firstlineno', 'lnotab', 'freevars', 'cellvars']


def op(name, arg=None):
    if arg is None:
        return chr(OPS[name])
    return chr(OPS[name]) + struct.pack('<H', arg)


def replace_code(original, **fields):
    return types.CodeType(*[fields.get(n, getattr(original, 'co_' + n)) for n in FIELDS])


def module_code(body, names):
    return replace_code(compile('pass\n', 'x.py', 'exec'), code=body, names=names,
                        consts=(None,), stacksize=4, lnotab='')


def write(name, code):
    with open(os.path.join(out, name), 'wb') as f:
        f.write(imp.get_magic())
        f.write('\0\0\0\0')
        marshal.dump(code, f)


def lying_argcount():
    # def f(a, b) whose argument count is far beyond its two variable names.
    module = compile('def f(a, b):\n    return a\n', 'x.py', 'exec')
    consts = [replace_code(c, argcount=654245891) if hasattr(c, 'co_code') else c
              for c in module.co_consts]
    return replace_code(module, consts=tuple(consts))


def lying_import_level():
    # from . import x with a relative-import level of two thousand million.
    module = compile('from . import x\n', 'x.py', 'exec')
    consts = [2000000000 if c == 1 else c for c in module.co_consts]
    return replace_code(module, consts=tuple(consts))


def jump_to_first_instruction():
    # "b or c" as the test of a conditional expression whose else part would
    # start at the first instruction: the second test jumps to offset 0.
    body = (op('LOAD_NAME', 0) + op('POP_JUMP_IF_TRUE', 6) + op('LOAD_NAME', 1) +
            op('POP_JUMP_IF_FALSE', 0) + op('JUMP_ABSOLUTE', 6) + op('LOAD_CONST', 0) +
            op('RETURN_VALUE'))
    return module_code(body, ('b', 'c'))


def many_condition_terms():
    # Two hundred ifs of 24 tests that fit no reading: the last test jumps
    # on true, so every split of the tests was tried.
    body = ''
    for _ in range(200):
        end = len(body) + 24 * 6 + 6
        for _ in range(23):
            body += op('LOAD_NAME', 0) + op('POP_JUMP_IF_FALSE', end)
        body += op('LOAD_NAME', 0) + op('POP_JUMP_IF_TRUE', end)
        body += op('LOAD_CONST', 0) + op('STORE_NAME', 1)
    body += op('LOAD_CONST', 0) + op('RETURN_VALUE')
    return module_code(body, ('a', 'x'))


def deep_conditional_expression():
    # x = v if c else v if c else ... two thousand deep.
    depth = 2000
    end = depth * 12 + 3
    body = ''
    for _ in range(depth):
        body += op('LOAD_NAME', 0) + op('POP_JUMP_IF_FALSE', len(body) + 12) + op('LOAD_NAME', 1)
        body += op('JUMP_FORWARD', end - len(body) - 3)
    body += op('LOAD_NAME', 1) + op('STORE_NAME', 2) + op('LOAD_CONST', 0) + op('RETURN_VALUE')
    return module_code(body, ('c', 'v', 'x'))


def deep_stack_in_nested_ifs():
    # Twelve thousand values on the stack, then two thousand nested ifs: each
    # block kept a copy of the whole stack.
    body = op('LOAD_CONST', 0) * 12000
    end = len(body) + 2000 * 10
    for _ in range(2000):
        body += op('LOAD_NAME', 0) + op('POP_JUMP_IF_FALSE', end) + op('LOAD_NAME', 0) + chr(1)
    body += op('LOAD_CONST', 0) + op('RETURN_VALUE')
    return module_code(body, ('a',))


def repeated_large_constant():
    # An 8 KB string written as an expression statement twenty thousand
    # times: the file holds it once, its source would take 164 MB.
    body = (op('LOAD_CONST', 1) + chr(1)) * 20000 + op('LOAD_CONST', 0) + op('RETURN_VALUE')
    code = module_code(body, ())
    return replace_code(code, consts=(None, 'x' * 8192))


def long_unary_chain():
    # x = not not ... a, fifty thousand deep: deleting the chain of nodes
    # recursed as deep as it is long.
    body = op('LOAD_NAME', 0) + chr(12) * 50000 + op('STORE_NAME', 1)
    return module_code(body + op('LOAD_CONST', 0) + op('RETURN_VALUE'), ('a', 'x'))


def long_and_chain():
    # A real program: x = a and a and ... three thousand times.
    return compile('x = ' + 'a and ' * 3000 + 'a\n', 'x.py', 'exec')


for name, build in [('lying-argcount.pyc', lying_argcount),
                    ('lying-import-level.pyc', lying_import_level),
                    ('jump-to-first-instruction.pyc', jump_to_first_instruction),
                    ('many-condition-terms.pyc', many_condition_terms),
                    ('deep-conditional-expression.pyc', deep_conditional_expression),
                    ('deep-stack-in-nested-ifs.pyc', deep_stack_in_nested_ifs),
                    ('repeated-large-constant.pyc', repeated_large_constant),
                    ('long-unary-chain.pyc', long_unary_chain),
                    ('long-and-chain.pyc', long_and_chain)]:
    write(name, build())
    print('wrote %s' % name)
