#!/usr/bin/env python3
"""Executed aarch64 instructions per input byte of every decoder kernel, counted
under qemu-user with the InsnCount plug-in (make bench-arm).

Every case (kernel, measure, script, size) runs three times, with n, 2n and 3n
repetitions; the difference of the first two, divided by n, is the work of one
repetition with start-up, input generation and the result check cancelled.
A case counts only when the program says its results are the plain decoder's,
when the counts are linear (3n - 2n = 2n - n) and, for the cases checked that
way, when the count of a run with -singlestep (one instruction a translation
block) is the same.
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

SCRIPTS = ["ASCII", "English", "French", "Russian", "Arabic", "Chinese", "Emoji"]
KERNELS = ["plain", "generic", "neon"]
MEASURES = [
    ("view16", "UTF-8 to UTF-16 view"),
    ("view32", "UTF-8 to UTF-32 view"),
    ("decode16", "UTF-8 to UTF-16 decoder alone"),
    ("decode32", "UTF-8 to UTF-32 decoder alone"),
]
SIZES = [(64 * 1024, "64 KiB"), (1024 * 1024, "1 MiB")]
# The best published NEON decoder's counts on the same kind of input (qemu's
# cortex-a72 model, 1 MiB): the goal of the neon kernel, both views.
GOALS = {
    "view16": [0.47, 0.65, 3.60, 4.45, 4.60, 5.06, 9.22],
    "view32": [0.63, 0.94, 5.68, 4.88, 4.91, 5.43, 7.25],
}
# Where the -singlestep count is compared with the block count.
SINGLESTEP_CASES = [("English", 64 * 1024), ("Emoji", 64 * 1024)]


def qemu_command(args, plugin, out, singlestep):
    command = ["qemu-aarch64", "-L", "/", "-U", "GCONV_PATH", "-U", "LD_LIBRARY_PATH", "-cpu", args.cpu]
    if singlestep:
        command.append("-singlestep")
    return command + ["-plugin", plugin + ",out=" + out]


def run(args, kernel, measure, script, size, repetitions, singlestep=False):
    """The counts of one run: (instructions, across-vector, table lookups)."""
    with tempfile.NamedTemporaryFile(prefix="zkv-count-", suffix=".txt", delete=False) as f:
        out = f.name
    try:
        command = qemu_command(args, args.plugin, out, singlestep) + [
            args.program, kernel, measure, script, str(size), str(repetitions)]
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise RuntimeError("%s: exit %d: %s" % (" ".join(command[-5:]), done.returncode, done.stderr.strip()))
        with open(out) as f:
            words = f.read().split()
        counts = dict(zip(words[0::2], (int(w) for w in words[1::2])))
        return counts["insns"], counts["across"], counts["tbl"]
    finally:
        os.unlink(out)


def measure_case(args, kernel, measure, script, size):
    n = args.repetitions
    c1, c2, c3 = (run(args, kernel, measure, script, size, k * n) for k in (1, 2, 3))
    first = [b - a for a, b in zip(c1, c2)]
    second = [c - b for b, c in zip(c2, c3)]
    if first != second:
        raise RuntimeError("%s %s %s %d: not linear: 2n - n = %s, 3n - 2n = %s"
                           % (kernel, measure, script, size, first, second))
    singlestep = None
    if (script, size) in SINGLESTEP_CASES:
        stepped = run(args, kernel, measure, script, size, n, singlestep=True)
        if stepped != c1:
            raise RuntimeError("%s %s %s %d: -singlestep counts %s, blocks %s"
                               % (kernel, measure, script, size, stepped, c1))
        singlestep = stepped[0]
    return {"insns": first[0] / n / size, "across16": first[1] / n / size * 16,
            "tbl16": first[2] / n / size * 16, "singlestep": singlestep}


def table(title, header, rows):
    widths = [max(len(str(r[k])) for r in [header] + rows) for k in range(len(header))]
    line = lambda cells: "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"
    print(title)
    print()
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the aarch64 zkv-count program")
    parser.add_argument("--plugin", required=True, help="the InsnCount plug-in")
    parser.add_argument("--cpu", default="cortex-a72")
    parser.add_argument("--repetitions", type=int, default=2,
                        help="n (the first repetition of a view allocates differently: 1 is not linear)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--kernels", default=",".join(KERNELS))
    parser.add_argument("--measures", default=",".join(m for m, _ in MEASURES))
    parser.add_argument("--sizes", default=",".join(str(s) for s, _ in SIZES))
    args = parser.parse_args()
    kernels = args.kernels.split(",")
    measures = [m for m in MEASURES if m[0] in args.measures.split(",")]
    sizes = [s for s in SIZES if str(s[0]) in args.sizes.split(",")]

    cases = [(k, m, s, z) for m, _ in measures for k in kernels for z, _ in sizes for s in SCRIPTS]
    results = {}
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(measure_case, args, *case): case for case in cases}
        for future in concurrent.futures.as_completed(futures):
            try:
                results[futures[future]] = future.result()
            except RuntimeError as e:
                failures.append(str(e))

    def cell(case, key, decimals=2):
        r = results.get(case)
        return "%.*f" % (decimals, r[key]) if r else "failed"

    rows = []
    for measure, what in measures:
        for z, size in sizes:
            for k in kernels:
                rows.append([what, k, size] + [cell((k, measure, s, z), "insns") for s in SCRIPTS] + [""])
            goal = GOALS.get(measure)
            if goal and z == 1024 * 1024 and "neon" in kernels:
                met = all((k := results.get(("neon", measure, s, z))) and k["insns"] <= g
                          for s, g in zip(SCRIPTS, goal))
                rows.append([what, "goal for neon", size] + ["<= %.2f" % g for g in goal] + ["yes" if met else "NO"])
    table("Executed aarch64 instructions per input byte (qemu-user, -cpu %s, n = %d; 2n - n)"
          % (args.cpu, args.repetitions), ["Measure", "Kernel", "Size"] + SCRIPTS + ["Met"], rows)

    rows = []
    for measure, what in measures:
        for k in kernels:
            z, size = sizes[-1]
            rows.append([what, k, size] + ["%s / %s" % (cell((k, measure, s, z), "across16"),
                                                     cell((k, measure, s, z), "tbl16")) for s in SCRIPTS])
    table("Across-vector reductions (ADDV, UMAXV, UADDLV, ...) / table lookups (TBL, TBX) per 16 input bytes",
          ["Measure", "Kernel", "Size"] + SCRIPTS, rows)

    stepped = sorted((c, r["singlestep"]) for c, r in results.items() if r["singlestep"] is not None)
    print("Counts of one run matched by -singlestep: %d of %d checked; every case linear (3n - 2n = 2n - n) "
          "and its result the plain decoder's: %d of %d"
          % (len(stepped), len(stepped), len(results), len(cases)))
    for f in sorted(failures):
        print("FAILED: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
