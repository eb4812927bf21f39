#!/usr/bin/env python3
"""Checks of the bridge generator: the definition's rules are enforced and the
content hash stands for what crosses the bridge."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate  # noqa: E402

BASE = "revision 1\nenum Kind a b\nrecord Pair\n  name text\n  amount f64\n"


def parse_text(text):
    with tempfile.NamedTemporaryFile("w", suffix=".def", delete=False) as f:
        f.write(text)
    try:
        return generate.parse(f.name)
    finally:
        os.unlink(f.name)


class DefinitionRules(unittest.TestCase):
    def test_refused_definitions(self):
        cases = {
            "id used twice": "fn 1 a sync domain : -> unit\nfn 1 b sync domain : -> unit\n",
            "id out of range": "fn 516 a sync domain : -> unit\n",
            "name used twice": "fn 1 a sync domain : -> unit\nfn 2 a async domain : -> unit\n",
            "same lowerCamel form": "fn 1 a_b sync domain : -> unit\nfn 2 aB sync domain : -> unit\n",
            "unknown type": "fn 1 a sync domain : x Missing -> unit\n",
            "unknown module": "fn 1 a sync shop : -> unit\n",
            "pending with a signature": "fn 1 a sync domain pending : -> unit\n",
            "no signature": "fn 1 a sync domain\n",
            "sink in a synchronous function": "fn 1 a sync domain : s sink<Pair> -> unit\n",
            "sink as a result": "fn 1 a async domain : -> sink<Pair>\n",
            "C++ keyword as a name": "fn 1 a sync domain : template text -> unit\n",
        }
        for what, fns in cases.items():
            with self.subTest(what), self.assertRaises(generate.DefinitionError):
                parse_text(BASE + fns)

    def test_hash_ignores_parameter_names_but_not_types_or_ids(self):
        def hash_of(fns):
            return generate.content_hash(parse_text(BASE + fns))

        base = hash_of("fn 1 a sync domain fails : handle i64 -> text\n")
        self.assertEqual(base, hash_of("fn 1 a sync domain fails : id i64 -> text\n"))
        self.assertEqual(base, hash_of("fn 1 a sync domain fails impl : handle i64 -> text\n"))
        self.assertNotEqual(base, hash_of("fn 1 a sync domain fails : handle i32 -> text\n"))
        self.assertNotEqual(base, hash_of("fn 2 a sync domain fails : handle i64 -> text\n"))
        self.assertNotEqual(base, hash_of("fn 1 a sync domain : handle i64 -> text\n"))

    def test_the_repository_definition_parses(self):
        here = os.path.dirname(os.path.abspath(__file__))
        d = generate.parse(os.path.join(here, "..", "bridge.def"))
        self.assertEqual(len(d.functions), 500)


if __name__ == "__main__":
    unittest.main()
