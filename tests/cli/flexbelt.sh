#!/bin/bash
# zrncalc flexbelt: a flexbelt session replayed from the command line, on the delivered data.
# Usage: flexbelt.sh <zrncalc> <tests/fixtures>
set -u
zrncalc="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

flexbelt() { "$zrncalc" flexbelt "$@"; }

# A conveyor with a curve, typed in as a user would: the record first, then the layout rows,
# each appended one past the last.
session=(--set project=Curve --set mattype="ZRN F250 FT" --set materiaal=POM --set breedte=340
         --set c_mat_code=S_UHMWPE --set g_mat_code_upper=S_UHMWPE --set g_mat_code_return=S_UHMWPE
         --set p_mat_code=S_PET --set product_gewicht=20 --set matsnelheid=30 --set smering=D
         --set tandwiel_grootte=16 --set drive_type=END
         --zone 1:lengte=2000 --zone 2:hoek=90 --zone 3:lengte=2000)

if flexbelt "${session[@]}" --json --save "$work/curve.FLX" > "$work/a.json" 2> "$work/a.err"; then
    python3 - "$work/a.json" <<'PY' || fail "JSON of the typed session"
import json, math, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
assert set(d) == {"record", "zones", "blocking_field"}, list(d)
r = d["record"]
assert r["mattype"] == "ZRN F250 FT" and r["breedte"] == 340, r
# The curve takes the smallest radius of the width: 2.4 x 340 = 816 mm.
z = d["zones"]
assert [x["index"] for x in z] == [1, 2, 3], z
assert [x["ind_lengte"] for x in z] == [True, False, True], z
assert z[1]["radius"] == 816 and z[1]["hoek"] == 90 and z[1]["bezetting"] == 100, z[1]
# Worked by hand: 2.856 kg/m of belt, 0.15 on the guides, 0.16 product to belt, curve factor
# e^(0.15 pi / 2), curve radius 1.128 m, Y 1.05 at the idler turn.
wb, mu, f, rc = 2.856, 0.15, math.exp(0.15 * math.pi / 2), 1.128
p = wb * 2 * mu
p = f * p + (f - 1) * wb * rc
p = p + wb * 2 * mu
w = wb + 20
p = 1.05 * p + w * 2 * mu
curve = f * p + w * (f - 1) * rc
p = curve + w * 2 * mu
assert abs(r["uit_werk_belasting_curve"] - curve * 9.81) < 1e-6, r["uit_werk_belasting_curve"]
assert abs(r["uit_werk_belasting_recht"] - p * 9.81 / 0.34) < 1e-6, r["uit_werk_belasting_recht"]
assert r["uit_aandrijf_wielen"] == 5 and r["uit_retour_wielen"] == 3, r
assert r["uit_warning"] is None and r["uit_aanbeveling"] is None, r
assert d["blocking_field"] is None, d
PY
    [ -s "$work/a.err" ] && fail "the typed session printed on standard error: $(cat "$work/a.err")"
else
    fail "typed session exited with $?: $(cat "$work/a.err")"
fi

# The saved project loads back to the same record, rows and results.
flexbelt --project "$work/curve.FLX" --json > "$work/b.json" || fail "--project exited with $?"
cmp -s "$work/a.json" "$work/b.json" || fail "the saved project does not load back the same"

# The template names the first missing field.
flexbelt --json > "$work/c.json" || fail "template exited with $?"
jq -e '.blocking_field == "mattype"' "$work/c.json" > /dev/null ||
    fail "template: $(jq -c .blocking_field "$work/c.json")"

# A layout that ends in a curve calculates nothing but says why.
flexbelt --project "$work/curve.FLX" --zone 4:hoek=45 --json > "$work/d.json" ||
    fail "curve at the end exited with $?"
jq -e '.record.uit_werk_belasting_recht == null and (.record.uit_warning | test("straight section"))' \
    "$work/d.json" > /dev/null || fail "layout ending in a curve: $(jq -c .record.uit_warning "$work/d.json")"

# Refused values: a width off the module, an angle out of range; nothing saved.
flexbelt --project "$work/curve.FLX" --set breedte=345 --json --save "$work/refused.FLX" \
    > "$work/e.out" 2> "$work/e.err"
[ $? -eq 1 ] || fail "a width of 345 mm: status not 1"
[ -s "$work/e.out" ] && fail "a refused width: printed on standard output"
[ -e "$work/refused.FLX" ] && fail "a refused value: the project was saved"
grep -q "^error: The belt width must be a whole number of modules. Choose 340.00 mm or 357.00 mm.$" \
    "$work/e.err" || fail "width message: '$(cat "$work/e.err")'"
flexbelt --project "$work/curve.FLX" --zone 2:hoek=181 --json > /dev/null 2> "$work/f.err" &&
    fail "an angle of 181 was accepted"
grep -q "^error: The angle must be between 0 and 180" "$work/f.err" || fail "angle message: '$(cat "$work/f.err")'"

# A stopped pass is a warning and the session goes on: a straight that rises more than it is
# long.
flexbelt --project "$work/curve.FLX" --zone 1:hoogteverschil=3000 --json > "$work/g.json" \
    2> "$work/g.err" || fail "a stopped pass ended the session"
grep -q "^warning: Layout row L0-1 rises more than its length." "$work/g.err" ||
    fail "stopped pass: '$(cat "$work/g.err")'"

# A file that is no flexbelt project.
flexbelt --project "$work/a.json" --json > /dev/null 2> "$work/h.err" &&
    fail "a JSON file loaded as a flexbelt project"
grep -q "not a flexbelt project" "$work/h.err" || fail "not a flexbelt project: '$(cat "$work/h.err")'"

# The text report, also written as a report file.
flexbelt --project "$work/curve.FLX" --report --rtf "$work/curve.rtf" > "$work/metric.txt" ||
    fail "--report exited with $?"
grep -q "^- width                     : 340.00 mm$" "$work/metric.txt" || fail "metric width line"
grep -q "^                90         816                0           100              0    $" \
    "$work/metric.txt" || fail "curve row of the layout"
grep -q "$(printf '\r')" "$work/metric.txt" && fail "report lines end in CR on standard output"
head -c 5 "$work/curve.rtf" | grep -q '^{\\rtf' || fail "--rtf did not write a Rich Text Format file"

# Imperial units change what the report shows, not the stored values.
flexbelt --project "$work/curve.FLX" --units imperial --report > "$work/imperial.txt" ||
    fail "imperial --report exited with $?"
grep -q "^- width                     : 13.39 inch$" "$work/imperial.txt" ||
    fail "imperial width line: $(grep -- '- width' "$work/imperial.txt")"
flexbelt --project "$work/curve.FLX" --units imperial --json > "$work/imperial.json" ||
    fail "imperial --json"
cmp -s "$work/a.json" "$work/imperial.json" || fail "imperial units changed the stored values"

# The columnar line, with and without its header.
flexbelt --project "$work/curve.FLX" --columnar --header > "$work/col.txt" ||
    fail "--columnar exited with $?"
[ "$(wc -l < "$work/col.txt")" -eq 6 ] || fail "columnar with header: $(wc -l < "$work/col.txt") lines"
tail -1 "$work/col.txt" | grep -q "^Curve          ZRN F250 FT  340.0   12.5    11   4    5   3" ||
    fail "columnar line: $(tail -1 "$work/col.txt")"
[ "$(flexbelt --project "$work/curve.FLX" --columnar | wc -l)" -eq 1 ] ||
    fail "columnar without header is not one line"
flexbelt --project "$work/curve.FLX" --lang duits --report | grep -q "EINGABEDATEN" ||
    fail "--lang duits did not give the German report"

[ "$failures" -eq 0 ] && echo "flexbelt: all checks passed"
exit "$failures"
