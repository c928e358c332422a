#!/usr/bin/env python3
"""Generates large uVision and Eclipse workspaces and times their conversion.

    bench/wsconvert_generate.py WSCONVERT [FILES ...]

For each count of source files (default 10000 and 100000) it writes, in a
temporary directory, a uVision workspace (.uvmpw with 10 projects of one
target each, files spread over groups of 100) and an Eclipse workspace (10
CDT projects whose files are linked resources), then runs "wsconvert
uvision2kwp" / "wsconvert eclipse2kwp" on them and "xmllint --noout" on the
same input files. Every time is the median of three runs, each program
started directly (posix_spawn, reaped with wait4) so that the figure is the
program's own wall time: a wrapper such as /usr/bin/time adds its own start
(several milliseconds here), which would swamp the one-project figure. The
one-project conversion is run once untimed first (the first conversion with
a fresh user directory creates it), then timed 21 times alternating with
"wsconvert -help", the program's bare start, whose median is printed beside
it. Printed: the times side by side with
their ratio, the time per file (the one-project time taken off), and the
peak resident memory of wsconvert from one more run under
"/usr/bin/time -f %M" against the size of the input files. Then the
generated worst cases, each just under the 64 MiB limit of a foreign file
(a Define of 31 M definitions): time and peak memory against the input.
"""
import os
import subprocess
import sys
import tempfile
import time

PROJECTS = 10
RUNS = 3
# The one-project conversion takes milliseconds, within the machine's own
# jitter: it is timed more often, beside the program's bare start.
STARTUP_RUNS = 21
GROUP_SIZE = 100


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def uvision_workspace(root, files, projects=PROJECTS):
    per_project = files // projects
    members = []
    for p in range(projects):
        name = "P%d" % p
        groups = []
        for g in range(0, per_project, GROUP_SIZE):
            entries = "".join(
                "<File><FileName>f%d.c</FileName><FileType>1</FileType><FilePath>..\\src\\g%d\\f%d.c</FilePath></File>"
                % (i, g, i) for i in range(g, min(g + GROUP_SIZE, per_project)))
            groups.append("<Group><GroupName>G%d</GroupName><Files>%s</Files></Group>\n" % (g // GROUP_SIZE, entries))
        write(os.path.join(root, name, name + ".uvprojx"),
              '<?xml version="1.0" encoding="UTF-8"?>\n<Project><SchemaVersion>2.1</SchemaVersion><Targets><Target>'
              "<TargetName>T</TargetName><TargetOption><TargetCommonOption><OutputName>%s</OutputName>"
              "<CreateExecutable>1</CreateExecutable></TargetCommonOption><TargetArmAds><Cads><VariousControls>"
              "<Define>A, B=1</Define><IncludePath>.\\inc;..\\common</IncludePath></VariousControls></Cads>"
              "</TargetArmAds></TargetOption><Groups>\n%s</Groups></Target></Targets></Project>\n"
              % (name, "".join(groups)))
        members.append("<project><PathAndName>.\\%s\\%s.uvprojx</PathAndName></project>" % (name, name))
    path = os.path.join(root, "Big.uvmpw")
    write(path, '<?xml version="1.0"?>\n<ProjectWorkspace>%s</ProjectWorkspace>\n' % "".join(members))
    return path, [path] + [os.path.join(root, "P%d" % p, "P%d.uvprojx" % p) for p in range(projects)]


def eclipse_workspace(root, files):
    per_project = files // PROJECTS
    inputs = []
    for p in range(PROJECTS):
        directory = os.path.join(root, "P%d" % p)
        links = "".join(
            "<link><name>f%d.c</name><type>1</type><locationURI>PARENT-1-PROJECT_LOC/src/f%d.c</locationURI></link>\n"
            % (i, i) for i in range(per_project))
        write(os.path.join(directory, ".project"),
              '<?xml version="1.0"?>\n<projectDescription><name>P%d</name><projects/>'
              "<linkedResources>\n%s</linkedResources></projectDescription>\n" % (p, links))
        configuration = ('<configuration name="%s"><option name="s" valueType="definedSymbols">'
                         '<listOptionValue builtIn="false" value="A=1"/></option>'
                         '<option name="i" valueType="includePath"><listOptionValue builtIn="false" value="../inc"/>'
                         "</option></configuration>")
        write(os.path.join(directory, ".cproject"),
              '<?xml version="1.0"?>\n<cproject>%s%s<project name="Executable"/></cproject>\n'
              % (configuration % "Debug", configuration % "Release"))
        inputs += [os.path.join(directory, ".project"), os.path.join(directory, ".cproject")]
    return root, inputs


def timed(arguments, cwd):
    """Wall time in seconds of one run, started without a wrapper."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    errors = tempfile.TemporaryFile()
    try:
        start = time.perf_counter()
        pid = _spawn_in(arguments, cwd, devnull, errors.fileno())
        _, status, _ = os.wait4(pid, 0)
        elapsed = time.perf_counter() - start
        if os.waitstatus_to_exitcode(status) != 0:
            errors.seek(0)
            sys.exit("%s failed: %s" % (" ".join(arguments), errors.read().decode(errors="replace")))
        return elapsed
    finally:
        os.close(devnull)
        errors.close()


def _spawn_in(arguments, cwd, stdout, stderr):
    # posix_spawn has no working-directory action before Python 3.13: change
    # directory around the call (the benchmark runs single-threaded).
    previous = os.getcwd()
    os.chdir(cwd)
    try:
        return os.posix_spawnp(arguments[0], arguments, os.environ,
                               file_actions=[(os.POSIX_SPAWN_DUP2, stdout, 1), (os.POSIX_SPAWN_DUP2, stderr, 2)])
    finally:
        os.chdir(previous)


def peak_memory(arguments, cwd):
    """Peak resident memory in kB of one run, as /usr/bin/time -f %M reports it."""
    report = os.path.join(cwd, ".time")
    result = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + arguments, cwd=cwd,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if result.returncode != 0:
        sys.exit("%s failed: %s" % (" ".join(arguments), result.stderr.decode()))
    with open(report) as f:
        peak = int(f.read().split()[-1])
    os.remove(report)
    return peak


def median_of(runs, arguments, cwd):
    results = sorted(timed(arguments, cwd) for _ in range(runs))
    return results[len(results) // 2]


def interleaved_medians(runs, commands, cwd):
    """Median wall time of each command, the runs of the commands alternating
    so that a machine that speeds up or slows down meanwhile affects them alike."""
    results = [[] for _ in commands]
    for _ in range(runs):
        for times, arguments in zip(results, commands):
            times.append(timed(arguments, cwd))
    return [sorted(times)[runs // 2] for times in results]


# The foreign-file limit is 64 MiB: the worst cases stay just under it.
WORST_CASE_BYTES = 60 * 1024 * 1024


def define_worst_case(root):
    """One project whose Define holds 31 M one-letter definitions (60 MiB)."""
    definitions = "A," * (WORST_CASE_BYTES // 2)
    path = os.path.join(root, "Define.uvprojx")
    write(path,
          '<?xml version="1.0" encoding="UTF-8"?>\n<Project><Targets><Target><TargetName>T</TargetName>'
          "<TargetOption><TargetCommonOption><OutputName>D</OutputName><CreateExecutable>1</CreateExecutable>"
          "</TargetCommonOption><TargetArmAds><Cads><VariousControls><Define>%s</Define></VariousControls></Cads>"
          "</TargetArmAds></TargetOption></Target></Targets></Project>\n" % definitions)
    return path, [path]


def input_size(inputs):
    return sum(os.path.getsize(path) for path in inputs)


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    wsconvert = os.path.abspath(argv[1])
    counts = [int(a) for a in argv[2:]] or [10000, 100000]
    with tempfile.TemporaryDirectory() as temp:
        os.environ.setdefault("TESSARY_ROOT_USER_DIR", os.path.join(temp, "root"))
        os.makedirs(os.environ["TESSARY_ROOT_USER_DIR"], exist_ok=True)
        single = os.path.join(temp, "single")
        workspace, _ = uvision_workspace(single, 100, projects=1)
        arguments = [wsconvert, "uvision2kwp", "-executable-template", "EXE", workspace]
        timed(arguments, single)
        single_time, start_time = interleaved_medians(STARTUP_RUNS, [arguments, [wsconvert, "-help"]], single)
        single_peak = peak_memory(arguments, single)
        print("one-project uVision conversion (100 files): %.1f ms, peak %.1f MB" % (single_time * 1e3,
                                                                                   single_peak / 1024))
        print("  (the same program started only to print its help, in the same minutes: %.1f ms)" % (start_time * 1e3))
        print("%-8s %7s %8s %9s %9s %6s %9s %9s %7s" % ("kind", "files", "input MB", "convert s", "xmllint s",
                                                        "ratio", "us/file", "peak MB", "peak/in"))
        for count in counts:
            for kind, generate, command in (("uvision", uvision_workspace, "uvision2kwp"),
                                            ("eclipse", eclipse_workspace, "eclipse2kwp")):
                root = os.path.join(temp, "%s%d" % (kind, count))
                workspace, inputs = generate(root, count)
                arguments = [wsconvert, command, "-executable-template", "EXE", workspace]
                convert = median_of(RUNS, arguments, root)
                peak = peak_memory(arguments, root)
                lint = median_of(RUNS, ["xmllint", "--noout"] + inputs, root)
                size = input_size(inputs)
                print("%-8s %7d %8.1f %9.3f %9.3f %6.2f %9.2f %9.1f %7.2f" % (
                    kind, count, size / 1e6, convert, lint, convert / lint, (convert - single_time) * 1e6 / count,
                    peak / 1024,
                    peak * 1024 / size))
        # Generated worst cases beside the workspaces: the peak must stay
        # under 8 times the input for any input under the file limit.
        for name, generate in (("define", define_worst_case),):
            root = os.path.join(temp, "worst-" + name)
            workspace, inputs = generate(root)
            arguments = [wsconvert, "uvision2kwp", "-executable-template", "EXE", workspace]
            convert = median_of(RUNS, arguments, root)
            peak = peak_memory(arguments, root)
            size = input_size(inputs)
            print("worst case %-8s input %.1f MB: %.3f s, peak %.1f MB, peak/in %.2f" % (
                name, size / 1e6, convert, peak / 1024, peak * 1024 / size))


if __name__ == "__main__":
    main(sys.argv)
