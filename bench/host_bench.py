#!/usr/bin/env python3
"""Times varnel-split on texts of one line and on ordinary files.

Usage: host_bench.py VARNEL_SPLIT [--sizes 16,64,256] [--repeat 3]
                     [--compare OTHER_VARNEL_SPLIT] [--dir DIR]
                     [--reader-mib 64]   (--sizes "" for the reader table alone)

The texts are the samples of samples/ repeated to each size in MiB: "lines"
keeps their line feeds, "one line" turns every line feed into a blank, so the
whole text is one line of short sentences. Each run splits a file already in
the page cache into /dev/null; the table gives the least wall time of the
runs, the CPU time (user + system, the workers included) of that run, the
rate, and the peak resident memory of the largest process, all as GNU time
(/usr/bin/time, Debian package "time") reports them. With --compare,
the other program runs on the same files, rows side by side, the runs of the
two taking turns; a table of ratios follows: this program's -j 1 rate over
the other's, and each program's -j 2 rate over its -j 1 rate. The load
average is printed before and after each table: wall times mean little when
it is above 0.5.

A second table sets --reader and --wrapped beside the plain run on each
sample alone (Chinese UTF-8, Chinese GBK, English) repeated to --reader-mib
MiB (0 leaves it out): the three run in turn, --repeat times each, and the
ratios of their rates compare the least CPU times of the same run.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.join(HERE, "..", "samples")
MIB = 1 << 20

# The option sets each text is split with.
VARIANTS = [["-j", "1"], ["-j", "2"]]


def make_text(path, size, one_line):
    with open(os.path.join(SAMPLES, "en.txt"), "rb") as f:
        unit = f.read()
    with open(os.path.join(SAMPLES, "zh-utf8.txt"), "rb") as f:
        unit += f.read()
    if one_line:
        unit = unit.replace(b"\n", b" ").replace(b"\r", b" ")
    unit *= 64
    with open(path, "wb") as out:
        left = size
        while left > 0:
            piece = unit[:left]
            if len(piece) < len(unit):
                # The text ends with a whole character, as a real file does.
                while piece and (unit[len(piece)] & 0xC0) == 0x80:
                    piece = piece[:-1]
                left = len(piece)
            out.write(piece)
            left -= len(piece)


def run_once(program, args, path):
    """Wall seconds, CPU seconds and peak memory in bytes of one run.

    GNU time reports them: a child forked from this interpreter would count
    the interpreter's own pages in its peak.
    """
    with tempfile.NamedTemporaryFile("r") as report, open(os.devnull, "wb") as null:
        command = ["/usr/bin/time", "-q", "-f", "%e %U %S %M", "-o", report.name,
                   program, "--no-progress"] + args + [path]
        start = time.monotonic()
        status = subprocess.call(command, stdout=null)
        wall = time.monotonic() - start
        if status != 0:
            sys.exit("%s failed with %d" % (" ".join(command), status))
        _, user, system, peak_kb = report.read().split()
    return wall, float(user) + float(system), int(peak_kb) * 1024


def best_of_each(programs, args, path, repeat):
    """The run of least wall time of each program, the programs taking turns."""
    runs = {program: [] for program in programs}
    for _ in range(repeat):
        for program in programs:
            runs[program].append(run_once(program, args, path))
    return [min(runs[program], key=lambda r: r[0]) for program in programs]


def print_load(when):
    print("\nLoad average %s: %.2f (1 min), %.2f (5 min)\n" % ((when,) + os.getloadavg()[:2]),
          flush=True)


def ratio_table(rates, programs):
    """rates[(kind, size_mib, args)][i]: program i's rate."""
    print("| Text | MiB | `-j 1` rate / other's | `-j 2` / `-j 1` |%s" % (
        " other's `-j 2` / `-j 1` |" if len(programs) > 1 else ""))
    print("|---|---|---|---|%s" % ("---|" if len(programs) > 1 else ""))
    for kind, size_mib in sorted({key[:2] for key in rates}, key=lambda k: (k[1], k[0])):
        one, two = rates[(kind, size_mib, "-j 1")], rates[(kind, size_mib, "-j 2")]
        row = "| %s | %d | %s | %.2f |" % (
            kind, size_mib, "%.2f" % (one[0] / one[1]) if len(programs) > 1 else "-",
            two[0] / one[0])
        if len(programs) > 1:
            row += " %.2f |" % (two[1] / one[1])
        print(row, flush=True)


def cell(result, size):
    wall, cpu, peak = result
    return "%.2f | %.2f | %.0f | %.1f" % (wall, cpu, size / 1e6 / wall, peak / 1e6)


# The samples of the reader table: name, file, options.
READER_TEXTS = [("zh-utf8", "zh-utf8.txt", []), ("zh-gbk", "zh-gbk.txt", ["-e", "gbk"]),
                ("en", "en.txt", [])]


def make_sample_text(path, sample, size):
    """One sample repeated to about size bytes, cut after its last whole line."""
    with open(os.path.join(SAMPLES, sample), "rb") as f:
        unit = f.read()
    text = unit * (size // len(unit) + 1)
    with open(path, "wb") as out:
        out.write(text[:text.rfind(b"\n", 0, size) + 1])


def run_timed(program, args, path):
    """Wall and CPU seconds of one run, the CPU time from the kernel's own
    count (finer than GNU time's hundredths)."""
    with open(os.devnull, "wb") as null:
        start = time.monotonic()
        child = subprocess.Popen([program, "--no-progress"] + args + [path], stdout=null)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - start
    if status != 0:
        sys.exit("%s failed with %d" % (program, status))
    return wall, usage.ru_utime + usage.ru_stime


def reader_table(program, size_mib, repeat, scratch):
    """Plain, --reader and --wrapped, in turn, on each sample: what the reader
    mode costs, and the wrapped mode on top of it (line output, its lines
    joined)."""
    modes = ((), ("--reader",), ("--wrapped",))
    print()
    print("| Text | MiB | plain MB/s | --reader MB/s | --wrapped MB/s "
          "| --reader / plain (CPU) | --wrapped / plain (CPU) | --reader / plain (wall) |")
    print("|---|---|---|---|---|---|---|---|")
    for name, sample, args in READER_TEXTS:
        path = os.path.join(scratch, name)
        make_sample_text(path, sample, size_mib * MIB)
        size = os.path.getsize(path)
        with open(path, "rb") as f:  # into the page cache
            while f.read(1 << 24):
                pass
        best = {}
        for _ in range(repeat):
            for mode in modes:
                wall, cpu = run_timed(program, args + list(mode), path)
                old = best.get(mode, (float("inf"), float("inf")))
                best[mode] = (min(old[0], wall), min(old[1], cpu))
        plain, reader, wrapped = (best[mode] for mode in modes)
        print("| %s | %d | %.0f | %.0f | %.0f | %.2f | %.2f | %.2f |" % (
            name, size_mib, size / 1e6 / plain[1], size / 1e6 / reader[1], size / 1e6 / wrapped[1],
            plain[1] / reader[1], plain[1] / wrapped[1], plain[0] / reader[0]), flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--sizes", default="16,64,256")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--compare")
    parser.add_argument("--dir", default=None)
    parser.add_argument("--reader-mib", type=int, default=64)
    options = parser.parse_args()
    programs = [options.program] + ([options.compare] if options.compare else [])

    header = "| Text | MiB | Options |"
    rule = "|---|---|---|"
    for label in ("", "other ")[:len(programs)]:
        header += " %swall s | CPU s | MB/s | peak MB |" % label
        rule += "---|---|---|---|"
    rates = {}
    if options.sizes:
        print_load("before")
        print(header)
        print(rule)
    with tempfile.TemporaryDirectory(dir=options.dir) as scratch:
        for size_mib in (int(s) for s in options.sizes.split(",") if s):
            for kind, one_line in (("lines", False), ("one line", True)):
                path = os.path.join(scratch, "text")
                make_text(path, size_mib * MIB, one_line)
                with open(path, "rb") as f:  # into the page cache
                    while f.read(1 << 24):
                        pass
                for args in VARIANTS:
                    row = "| %s | %d | `%s` |" % (kind, size_mib, " ".join(args))
                    results = best_of_each(programs, args, path, options.repeat)
                    for result in results:
                        row += " %s |" % cell(result, size_mib * MIB)
                    rates[(kind, size_mib, " ".join(args))] = [
                        size_mib * MIB / result[0] for result in results]
                    print(row, flush=True)
        if rates:
            print_load("after")
            ratio_table(rates, programs)
        if options.reader_mib:
            print_load("before")
            reader_table(options.program, options.reader_mib, options.repeat, scratch)
            print_load("after")


if __name__ == "__main__":
    main()
