#!/usr/bin/env python3
"""Checks a converted solution (.kwp) against the workspace it came from.

Reads the input (a uVision .uvmpw/.uvprojx/.uvproj, or an Eclipse workspace
directory) and the written .kwp independently and checks that every source
file, definition and include directory of every target/configuration appears
in the matching project of the .kwp, all paths compared after resolving them
to absolute locations. An Eclipse project's configurations are compared as
the converter carries them: "Debug" and "Release" when the project has at most
one of each kind and no other, else each under its own name; a configuration
left out, or a definition repeated in one, is an omission too.

usage: verify-conversion.py uvision|eclipse INPUT KWP
Exit status 0 when everything was found, 1 with one line per omission.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

SOURCE_SUFFIXES = {"c", "cpp", "cxx", "h", "hpp", "hxx", "txt", "asm", "s"}


def norm(path):
    return os.path.normpath(path.replace("\\", "/"))


def child_text(element, *names):
    for name in names:
        if element is None:
            return ""
        element = element.find(name)
    return (element.text or "") if element is not None else ""


class KwpProject:
    def __init__(self, element, solution_dir):
        self.name = element.get("Name", "")
        common = self.configuration(element, "Common")
        self.directory = norm(os.path.join(solution_dir, common.get("project_directory", "") if common is not None else ""))
        self.solution_dir = solution_dir
        self.files = {norm(os.path.join(self.directory, f.get("file_name", ""))) for f in element.iter("file")}
        self.values = {}
        self.configurations = {c.get("Name") for c in element.findall("configuration")}
        for config in element.findall("configuration"):
            for key, value in config.attrib.items():
                self.values.setdefault(key, {})[config.get("Name")] = value

    @staticmethod
    def configuration(element, name):
        for config in element.findall("configuration"):
            if config.get("Name") == name:
                return config
        return None

    def list_value(self, key, configuration):
        items = []
        for config in ("Common", configuration):
            value = self.values.get(key, {}).get(config, "")
            items += [item for item in value.split(";") if item]
        return items

    def include_locations(self, configuration):
        result = set()
        for item in self.list_value("c_user_include_directories", configuration):
            text = item.replace("$(ProjectDir)", self.directory).replace("$(SolutionDir)", self.solution_dir)
            result.add(text if "$" in text else norm(os.path.join(self.directory, text)))
        return result


def read_kwp(path):
    root = ET.parse(path).getroot()
    solution_dir = os.path.dirname(os.path.abspath(path))
    return [KwpProject(p, solution_dir) for p in root.iter("project")]


def check_uvision(input_path, projects, problems):
    input_path = os.path.abspath(input_path)
    base = os.path.dirname(input_path)
    if input_path.lower().endswith((".uvprojx", ".uvproj")):
        members = [input_path]
    else:
        members = []
        for element in ET.parse(input_path).getroot().iter("project"):
            text = child_text(element, "PathAndName")
            if text:
                members.append(norm(os.path.join(base, text)))
    expected = []
    for member in members:
        root = ET.parse(member).getroot()
        for target in root.findall("./Targets/Target"):
            if child_text(target, "TargetOption", "TargetCommonOption", "CreateExecutable"):
                expected.append((member, target))
    if len(expected) != len(projects):
        problems.append("expected %d projects, found %d" % (len(expected), len(projects)))
        return
    for (member, target), project in zip(expected, projects):
        name = os.path.splitext(os.path.basename(member))[0]
        label = "%s/%s" % (name, child_text(target, "TargetName"))
        if project.name != name:
            problems.append("%s: project named %s" % (label, project.name))
        member_dir = os.path.dirname(member)
        if norm(project.directory) != norm(member_dir):
            problems.append("%s: project directory %s" % (label, project.directory))
        for file in target.iter("File"):
            path = child_text(file, "FilePath").replace("\\", "/")
            if not path or path.endswith((".lib", ".a")):
                continue
            if norm(os.path.join(member_dir, path)) not in project.files:
                problems.append("%s: file %s missing" % (label, path))
        option = target.find("TargetOption")
        controls = option.find("./TargetArmAds/Cads/VariousControls") if option is not None else None
        if controls is None and option is not None:
            controls = option.find("./Target51/C51/VariousControls")
        for key, tag in (("c_preprocessor_definitions", "Define"), ("c_preprocessor_undefinitions", "Undefine")):
            found = set(project.list_value(key, "Debug")) & set(project.list_value(key, "Release"))
            for definition in re.split(r"[,\s]+", child_text(controls, tag)):
                if definition and definition not in found:
                    problems.append("%s: %s %s missing" % (label, tag, definition))
        for configuration in ("Debug", "Release"):
            includes = project.include_locations(configuration)
            for directory in child_text(controls, "IncludePath").split(";"):
                if directory and norm(os.path.join(member_dir, directory)) not in includes:
                    problems.append("%s: include %s missing in %s" % (label, directory, configuration))


def eclipse_carried_configurations(configurations):
    """The configurations a project gets, as (name in the solution, element).

    At most one Debug-like and one Release-like configuration (by the ending of
    the name) and no other become "Debug" and "Release", one serving as both
    when it is alone; any other set is carried whole, each configuration under
    its own name. Of several configurations of one name the last counts;
    elements without a name are no build configurations.
    """
    names = []
    by_name = {}
    for configuration in configurations:
        name = configuration.get("name") or ""
        if not name:
            continue
        if name not in by_name:
            names.append(name)
        by_name[name] = configuration
    debug_like = [n for n in names if n.endswith("Debug")]
    release_like = [n for n in names if n.endswith("Release") and not n.endswith("Debug")]
    others = [n for n in names if n not in debug_like and n not in release_like]
    if not debug_like and not release_like:
        return []
    if len(debug_like) <= 1 and len(release_like) <= 1 and not others:
        debug = (debug_like or release_like)[0]
        release = (release_like or debug_like)[0]
        return [("Debug", by_name[debug]), ("Release", by_name[release])]
    return [(name, by_name[name]) for name in names]


def eclipse_link(location):
    location = location.replace("%7B", "{").replace("%7D", "}")
    match = re.match(r"^(?:\$\{)?PARENT-(\d+)-PROJECT_LOC\}?(?:/|$)", location)
    if match:
        return "../" * int(match.group(1)) + location[match.end():]
    return location


def check_eclipse(input_path, projects, problems):
    workspace = os.path.abspath(input_path)
    by_name = {}
    for project in projects:
        by_name.setdefault(project.name, project)
    locations = {}
    found = []
    for directory, dirs, files in os.walk(workspace):
        dirs.sort()
        if ".project" in files:
            description = ET.parse(os.path.join(directory, ".project")).getroot()
            locations[child_text(description, "name")] = directory
            if ".cproject" in files:
                found.append((directory, description))
    if len(found) != len(projects):
        problems.append("expected %d projects, found %d" % (len(found), len(projects)))
    for directory, description in found:
        name = child_text(description, "name")
        project = by_name.get(name)
        if project is None:
            problems.append("project %s missing" % name)
            continue
        if norm(project.directory) != norm(directory):
            problems.append("%s: project directory %s" % (name, project.directory))
        for link in description.iter("link"):
            location = child_text(link, "locationURI") or child_text(link, "location")
            if not location or location == "virtual:/virtual":
                continue
            path = eclipse_link(location)
            resolved = norm(os.path.join(directory, path))
            if resolved not in project.files and not any(f.endswith(path) for f in project.files):
                problems.append("%s: linked file %s missing" % (name, location))
        for root, dirs, files in os.walk(directory):
            dirs[:] = [d for d in dirs if not d.startswith(".")]
            for file in files:
                if "." in file and file.split(".", 1)[1] in SOURCE_SUFFIXES and not file.startswith("."):
                    if norm(os.path.join(root, file)) not in project.files:
                        problems.append("%s: file %s missing" % (name, file))
        configurations = list(ET.parse(os.path.join(directory, ".cproject")).getroot().iter("configuration"))
        carried = eclipse_carried_configurations(configurations)
        # "Debug" and "Release" may lose their elements when all they set
        # went to "Common"; configurations carried under their own names
        # are kept, so that the solution still has each of them.
        classic = [n for n, _ in carried] == ["Debug", "Release"]
        for configuration_name, configuration in carried:
            if not classic and configuration_name not in project.configurations:
                problems.append("%s: configuration %s missing" % (name, configuration_name))
                continue
            listed = project.list_value("c_preprocessor_definitions", configuration_name)
            repeated = sorted({d for d in listed if listed.count(d) > 1})
            if repeated:
                problems.append("%s/%s: definitions repeated: %s" % (name, configuration_name, " ".join(repeated)))
            definitions = set(listed)
            includes = project.include_locations(configuration_name)
            for option in configuration.iter("option"):
                for value in option.iter("listOptionValue"):
                    if value.get("builtIn") != "false" or not value.get("value"):
                        continue
                    text = value.get("value")
                    if option.get("valueType") == "definedSymbols" and text not in definitions:
                        problems.append("%s/%s: definition %s missing" % (name, configuration_name, text))
                    if option.get("valueType") == "includePath":
                        location = eclipse_include_location(text, name, directory, workspace, locations)
                        if location not in includes:
                            problems.append("%s/%s: include %s missing" % (name, configuration_name, text))


def eclipse_include_location(text, project_name, directory, workspace, locations):
    if len(text) >= 2 and text[0] == '"' and text[-1] == '"':
        text = text[1:-1]
    text = text.replace("${ProjName}", project_name).replace("\\", "/")
    match = re.match(r"^\$\{workspace_loc:/([^/}]*)(.*)\}$", text)
    if match:
        owner = locations.get(match.group(1), os.path.join(workspace, match.group(1)))
        return norm(owner + match.group(2))
    text = text.replace("${ProjDirPath}", directory)
    if "$" in text or re.match(r"^[A-Za-z]:/", text):
        return text
    # Relative include paths are relative to the build directory, one below the project.
    return norm(os.path.join(directory, "Debug", text))


def main(argv):
    if len(argv) != 4 or argv[1] not in ("uvision", "eclipse"):
        sys.stderr.write(__doc__)
        return 2
    projects = read_kwp(argv[3])
    problems = []
    (check_uvision if argv[1] == "uvision" else check_eclipse)(argv[2], projects, problems)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
