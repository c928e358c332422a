#!/usr/bin/env python3
"""Lists the register groups a debugger should find, read with ElementTree.

  registergroups.py map FILE   memory-map file: the groups (containers
                               entered, groups inside groups not) in document
                               order, groups of one name merged, then for
                               each group its registers in document order
  registergroups.py svd FILE   SVD device file: one group per peripheral
                               with registers (or derived from one), then the
                               registers of the peripherals that map one to
                               one (no derivation, no clusters; arrays of
                               registers expanded, indexes counted from 0)

Output lines:
  group NAME START VISIBLE OPEN        (map)
  group NAME START                     (svd)
  register GROUP NAME VALUE SIZE CPU FLOATING   (map)
  register GROUP NAME ADDRESS SIZE     (svd)
Numbers in hexadecimal with 0x, flags 0 or 1.
"""

import sys
import xml.etree.ElementTree as ET

CONTAINERS = {"MemorySegment", "Root", "Processor"}


def number(text):
    """The leading C number of a text (decimal, 0x hexadecimal, 0 octal)."""
    text = text.strip()
    if text.lower().startswith("0x"):
        digits = "".join(c for c in text[2:] if c in "0123456789abcdefABCDEF")
        return int(digits, 16) if digits else 0
    if text.startswith("0") and len(text) > 1:
        return int(text, 8)
    return int(text, 10)


def resolved_start(text, base):
    if text is None:
        return base
    if text.startswith("+"):
        return base + number(text[1:])
    return number(text)


def map_listing(path):
    root = ET.parse(path).getroot()
    groups = {}
    order = []

    def find_groups(element, base):
        start = resolved_start(element.get("start"), base)
        if element.tag in CONTAINERS:
            for child in element:
                find_groups(child, start)
        elif element.tag == "RegisterGroup":
            name = element.get("name")
            if name not in groups:
                groups[name] = {"start": start, "elements": [],
                                "visible": element.get("default_visible") == "Yes",
                                "open": element.get("default_open") == "Yes"}
                order.append(name)
            groups[name]["elements"].append((element, base))

    find_groups(root, 0)
    lines = []
    for name in order:
        group = groups[name]
        lines.append("group %s 0x%x %d %d" % (name, group["start"], group["visible"], group["open"]))
    for name in order:
        for element, base in groups[name]["elements"]:
            collect_registers(name, element, base, lines)
    return lines


def collect_registers(group, element, base, lines):
    text = element.get("start", "")
    start = base if text.startswith("@") else resolved_start(element.get("start"), base)
    if element.tag in CONTAINERS or element.tag == "RegisterGroup":
        for child in element:
            collect_registers(group, child, start, lines)
    elif element.tag == "Register":
        cpu = text.startswith("@")
        value = int(text[2:]) if cpu else start   # "@rN": register N
        mapped = element.get("memory_mapped")
        floating = mapped is not None and mapped.lower() != "yes"
        lines.append("register %s %s 0x%x 0x%x %d %d"
                     % (group, element.get("name"), value, number(element.get("size", "0")), cpu, floating))


def svd_listing(path):
    device = ET.parse(path).getroot()
    device_size = device.findtext("size") or device.findtext("width")
    groups = []
    registers = []
    for peripheral in device.iter("peripheral"):
        name = peripheral.findtext("name")
        block = peripheral.find("registers")
        if block is None and peripheral.get("derivedFrom") is None:
            continue
        base = number(peripheral.findtext("baseAddress"))
        groups.append("group %s 0x%x" % (name, base))
        if peripheral.get("derivedFrom") is not None or block is None:
            continue
        if block.find("cluster") is not None:
            continue
        children = list(block.findall("register"))
        if any(r.get("derivedFrom") is not None or r.find("dimIndex") is not None for r in children):
            continue
        prefix = peripheral.findtext("prependToName") or ""
        suffix = peripheral.findtext("appendToName") or ""
        for reg in children:
            bits = number(reg.findtext("size") or peripheral.findtext("size") or device_size)
            address = base + number(reg.findtext("addressOffset"))
            # An array of registers: copy i named with i for "%s", placed i
            # increments further on.
            count = number(reg.findtext("dim") or "1")
            increment = number(reg.findtext("dimIncrement") or "0")
            for i in range(count):
                registers.append("register %s %s%s%s 0x%x 0x%x"
                                 % (name, prefix, reg.findtext("name").replace("%s", str(i)), suffix,
                                    address + i * increment, bits // 8))
    return groups + registers


def main():
    kind, path = sys.argv[1], sys.argv[2]
    lines = map_listing(path) if kind == "map" else svd_listing(path)
    for line in lines:
        print(line)


if __name__ == "__main__":
    main()
