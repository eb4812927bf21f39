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
            "reads, synchronous": "fn 1 a sync workspace fails impl reads : handle i64 -> text\n",
            "reads without impl": "fn 1 a async workspace fails reads : handle i64 -> text\n",
            "reads without fails": "fn 1 a async workspace impl reads : handle i64 -> text\n",
            "reads without a handle first": "fn 1 a async workspace fails impl reads : table text -> text\n",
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

    def test_a_reads_function_takes_its_workspace_as_a_read_handle(self):
        d = parse_text(BASE + "fn 1 read_all async workspace fails impl reads : handle i64, table text -> text\n"
                              "fn 2 save_row async workspace fails impl : handle i64, table text -> unit\n")
        api = generate.emit_api(d)
        self.assertIn("Result<std::string> read_all(ReadHandle handle, std::string table);", api)
        self.assertIn("Result<void> save_row(int64_t handle, std::string table);", api)
        # How the core runs a function is no part of what crosses the bridge.
        read_all = "fn 1 read_all async workspace fails impl{} : handle i64, table text -> text\n"
        self.assertEqual(generate.content_hash(parse_text(BASE + read_all.format(" reads"))),
                         generate.content_hash(parse_text(BASE + read_all.format(""))))

    def test_the_repository_definition_parses(self):
        here = os.path.dirname(os.path.abspath(__file__))
        path = os.path.join(here, "..", "bridge.def")
        d = generate.parse(path)
        with open(path, encoding="utf-8") as f:
            self.assertEqual(len(d.functions), sum(line.startswith("fn ") for line in f))


class AppWrappers(unittest.TestCase):
    def emit(self, fns):
        d = parse_text(BASE + fns)
        return generate.emit_client_calls_h(d), generate.emit_client_calls_cpp(d)

    def test_each_mode_has_its_return_form(self):
        header, source = self.emit(
            "fn 1 read_all async workspace fails : handle i64, table text -> text\n"
            "fn 2 domain_round sync domain : amount f64, kind Kind, pairs list<Pair> -> opt<Pair>\n"
            "fn 3 watch_tables async workspace fails : sink sink<Pair>, handle i64 -> unit\n"
            "fn 4 save_row async workspace fails : handle i64 -> unit\n"
            "fn 5 later sync domain pending\n"
            "fn 408 init_app async backend : -> unit\n")
        self.assertIn("QCoro::Task<std::string> readAll(int64_t handle, const std::string& table);", header)
        self.assertIn("std::optional<::tovra::bridge::Pair> domainRound(double amount, ::tovra::bridge::Kind kind, "
                      "const std::vector<::tovra::bridge::Pair>& pairs);", header)
        self.assertIn("BridgeStream<::tovra::bridge::Pair> watchTables(int64_t handle);", header)
        self.assertIn("QCoro::Task<void> saveRow(int64_t handle);", header)
        # No wrapper without a signature, and none for the start-up initialiser.
        self.assertNotIn("later", header)
        self.assertNotIn("initApp", header)
        self.assertIn('return callAsync<std::string>(CallSpec{1, "read_all"}, handle, table);', source)
        self.assertIn('return callSync<std::optional<::tovra::bridge::Pair>>(CallSpec{2, "domain_round"}, '
                      'amount, kind, pairs);', source)
        # The sink goes where the definition puts it: first.
        self.assertIn('callStream<::tovra::bridge::Pair>(CallSpec{3, "watch_tables"}, StreamPort{}, handle);',
                      source)

    def test_constant_arguments_are_written_in_place(self):
        header, source = self.emit(
            "fn 1 domain_wrap_item_code sync domain : code text, width i64 -> text\n"
            "fn 2 domain_menu_command_id sync domain : prefix text, item text, variant opt<text> -> text\n"
            "fn 3 domain_normalize_doc_prefix sync domain fails : prefix text, fallback text -> text\n")
        self.assertIn("std::string domainWrapItemCode(const std::string& code);", header)
        self.assertIn("code, int64_t{14});", source)
        self.assertIn("std::string domainMenuCommandId(const std::string& prefix, const std::string& item);", header)
        self.assertIn("prefix, item, std::optional<std::string>());", source)
        self.assertIn('prefix, std::string("POS"));', source)

    def test_a_constant_that_does_not_fit_keeps_the_parameter(self):
        d = parse_text(BASE + "fn 1 domain_wrap_item_code sync domain : code text, width text -> text\n")
        self.assertIn("const std::string& width", generate.emit_client_calls_h(d))
        self.assertIn(("domain_wrap_item_code", 1, ("i64", 14)), generate.unapplied_constants(d))

    def test_every_constant_applies_to_the_repository_definition(self):
        here = os.path.dirname(os.path.abspath(__file__))
        d = generate.parse(os.path.join(here, "..", "bridge.def"))
        self.assertEqual(generate.unapplied_constants(d), [])


if __name__ == "__main__":
    unittest.main()
