#!/usr/bin/env python3
"""Mutation run: how many realistic single faults the test suite catches.

Each fault of faults.py is one or more search/replace edits on the sources. The tracked
sources are copied into a scratch folder, built once, and then, one fault at a time, the
edits are applied, the project rebuilt and ctest run; the file is restored afterwards. A fault
that makes some test fail (or hang past the time limit) is caught; one that passes the whole
suite survives. A fault whose search text is no longer in the source is reported stale and
left out of the share. Survivors that faults.py explains as invisible are listed apart, with
the reason; every other survivor is a missing test or a weak input.

    tools/mutate/mutate.py                  # every fault
    tools/mutate/mutate.py -k Secondaries   # faults whose file or name contains a word
    tools/mutate/mutate.py --check          # only check that every search text is found once
    tools/mutate/mutate.py --witness DIR    # also run DIR/*.script (designs.py) on each survivor
    tools/mutate/mutate.py -k fuzzer --tests fuzz.corpus   # what one test alone catches

With --witness, a surviving fault is run on the scenario files with the unchanged and with the
faulty driver; the first file and line where the two outputs differ show an input on which
the fault changes what a person sees. A survivor without a witness may be invisible.

A developer's tool; CI does not run it. Each fault takes a rebuild and a ctest run, about 12 s
with -j 5 on a 15-core machine, so the whole list takes some 40 minutes; three runs of separate
-k words, each with its own --dir, share such a machine in a quarter of an hour.
"""

import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from faults import FAULTS  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]


def run(cmd, cwd, timeout=None, env=None):
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          timeout=timeout, env=env, text=True, errors="replace")


def copy_sources(dest):
    files = run(["git", "ls-files", "-z"], ROOT).stdout.split("\0")
    for name in filter(None, files):
        src = ROOT / name
        if not src.is_file():
            continue
        target = dest / name
        target.parent.mkdir(parents=True, exist_ok=True)
        # Unchanged files keep their times, so that the scratch build stays incremental. A
        # changed one gets the time of now: a run that was stopped in the middle of a fault
        # leaves objects newer than the source's own time, which ninja would keep.
        if target.exists() and target.read_bytes() == src.read_bytes():
            continue
        shutil.copy(src, target)


def check(src, fault):
    """None when every search text occurs exactly once, else the reason."""
    for path, old, _ in fault["edits"]:
        text = (src / path).read_text(encoding="utf-8")
        count = text.count(old)
        if count != 1:
            return f"{path}: search text found {count} times"
    return None


def apply(src, fault):
    originals = {}
    for path, old, new in fault["edits"]:
        file = src / path
        current = file.read_text(encoding="utf-8")
        originals.setdefault(path, current)
        file.write_text(current.replace(old, new, 1), encoding="utf-8")
    return originals


def restore(src, originals):
    for path, text in originals.items():
        (src / path).write_text(text, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--dir", default=str(ROOT / "build-mutate"), help="scratch folder")
    parser.add_argument("-k", dest="keywords", action="append",
                        help="only faults whose file or name contains this (may be repeated)")
    parser.add_argument("-j", dest="jobs", default="6", help="build and test jobs")
    parser.add_argument("--timeout", type=int, default=120, help="seconds for one ctest run")
    parser.add_argument("--check", action="store_true", help="only check the search texts")
    parser.add_argument("--witness", help="folder of scenario files to tell a survivor's effect")
    parser.add_argument("--tests", help="only the ctest tests matching this regular expression (ctest -R)")
    parser.add_argument("--exclude", help="leave out the ctest tests matching this regular expression (ctest -E), "
                        "a test known to fail at random, say, which would count faults as caught")
    args = parser.parse_args()

    scratch = pathlib.Path(args.dir)
    src = scratch / "src"
    build = scratch / "build"
    copy_sources(src)

    def chosen(fault):
        return not args.keywords or any(
            word in fault["name"] or any(word in edit[0] for edit in fault["edits"]) for word in args.keywords)

    faults = [f for f in FAULTS if chosen(f)]
    stale = {}
    for fault in faults:
        reason = check(src, fault)
        if reason:
            stale[fault["name"]] = reason
    if args.check:
        for name, reason in stale.items():
            print(f"stale  {name}: {reason}")
        print(f"{len(faults) - len(stale)} of {len(faults)} faults apply")
        return 1 if stale else 0

    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    if not (build / "build.ninja").exists():
        configured = run(["cmake", "-S", str(src), "-B", str(build), "-G", "Ninja",
                          "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DTOROID_BUILD_BENCH=OFF"], ROOT)
        if configured.returncode != 0:
            print(configured.stdout)
            return 2
    ctest = ["ctest", "--test-dir", str(build), "--no-tests=error", "-j", args.jobs, "--timeout", "60"]
    if args.tests:
        ctest += ["-R", args.tests]
    if args.exclude:
        ctest += ["-E", args.exclude]
    built = run(["cmake", "--build", str(build), "-j", args.jobs], ROOT)
    if built.returncode != 0 or run(ctest, ROOT, env=env).returncode != 0:
        print("the unchanged sources do not build or do not pass: nothing to measure")
        print(built.stdout[-3000:])
        return 2

    driver = build / "tools" / "toroid-script" / "toroid-script"
    scripts = sorted(pathlib.Path(args.witness).glob("*.script")) if args.witness else []
    expected = {script: run([str(driver), str(script)], ROOT).stdout for script in scripts}

    def witness():
        for script in scripts:
            got = run([str(driver), str(script)], ROOT, timeout=10).stdout
            if got != expected[script]:
                for line, (want, have) in enumerate(zip(expected[script].splitlines(), got.splitlines()), 1):
                    if want != have:
                        return f"{script.name} output line {line}: {want!r} becomes {have!r}"
                return f"{script.name}: output length differs"
        return None

    caught, survived, unbuilt = [], [], []
    witnesses = {}
    for number, fault in enumerate(faults, 1):
        name = fault["name"]
        if name in stale:
            print(f"[{number:3}] stale     {name}: {stale[name]}", flush=True)
            continue
        started = time.time()
        originals = apply(src, fault)
        try:
            built = run(["cmake", "--build", str(build), "-j", args.jobs], ROOT)
            if built.returncode != 0:
                unbuilt.append(name)
                verdict = "no build"
            else:
                try:
                    tested = run(ctest, ROOT, timeout=args.timeout, env=env)
                    failed = tested.returncode != 0
                except subprocess.TimeoutExpired:
                    failed = True
                (caught if failed else survived).append(name)
                verdict = "caught" if failed else "SURVIVED"
                if not failed and scripts:
                    try:
                        witnesses[name] = witness()
                    except subprocess.TimeoutExpired:
                        witnesses[name] = "the driver hangs"
        finally:
            restore(src, originals)
        print(f"[{number:3}] {verdict:9} {name} ({time.time() - started:.0f} s)", flush=True)
        if witnesses.get(name):
            print(f"      seen: {witnesses[name]}", flush=True)

    # Leave the scratch build matching the sources again.
    run(["cmake", "--build", str(build), "-j", args.jobs], ROOT)
    invisible = {f["name"]: f["invisible"] for f in faults if f["invisible"]}
    explained = [name for name in survived if name in invisible]
    missing = [name for name in survived if name not in invisible]
    measured = len(caught) + len(survived)
    visible = measured - len(explained)
    print()
    print(f"caught {len(caught)} of {measured} faults"
          + (f" ({100 * len(caught) / measured:.0f} %)" if measured else "")
          + f"; {len(unbuilt)} did not build, {len(stale)} stale")
    print(f"caught {len(caught)} of the {visible} that are not known to be invisible"
          + (f" ({100 * len(caught) / visible:.0f} %)" if visible else ""))
    for name in missing:
        seen = f" -- seen: {witnesses[name]}" if witnesses.get(name) else (" -- no witness" if scripts else "")
        print(f"  survived: {name}{seen}")
    for name in explained:
        seen = f" -- but seen: {witnesses[name]}" if witnesses.get(name) else ""
        print(f"  survived, invisible: {name}: {invisible[name]}{seen}")
    caught_invisible = [name for name in caught if name in invisible]
    for name in caught_invisible:
        print(f"  caught although marked invisible: {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
