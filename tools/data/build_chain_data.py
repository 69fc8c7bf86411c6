#!/usr/bin/env python3
"""Writes the chain reference tables and the chain input template into data/ as XML data
packets (version 2.0).

    python3 tools/data/build_chain_data.py [--out DIR]

The chain module also reads the shared tables (product and guide materials, lubrication,
friction), which build_belt_data.py writes. Values are in the units the program stores
(mm, kg/m, N, m/min). The generated files are committed; change a value here and run the
script again, then run check_chain_data.py.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from datapacket import (B, I, I4_MAX, N, R, S, default_data_dir, pitch_diameter,  # noqa: E402
                        write_tables)

# ---------------------------------------------------------------------------------------
# Field layouts, in record order.
# ---------------------------------------------------------------------------------------

KETTING_FIELDS = [
    S("ketting", 15, True),
    S("ketcode", 5, True),
    S("kettype", 5, True),
    R("massa", True),
    I("max_werk_bel", True),
    R("breedte", True),
    R("min_R", True),
    R("CM", True),
    S("wrijv_coef_onder", 5, True),
    S("wrijv_coef_boven", 5, True),
    S("materiaal_code", 1),
]

K_MATERIAAL_FIELDS = [S("materiaal_code", 50), S("mat_code", 50)]

K_TANDWIEL_FIELDS = [I("tanden", True), R("Dp", True), S("kettype", 5, True)]

K_PV_LIMIET_FIELDS = [S("matcode", 15), S("ketcode", 5), I("max_pv"), S("advies", 20)]

K_SNELHEID_FIELDS = [S("ketcode", 5), I("D"), I("W"), I("Z")]

K_OPSTART_FIELDS = [I("v1"), I("v2"), R("SF")]

ZONE_FIELDS = [
    I("index"),
    R("lengte"),
    I("hoek"),
    R("radius"),
    I("accumulatie"),
    I("bezetting"),
    B("ind_lengte"),
    B("ind_eerste"),
]

# The input record: the inputs in record order (this order decides which missing input is
# reported first), the layout rows, then the results the calculation stores. The curve
# material is required while the chosen chain runs curves, which it does until a chain is
# chosen.
INVOER_FIELDS = [
    S("project", 50),
    S("taal", 50),
    B("eenheid"),
    S("ketting", 15, True),
    R("breedte"),
    S("materiaal", 30, True),
    S("c_mat_code", 50, True),
    R("frc_mat_code_curve"),
    S("g_mat_code_upper", 50, True),
    R("frc_mat_code_upper"),
    S("g_mat_code_return", 50, True),
    R("frc_mat_code_return"),
    S("p_mat_code", 50, True),
    R("frc_mat_code_product"),
    R("product_per_uur"),
    R("matsnelheid"),
    B("product_leading"),
    S("smering", 3, True),
    R("aantal_rijen", True),
    S("tandwiel_grootte", 50, True),
    R("product_diameter", True),
    R("product_gewicht"),
    R("hoogteverschil", True),
    N("zones", ZONE_FIELDS),
    R("uit_wrijf_curve"),
    R("uit_wrijf_onder"),
    R("uit_wrijf_boven"),
    R("uit_wrijf_product"),
    R("uit_max_belasting_curve"),
    R("uit_werk_belasting_startup"),
    I("uit_belast_startup_perc"),
    R("uit_max_belasting_recht"),
    R("uit_werk_belasting_recht"),
    I("uit_belast_recht_perc"),
    R("uit_draaimoment"),
    R("uit_vermogen_as"),
    R("uit_motorvermogen"),
    R("uit_omwentelingen"),
    R("uit_lengte_mat"),
    R("uit_mat_benodigd"),
    R("uit_curve_benodigd"),
    R("uit_uitzetting_lengte"),
    R("uit_uitzetting_breedte"),
    I("uit_aandrijf_wielen"),
    I("uit_retour_wielen"),
    R("uit_product_op_baan"),
    R("uit_opstartfactor"),
    R("uit_werk_belasting_curve"),
    S("uit_warning", 512),
    S("uit_aanbeveling", 512),
    R("uit_PVwaarde"),
    S("uit_PVText", 255),
    S("invoer_warning", 20),
]

# ---------------------------------------------------------------------------------------
# Chain materials: the one-letter code a chain row names, and the language key of its name.
# ---------------------------------------------------------------------------------------

K_MATERIAAL = [
    ("A", "S_ACETAL"),
    ("L", "S_ACETAL_LF"),
    ("P", "S_POLYPROPYLENE"),
    ("C", "S_STEEL"),
    ("S", "S_STAINLESS"),
]

# The friction-table column of each chain material: the coefficients of the chain on a
# guide and of a product on the chain.
FRICTION_CLASS = {"A": "POM", "L": "LF", "P": "PP", "C": "STAAL", "S": "RVS"}

# ---------------------------------------------------------------------------------------
# Sprocket families: chain pitch (mm) and tooth counts. Steel chains run on larger
# sprockets to keep the chordal action of their heavier links down.
# ---------------------------------------------------------------------------------------

FAMILIES = {
    "300": dict(pitch=38.1, teeth=[12, 15, 19, 21, 23, 25]),
    "S300": dict(pitch=38.1, teeth=[19, 21, 23, 25]),
    # The 45 series: narrow multiflex chains for tight curves.
    "45": dict(pitch=33.5, teeth=[11, 13, 17, 21]),
}

# ---------------------------------------------------------------------------------------
# Chain types. ketcode: first letter P plastic or S steel (a steel chain running dry is
# warned about from 40 % load on); second letter R straight running (a chain whose code
# holds an R cannot run curves), K side-flexing, M the KM4625 on its own curve guide, F the
# 45-series multiflex; third letter the material; last the top-plate width class.
# A straight chain has no curve radius and no curve term: both are 0.
# ---------------------------------------------------------------------------------------

CHAINS = [
    # ketting,          ketcode, kettype, kg/m, max N, width, min_R, CM, material
    ("ZRN 300 R83", "PRA3", "300", 0.85, 2100, 82.5, 0, 0, "A"),
    ("ZRN 300 R114", "PRA4", "300", 1.05, 2100, 114.3, 0, 0, "A"),
    ("ZRN 300 R190", "PRA7", "300", 1.55, 2100, 190.5, 0, 0, "A"),
    ("ZRN 300 R83 LF", "PRL3", "300", 0.85, 1900, 82.5, 0, 0, "L"),
    ("ZRN 300 R114 LF", "PRL4", "300", 1.05, 1900, 114.3, 0, 0, "L"),
    ("ZRN 300 R83 PP", "PRP3", "300", 0.60, 1200, 82.5, 0, 0, "P"),
    ("ZRN 300 K83", "PKA3", "300", 0.90, 2100, 82.5, 500, 0.3, "A"),
    ("ZRN 300 K114", "PKA4", "300", 1.10, 2100, 114.3, 500, 0.4, "A"),
    ("ZRN 300 K83 LF", "PKL3", "300", 0.90, 1900, 82.5, 500, 0.3, "L"),
    ("ZRN 300 K114 LF", "PKL4", "300", 1.10, 1900, 114.3, 500, 0.4, "L"),
    ("ZRN KM4625 K83", "PMA3", "300", 1.05, 2100, 82.5, 400, 0.3, "A"),
    ("ZRN KM4625 K114", "PMA4", "300", 1.25, 2100, 114.3, 400, 0.4, "A"),
    ("ZRN 45 F55", "PFA2", "45", 0.55, 1250, 55.0, 150, 0.2, "A"),
    ("ZRN 45 F83", "PFA3", "45", 0.75, 1500, 82.5, 200, 0.25, "A"),
    ("ZRN S300 R83", "SRS3", "S300", 2.70, 3100, 82.5, 0, 0, "S"),
    ("ZRN S300 R114", "SRS4", "S300", 3.30, 3100, 114.3, 0, 0, "S"),
    ("ZRN C300 R83", "SRC3", "S300", 2.90, 4400, 82.5, 0, 0, "C"),
    ("ZRN S300 K83", "SKS3", "S300", 2.90, 3100, 82.5, 610, 0.8, "S"),
]

# Highest chain speed in m/min per lubrication code (the columns are the codes of
# smering.xml). Lubrication carries the heat of the sliding contacts away.
SPEED = {
    #       D   W   Z
    "PRA": (50, 80, 90),
    "PRL": (60, 90, 100),
    "PRP": (40, 60, 70),
    "PKA": (40, 70, 80),
    "PKL": (50, 80, 90),
    "PMA": (40, 60, 70),
    "PFA": (30, 50, 60),
    "SRS": (40, 60, 80),
    "SRC": (30, 60, 80),
    "SKS": (30, 50, 60),
}

# ---------------------------------------------------------------------------------------
# PV limits of a curve (chain speed squared times the pull in the last curve, over 3600),
# checked when the chain runs dry. Base limits are those of an acetal side-flexing chain;
# a chain family scales them. The advice names better curve materials (without "S_"), the
# nearer one first; the best material and a material the user typed the friction of
# advise "OTHER": consult the maker.
# ---------------------------------------------------------------------------------------

CURVE_PV = {
    # mat_code,      base max_pv
    "S_STAINLESS": 1000,
    "S_UHMWPE": 1500,
    "S_POLYAMIDE": 2000,
    "S_ZRN6800": 3000,
    "S_OTHER": 800,
}
ADVICE = {
    "S_STAINLESS": "UHMWPE,ZRN6800",
    "S_UHMWPE": "POLYAMIDE,ZRN6800",
    "S_POLYAMIDE": "ZRN6800",
    "S_ZRN6800": "OTHER",
    "S_OTHER": "OTHER",
}
# The KM4625 rolls through its own curve guides: no sliding heat to speak of.
KM4625_GUIDES = {"S_STEEL": 5000, "S_KM4625_GUIDE": 5000}
# Scale of the base limits per chain family (second and third letters of the code).
PV_SCALE = {"KA": 1.0, "KL": 1.3, "MA": 1.0, "FA": 0.8, "KS": 0.7}

# Start-up factor by chain speed in m/min: (from inclusive, to exclusive, factor). The top
# band is open-ended: it runs to the largest whole number the field holds, so no speed is
# left without a factor.
OPSTART = [(0, 20, 1.0), (20, 40, 1.1), (40, 60, 1.2), (60, 80, 1.3), (80, 100, 1.4),
           (100, 120, 1.5), (120, I4_MAX, 1.6)]

# ---------------------------------------------------------------------------------------
# Rows of each file
# ---------------------------------------------------------------------------------------


def is_straight(ketcode):
    return "R" in ketcode


def ketting_rows():
    rows = []
    for name, code, family, massa, load, width, min_r, cm, material in CHAINS:
        cls = FRICTION_CLASS[material]
        rows.append({
            "ketting": name, "ketcode": code, "kettype": family, "massa": massa,
            "max_werk_bel": load, "breedte": width, "min_R": min_r, "CM": cm,
            "wrijv_coef_onder": cls, "wrijv_coef_boven": cls, "materiaal_code": material,
        })
    return rows


def sprocket_rows():
    return [{"tanden": z, "Dp": pitch_diameter(f["pitch"], z), "kettype": family}
            for family, f in FAMILIES.items() for z in f["teeth"]]


def speed_rows():
    rows = []
    for _, code, *_ in CHAINS:
        d, w, z = SPEED[code[:3]]
        rows.append({"ketcode": code, "D": d, "W": w, "Z": z})
    return rows


def pv_rows():
    rows = []
    for name, code, *_ in CHAINS:
        if is_straight(code):
            continue
        scale = PV_SCALE[code[1:3]]
        for mat, base in CURVE_PV.items():
            rows.append({"matcode": mat, "ketcode": code, "max_pv": round(base * scale / 50) * 50,
                         "advies": ADVICE[mat]})
        if "KM4625" in name:
            for mat, limit in KM4625_GUIDES.items():
                rows.append({"matcode": mat, "ketcode": code, "max_pv": limit,
                             "advies": "OTHER"})
    return rows


def invoer_rows():
    """The empty project: one track, level, the speed given rather than the products per
    hour, and no layout rows yet (the first row the user adds is a straight section)."""
    return [{"aantal_rijen": 1, "hoogteverschil": 0, "product_leading": False}]


def tables():
    """File name, fields and rows of every file this script writes."""
    return [
        ("k_materiaal.xml", K_MATERIAAL_FIELDS,
         [dict(materiaal_code=c, mat_code=k) for c, k in K_MATERIAAL]),
        ("ketting.XML", KETTING_FIELDS, ketting_rows()),
        ("k_tandwiel.xml", K_TANDWIEL_FIELDS, sprocket_rows()),
        ("k_pv_limiet.xml", K_PV_LIMIET_FIELDS, pv_rows()),
        ("k_snelheid.xml", K_SNELHEID_FIELDS, speed_rows()),
        ("k_opstartfactor.xml", K_OPSTART_FIELDS,
         [dict(v1=a, v2=b, SF=f) for a, b, f in OPSTART]),
        ("k_invoer.xml", INVOER_FIELDS, invoer_rows()),
    ]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=default_data_dir())
    args = parser.parse_args(argv)
    write_tables(args.out, tables())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
