#!/bin/bash
# zrncalc belt --candidates: the ranked range of a small belt data set whose answer is worked
# out by hand (see tests/module/test_candidates.cpp), as a table and as JSON.
# Usage: candidates.sh <zrncalc> <tests/fixtures>
set -u
zrncalc="$1"
fixtures="$2/belt_range"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

belt() {
    "$zrncalc" belt --data "$fixtures" --set project=range --set "mattype=R LONG" \
        --set lengte=10 --set breedte=400 --set p_mat_code=S_PET --set belasting=20 \
        --set diameter=100 --set geleidingsmateriaal=S_SUPPORT_SLIDER_BED \
        --set g_mat_code=S_UHMWPE --set matsnelheid=15 --set smering=D \
        --set tandwiel_grootte=10 --set "asdiameter=25 rd" "$@"
}

# The table: a title line, then the candidates best first.
if belt --candidates > "$work/table.txt" 2> "$work/table.err"; then
    head -1 "$work/table.txt" | grep -q "^#  Belttype  *Sprocket size  *Shaft diameter  *Result  *Load continuous (%)  *Load start-up (%)  *Torque (Nm)  *Motor power (W)  *Remarks$" ||
        fail "title line: $(head -1 "$work/table.txt")"
    order=$(tail -n +2 "$work/table.txt" | grep -o "^[0-9]*  R [A-Z]*" | sed "s/^[0-9]*  //" | tr "\n" ,)
    [ "$order" = "R STRONG,R GOOD,R LONG,R HEAVY,R STOP," ] || fail "ranking: $order"
    grep -q "^1  R STRONG .* suitable  *6  *8 " "$work/table.txt" || fail "first row: $(sed -n 2p "$work/table.txt")"
    grep -q "^3  R LONG .* with warnings .*Long conveyor, please consult ZRN\.$" "$work/table.txt" ||
        fail "warned row: $(sed -n 4p "$work/table.txt")"
    grep -q "^5  R STOP .* not calculated  *-  *-  *-  *-  *No strength correction is defined for R STOP at this temperature\.$" \
        "$work/table.txt" || fail "stopped row: $(sed -n 6p "$work/table.txt")"
    [ -s "$work/table.err" ] && fail "the table printed on standard error: $(cat "$work/table.err")"
else
    fail "--candidates exited with $?: $(cat "$work/table.err")"
fi

# JSON, the first two only; figures metric with their unit codes.
if belt --candidates --json --top 2 > "$work/top.json"; then
    python3 - "$work/top.json" <<'PY' || fail "JSON of the first two"
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
assert [c["rank"] for c in d] == [1, 2], d
first = d[0]
assert first["choice"]["mattype"] == {"key": "R STRONG", "text": "R STRONG"}, first["choice"]
assert first["choice"]["asdiameter"]["key"] == "25 rd"
assert first["outcome"] == "complete" and first["warnings"] == [] and first["reason"] == ""
f = first["figures"]
assert f["load_table.continue_perc"]["unit"] == "%"
assert abs(f["load_table.continue_perc"]["value"] - 6.335625) < 1e-9, f
assert abs(f["load_table.startup_perc"]["value"] - 7.91953125) < 1e-9, f
assert abs(first["load"] - 7.91953125) < 1e-9
assert f["uit_draaimoment"]["unit"] == "NM" and f["uit_draaimoment"]["value"] > 0, f
assert d[1]["choice"]["mattype"]["key"] == "R GOOD"
PY
else
    fail "--candidates --json --top 2 exited with $?"
fi

# The user's language and units.
belt --candidates --lang nederlands --units imperial > "$work/nl.txt" || fail "Dutch imperial exited with $?"
head -1 "$work/nl.txt" | grep -q "Resultaat .*Koppel (lbf·ft)" || fail "Dutch imperial titles: $(head -1 "$work/nl.txt")"
grep -q "^1  R STRONG .* geschikt " "$work/nl.txt" || fail "Dutch result: $(sed -n 2p "$work/nl.txt")"

# Options that do not go together.
belt --top 2 --json > /dev/null 2>&1 && fail "--top without --candidates was accepted"
belt --candidates --report > /dev/null 2> "$work/both.err" && fail "--candidates with --report was accepted"
grep -q "^error: --candidates" "$work/both.err" || fail "--candidates with --report: '$(cat "$work/both.err")'"
belt --candidates --top 0 > /dev/null 2>&1 && fail "--top 0 was accepted"

[ "$failures" -eq 0 ] || exit 1
echo "candidates: all checks passed"
