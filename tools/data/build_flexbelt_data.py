#!/usr/bin/env python3
"""Writes the flexbelt reference tables and the flexbelt input template into data/ as XML
data packets (version 2.0).

    python3 tools/data/build_flexbelt_data.py [--out DIR]

The flexbelt module also reads the shared tables (product and guide materials, lubrication,
friction) and mat_wielafstand.xml, which build_belt_data.py writes. Values are in the units
the program stores (mm, m, kg/m2, N, N/m, degrees C, m/min). The generated files are
committed; change a value here and run the script again, then run check_flexbelt_data.py.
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

FLEXMATTYPE_FIELDS = [S("mattype", 15, True), S("matserie", 15, True)]

FLEXMAT_FIELDS = [
    S("mattype", 15, True),
    S("materiaal", 5, True),
    R("massa", True),
    R("corr_factor", True),
    S("wrijvingscode_onder", 5),
    S("wrijvingscode_boven", 5),
    R("max_wl_curve", True),
    R("max_wl_straight", True),
    R("PV_max_speed", True),
    R("PV_min_speed", True),
    R("PV_max_load", True),
    R("PV_min_load", True),
    R("LOAD_max_width", True),
    R("LOAD_min_width", True),
    R("LOAD_max_load", True),
    R("LOAD_min_load", True),
    R("e", True),
    R("min_temp_dry", True),
    R("max_temp_dry", True),
    R("min_temp_wet", True),
    R("max_temp_wet", True),
    R("min_afst_tw", True),
    R("max_afst_tw", True),
    R("min_width", True),
    R("max_width_curve", True),
    R("max_width_straight", True),
    I("extra_wielen", True),
    B("S_Curve_Possible", True),
]

F_TANDWIEL_FIELDS = [S("matserie", 5, True), I("tanden", True), R("Dp", True),
                     R("max_kracht", True)]

DRIVETYPE_FIELDS = [S("drive_code", 50, True), S("drive_type", 15, True), R("Y", True),
                    R("Amount", True)]

RADIUSBREEDTE_FIELDS = [S("matserie", 15, True), I("breedte_vanaf", True),
                        I("breedte_tm", True), R("factor", True)]

ZONE_FIELDS = [
    I("index"),
    R("lengte"),
    I("hoek"),
    R("radius"),
    I("accumulatie"),
    I("bezetting"),
    R("hoogteverschil"),
    B("ind_lengte"),
    B("ind_eerste"),
]

# The input record: the inputs in record order (this order decides which missing input is
# reported first), the layout rows, then the results the calculation stores. The two-line
# speed/load text is a text field wide enough for both lines.
INVOER_FIELDS = [
    S("project", 50),
    S("taal", 50),
    B("eenheid"),
    S("mattype", 15, True),
    S("materiaal", 3, True),
    R("breedte", True),
    S("c_mat_code", 50, True),
    R("frc_mat_code_curve"),
    S("g_mat_code_upper", 50, True),
    R("frc_mat_code_upper"),
    S("g_mat_code_return", 50, True),
    R("frc_mat_code_return"),
    S("p_mat_code", 50, True),
    R("frc_mat_code_product"),
    R("product_gewicht", True),
    R("matsnelheid", True),
    S("smering", 3, True),
    R("temperatuur", True),
    S("tandwiel_grootte", 50, True),
    R("hoogteverschil"),
    S("drive_type", 15),
    N("zones", ZONE_FIELDS),
    R("uit_wrijf_curve"),
    R("uit_wrijf_onder"),
    R("uit_wrijf_boven"),
    R("uit_wrijf_product"),
    R("uit_max_belasting_curve"),
    R("uit_werk_belasting_curve"),
    I("uit_belast_curve_perc"),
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
    S("uit_warning", 512),
    S("uit_aanbeveling", 512),
    R("uit_PVwaarde"),
    S("uit_PVText", 255),
    S("invoer_warning", 20),
]

# ---------------------------------------------------------------------------------------
# Belt series. Widths go by modules of 17 mm, so every width limit is a whole number of
# modules. The widest sprocket spacing is no wider than the narrowest belt, so even the
# narrowest belt gets an idler sprocket. Sprocket ratings (max_kracht) are the straight
# load in N/m that one drive sprocket carries; a larger sprocket has more teeth in mesh.
# Radius bands: (width from, exclusive, to, inclusive, in mm; factor): the smallest inner
# curve radius is factor x width. Narrow belts need a larger factor; the factors are chosen
# so that the smallest radius never falls when the belt grows by one module.
# ---------------------------------------------------------------------------------------

SERIES = {
    "F250": dict(pitch=25.4, sprockets={12: 1200, 16: 1500, 20: 1800},
                 spacing=(34, 102), widths=(102, 612, 1020), extra_wheels=1,
                 radius=[(0, 204, 2.6), (204, I4_MAX, 2.4)]),
    "F500": dict(pitch=50.8, sprockets={8: 1800, 10: 2200, 12: 2600, 16: 3200},
                 spacing=(51, 153), widths=(153, 816, 1224), extra_wheels=1,
                 radius=[(0, 306, 2.5), (306, I4_MAX, 2.4)]),
}

# Belt types: name, series, whether the S-curve warning applies (the small-pitch series can
# be laid out in S-curves, which need a straight between the curves).
TYPES = [
    ("ZRN F250 FT", "F250", True),
    ("ZRN F250 FG", "F250", True),
    ("ZRN F500 FT", "F500", False),
]

# Materials: temperature limits dry and lubricated (a water film needs a temperature above
# freezing; every range holds 20 degrees C, the temperature a new project starts at), linear
# expansion in mm per metre per degree C, and the friction-table column for both the belt
# on its guides and the product on the belt.
MATERIALS = {
    "POM": dict(dry=(-45, 90), wet=(2, 90), e=0.10, cls="POM"),
    "LF": dict(dry=(-45, 90), wet=(2, 90), e=0.10, cls="LF"),
    "PP": dict(dry=(1, 104), wet=(2, 104), e=0.15, cls="PP"),
    "PE": dict(dry=(-70, 65), wet=(2, 65), e=0.20, cls="PE"),
}

# One row per belt type and material: mass (kg/m2), weight correction, allowed straight
# load (N/m), allowed curve pull at the narrowest and the widest curve width (N), and the
# speed/load diagram: the highest speed (at the lowest load) and the lowest speed (at the
# highest load), in m/min, with those loads in N. The diagram reaches beyond the allowed
# curve pull, so a curve within its pull always finds a speed.
BELTS = [
    # type,         mat,  kg/m2, corr, N/m,   curve N      speed    load N
    ("ZRN F250 FT", "POM", 8.4, 1.0, 18000, (1100, 2400), (60, 15), (100, 3000)),
    ("ZRN F250 FT", "LF", 8.4, 1.0, 16000, (1000, 2200), (70, 20), (100, 2750)),
    ("ZRN F250 FT", "PP", 5.5, 1.0, 10500, (650, 1450), (50, 10), (100, 1800)),
    ("ZRN F250 FG", "POM", 7.2, 1.0, 16000, (1000, 2200), (60, 15), (100, 2750)),
    ("ZRN F250 FG", "PP", 4.7, 1.0, 9500, (600, 1300), (50, 10), (100, 1650)),
    ("ZRN F250 FG", "PE", 4.9, 1.0, 7000, (450, 1000), (40, 10), (100, 1250)),
    # The long hinges of the large pitch bear unevenly on the wear strips.
    ("ZRN F500 FT", "POM", 11.5, 1.1, 26000, (1800, 3800), (60, 15), (100, 4750)),
    ("ZRN F500 FT", "PP", 7.6, 1.1, 15600, (1100, 2300), (50, 10), (100, 2900)),
]

# Drive types: the language key of the name, the key the project stores, the factor on the
# return-run pull where the carrying run begins (the turn at the idler end and what the
# drive arrangement adds to it), and the extra belt length in m the arrangement takes.
DRIVES = [
    ("S_DRIVE_END", "END", 1.05, 0.5),
    ("S_DRIVE_END_SNUB", "END_SNUB", 1.1, 0.8),
    ("S_DRIVE_CENTER", "CENTER", 1.2, 2.0),
]

# ---------------------------------------------------------------------------------------
# Rows of each file
# ---------------------------------------------------------------------------------------


def flexmat_rows():
    series_of = {name: serie for name, serie, _ in TYPES}
    s_curve = {name: flag for name, _, flag in TYPES}
    rows = []
    for name, mat, massa, corr, straight, curve, speed, load in BELTS:
        s, m = SERIES[series_of[name]], MATERIALS[mat]
        min_width, max_curve, max_straight = s["widths"]
        rows.append({
            "mattype": name, "materiaal": mat, "massa": massa, "corr_factor": corr,
            "wrijvingscode_onder": m["cls"], "wrijvingscode_boven": m["cls"],
            "max_wl_curve": curve[1], "max_wl_straight": straight,
            "PV_max_speed": speed[0], "PV_min_speed": speed[1],
            "PV_max_load": load[1], "PV_min_load": load[0],
            "LOAD_max_width": max_curve, "LOAD_min_width": min_width,
            "LOAD_max_load": curve[1], "LOAD_min_load": curve[0],
            "e": m["e"], "min_temp_dry": m["dry"][0], "max_temp_dry": m["dry"][1],
            "min_temp_wet": m["wet"][0], "max_temp_wet": m["wet"][1],
            "min_afst_tw": s["spacing"][0], "max_afst_tw": s["spacing"][1],
            "min_width": min_width, "max_width_curve": max_curve,
            "max_width_straight": max_straight, "extra_wielen": s["extra_wheels"],
            "S_Curve_Possible": s_curve[name],
        })
    return rows


def sprocket_rows():
    return [{"matserie": serie, "tanden": z, "Dp": pitch_diameter(s["pitch"], z),
             "max_kracht": rating}
            for serie, s in SERIES.items() for z, rating in s["sprockets"].items()]


def radius_rows():
    return [{"matserie": serie, "breedte_vanaf": lo, "breedte_tm": hi, "factor": f}
            for serie, s in SERIES.items() for lo, hi, f in s["radius"]]


def invoer_rows():
    """The empty project: 20 degrees C, level, no layout rows yet (the first row the user
    adds is a straight section)."""
    return [{"temperatuur": 20, "hoogteverschil": 0}]


def tables():
    """File name, fields and rows of every file this script writes."""
    return [
        ("f_flexmattype.XML", FLEXMATTYPE_FIELDS,
         [dict(mattype=n, matserie=s) for n, s, _ in TYPES]),
        ("f_flexmat.XML", FLEXMAT_FIELDS, flexmat_rows()),
        ("f_tandwiel.xml", F_TANDWIEL_FIELDS, sprocket_rows()),
        ("f_drivetype.XML", DRIVETYPE_FIELDS,
         [dict(drive_code=c, drive_type=t, Y=y, Amount=a) for c, t, y, a in DRIVES]),
        ("f_radiusbreedte_verhouding.XML", RADIUSBREEDTE_FIELDS, radius_rows()),
        ("f_matinvoer.xml", INVOER_FIELDS, invoer_rows()),
    ]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=default_data_dir())
    args = parser.parse_args(argv)
    write_tables(args.out, tables())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
