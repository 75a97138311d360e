#!/usr/bin/env python3
"""Runs a command and writes to OUT its elapsed, user and system seconds to the
microsecond and its peak resident memory in KB: /usr/bin/time gives hundredths,
too coarse for jobs of a few hundredths of a second. The command runs under
/usr/bin/time all the same, which gives the peak memory: a child of this
interpreter would count the interpreter's pages it was forked with.

    bench/time_run.py OUT COMMAND [ARG...]
"""
import resource
import subprocess
import sys
import time

out, command = sys.argv[1], sys.argv[2:]
peak_file = out + ".peak"
start = time.perf_counter()
status = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak_file] + command).returncode
elapsed = time.perf_counter() - start
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
with open(peak_file) as f:
    peak_kb = f.read().split()[-1]
with open(out, "w") as f:
    f.write(f"{elapsed:.6f} {usage.ru_utime:.6f} {usage.ru_stime:.6f} {peak_kb}\n")
sys.exit(status)
