#!/usr/bin/env python3
"""Checks the chain reference tables of a data directory, with the shared tables they lean on.

    python3 tools/data/check_chain_data.py [DATA_DIR [TAAL_DIR]]

Checks the XML data packet form of every file the chain module reads, that each file
declares the fields the program declares for it, and that every choice a user can make
finds its rows: every chain has its material, sprockets, speed limits and friction columns;
every curve material a curve-running chain can pick has a PV limit whose advice names
better curve materials of that chain; the start-up bands cover every speed; every language
key the rows name exists in every language file. Prints each problem found; exit status 1
when there is one.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from check_belt_data import LAYOUTS as BELT_LAYOUTS  # noqa: E402
from datapacket import (I4_MAX, Problems, contiguous, default_data_dir,  # noqa: E402
                        language_keys, load_tables, report, run_rules, unique)

SHARED = ("product_materiaal.xml", "geleiding_materiaal.xml", "smering.xml", "wrijving.xml")

LAYOUTS = {name: BELT_LAYOUTS[name] for name in SHARED}
LAYOUTS.update({
    "k_materiaal.xml": "materiaal_code:s50 mat_code:s50",
    "ketting.XML": "ketting:s15! ketcode:s5! kettype:s5! massa:r8! max_werk_bel:i4! "
    "breedte:r8! min_R:r8! CM:r8! wrijv_coef_onder:s5! wrijv_coef_boven:s5! "
    "materiaal_code:s1",
    "k_tandwiel.xml": "tanden:i4! Dp:r8! kettype:s5!",
    "k_pv_limiet.xml": "matcode:s15 ketcode:s5 max_pv:i4 advies:s20",
    "k_snelheid.xml": "ketcode:s5 D:i4 W:i4 Z:i4",
    "k_opstartfactor.xml": "v1:i4 v2:i4 SF:r8",
    "k_invoer.xml": "project:s50 taal:s50 eenheid:bool ketting:s15! breedte:r8 "
    "materiaal:s30! c_mat_code:s50! frc_mat_code_curve:r8 g_mat_code_upper:s50! "
    "frc_mat_code_upper:r8 g_mat_code_return:s50! frc_mat_code_return:r8 p_mat_code:s50! "
    "frc_mat_code_product:r8 product_per_uur:r8 matsnelheid:r8 product_leading:bool "
    "smering:s3! aantal_rijen:r8! tandwiel_grootte:s50! product_diameter:r8! "
    "product_gewicht:r8 hoogteverschil:r8! "
    "zones:nested(index:i4 lengte:r8 hoek:i4 radius:r8 accumulatie:i4 bezetting:i4 "
    "ind_lengte:bool ind_eerste:bool) "
    "uit_wrijf_curve:r8 uit_wrijf_onder:r8 uit_wrijf_boven:r8 uit_wrijf_product:r8 "
    "uit_max_belasting_curve:r8 uit_werk_belasting_startup:r8 uit_belast_startup_perc:i4 "
    "uit_max_belasting_recht:r8 uit_werk_belasting_recht:r8 uit_belast_recht_perc:i4 "
    "uit_draaimoment:r8 uit_vermogen_as:r8 uit_motorvermogen:r8 uit_omwentelingen:r8 "
    "uit_lengte_mat:r8 uit_mat_benodigd:r8 uit_curve_benodigd:r8 uit_uitzetting_lengte:r8 "
    "uit_uitzetting_breedte:r8 uit_aandrijf_wielen:i4 uit_retour_wielen:i4 "
    "uit_product_op_baan:r8 uit_opstartfactor:r8 uit_werk_belasting_curve:r8 "
    "uit_warning:s512 uit_aanbeveling:s512 uit_PVwaarde:r8 uit_PVText:s255 "
    "invoer_warning:s20",
})

# The values a new project starts with; every other field of the template is empty and it
# holds no layout rows.
TEMPLATE_DEFAULTS = {"aantal_rijen": 1.0, "hoogteverschil": 0.0, "product_leading": False}


def straight(chain):
    return "R" in chain["ketcode"]


def curve_materials(t, chain):
    """The curve materials the chain can pick, as the curve view filters them."""
    return [g for g in t["geleiding_materiaal.xml"]
            if g["ind_ket_curve"] or (g["ind_KM4625"] and "KM4625" in chain["ketting"])]


def views(t):
    """Rows of the product table and of the three guide views the chain module offers."""
    g = t["geleiding_materiaal.xml"]
    return {
        "product": t["product_materiaal.xml"],
        "upper": [r for r in g if r["ind_ket_upper"]],
        "return": [r for r in g if r["ind_ket_return"]],
        "curve": [r for r in g if r["ind_ket_curve"] or r["ind_KM4625"]],
    }


def check_chains(t, problems):
    chains = t["ketting.XML"]
    unique(chains, ["ketting"], "ketting.XML", problems)
    unique(chains, ["ketcode"], "ketting.XML", problems)
    materials = {m["materiaal_code"] for m in t["k_materiaal.xml"]}
    families = {s["kettype"] for s in t["k_tandwiel.xml"]}
    classes = {f.name for f in t["wrijving.xml#fields"][2:] if f.type == "r8"}
    for c in chains:
        w = f"ketting.XML {c['ketting']}"
        for f in ("massa", "max_werk_bel", "breedte"):
            if not c[f] > 0:
                problems.add(w, f"{f} is not positive")
        if straight(c):
            if c["min_R"] < 0 or c["CM"] < 0:
                problems.add(w, "min_R or CM is negative")
            if "KM4625" in c["ketting"]:
                problems.add(w, "a KM4625 chain whose code marks it as straight running")
        else:
            if not c["min_R"] > 0:
                problems.add(w, "runs curves but has no minimum radius")
            if c["CM"] < 0:
                problems.add(w, "CM is negative")
        if c["materiaal_code"] not in materials:
            problems.add(w, f"material {c['materiaal_code']!r} is not in k_materiaal.xml: the "
                         "calculation would stop at an empty material")
        if c["kettype"] not in families:
            problems.add(w, f"sprocket family {c['kettype']} has no sprocket")
        for f in ("wrijv_coef_onder", "wrijv_coef_boven"):
            if c[f] not in classes:
                problems.add(w, f"friction class {c[f]} is not a column of wrijving.xml")
    if any(g["ind_KM4625"] for g in t["geleiding_materiaal.xml"]) and \
            not any("KM4625" in c["ketting"] for c in chains):
        problems.add("ketting.XML", "no KM4625 chain runs on the KM4625 curve guides")

    rows = t["k_materiaal.xml"]
    unique(rows, ["materiaal_code"], "k_materiaal.xml", problems)
    for r in rows:
        if not r["mat_code"]:
            problems.add("k_materiaal.xml", f"material {r['materiaal_code']} has no mat_code")


def check_friction(t, problems):
    chains = t["ketting.XML"]
    columns = sorted({c[f] for c in chains for f in ("wrijv_coef_onder", "wrijv_coef_boven")})
    pairs = {}
    for r in t["wrijving.xml"]:
        pairs.setdefault((r["smering"], r["mat_wrijvings_code"]), r)
    for view, rows in views(t).items():
        for m in rows:
            code = m["mat_wrijvings_code"]
            for s in t["smering.xml"]:
                r = pairs.get((s["smering"], code))
                if r is None:
                    problems.add("wrijving.xml", f"no row for lubrication {s['smering']}, "
                                 f"friction code {code} ({view} material {m['mat_code']})")
                    continue
                for c in columns:
                    mu = r.get(c)
                    if mu is None or not 0 < mu <= 1:
                        problems.add("wrijving.xml", f"{s['smering']}/{code} column {c} = "
                                     f"{mu}, not in (0, 1]")


def check_sprockets(t, problems):
    rows = t["k_tandwiel.xml"]
    unique(rows, ["kettype", "tanden"], "k_tandwiel.xml", problems)
    used = {c["kettype"] for c in t["ketting.XML"]}
    pitches = {}
    for s in rows:
        w = f"k_tandwiel.xml {s['kettype']}/{s['tanden']}"
        if s["kettype"] not in used:
            problems.add(w, "no chain has this sprocket family")
        if s["tanden"] < 3 or not s["Dp"] > 0:
            problems.add(w, "fewer than 3 teeth or no pitch diameter")
            continue
        pitches.setdefault(s["kettype"], []).append(s["Dp"] * math.sin(math.pi / s["tanden"]))
    # One chain pitch per family: each pitch diameter is pitch / sin(180 degrees / teeth),
    # written with one decimal.
    for s in rows:
        found = sorted(pitches.get(s["kettype"], []))
        if s["tanden"] < 3 or not found:
            continue
        pitch = round(found[len(found) // 2], 2)  # pitches are given to the hundredth
        dp = pitch / math.sin(math.pi / s["tanden"])
        if abs(dp - s["Dp"]) > 0.05 + 1e-9:
            problems.add(f"k_tandwiel.xml {s['kettype']}/{s['tanden']}",
                         f"Dp {s['Dp']} does not fit the family's pitch {pitch:.2f} ({dp:.2f})")


def check_speeds(t, problems):
    codes = [r["smering"] for r in t["smering.xml"]]
    columns = {f.name: f.type for f in t["k_snelheid.xml#fields"]}
    for c in codes:
        if columns.get(c) != "i4":
            problems.add("k_snelheid.xml", f"no whole-number column for lubrication code {c}: "
                         "the calculation would stop")
    rows = t["k_snelheid.xml"]
    chains = {c["ketcode"] for c in t["ketting.XML"]}
    for r in rows:
        if r["ketcode"] not in chains:
            problems.add("k_snelheid.xml", f"{r['ketcode']} is the code of no chain")
    for code in sorted(chains):
        mine = [r for r in rows if r["ketcode"] == code]
        if len(mine) != 1:
            problems.add("k_snelheid.xml", f"{len(mine)} rows for chain code {code}, not 1")
        for r in mine:
            for c in codes:
                if columns.get(c) == "i4" and not (r.get(c) or 0) > 0:
                    problems.add("k_snelheid.xml", f"{code} has no speed limit {c}")

    bands = contiguous(t["k_opstartfactor.xml"], "k_opstartfactor.xml", problems, "v1", "v2")
    if bands and bands[0]["v1"] != 0:
        problems.add("k_opstartfactor.xml", f"bands begin at {bands[0]['v1']}, not 0")
    if bands and bands[-1]["v2"] != I4_MAX:
        problems.add("k_opstartfactor.xml", f"the top band ends at {bands[-1]['v2']}: faster "
                     "speeds find no start-up factor")
    for a, b in zip(bands, bands[1:]):
        if (b["SF"] or 0) < (a["SF"] or 0):
            problems.add("k_opstartfactor.xml", f"SF falls from {a['SF']} to {b['SF']} at "
                         f"{b['v1']} m/min")
    for r in bands:
        if not (r.get("SF") or 0) >= 1:
            problems.add("k_opstartfactor.xml", f"SF {r.get('SF')} below 1")


def check_pv_limits(t, problems):
    rows = t["k_pv_limiet.xml"]
    unique(rows, ["matcode", "ketcode"], "k_pv_limiet.xml", problems)
    by_key = {(r["matcode"], r["ketcode"]): r for r in rows}
    chains = {c["ketcode"]: c for c in t["ketting.XML"]}
    for r in rows:
        w = f"k_pv_limiet.xml {r['matcode']}/{r['ketcode']}"
        chain = chains.get(r["ketcode"])
        if chain is None:
            problems.add(w, "is the code of no chain")
            continue
        if straight(chain):
            problems.add(w, "the chain cannot run curves")
            continue
        offered = {g["mat_code"] for g in curve_materials(t, chain)}
        if r["matcode"] not in offered:
            problems.add(w, "is no curve material this chain can pick")
        if not (r["max_pv"] or 0) > 0:
            problems.add(w, "max_pv is not positive")
        advice = r["advies"] or ""
        if advice == "OTHER":
            continue
        codes = advice.split(",", 1)
        if not all(codes):
            problems.add(w, f"advice \"{advice}\" is not OTHER or one or two codes")
            continue
        for code in codes:
            better = by_key.get(("S_" + code, r["ketcode"]))
            if better is None or ("S_" + code) not in offered:
                problems.add(w, f"advised {code} is no curve material with a PV limit for "
                             "this chain")
            elif not (better["max_pv"] or 0) > (r["max_pv"] or 0):
                problems.add(w, f"advised {code} allows no more ({better['max_pv']}) than "
                             f"{r['max_pv']}")
    for chain in chains.values():
        if straight(chain):
            continue
        for g in curve_materials(t, chain):
            if (g["mat_code"], chain["ketcode"]) not in by_key:
                problems.add("k_pv_limiet.xml", f"no PV limit for {chain['ketting']} on curve "
                             f"material {g['mat_code']}")


def check_language(keys_by_file):
    def rule(t, problems):
        used = {m["mat_code"] for m in t["k_materiaal.xml"]}
        used |= {r["smeer_code"] for r in t["smering.xml"]}
        for rows in views(t).values():
            used |= {r["mat_code"] for r in rows}
        for key in sorted(k for k in used if k):
            for name, keys in sorted(keys_by_file.items()):
                if key not in keys:
                    problems.add(name, f"language key {key} is missing")
    rule.__name__ = "check_language"
    return rule


def check_template(t, problems):
    rows = t["k_invoer.xml"]
    if len(rows) != 1:
        problems.add("k_invoer.xml", f"holds {len(rows)} records, not 1")
        return
    for name, value in rows[0].items():
        if name == "zones":
            if value:
                problems.add("k_invoer.xml", f"holds {len(value)} layout rows, not none")
            continue
        if value != TEMPLATE_DEFAULTS.get(name):
            problems.add("k_invoer.xml", f"{name} is {value!r}, the default is "
                         f"{TEMPLATE_DEFAULTS.get(name)!r}")


def check(data_dir, taal_dir):
    problems = Problems()
    t = load_tables(data_dir, LAYOUTS, problems, templates={"k_invoer.xml"})
    keys = language_keys(taal_dir, problems)
    if t is None:
        return problems  # the rules below need every file
    run_rules(t, (check_chains, check_friction, check_sprockets, check_speeds,
                  check_pv_limits, check_language(keys), check_template), problems)
    return problems


def main(argv):
    data_dir = argv[0] if argv else default_data_dir()
    taal_dir = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(default_data_dir()),
                                                          "taal")
    return report(check(data_dir, taal_dir), data_dir, len(LAYOUTS), "chain and shared files")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
