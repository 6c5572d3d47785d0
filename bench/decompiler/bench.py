#!/usr/bin/env python2.7
"""Times the decompiler against the interpreter's own compiler.

    python2.7 bench.py DECOMPILE_BENCH [ROUNDS]

Copies this interpreter's standard library sources (without test suites) to
a temporary folder, compiles them all with compileall in one run, then
decompiles all the compiled files in one run of decompile-bench, and prints
both times and their ratio (decompiling / compiling; below 1 is faster).
Each side is timed ROUNDS times (default 3) and the best run counts.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    bench = argv[1]
    rounds = int(argv[2]) if len(argv) > 2 else 3
    root = os.path.dirname(os.__file__)
    work = tempfile.mkdtemp(prefix='decompile-bench-')
    try:
        sources = []
        for source in measure.stdlib_sources():
            target = os.path.join(work, os.path.relpath(source, root))
            if not os.path.isdir(os.path.dirname(target)):
                os.makedirs(os.path.dirname(target))
            shutil.copy(source, target)
            sources.append(target)

        compile_times = []
        for _ in range(rounds):
            for source in sources:
                if os.path.exists(source + 'c'):
                    os.remove(source + 'c')
            start = time.time()
            subprocess.call([sys.executable, '-m', 'compileall', '-q', '-f', work],
                            stdout=open(os.devnull, 'w'), stderr=subprocess.STDOUT)
            compile_times.append(time.time() - start)
        compiled = [s + 'c' for s in sources if os.path.exists(s + 'c')]
        listing = os.path.join(work, 'files.txt')
        with open(listing, 'w') as out:
            out.write('\n'.join(compiled) + '\n')

        decompile_times = []
        for _ in range(rounds):
            start = time.time()
            output = subprocess.check_output([bench, '@' + listing])
            decompile_times.append(time.time() - start)
        inside, loaded, total = output.split()
    finally:
        shutil.rmtree(work)

    compile_time = min(compile_times)
    decompile_time = min(decompile_times)
    print('modules                  %d (%s loaded by the decompiler)' % (len(compiled), loaded))
    print('compileall               %.3f s' % compile_time)
    print('decompile-bench          %.3f s (%.3f s inside the decompiler)' % (decompile_time, float(inside)))
    print('ratio decompile/compile  %.2f' % (decompile_time / compile_time))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
