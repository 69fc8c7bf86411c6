"""XML data packets (version 2.0) of the reference tables: the writer the build scripts use
and the reader and form checks the check scripts use.

Field layouts on the writing side are tuples (name, type, width, required); type is the
packet type "string", "r8", "i4", "boolean", or ("nested", [inner fields]), in record order.
On the checking side a layout is a text "name:type ..." with type s<width>, r8, i4, bool,
"!" for required, and "name:nested(...)" for a nested field.
"""

import math
import os
import re
import xml.etree.ElementTree as ET

HEADER = '<?xml version="1.0" standalone="yes"?>'
I4_MAX = 2**31 - 1

# ---------------------------------------------------------------------------------------
# Field layouts (writing side)
# ---------------------------------------------------------------------------------------


def S(name, width, required=False):
    return (name, "string", width, required)


def R(name, required=False):
    return (name, "r8", 0, required)


def I(name, required=False):
    return (name, "i4", 0, required)


def B(name, required=False):
    return (name, "boolean", 0, required)


def N(name, fields):
    return (name, ("nested", fields), 0, False)


def pitch_diameter(pitch, teeth):
    """Pitch circle of a sprocket: each tooth spans one pitch as a chord."""
    return round(pitch / math.sin(math.pi / teeth), 1)


# ---------------------------------------------------------------------------------------
# Writer
# ---------------------------------------------------------------------------------------

CHAR_REFS = {"<": "&lt;", ">": "&gt;", '"': "&quot;", "&": "&amp;", "'": "&apos;",
             "\r": "&#013;", "\n": "&#010;", "\t": "&#009;", "\\": "&#092;"}


def escape(text):
    return "".join(CHAR_REFS.get(c, c) for c in text)


def format_value(ftype, value):
    if ftype == "boolean":
        if not isinstance(value, bool):
            raise TypeError(f"not a yes/no value: {value!r}")
        return "TRUE" if value else "FALSE"
    if ftype == "i4":
        if isinstance(value, bool) or not isinstance(value, int):
            raise TypeError(f"not a whole number: {value!r}")
        if not -2**31 <= value < 2**31:
            raise ValueError(f"whole number out of range: {value}")
        return str(value)
    if ftype == "r8":
        x = float(value)
        if not math.isfinite(x):
            raise ValueError(f"not a finite number: {value!r}")
        # Shortest text that reads back as the same number, always with "."
        return str(int(x)) if x.is_integer() and abs(x) < 1e15 else repr(x)
    return escape(str(value))


def write_fields(out, fields, indent):
    pad = " " * indent
    out.append(f"{pad}<FIELDS>")
    for name, ftype, width, required in fields:
        nested = isinstance(ftype, tuple)
        attrs = f'attrname="{escape(name)}" fieldtype="{"nested" if nested else ftype}"'
        if ftype == "string":
            attrs += f' WIDTH="{width}"'
        if required:
            attrs += ' required="true"'
        if nested:
            out.append(f"{pad}  <FIELD {attrs}>")
            write_fields(out, ftype[1], indent + 4)
            out.append(f"{pad}    <PARAMS/>")
            out.append(f"{pad}  </FIELD>")
        else:
            out.append(f"{pad}  <FIELD {attrs}/>")
    out.append(f"{pad}</FIELDS>")


def write_rows(out, fields, rows, indent, where):
    pad = " " * indent
    names = {f[0] for f in fields}
    for row in rows:
        unknown = set(row) - names
        if unknown:
            raise KeyError(f"{where}: values for undeclared fields {sorted(unknown)}")
        attrs, nested = "", []
        for name, ftype, width, _ in fields:
            value = row.get(name)
            if isinstance(ftype, tuple):
                nested.append((name, ftype[1], value or []))
                continue
            if value is None:
                continue
            text = format_value(ftype, value)
            if ftype == "string" and len(str(value)) > width:
                raise ValueError(f"{where}: {name} '{value}' is wider than {width}")
            attrs += f' {name}="{text}"'
        if not nested:
            out.append(f"{pad}<ROW{attrs}/>")
            continue
        out.append(f"{pad}<ROW{attrs}>")
        for name, inner, inner_rows in nested:
            out.append(f"{pad}  <{name}>")
            write_rows(out, inner, inner_rows, indent + 4, f"{where}/{name}")
            out.append(f"{pad}  </{name}>")
        out.append(f"{pad}</ROW>")


def packet(fields, rows, where):
    out = [HEADER, '<DATAPACKET Version="2.0">', "  <METADATA>"]
    write_fields(out, fields, 4)
    out += ["    <PARAMS/>", "  </METADATA>", "  <ROWDATA>"]
    write_rows(out, fields, rows, 4, where)
    out += ["  </ROWDATA>", "</DATAPACKET>"]
    return "\n".join(out) + "\n"


def write_tables(out_dir, tables):
    """Writes (file name, fields, rows) triples into out_dir, one packet file each."""
    os.makedirs(out_dir, exist_ok=True)
    for file_name, fields, rows in tables:
        text = packet(fields, rows, file_name)
        with open(os.path.join(out_dir, file_name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print(f"{file_name}: {len(rows)} rows")


def default_data_dir():
    return os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                         "data"))


# ---------------------------------------------------------------------------------------
# Reader and form checks
# ---------------------------------------------------------------------------------------


class Field:
    def __init__(self, name, ftype, width=0, required=False, fields=None):
        self.name, self.type, self.width = name, ftype, width
        self.required, self.fields = required, fields or []

    def describe(self):
        t = f"s{self.width}" if self.type == "string" else self.type
        if self.type == "nested":
            t = "nested(" + " ".join(f.describe() for f in self.fields) + ")"
        return f"{self.name}:{t}{'!' if self.required else ''}"


def parse_layout(text):
    """Fields of a layout text."""
    tokens = re.findall(r"[^\s()]+\(|\)|[^\s()]+", text)
    pos = 0

    def fields():
        nonlocal pos
        out = []
        while pos < len(tokens) and tokens[pos] != ")":
            tok = tokens[pos]
            pos += 1
            name, _, t = tok.partition(":")
            if t == "nested(":
                inner = fields()
                pos += 1  # ")"
                out.append(Field(name, "nested", fields=inner))
                continue
            required = t.endswith("!")
            t = t.rstrip("!")
            ftype = {"r8": "r8", "i4": "i4", "bool": "boolean"}.get(t, "string")
            out.append(Field(name, ftype, int(t[1:]) if ftype == "string" else 0, required))
        return out

    return fields()


class Problems(list):
    def add(self, where, message):
        self.append(f"{where}: {message}")


def read_fields(node, where, problems):
    out = []
    for f in node.findall("FIELD"):
        name, ftype = f.get("attrname"), f.get("fieldtype")
        if not name or not ftype:
            problems.add(where, "a FIELD lacks attrname or fieldtype")
            continue
        if ftype not in ("string", "r8", "i4", "boolean", "nested"):
            problems.add(where, f"field {name} has an unexpected fieldtype {ftype}")
        width = 0
        if ftype == "string":
            if not (f.get("WIDTH") or "").isdigit():
                problems.add(where, f"text field {name} has no WIDTH")
            else:
                width = int(f.get("WIDTH"))
        required = f.get("required") == "true"
        if f.get("required") not in (None, "true"):
            problems.add(where, f"field {name} has required=\"{f.get('required')}\"")
        inner = []
        if ftype == "nested":
            sub = f.find("FIELDS")
            if sub is None:
                problems.add(where, f"nested field {name} has no FIELDS")
            else:
                inner = read_fields(sub, f"{where}/{name}", problems)
        out.append(Field(name, ftype, width, required, inner))
    return out


def parse_value(field, text, where, problems):
    try:
        if field.type == "i4":
            if not re.fullmatch(r"-?\d+", text):
                raise ValueError
            v = int(text)
            if not -2**31 <= v <= I4_MAX:
                raise ValueError
            return v
        if field.type == "r8":
            if not re.fullmatch(r"-?\d+(\.\d+)?([eE][-+]?\d+)?", text):
                raise ValueError
            v = float(text)
            if not math.isfinite(v):
                raise ValueError
            return v
        if field.type == "boolean":
            if text not in ("TRUE", "FALSE"):
                raise ValueError
            return text == "TRUE"
    except ValueError:
        problems.add(where, f"{field.name}=\"{text}\" is not a valid {field.type} value")
        return None
    if len(text) > field.width:
        problems.add(where, f"{field.name} \"{text}\" is wider than {field.width}")
    return text


def read_rows(parent, fields, where, problems, enforce_required=True):
    by_name = {f.name: f for f in fields}
    rows = []
    for n, el in enumerate(parent.findall("ROW"), 1):
        here = f"{where} row {n}"
        row = {}
        for name, text in el.attrib.items():
            f = by_name.get(name)
            if f is None or f.type == "nested":
                problems.add(here, f"value for undeclared field {name}")
                continue
            row[name] = parse_value(f, text, here, problems)
        for f in fields:
            if f.type == "nested":
                child = el.find(f.name)
                row[f.name] = read_rows(child, f.fields, f"{here}/{f.name}", problems,
                                        enforce_required) if child is not None else []
            elif f.required and enforce_required and row.get(f.name) is None:
                problems.add(here, f"required field {f.name} has no value")
        for child in el:
            if child.tag not in by_name:
                problems.add(here, f"unexpected element <{child.tag}>")
        for f in fields:
            row.setdefault(f.name, None)
        rows.append(row)
    return rows


def check_raw_text(raw, where, problems):
    """Values must use the character references, never the raw characters."""
    lines = raw.split("\n")
    if lines[0] != HEADER:
        problems.add(where, f"first line is not {HEADER}")
    for value in re.findall(r'="([^"]*)"', raw):
        if any(c in value for c in "<>'\\\t\r\n"):
            problems.add(where, f"value \"{value}\" holds a character it must write as a "
                         "character reference")
        for amp in re.finditer("&", value):
            if not any(value.startswith(ref, amp.start()) for ref in CHAR_REFS.values()):
                problems.add(where, f"value \"{value}\" holds an unknown reference")


def load_packet(path, problems, template=False):
    """(fields, rows) of a packet file, or None when it cannot be read as one. An input
    template is an empty project: its required inputs are not filled in yet."""
    where = os.path.basename(path)
    try:
        with open(path, encoding="utf-8", newline="") as f:
            raw = f.read()
    except OSError as e:
        problems.add(where, f"cannot be read: {e.strerror}")
        return None
    check_raw_text(raw, where, problems)
    try:
        root = ET.fromstring(raw.encode("utf-8"))
    except ET.ParseError as e:
        problems.add(where, f"is not well-formed XML: {e}")
        return None
    if root.tag != "DATAPACKET" or root.get("Version") != "2.0":
        problems.add(where, "root is not DATAPACKET Version=\"2.0\"")
        return None
    children = [c.tag for c in root]
    if children != ["METADATA", "ROWDATA"]:
        problems.add(where, f"DATAPACKET holds {children}, not METADATA then ROWDATA")
        return None
    meta = [c.tag for c in root.find("METADATA")]
    if meta != ["FIELDS", "PARAMS"]:
        problems.add(where, f"METADATA holds {meta}, not FIELDS then PARAMS")
        return None
    fields = read_fields(root.find("METADATA/FIELDS"), where, problems)
    rows = read_rows(root.find("ROWDATA"), fields, where, problems,
                     enforce_required=not template)
    return fields, rows


def check_layout(name, fields, expected, problems):
    """The declared fields of a file against the layout text the program declares."""
    if expected is None:
        return
    want = [f.describe() for f in parse_layout(expected)]
    have = [f.describe() for f in fields]
    if want != have:
        missing = [w for w in want if w not in have]
        extra = [h for h in have if h not in want]
        problems.add(name, "declared fields differ from the program's: "
                     f"missing or changed {missing}, unexpected {extra}"
                     if missing or extra else "declared fields are out of order")


def load_tables(data_dir, layouts, problems, templates=()):
    """Reads every file of layouts: t[name] its rows, t[name + "#fields"] its fields.
    None when a file could not be read at all."""
    t = {}
    for name, expected in layouts.items():
        got = load_packet(os.path.join(data_dir, name), problems, template=name in templates)
        if got is None:
            continue
        fields, rows = got
        check_layout(name, fields, expected, problems)
        t[name], t[name + "#fields"] = rows, fields
    return t if len(t) == 2 * len(layouts) else None


def run_rules(t, rules, problems):
    """Runs each rule(t, problems); a value the form check already reported as missing or
    wrong stops that rule only."""
    for rule in rules:
        try:
            rule(t, problems)
        except (KeyError, TypeError) as e:
            problems.add(rule.__name__, f"stopped at a missing or wrong value ({e!r})")


def contiguous(bands, where, problems, lo_name, hi_name):
    """Bands sorted by their start, each ending where the next begins."""
    bands = sorted(bands, key=lambda r: r[lo_name])
    for a, b in zip(bands, bands[1:]):
        if a[hi_name] != b[lo_name]:
            gap = "gap" if a[hi_name] < b[lo_name] else "overlap"
            problems.add(where, f"{gap} between {a[lo_name]}..{a[hi_name]} and "
                         f"{b[lo_name]}..{b[hi_name]}")
    for r in bands:
        if not r[lo_name] < r[hi_name]:
            problems.add(where, f"band {r[lo_name]}..{r[hi_name]} is empty")
    return bands


def unique(rows, key_names, where, problems):
    """Reports every key (tuple of key fields) that appears more than once."""
    seen = set()
    for r in rows:
        key = tuple(r.get(k) for k in key_names)
        if key in seen:
            problems.add(where, f"key {'/'.join(str(k) for k in key)} appears twice")
        seen.add(key)


def language_keys(taal_dir, problems):
    """The keys of every language file the language list of taal_dir names, by file name.
    Texts shown for data rows are looked up by key; a key a file lacks shows empty."""
    out = {}
    try:
        languages = ET.parse(os.path.join(taal_dir, "talen.xml")).getroot()
    except (OSError, ET.ParseError) as e:
        problems.add("talen.xml", f"cannot be read: {e}")
        return out
    for row in languages.iter("ROW"):
        name = f"{row.get('Taal')}.xml"
        try:
            root = ET.parse(os.path.join(taal_dir, name)).getroot()
        except (OSError, ET.ParseError) as e:
            problems.add(name, f"cannot be read: {e}")
            continue
        out[name] = {r.get("Taalcode") for r in root.iter("ROW")}
    return out


def report(problems, data_dir, count, what):
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s) in {os.path.normpath(data_dir)}")
        return 1
    print(f"{count} {what} in {os.path.normpath(data_dir)}: form, layouts and "
          "completeness are in order")
    return 0
