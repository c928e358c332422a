#!/usr/bin/env python3
"""Generates large uVision and Eclipse workspaces and times their conversion.

    bench/wsconvert_generate.py WSCONVERT [FILES ...]

For each count of source files (default 1000 and 100000) it writes, in a
temporary directory, a uVision workspace (.uvmpw with 10 projects of one
target each, files spread over groups of 100) and an Eclipse workspace (10
CDT projects whose files are linked resources), then runs "wsconvert
uvision2kwp" / "wsconvert eclipse2kwp" on them and "xmllint --noout" on the
same input files, and prints the times side by side with the time per file.
"""
import os
import subprocess
import sys
import tempfile
import time

PROJECTS = 10
GROUP_SIZE = 100


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def uvision_workspace(root, files):
    per_project = files // PROJECTS
    members = []
    for p in range(PROJECTS):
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
    return path, [path] + [os.path.join(root, "P%d" % p, "P%d.uvprojx" % p) for p in range(PROJECTS)]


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
    start = time.perf_counter()
    result = subprocess.run(arguments, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit("%s failed: %s" % (" ".join(arguments), result.stderr.decode()))
    return elapsed


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    wsconvert = os.path.abspath(argv[1])
    counts = [int(a) for a in argv[2:]] or [1000, 100000]
    print("%-8s %9s %12s %12s %14s" % ("kind", "files", "wsconvert s", "xmllint s", "wsconvert us/file"))
    with tempfile.TemporaryDirectory() as temp:
        os.environ.setdefault("TESSARY_ROOT_USER_DIR", os.path.join(temp, "root"))
        os.makedirs(os.environ["TESSARY_ROOT_USER_DIR"], exist_ok=True)
        for count in counts:
            root = os.path.join(temp, "uv%d" % count)
            workspace, inputs = uvision_workspace(root, count)
            convert = timed([wsconvert, "uvision2kwp", "-executable-template", "EXE", workspace], root)
            lint = timed(["xmllint", "--noout"] + inputs, root)
            print("%-8s %9d %12.3f %12.3f %14.2f" % ("uvision", count, convert, lint, convert * 1e6 / count))
            root = os.path.join(temp, "ec%d" % count)
            workspace, inputs = eclipse_workspace(root, count)
            convert = timed([wsconvert, "eclipse2kwp", "-executable-template", "EXE", workspace], root)
            lint = timed(["xmllint", "--noout"] + inputs, root)
            print("%-8s %9d %12.3f %12.3f %14.2f" % ("eclipse", count, convert, lint, convert * 1e6 / count))


if __name__ == "__main__":
    main(sys.argv)
