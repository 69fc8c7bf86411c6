#!/usr/bin/env python3
"""Checks the flexbelt reference tables of a data directory, with the shared tables they lean
on.

    python3 tools/data/check_flexbelt_data.py [DATA_DIR [TAAL_DIR]]

Checks the XML data packet form of every file the flexbelt module reads, that each file
declares the fields the program declares for it, and that every choice a user can make
calculates: every belt type has its materials, sprockets and radius bands over every width
it takes; every belt row's limits are ordered so that no formula divides by zero or finds
no sprocket; every friction pair and column exists; every language key the rows name exists
in every language file. Prints each problem found; exit status 1 when there is one.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from check_belt_data import LAYOUTS as BELT_LAYOUTS  # noqa: E402
from datapacket import (Problems, contiguous, default_data_dir, language_keys,  # noqa: E402
                        load_tables, report, run_rules, unique)

SHARED = ("product_materiaal.xml", "geleiding_materiaal.xml", "smering.xml", "wrijving.xml",
          "mat_wielafstand.xml")

LAYOUTS = {name: BELT_LAYOUTS[name] for name in SHARED}
LAYOUTS.update({
    "f_flexmattype.XML": "mattype:s15! matserie:s15!",
    "f_flexmat.XML": "mattype:s15! materiaal:s5! massa:r8! corr_factor:r8! "
    "wrijvingscode_onder:s5 wrijvingscode_boven:s5 max_wl_curve:r8! max_wl_straight:r8! "
    "PV_max_speed:r8! PV_min_speed:r8! PV_max_load:r8! PV_min_load:r8! LOAD_max_width:r8! "
    "LOAD_min_width:r8! LOAD_max_load:r8! LOAD_min_load:r8! e:r8! min_temp_dry:r8! "
    "max_temp_dry:r8! min_temp_wet:r8! max_temp_wet:r8! min_afst_tw:r8! max_afst_tw:r8! "
    "min_width:r8! max_width_curve:r8! max_width_straight:r8! extra_wielen:i4! "
    "S_Curve_Possible:bool!",
    "f_tandwiel.xml": "matserie:s5! tanden:i4! Dp:r8! max_kracht:r8!",
    "f_drivetype.XML": "drive_code:s50! drive_type:s15! Y:r8! Amount:r8!",
    "f_radiusbreedte_verhouding.XML": "matserie:s15! breedte_vanaf:i4! breedte_tm:i4! "
    "factor:r8!",
    "f_matinvoer.xml": "project:s50 taal:s50 eenheid:bool mattype:s15! materiaal:s3! "
    "breedte:r8! c_mat_code:s50! frc_mat_code_curve:r8 g_mat_code_upper:s50! "
    "frc_mat_code_upper:r8 g_mat_code_return:s50! frc_mat_code_return:r8 p_mat_code:s50! "
    "frc_mat_code_product:r8 product_gewicht:r8! matsnelheid:r8! smering:s3! "
    "temperatuur:r8! tandwiel_grootte:s50! hoogteverschil:r8 drive_type:s15 "
    "zones:nested(index:i4 lengte:r8 hoek:i4 radius:r8 accumulatie:i4 bezetting:i4 "
    "hoogteverschil:r8 ind_lengte:bool ind_eerste:bool) "
    "uit_wrijf_curve:r8 uit_wrijf_onder:r8 uit_wrijf_boven:r8 uit_wrijf_product:r8 "
    "uit_max_belasting_curve:r8 uit_werk_belasting_curve:r8 uit_belast_curve_perc:i4 "
    "uit_max_belasting_recht:r8 uit_werk_belasting_recht:r8 uit_belast_recht_perc:i4 "
    "uit_draaimoment:r8 uit_vermogen_as:r8 uit_motorvermogen:r8 uit_omwentelingen:r8 "
    "uit_lengte_mat:r8 uit_mat_benodigd:r8 uit_curve_benodigd:r8 uit_uitzetting_lengte:r8 "
    "uit_uitzetting_breedte:r8 uit_aandrijf_wielen:i4 uit_retour_wielen:i4 "
    "uit_warning:s512 uit_aanbeveling:s512 uit_PVwaarde:r8 uit_PVText:s255 "
    "invoer_warning:s20",
})

WIDTH_MODULE = 17  # mm: a width off the module is refused, so every width limit is on it
NEW_PROJECT_TEMPERATURE = 20.0
# The values a new project starts with; every other field of the template is empty and it
# holds no layout rows.
TEMPLATE_DEFAULTS = {"temperatuur": NEW_PROJECT_TEMPERATURE, "hoogteverschil": 0.0}


def views(t):
    """Rows of the product table and of the three guide views the flexbelt module offers."""
    g = t["geleiding_materiaal.xml"]
    return {
        "product": t["product_materiaal.xml"],
        "upper": [r for r in g if r["ind_flex_upper"]],
        "return": [r for r in g if r["ind_flex_return"]],
        "curve": [r for r in g if r["ind_flex_curve"]],
    }


def series_of(t):
    return {r["mattype"]: r["matserie"] for r in t["f_flexmattype.XML"]}


def check_types(t, problems):
    types = t["f_flexmattype.XML"]
    unique(types, ["mattype"], "f_flexmattype.XML", problems)
    belts = t["f_flexmat.XML"]
    sprockets = {s["matserie"] for s in t["f_tandwiel.xml"]}
    for r in types:
        w = f"f_flexmattype.XML {r['mattype']}"
        if not any(b["mattype"] == r["mattype"] for b in belts):
            problems.add(w, "has no belt row (no material to pick)")
        if r["matserie"] not in sprockets:
            problems.add(w, f"series {r['matserie']} has no sprocket")


def check_belts(t, problems):
    belts = t["f_flexmat.XML"]
    unique(belts, ["mattype", "materiaal"], "f_flexmat.XML", problems)
    series = series_of(t)
    classes = {f.name for f in t["wrijving.xml#fields"][2:] if f.type == "r8"}

    def ordered(b, w, *names):
        values = [b[n] for n in names]
        if any(a > c for a, c in zip(values, values[1:])):
            problems.add(w, " <= ".join(names) + " does not hold: "
                         + ", ".join(f"{v:g}" for v in values))

    for b in belts:
        w = f"f_flexmat.XML {b['mattype']}/{b['materiaal']}"
        if b["mattype"] not in series:
            problems.add(w, "belt type is not in f_flexmattype.XML")
        if len(b["materiaal"]) > 3:
            problems.add(w, "material code is wider than the 3 characters the project holds")
        for f in ("wrijvingscode_onder", "wrijvingscode_boven"):
            if b[f] not in classes:
                problems.add(w, f"friction class {b[f]} is not a column of wrijving.xml")
        for f in ("massa", "corr_factor", "max_wl_curve", "max_wl_straight", "e",
                  "PV_min_speed", "PV_min_load", "LOAD_min_load", "min_afst_tw"):
            if not b[f] > 0:
                problems.add(w, f"{f} is not positive")
        if b["extra_wielen"] < 0:
            problems.add(w, "extra_wielen is negative")
        # The speed/load diagram and the curve-pull line divide by their spans.
        for lo, hi in (("PV_min_speed", "PV_max_speed"), ("PV_min_load", "PV_max_load"),
                       ("LOAD_min_width", "LOAD_max_width"),
                       ("min_temp_dry", "max_temp_dry"), ("min_temp_wet", "max_temp_wet")):
            if not b[lo] < b[hi]:
                problems.add(w, f"{lo} {b[lo]:g} is not below {hi} {b[hi]:g}")
        ordered(b, w, "LOAD_min_load", "LOAD_max_load", "PV_max_load")
        # Every width the belt takes has a curve pull above 0 and an idler sprocket.
        ordered(b, w, "LOAD_min_width", "min_width")
        ordered(b, w, "min_afst_tw", "max_afst_tw", "min_width", "max_width_curve",
                "max_width_straight")
        for f in ("min_width", "max_width_curve", "max_width_straight"):
            if b[f] % WIDTH_MODULE:
                problems.add(w, f"{f} {b[f]:g} is not a whole number of {WIDTH_MODULE} mm "
                             "modules: that width would be refused")
        for lo, hi in (("min_temp_dry", "max_temp_dry"), ("min_temp_wet", "max_temp_wet")):
            if not b[lo] <= NEW_PROJECT_TEMPERATURE <= b[hi]:
                problems.add(w, f"{lo}..{hi} does not hold {NEW_PROJECT_TEMPERATURE:g} degrees "
                             "C, the temperature of a new project")


def check_sprockets(t, problems):
    rows = t["f_tandwiel.xml"]
    unique(rows, ["matserie", "tanden"], "f_tandwiel.xml", problems)
    used = set(series_of(t).values())
    pitches = {}
    for s in rows:
        w = f"f_tandwiel.xml {s['matserie']}/{s['tanden']}"
        if s["matserie"] not in used:
            problems.add(w, "no belt type has this series")
        if not s["max_kracht"] > 0:
            problems.add(w, "max_kracht is not positive")
        if s["tanden"] < 3 or not s["Dp"] > 0:
            problems.add(w, "fewer than 3 teeth or no pitch diameter")
            continue
        pitches.setdefault(s["matserie"], []).append(s["Dp"] * math.sin(math.pi / s["tanden"]))
    # One belt pitch per series: each pitch diameter is pitch / sin(180 degrees / teeth).
    for s in rows:
        found = sorted(pitches.get(s["matserie"], []))
        if s["tanden"] < 3 or not found:
            continue
        pitch = round(found[len(found) // 2], 2)  # pitches are given to the hundredth
        dp = pitch / math.sin(math.pi / s["tanden"])
        if abs(dp - s["Dp"]) > 0.05 + 1e-9:
            problems.add(f"f_tandwiel.xml {s['matserie']}/{s['tanden']}",
                         f"Dp {s['Dp']} does not fit the series' pitch {pitch:.2f} ({dp:.2f})")


def check_radius_bands(t, problems):
    rows = t["f_radiusbreedte_verhouding.XML"]
    belts = t["f_flexmat.XML"]
    series = series_of(t)
    for serie in sorted(set(series.values())):
        w = f"f_radiusbreedte_verhouding.XML {serie}"
        mine = [r for r in rows if r["matserie"] == serie]
        if not mine:
            problems.add(w, "no radius bands: curves would get no smallest radius")
            continue
        mine = contiguous(mine, w, problems, "breedte_vanaf", "breedte_tm")
        widths = [b for b in belts if series.get(b["mattype"]) == serie]
        if widths:
            narrowest = min(b["min_width"] for b in widths)
            widest = max(b["max_width_straight"] for b in widths)
            if not mine[0]["breedte_vanaf"] < narrowest:
                problems.add(w, f"bands begin at {mine[0]['breedte_vanaf']} (exclusive), not "
                             f"below the narrowest belt {narrowest:g}")
            if mine[-1]["breedte_tm"] < widest:
                problems.add(w, f"bands end at {mine[-1]['breedte_tm']}, below the widest "
                             f"belt {widest:g}")
        for r in mine:
            if not 0 < r["factor"] <= 10:
                problems.add(w, f"factor {r['factor']} is not a radius-to-width ratio")
        for a, b in zip(mine, mine[1:]):
            if b["factor"] * (a["breedte_tm"] + WIDTH_MODULE) < a["factor"] * a["breedte_tm"]:
                problems.add(w, f"the smallest radius falls from {a['factor'] * a['breedte_tm']:g}"
                             f" mm to {b['factor'] * (a['breedte_tm'] + WIDTH_MODULE):g} mm "
                             "when the belt grows by one module")
    for r in rows:
        if r["matserie"] not in series.values():
            problems.add(f"f_radiusbreedte_verhouding.XML {r['matserie']}",
                         "no belt type has this series")


def check_drives(t, problems):
    rows = t["f_drivetype.XML"]
    unique(rows, ["drive_type"], "f_drivetype.XML", problems)
    if not rows:
        problems.add("f_drivetype.XML", "no drive type")
    for r in rows:
        w = f"f_drivetype.XML {r['drive_type']}"
        if not r["Y"] >= 1:
            problems.add(w, f"Y {r['Y']} below 1: the turn at the idler would lower the pull")
        if r["Amount"] < 0:
            problems.add(w, "Amount is negative")


def check_friction(t, problems):
    belts = t["f_flexmat.XML"]
    columns = sorted({b[f] for b in belts for f in ("wrijvingscode_onder", "wrijvingscode_boven")
                      if b[f]})
    pairs = {}
    for r in t["wrijving.xml"]:
        pairs.setdefault((r["smering"], r["mat_wrijvings_code"]), r)
    for view, rows in views(t).items():
        if not rows:
            problems.add("geleiding_materiaal.xml" if view != "product" else
                         "product_materiaal.xml", f"no material offered for the {view} list")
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


def check_language(keys_by_file):
    def rule(t, problems):
        used = {r["drive_code"] for r in t["f_drivetype.XML"]}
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
    rows = t["f_matinvoer.xml"]
    if len(rows) != 1:
        problems.add("f_matinvoer.xml", f"holds {len(rows)} records, not 1")
        return
    for name, value in rows[0].items():
        if name == "zones":
            if value:
                problems.add("f_matinvoer.xml", f"holds {len(value)} layout rows, not none")
            continue
        if value != TEMPLATE_DEFAULTS.get(name):
            problems.add("f_matinvoer.xml", f"{name} is {value!r}, the default is "
                         f"{TEMPLATE_DEFAULTS.get(name)!r}")


def check(data_dir, taal_dir):
    problems = Problems()
    t = load_tables(data_dir, LAYOUTS, problems, templates={"f_matinvoer.xml"})
    keys = language_keys(taal_dir, problems)
    if t is None:
        return problems  # the rules below need every file
    run_rules(t, (check_types, check_belts, check_sprockets, check_radius_bands, check_drives,
                  check_friction, check_language(keys), check_template), problems)
    return problems


def main(argv):
    data_dir = argv[0] if argv else default_data_dir()
    taal_dir = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(default_data_dir()),
                                                          "taal")
    return report(check(data_dir, taal_dir), data_dir, len(LAYOUTS),
                  "flexbelt and shared files")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
