#!/usr/bin/env python3
"""The chain checker passes the generated data and finds each kind of fault planted in a copy.

    python3 tools/data/test_check_chain_data.py
"""

import contextlib
import io
import os
import re
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import build_belt_data  # noqa: E402
import build_chain_data  # noqa: E402
import check_chain_data  # noqa: E402

TAAL = os.path.join(HERE, "..", "..", "taal")

# (what is broken, file, pattern, replacement, text the checker must report)
FAULTS = [
    ("a chain whose material is not listed", "ketting.XML",
     r'(ketting="ZRN 300 R83"[^\n]*)materiaal_code="A"', r'\1materiaal_code="X"',
     "material 'X' is not in k_materiaal.xml"),
    ("a chain naming a friction column that does not exist", "ketting.XML",
     r'(ketting="ZRN 300 K83 LF"[^\n]*)wrijv_coef_boven="LF"', r'\1wrijv_coef_boven="LFX"',
     "friction class LFX is not a column"),
    ("a sprocket family without sprockets", "k_tandwiel.xml",
     r'( *<ROW tanden="\d+" Dp="[\d.]+" kettype="45"/>\n)+', "",
     "sprocket family 45 has no sprocket"),
    ("a pitch diameter off its family's pitch", "k_tandwiel.xml",
     r'tanden="21" Dp="255.6" kettype="300"', 'tanden="21" Dp="256.6" kettype="300"',
     "does not fit the family's pitch"),
    ("a curve-running chain without a minimum radius", "ketting.XML",
     r'(ketting="ZRN 300 K114"[^\n]*)min_R="500"', r'\1min_R="0"',
     "runs curves but has no minimum radius"),
    ("a chain without speed limits", "k_snelheid.xml",
     r' *<ROW ketcode="PFA3"[^\n]*\n', "", "0 rows for chain code PFA3"),
    ("a lubrication code that is no column of the speed table", "smering.xml",
     r'smering="Z"', 'smering="Q"', "no whole-number column for lubrication code Q"),
    ("a gap between start-up bands", "k_opstartfactor.xml",
     r'v1="60" v2="80"', 'v1="61" v2="80"', "gap between"),
    ("start-up bands ending at 999 m/min", "k_opstartfactor.xml",
     r'v2="2147483647"', 'v2="999"', "faster speeds find no start-up factor"),
    ("a curve material without a PV limit", "k_pv_limiet.xml",
     r' *<ROW matcode="S_UHMWPE" ketcode="SKS3"[^\n]*\n', "",
     "no PV limit for ZRN S300 K83 on curve material S_UHMWPE"),
    ("advice naming a material that allows no more", "k_pv_limiet.xml",
     r'matcode="S_POLYAMIDE" ketcode="PKA3" max_pv="2000" advies="ZRN6800"',
     'matcode="S_POLYAMIDE" ketcode="PKA3" max_pv="2000" advies="STAINLESS"',
     "advised STAINLESS allows no more"),
    ("advice naming a material that has no PV row", "k_pv_limiet.xml",
     r'(matcode="S_UHMWPE" ketcode="PKA4"[^\n]*)advies="POLYAMIDE,ZRN6800"',
     r'\1advies="POLYAMIDE,ZRN7000"', "advised ZRN7000 is no curve material"),
    ("a PV limit for a KM4625 guide on a chain that cannot pick it", "k_pv_limiet.xml",
     r'matcode="S_OTHER" ketcode="PKA3"', 'matcode="S_STEEL" ketcode="PKA3"',
     "is no curve material this chain can pick"),
    ("a friction pair a chain needs, missing", "wrijving.xml",
     r' *<ROW smering="W" mat_wrijvings_code="W_ZRN6800"[^\n]*\n', "",
     "no row for lubrication W, friction code W_ZRN6800"),
    ("a chain material whose name has no language key", "k_materiaal.xml",
     r'mat_code="S_ACETAL_LF"', 'mat_code="S_ACETAL_LOW"',
     "language key S_ACETAL_LOW is missing"),
    ("a template field that lost its required flag", "k_invoer.xml",
     r'attrname="tandwiel_grootte" fieldtype="string" WIDTH="50" required="true"',
     'attrname="tandwiel_grootte" fieldtype="string" WIDTH="50"', "declared fields differ"),
    ("a template with the layout rows out of record order", "k_invoer.xml",
     r'(\s*<FIELD attrname="hoogteverschil"[^\n]*)(\n\s*<FIELD attrname="zones".*?</FIELD>)',
     r'\2\1', "declared fields are out of order"),
    ("a template with a value beyond the defaults", "k_invoer.xml",
     r'<ROW product_leading="FALSE"', '<ROW smering="D" product_leading="FALSE"',
     "smering is 'D'"),
    ("two chains of one name", "ketting.XML",
     r'ketting="ZRN 300 R114"', 'ketting="ZRN 300 R83"', "key ZRN 300 R83 appears twice"),
]


class ChainCheckerTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        with contextlib.redirect_stdout(io.StringIO()):
            build_belt_data.main(["--out", self.dir.name])
            build_chain_data.main(["--out", self.dir.name])

    def tearDown(self):
        self.dir.cleanup()

    def check(self, taal=TAAL):
        return check_chain_data.check(self.dir.name, taal)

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
        os.remove(os.path.join(self.dir.name, "k_pv_limiet.xml"))
        problems = self.check()
        self.assertTrue(any(p.startswith("k_pv_limiet.xml: cannot be read") for p in problems),
                        problems)

    def test_language_file_lacking_a_data_key_is_reported(self):
        taal = os.path.join(self.dir.name, "taal")
        shutil.copytree(TAAL, taal)
        path = os.path.join(taal, "spaans.xml")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(re.sub(r'<ROW Taalcode="S_ZRN6800"[^\n]*\n', "", text))
        self.assertIn("spaans.xml: language key S_ZRN6800 is missing", self.check(taal))


if __name__ == "__main__":
    unittest.main()
