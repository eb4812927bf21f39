#!/usr/bin/env python3
"""Checks that the catalogue generator refuses catalogues that would build a
wrong or incomplete catalogue, and turns a good one into working code."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_catalogues as gen  # noqa: E402

EN = {
    "@@locale": "en",
    "greeting": "Hello",
    "lines": "{1, plural, =1{1 line} other{{1} lines}}",
    "@lines": {"args": [["count", "integer"]]},
    "colour": "{1, select, blue{Blue} other{Colour}}",
    "@colour": {"args": [["key", "text"]]},
}
SW = {
    "@@locale": "sw",
    "greeting": "Habari",
    "lines": "{1, plural, =1{mstari 1} other{mistari {1}}}",
    "colour": "{1, select, blue{Bluu} other{Rangi}}",
}


def with_changes(base, **changes):
    out = dict(base)
    for key, value in changes.items():
        if value is None:
            out.pop(key, None)
        else:
            out[key] = value
    return out


class GeneratorTest(unittest.TestCase):
    def check(self, en, sw):
        return gen.check_and_collect(en, [("sw", sw)])

    def test_good_catalogues(self):
        keys = self.check(EN, SW)
        self.assertEqual([k for k, _ in keys], ["greeting", "lines", "colour"])
        source = gen.generate_source("sw", SW, keys)
        self.assertIn('QStringLiteral("mistari ")', source)
        self.assertIn("l10n_detail::pluralForm(static_cast<double>(count), false)", source)

    def test_refusals(self):
        cases = {
            "missing key": (EN, with_changes(SW, greeting=None)),
            "unknown key": (EN, with_changes(SW, farewell="Kwaheri")),
            "argument dropped": (EN, with_changes(SW, lines="mistari")),
            "unknown argument": (EN, with_changes(SW, greeting="Habari {1}")),
            "plural without other": (EN, with_changes(SW, lines="{1, plural, =1{mstari 1}}")),
            "plural case not used here": (EN, with_changes(SW, lines="{1, plural, few{a} other{{1}}}")),
            "plural on text": (with_changes(EN, colour="{1, plural, =1{a} other{b}}"), SW),
            "unbalanced": (EN, with_changes(SW, greeting="Habari}")),
            "unknown type": (with_changes(EN, **{"@lines": {"args": [["count", "long"]]}}), SW),
            "argument list in Swahili": (EN, with_changes(SW, **{"@lines": {"args": []}})),
        }
        for name, (en, sw) in cases.items():
            with self.subTest(name):
                with self.assertRaises(gen.CatalogueError):
                    keys = self.check(en, sw)
                    for locale, data in (("en", en), ("sw", sw)):
                        gen.generate_source(locale, data, keys)

    def test_real_catalogues_generate(self):
        here = os.path.dirname(os.path.abspath(__file__))
        with tempfile.TemporaryDirectory() as out:
            result = subprocess.run(
                [sys.executable, os.path.join(here, "generate_catalogues.py"), out,
                 os.path.join(here, "catalogue_en.json"), os.path.join(here, "catalogue_sw.json")],
                capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertTrue(os.path.exists(os.path.join(out, "catalogue_sw.cpp")))


if __name__ == "__main__":
    unittest.main()
