#!/usr/bin/env python3
"""Writes the hand-made hostile inputs into tests/fuzz/regressions/<target>/.

Each must be refused with a message or read harmlessly: no crash, no hang, no change of the
open project. Run from the repository root; the output is deterministic.
"""
import os
import random
import re

ROOT = os.path.join("tests", "fuzz", "regressions")


def put(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


HEAD = b'<?xml version="1.0" standalone="yes"?>\n'
PACKET = (b'<DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="a" fieldtype="string"'
          b' WIDTH="20"/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW a="%s"/></ROWDATA>'
          b'</DATAPACKET>\n')

# Entity expansion ("billion laughs") and an external entity: neither may be expanded.
laughs = [b'<!ENTITY lol "lol">']
for i in range(1, 10):
    prev = b"&lol%d;" % (i - 1) if i > 1 else b"&lol;"
    laughs.append(b'<!ENTITY lol%d "%s">' % (i, prev * 10))
ENTITIES = HEAD + b"<!DOCTYPE DATAPACKET [" + b"".join(laughs) + b"]>\n" + PACKET % b"&lol9;"
EXTERNAL = (HEAD + b'<!DOCTYPE DATAPACKET [<!ENTITY x SYSTEM "file:///etc/passwd">]>\n' +
            PACKET % b"&x;")
# 100,000 nested elements, inside the packet and as the whole document.
NESTED_ROWS = (HEAD + b'<DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="a" '
               b'fieldtype="string" WIDTH="20"/></FIELDS><PARAMS/></METADATA><ROWDATA>' +
               b"<ROW>" * 100000 + b"</ROW>" * 100000 + b"</ROWDATA></DATAPACKET>\n")
NESTED_FIELDS = (HEAD + b'<DATAPACKET Version="2.0"><METADATA>' +
                 b'<FIELDS><FIELD attrname="n" fieldtype="nested">' * 100000 +
                 b"</FIELD></FIELDS>" * 100000 + b"</METADATA></DATAPACKET>\n")
NESTED = HEAD + b"<a>" * 100000 + b"</a>" * 100000
rng = random.Random(20261213)
RANDOM = bytes(rng.randrange(256) for _ in range(65536))
# 10 MB of text, as one value and as no packet at all.
BIG_VALUE = HEAD + PACKET % (b"x" * (10 * 1024 * 1024))
BIG_TEXT = b"The quick brown fox. " * (10 * 1024 * 1024 // 21)

for target in ("fuzz_xml_packet", "fuzz_project"):
    put(target, "entity_expansion.xml", ENTITIES)
    put(target, "external_entity.xml", EXTERNAL)
    put(target, "nested_rows_100000.xml", NESTED_ROWS)
    put(target, "nested_fields_100000.xml", NESTED_FIELDS)
    put(target, "nested_elements_100000.xml", NESTED)
    put(target, "random_bytes.bin", RANDOM)
    put(target, "empty", b"")
    put(target, "text_10mb.xml", BIG_VALUE)
    put(target, "text_10mb.txt", BIG_TEXT)
for target in ("fuzz_binary_packet", "fuzz_filter", "fuzz_ucalcul", "fuzz_unit_entry"):
    put(target, "random_bytes.bin", RANDOM)
    put(target, "empty", b"")
put("fuzz_binary_packet", "magic_then_random.cds", b"ZRNTABL\x1a\x01\x00" + RANDOM)
put("fuzz_rtf", "random_bytes.bin", RANDOM)
put("fuzz_rtf", "empty", b"")
put("fuzz_rtf", "nested_groups_100000.rtf", b"{\\rtf1 " + b"{" * 100000 + b"}" * 100000 + b"}")
put("fuzz_rtf", "text_10mb.rtf", b"{\\rtf1\\ansi " + BIG_TEXT + b"}")
put("fuzz_filter", "nested_parentheses_100000", b"(" * 100000 + b"matserie = 12" + b")" * 100000)
put("fuzz_filter", "nots_100000", b"not " * 100000 + b"actief")
put("fuzz_ucalcul", "nested_parentheses_100000", b"(" * 100000 + b"1" + b")" * 100000)
put("fuzz_taal_files", "L_entity_expansion.xml", b"L" + ENTITIES)
put("fuzz_taal_files", "U_entity_expansion.xml", b"U" + ENTITIES)
put("fuzz_taal_files", "L_random_bytes", b"L" + RANDOM)
put("fuzz_taal_files", "U_empty", b"U")
put("fuzz_taal_files", "L_nested_elements_100000.xml", b"L" + NESTED)

# A belt project with every real number at +1e308, -1e308, NaN or INF (and, for the first,
# every whole number at its largest too), so that the load and the calculation see them.
with open(os.path.join("tests", "fixtures", "belt_report", "project.xml"), "rb") as f:
    project = f.read()
reals = set(re.findall(rb'attrname="([^"]+)" fieldtype="r8"', project))
wholes = set(re.findall(rb'attrname="([^"]+)" fieldtype="i4"', project))
attribute = re.compile(rb' ([A-Za-z_][A-Za-z0-9_]*)="-?[0-9]+(\.[0-9]+)?"')


def every(value, whole=None):
    def swap(m):
        if m.group(1) in reals:
            return b' %s="%s"' % (m.group(1), value)
        if whole is not None and m.group(1) in wholes:
            return b' %s="%s"' % (m.group(1), whole)
        return m.group(0)
    return attribute.sub(swap, project)


put("fuzz_project", "every_number_max.xml", every(b"1e308"))
put("fuzz_project", "every_number_max_whole_too.xml", every(b"1e308", b"2147483647"))
put("fuzz_project", "every_number_min.xml", every(b"-1e308"))
put("fuzz_project", "every_number_nan.xml", every(b"NaN"))
put("fuzz_project", "every_number_inf.xml", every(b"INF"))
