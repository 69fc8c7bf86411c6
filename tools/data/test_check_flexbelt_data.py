#!/usr/bin/env python3
"""The flexbelt checker passes the generated data and finds each kind of fault planted in a
copy.

    python3 tools/data/test_check_flexbelt_data.py
"""

import contextlib
import io
import os
import re
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import build_belt_data  # noqa: E402
import build_flexbelt_data  # noqa: E402
import check_flexbelt_data  # noqa: E402

TAAL = os.path.join(HERE, "..", "..", "taal")

# (what is broken, file, pattern, replacement, text the checker must report)
FAULTS = [
    ("a belt type without belt rows", "f_flexmat.XML",
     r'( *<ROW mattype="ZRN F500 FT"[^\n]*\n)+', "", "ZRN F500 FT: has no belt row"),
    ("a series without sprockets", "f_tandwiel.xml",
     r'( *<ROW matserie="F250"[^\n]*\n)+', "", "series F250 has no sprocket"),
    ("a pitch diameter off its series' pitch", "f_tandwiel.xml",
     r'tanden="16" Dp="130.2"', 'tanden="16" Dp="131.2"', "does not fit the series' pitch"),
    ("a material code wider than the project holds", "f_flexmat.XML",
     r'mattype="ZRN F250 FT" materiaal="LF"', 'mattype="ZRN F250 FT" materiaal="POMLF"',
     "wider than the 3 characters"),
    ("a belt naming a friction column that does not exist", "f_flexmat.XML",
     r'wrijvingscode_onder="PE"', 'wrijvingscode_onder="HDPE"',
     "friction class HDPE is not a column"),
    ("a speed/load diagram without a speed span", "f_flexmat.XML",
     r'PV_max_speed="70" PV_min_speed="20"', 'PV_max_speed="70" PV_min_speed="70"',
     "PV_min_speed 70 is not below PV_max_speed 70"),
    ("a curve-pull line starting above the narrowest belt", "f_flexmat.XML",
     r'LOAD_min_width="102"', 'LOAD_min_width="119"', "LOAD_min_width <= min_width"),
    ("a sprocket spacing wider than the narrowest belt", "f_flexmat.XML",
     r'max_afst_tw="153"', 'max_afst_tw="160"', "max_afst_tw <= min_width"),
    ("a width limit off the 17 mm module", "f_flexmat.XML",
     r'max_width_curve="612"', 'max_width_curve="600"', "max_width_curve 600 is not a whole"),
    ("temperature limits that leave out a new project's 20 degrees", "f_flexmat.XML",
     r'min_temp_wet="2" max_temp_wet="65"', 'min_temp_wet="25" max_temp_wet="65"',
     "the temperature of a new project"),
    ("a gap between radius bands", "f_radiusbreedte_verhouding.XML",
     r'matserie="F500" breedte_vanaf="306"', 'matserie="F500" breedte_vanaf="323"',
     "gap between"),
    ("radius bands that stop below the widest belt", "f_radiusbreedte_verhouding.XML",
     r'(matserie="F250" breedte_vanaf="204" breedte_tm=)"2147483647"', r'\1"1000"',
     "below the widest belt 1020"),
    ("a smallest radius that falls as the belt grows", "f_radiusbreedte_verhouding.XML",
     r'breedte_tm="2147483647" factor="2.4"', 'breedte_tm="2147483647" factor="2.2"',
     "the smallest radius falls"),
    ("a drive type that lowers the pull", "f_drivetype.XML", r'Y="1.05"', 'Y="0.95"',
     "Y 0.95 below 1"),
    ("a drive type whose name has no language key", "f_drivetype.XML",
     r'drive_code="S_DRIVE_CENTER"', 'drive_code="S_DRIVE_MIDDLE"',
     "language key S_DRIVE_MIDDLE is missing"),
    ("a friction pair a flexbelt curve needs, missing", "wrijving.xml",
     r' *<ROW smering="Z" mat_wrijvings_code="W_PA"[^\n]*\n', "",
     "no row for lubrication Z, friction code W_PA"),
    ("a template without its layout field", "f_matinvoer.xml",
     r'\s*<FIELD attrname="zones".*?</FIELD>', "", "declared fields differ"),
    ("a template starting below freezing", "f_matinvoer.xml",
     r'temperatuur="20"', 'temperatuur="-5"', "temperatuur is -5.0"),
    ("a required belt value left empty", "f_flexmat.XML", r' corr_factor="1.1"', "",
     "required field corr_factor has no value"),
]


class FlexbeltCheckerTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        with contextlib.redirect_stdout(io.StringIO()):
            build_belt_data.main(["--out", self.dir.name])
            build_flexbelt_data.main(["--out", self.dir.name])

    def tearDown(self):
        self.dir.cleanup()

    def check(self):
        return check_flexbelt_data.check(self.dir.name, TAAL)

    def test_generated_data_passes(self):
        self.assertEqual(self.check(), [])

    def test_planted_faults_are_reported(self):
        for what, name, pattern, replacement, expected in FAULTS:
            with self.subTest(what):
                path = os.path.join(self.dir.name, name)
                with open(path, encoding="utf-8") as f:
                    original = f.read()
                broken, n = re.subn(pattern, replacement, original, count=1, flags=re.S)
                self.assertEqual(n, 1, f"pattern not found in {name}")
                with open(path, "w", encoding="utf-8") as f:
                    f.write(broken)
                try:
                    problems = self.check()
                finally:
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(original)
                self.assertTrue(any(expected in p for p in problems),
                                f"expected '{expected}' among {problems}")

    def test_missing_file_is_reported(self):
        os.remove(os.path.join(self.dir.name, "f_drivetype.XML"))
        problems = self.check()
        self.assertTrue(any(p.startswith("f_drivetype.XML: cannot be read") for p in problems),
                        problems)


if __name__ == "__main__":
    unittest.main()
