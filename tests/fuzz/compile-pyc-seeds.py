#!/usr/bin/env python
# Compiles Python sources into seeds of the compiled-Python fuzz target with
# the interpreter that runs this script (CPython 2.7 and python3 at build
# time):
#
#     python compile-pyc-seeds.py OUTPUT-FOLDER SOURCE.py...
#
# Each seed is named after its source and the interpreter's version. A
# source that this interpreter cannot compile (Python 2 syntax under
# python3) is skipped.
import os
import py_compile
import sys

out = sys.argv[1]
if not os.path.isdir(out):
    os.makedirs(out)
version = '%d%d' % sys.version_info[:2]
for source in sys.argv[2:]:
    name = os.path.splitext(os.path.basename(source))[0]
    target = os.path.join(out, '%s-py%s.pyc' % (name, version))
    try:
        py_compile.compile(source, target, os.path.basename(source), doraise=True)
    except py_compile.PyCompileError:
        continue
