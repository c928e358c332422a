#!/usr/bin/env python3
"""Lists the rows a Registers window shows for the registers of an SVD file,
read with ElementTree.

  svdrows.py FILE

For each peripheral that maps its registers one to one (registers of its
own, no derivation, no clusters, no derived or indexed registers; arrays of
registers expanded with indexes from 0), in document order:

  register GROUP NAME ADDRESS        ADDRESS as 0x and lower-case hex
  field GROUP REGISTER FIELD [MSB:LSB]

A field's bits come from bitOffset and bitWidth, from lsb and msb, or from
bitRange "[msb:lsb]".
"""

import sys
import xml.etree.ElementTree as ET


def number(text):
    text = text.strip()
    if text.lower().startswith("0x"):
        return int(text[2:], 16)
    if text.startswith("#"):
        return int(text[1:].replace("x", "0"), 2)
    if text.startswith("0") and len(text) > 1:
        return int(text, 8)
    return int(text, 10)


def field_range(field):
    if field.find("bitOffset") is not None:
        lsb = number(field.findtext("bitOffset"))
        width = number(field.findtext("bitWidth") or "1")
        return lsb + width - 1, lsb
    if field.find("lsb") is not None:
        return number(field.findtext("msb")), number(field.findtext("lsb"))
    text = field.findtext("bitRange").strip().strip("[]")
    msb, lsb = text.split(":")
    return number(msb), number(lsb)


def main():
    device = ET.parse(sys.argv[1]).getroot()
    for peripheral in device.iter("peripheral"):
        name = peripheral.findtext("name")
        block = peripheral.find("registers")
        if block is None or peripheral.get("derivedFrom") is not None or block.find("cluster") is not None:
            continue
        children = list(block.findall("register"))
        if any(r.get("derivedFrom") is not None or r.find("dimIndex") is not None for r in children):
            continue
        base = number(peripheral.findtext("baseAddress"))
        prefix = peripheral.findtext("prependToName") or ""
        suffix = peripheral.findtext("appendToName") or ""
        for reg in children:
            address = base + number(reg.findtext("addressOffset"))
            count = number(reg.findtext("dim") or "1")
            increment = number(reg.findtext("dimIncrement") or "0")
            fields = reg.find("fields")
            for i in range(count):
                reg_name = "%s%s%s" % (prefix, reg.findtext("name").replace("%s", str(i)), suffix)
                print("register %s %s 0x%x" % (name, reg_name, address + i * increment))
                if fields is None:
                    continue
                for field in fields.findall("field"):
                    msb, lsb = field_range(field)
                    print("field %s %s %s [%d:%d]" % (name, reg_name, field.findtext("name"), msb, lsb))


if __name__ == "__main__":
    main()
