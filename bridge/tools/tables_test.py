#!/usr/bin/env python3
"""Checks of the tables' definition reader: its rules are enforced, and the
bridge records that carry a table's rows are checked against the tables."""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import generate  # noqa: E402
import tables  # noqa: E402

COMMON = "common\n  id TEXT\n  version INTEGER = 1\n  deleted_at TEXT?\n"


def parse_text(text, parser=tables.parse):
    with tempfile.NamedTemporaryFile("w", suffix=".def", delete=False) as f:
        f.write(text)
    try:
        return parser(f.name)
    finally:
        os.unlink(f.name)


class DefinitionRules(unittest.TestCase):
    def test_columns_read_as_written(self):
        items, notes = parse_text(COMMON + "table items\n  entity ItemEntity\n  copyWith isActive\n"
                                  "  common version INTEGER\n  kind TEXT = 'it''s'\n"
                                  "  is_active BOOL = 1 read-default\n  extra TEXT? json\n"
                                  "table notes\n  row-calls read\n  common\n")
        self.assertEqual([c.name for c in items.columns], ["id", "version", "deleted_at", "kind", "is_active", "extra"])
        version = items.column("version")
        self.assertEqual((version.type, version.default, version.nullable), ("INTEGER", None, False))
        self.assertEqual(items.column("kind").default, "'it''s'")
        active = items.column("is_active")
        self.assertEqual((active.sql_type, active.check, active.field, active.read_default),
                         ("INTEGER", 'CHECK ("is_active" IN (0, 1))', "isActive", True))
        self.assertTrue(items.column("extra").json and items.column("extra").nullable)
        self.assertEqual(items.copy_with, ["isActive"])
        self.assertEqual((items.row_calls, notes.row_calls), (None, "read"))

    def test_refused_definitions(self):
        cases = {
            "unknown type": "table t\n  common\n  a STRING\n",
            "unknown flag": "table t\n  common\n  a TEXT shown\n",
            "column twice": "table t\n  common\n  a TEXT\n  a TEXT\n",
            "table twice": "table t\n  common\ntable t\n  common\n",
            "no id column": "table t\n  a TEXT\n",
            "common after a column": "table t\n  id TEXT\n  common\n",
            "override of a column that is not common": "table t\n  common name TEXT\n",
            "text default without quotes": "table t\n  common\n  a TEXT = open\n",
            "real default without a point": "table t\n  common\n  a REAL = 1\n",
            "boolean default other than 0 or 1": "table t\n  common\n  a BOOL = 2\n",
            "json on a number": "table t\n  common\n  a REAL json\n",
            "read-default without a default": "table t\n  common\n  a TEXT read-default\n",
            "read-default on a nullable column": "table t\n  common\n  a TEXT? = '' read-default\n",
            "copyWith without an entity": "table t\n  copyWith a\n  common\n",
            "copyWith of a missing field": "table t\n  entity T\n  copyWith colour\n  common\n",
            "one class for two tables": "table t\n  entity T\n  common\ntable u\n  entity T\n  common\n",
            "unknown statement": "view t\n",
            "unknown row-calls access": "table t\n  row-calls write\n  common\n",
            "row-calls twice": "table t\n  row-calls read\n  row-calls none\n  common\n",
            "common block twice": "common\n  id TEXT\n",
        }
        for what, text in cases.items():
            with self.subTest(what), self.assertRaises(tables.DefinitionError):
                parse_text(COMMON + text)

    def test_bridge_records_name_columns_of_their_table(self):
        defined = parse_text(COMMON + "table items\n  common\n  unit_price REAL\n")
        bridge = "revision 1\nrecord Row{} \n  id text\n  unitPrice f64\n  shown bool\n"

        def check(header):
            records = parse_text(bridge.format(header), generate.parse).records
            tables.check_bridge_records(defined, records)

        check("")  # a record that names no table is not checked
        check(" of items except shown")
        for header in (" of items", " of things except shown"):
            with self.subTest(header), self.assertRaises(tables.DefinitionError):
                check(header)
        with self.assertRaises(generate.DefinitionError):
            check(" of items except colour")

    def test_the_repository_definition_agrees_with_the_bridge(self):
        defined = tables.parse(os.path.join(HERE, "..", "tables.def"))
        bridge = generate.parse(os.path.join(HERE, "..", "bridge.def"))
        tables.check_bridge_records(defined, bridge.records)
        self.assertTrue(any(r.table for r in bridge.records.values()))


if __name__ == "__main__":
    unittest.main()
