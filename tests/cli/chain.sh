#!/bin/bash
# zrncalc chain: a chain session replayed from the command line, on the delivered data.
# Usage: chain.sh <zrncalc> <tests/fixtures>
set -u
zrncalc="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

chain() { "$zrncalc" chain "$@"; }

# A conveyor with a curve, typed in as a user would: the record first, then the layout rows,
# each appended one past the last.
session=(--set project=Curve --set ketting="ZRN 300 K83" --set c_mat_code=S_UHMWPE
         --set g_mat_code_upper=S_UHMWPE --set g_mat_code_return=S_UHMWPE --set p_mat_code=S_PET
         --set smering=D --set aantal_rijen=1 --set tandwiel_grootte=12 --set product_diameter=66
         --set product_gewicht=500 --set hoogteverschil=0 --set matsnelheid=30
         --zone 1:lengte=1000 --zone 2:hoek=90 --zone 3:lengte=1000)

if chain "${session[@]}" --json --save "$work/curve.KET" > "$work/a.json" 2> "$work/a.err"; then
    python3 - "$work/a.json" <<'PY' || fail "JSON of the typed session"
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
assert set(d) == {"record", "zones", "blocking_field", "input_warning"}, list(d)
r = d["record"]
assert r["ketting"] == "ZRN 300 K83" and r["breedte"] == 82.5, r
assert r["product_leading"] is False and r["product_per_uur"] > 0, r
# The hand-worked pull of this layout (a 90 degree curve at 500 mm between two 1 m straights).
assert abs(r["uit_werk_belasting_recht"] - 163.5709) < 1e-3, r["uit_werk_belasting_recht"]
assert abs(r["uit_PVwaarde"] - 15.7912) < 1e-3, r["uit_PVwaarde"]
assert r["uit_warning"] is None and r["invoer_warning"] is None, r
z = d["zones"]
assert [x["index"] for x in z] == [1, 2, 3], z
assert [x["ind_lengte"] for x in z] == [True, False, True], z
assert z[1]["radius"] == 500 and z[1]["hoek"] == 90 and z[1]["bezetting"] == 100, z[1]
assert z[0]["ind_eerste"] is True and z[1]["ind_eerste"] is False, z
assert d["blocking_field"] is None and d["input_warning"] == "", d
PY
    [ -s "$work/a.err" ] && fail "the typed session printed on standard error: $(cat "$work/a.err")"
else
    fail "typed session exited with $?: $(cat "$work/a.err")"
fi

# The saved project loads back to the same record, rows and results.
chain --project "$work/curve.KET" --json > "$work/b.json" || fail "--project exited with $?"
cmp -s "$work/a.json" "$work/b.json" || fail "the saved project does not load back the same"

# The template names the first missing field and says so in the input warning.
chain --json > "$work/c.json" || fail "template exited with $?"
jq -e '.blocking_field == "ketting" and .input_warning == "ketting niet gezet."' "$work/c.json" \
    > /dev/null || fail "template: $(jq -c '[.blocking_field, .input_warning]' "$work/c.json")"

# A layout that ends in a curve calculates nothing but says why.
chain --project "$work/curve.KET" --zone 4:hoek=45 --json > "$work/d.json" || fail "curve at the end exited with $?"
jq -e '.record.uit_werk_belasting_recht == null and (.record.uit_warning | test("straight section"))' \
    "$work/d.json" > /dev/null || fail "layout ending in a curve: $(jq -c .record.uit_warning "$work/d.json")"

# Refused values: a row two past the last, an angle out of range; nothing saved.
chain --project "$work/curve.KET" --zone 5:lengte=100 --json --save "$work/refused.KET" \
    > "$work/e.out" 2> "$work/e.err"
[ $? -eq 1 ] || fail "a row two past the last: status not 1"
[ -s "$work/e.out" ] && fail "a row two past the last: printed on standard output"
[ -e "$work/refused.KET" ] && fail "a refused value: the project was saved"
chain --project "$work/curve.KET" --zone 2:hoek=181 --json > /dev/null 2> "$work/f.err" &&
    fail "an angle of 181 was accepted"
grep -q "^error: The angle must be between 0 and 180" "$work/f.err" || fail "angle message: '$(cat "$work/f.err")'"

# A stopped pass is a warning and the session goes on: a product diameter of 0.
chain --project "$work/curve.KET" --set product_diameter=0 --json > "$work/g.json" 2> "$work/g.err" ||
    fail "a stopped pass ended the session"
grep -q "^warning: The product diameter must be greater than 0" "$work/g.err" ||
    fail "stopped pass: '$(cat "$work/g.err")'"

# A file that is no chain project.
chain --project "$work/a.json" --json > /dev/null 2> "$work/h.err" &&
    fail "a JSON file loaded as a chain project"
grep -q "not a chain project" "$work/h.err" || fail "not a chain project: '$(cat "$work/h.err")'"

# The text report, also written as a report file.
chain --project "$work/curve.KET" --report --rtf "$work/curve.rtf" > "$work/metric.txt" ||
    fail "--report exited with $?"
grep -q "^- width                     : 82.5          mm$" "$work/metric.txt" || fail "metric width line"
grep -q "^                90         500              100           100   $" "$work/metric.txt" ||
    fail "curve row of the layout"
grep -q "$(printf '\r')" "$work/metric.txt" && fail "report lines end in CR on standard output"
head -c 5 "$work/curve.rtf" | grep -q '^{\\rtf' || fail "--rtf did not write a Rich Text Format file"

# Imperial units change what the report shows, not the stored values.
chain --project "$work/curve.KET" --units imperial --report > "$work/imperial.txt" ||
    fail "imperial --report exited with $?"
grep -q "^- width                     : 3.25          inch$" "$work/imperial.txt" ||
    fail "imperial width line: $(grep -- '- width' "$work/imperial.txt")"
chain --project "$work/curve.KET" --units imperial --json > "$work/imperial.json" || fail "imperial --json"
# The PV memo is a text for the user: it follows the unit system like the remarks do.
no_memo='walk(if type == "object" then del(.uit_PVText) else . end)'
cmp -s <(jq -S "$no_memo" "$work/a.json") <(jq -S "$no_memo" "$work/imperial.json") ||
    fail "imperial units changed the stored values"
grep -q '"uit_PVText": "LastF     : 14\\r\\n' "$work/imperial.json" ||
    fail "the PV memo does not follow the unit system: $(jq -c '.. | .uit_PVText? // empty' "$work/imperial.json")"

# The columnar line, with and without its header.
chain --project "$work/curve.KET" --columnar --header > "$work/col.txt" || fail "--columnar exited with $?"
[ "$(wc -l < "$work/col.txt")" -eq 6 ] || fail "columnar with header: $(wc -l < "$work/col.txt") lines"
tail -1 "$work/col.txt" | grep -q "^Curve          ZRN 300 K83   82.5    6.6     8   9    1   1" ||
    fail "columnar line: $(tail -1 "$work/col.txt")"
chain --project "$work/curve.KET" --lang duits --report | grep -q "EINGABEDATEN" ||
    fail "--lang duits did not give the German report"

[ "$failures" -eq 0 ] && echo "chain: all checks passed"
exit "$failures"
