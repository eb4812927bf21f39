#!/usr/bin/env python3
"""Turns the text catalogues (catalogue_<lang>.json) into C++.

The English catalogue is the template: it lists every key, and for every
message with arguments an "@<key>" entry with the arguments in order, each a
[name, type] pair. Types: "integer", "real number", "number", "value", "text".
Every other catalogue gives a text for each key and nothing else.

Texts use a small part of the ICU message format: {N} prints argument N,
{N, plural, =0{...} =1{...} other{...}} picks a form by the count and
{N, select, key{...} other{...}} by the exact text of the argument.

Usage: generate_catalogues.py <out-dir> <catalogue_en.json> <catalogue_xx.json>...
Writes tovra_localizations_generated.h and one catalogue_<lang>.cpp per
catalogue, rewriting only the files whose text changed.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../..", "cmake"))
from generated_text import write_if_changed  # noqa: E402

TYPES = {
    "integer": "qint64",
    "real number": "double",
    "number": "double",
    "value": "const TovraValue&",
    "text": "const QString&",
}
NUMERIC = {"integer", "real number", "number"}
CLASS_OF = {"en": "TovraLocalizationsEn", "sw": "TovraLocalizationsSw"}


class CatalogueError(Exception):
    pass


def parse_message(text, where):
    """Parses a message into nodes: ("lit", s), ("arg", n),
    ("plural", n, [(case, nodes)]), ("select", n, [(case, nodes)])."""
    pos = 0

    def fail(msg):
        raise CatalogueError(f"{where}: {msg} at offset {pos} in {text!r}")

    def parse_nodes(inner):
        nonlocal pos
        nodes = []
        lit = []
        while pos < len(text):
            ch = text[pos]
            if ch == "}":
                if not inner:
                    fail("unbalanced '}'")
                break
            if ch == "{":
                if lit:
                    nodes.append(("lit", "".join(lit)))
                    lit = []
                nodes.append(parse_placeholder())
                continue
            lit.append(ch)
            pos += 1
        if lit:
            nodes.append(("lit", "".join(lit)))
        return nodes

    def parse_placeholder():
        nonlocal pos
        m = re.compile(r"\{\s*(\d+)\s*(?:,\s*(plural|select)\s*,\s*)?(\})?").match(text, pos)
        if not m:
            fail("bad placeholder")
        number = int(m.group(1))
        kind = m.group(2)
        if kind is None:
            if m.group(3) is None:
                fail("placeholder without a closing brace")
            pos = m.end()
            return ("arg", number)
        pos = m.end() - (1 if m.group(3) else 0)
        cases = []
        while True:
            while pos < len(text) and text[pos] == " ":
                pos += 1
            if pos < len(text) and text[pos] == "}":
                pos += 1
                break
            cm = re.compile(r"(=\d+|[A-Za-z0-9_]+)\s*\{").match(text, pos)
            if not cm:
                fail("bad case")
            case = cm.group(1)
            pos = cm.end()
            body = parse_nodes(True)
            if pos >= len(text) or text[pos] != "}":
                fail("case without a closing brace")
            pos += 1
            cases.append((case, body))
        keys = [c for c, _ in cases]
        if "other" not in keys:
            fail(f"{kind} without an 'other' case")
        if len(set(keys)) != len(keys):
            fail(f"{kind} with a repeated case")
        if kind == "plural":
            for k in keys:
                if k not in ("=0", "=1", "other"):
                    fail(f"plural case {k} (only =0, =1 and other are used)")
        return (kind, number, cases)

    nodes = parse_nodes(False)
    if pos != len(text):
        fail("trailing text")
    return nodes


def used_args(nodes, acc):
    for node in nodes:
        if node[0] != "lit":
            acc.add(node[1])
        if node[0] in ("plural", "select"):
            for _, body in node[2]:
                used_args(body, acc)
    return acc


def cpp_string(s):
    out = []
    for ch in s:
        code = ord(ch)
        if ch == '"' or ch == "\\":
            out.append("\\" + ch)
        elif 32 <= code < 127:
            out.append(ch)
        elif code <= 0xFFFF:
            out.append(f"\\u{code:04x}")
        else:
            out.append(f"\\U{code:08x}")
    return '"' + "".join(out) + '"'


def literal(s):
    return f"QStringLiteral({cpp_string(s)})"


class Emitter:
    def __init__(self, key, args):
        self.key = key
        self.args = args  # list of (name, type)
        self.lines = []
        self.temp = 0

    def arg(self, number):
        if not 1 <= number <= len(self.args):
            raise CatalogueError(f"{self.key}: no argument {{{number}}}")
        return self.args[number - 1]

    def text_of(self, number):
        name, kind = self.arg(number)
        if kind == "integer":
            return f"QString::number({name})"
        if kind == "number":
            return f"l10n_detail::numberText({name})"
        if kind == "real number":
            raise CatalogueError(f"{self.key}: argument {name} only chooses a form and is never printed")
        if kind == "value":
            return f"{name}.text()"
        return name

    def emit(self, nodes, indent):
        pad = "  " * indent
        for node in nodes:
            if node[0] == "lit":
                self.lines.append(f"{pad}r += {literal(node[1])};")
            elif node[0] == "arg":
                self.lines.append(f"{pad}r += {self.text_of(node[1])};")
            elif node[0] == "plural":
                name, kind = self.arg(node[1])
                if kind not in NUMERIC:
                    raise CatalogueError(f"{self.key}: plural on the non-numeric argument {name}")
                cases = dict(node[2])
                has_zero = "=0" in cases
                self.temp += 1
                var = f"form{self.temp}"
                self.lines.append(
                    f"{pad}const auto {var} = l10n_detail::pluralForm(static_cast<double>({name}), "
                    f"{'true' if has_zero else 'false'});")
                first = True
                for case, enum in (("=0", "zero"), ("=1", "one")):
                    if case in cases:
                        kw = "if" if first else "} else if"
                        self.lines.append(f"{pad}{kw} ({var} == l10n_detail::PluralForm::{enum}) {{")
                        self.emit(cases[case], indent + 1)
                        first = False
                if first:
                    self.emit(cases["other"], indent)
                else:
                    self.lines.append(f"{pad}}} else {{")
                    self.emit(cases["other"], indent + 1)
                    self.lines.append(f"{pad}}}")
            else:  # select
                self.temp += 1
                var = f"choice{self.temp}"
                self.lines.append(f"{pad}const QString {var} = {self.text_of_any(node[1])};")
                first = True
                for case, body in node[2]:
                    if case == "other":
                        continue
                    kw = "if" if first else "} else if"
                    self.lines.append(f"{pad}{kw} ({var} == QLatin1String({cpp_string(case)})) {{")
                    self.emit(body, indent + 1)
                    first = False
                other = dict(node[2])["other"]
                if first:
                    self.lines.append(f"{pad}static_cast<void>({var});")
                    self.emit(other, indent)
                else:
                    self.lines.append(f"{pad}}} else {{")
                    self.emit(other, indent + 1)
                    self.lines.append(f"{pad}}}")

    def text_of_any(self, number):
        name, kind = self.arg(number)
        if kind == "real number":
            return f"l10n_detail::numberText({name})"
        return self.text_of(number)


def load(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    locale = data.get("@@locale")
    if locale not in CLASS_OF:
        raise CatalogueError(f"{path}: unknown @@locale {locale!r}")
    return locale, data


def check_and_collect(template, others):
    """Returns [(key, args or None)] in the template's order; args None for
    a constant text. Checks that every catalogue has every key and prints
    every argument, and no more."""
    keys = []
    for key, value in template.items():
        if key.startswith("@"):
            continue
        if not re.fullmatch(r"[a-z][A-Za-z0-9]*", key):
            raise CatalogueError(f"English catalogue: bad key {key!r}")
        meta = template.get("@" + key)
        args = None
        if meta is not None:
            args = [tuple(a) for a in meta["args"]]
            for name, kind in args:
                if kind not in TYPES:
                    raise CatalogueError(f"{key}: unknown argument type {kind!r}")
        keys.append((key, args))
    for key in template:
        if key.startswith("@") and key != "@@locale" and key[1:] not in template:
            raise CatalogueError(f"English catalogue: {key} describes no key")
    names = {k for k, _ in keys}
    for locale, data in [("en", template)] + others:
        texts = {k for k in data if not k.startswith("@")}
        extra = sorted(texts - names)
        missing = sorted(names - texts)
        if extra or missing:
            raise CatalogueError(f"catalogue {locale}: missing keys {missing}, unknown keys {extra}")
        if locale != "en":
            meta = sorted(k for k in data if k.startswith("@") and k != "@@locale")
            if meta:
                raise CatalogueError(f"catalogue {locale}: argument lists belong to the English catalogue: {meta}")
        for key, args in keys:
            nodes = parse_message(data[key], f"{locale}.{key}")
            used = used_args(nodes, set())
            wanted = set(range(1, len(args) + 1)) if args else set()
            if used != wanted:
                raise CatalogueError(
                    f"catalogue {locale}: {key} uses arguments {sorted(used)}, expected {sorted(wanted)}")
    return keys


def declare(key, args):
    params = ", ".join(f"{TYPES[kind]} {name}" for name, kind in args)
    return f"QString {key}({params}) const"


def generate_header(keys, locales):
    out = [
        "// Generated by app/ui/l10n/generate_catalogues.py from the catalogue files. Do not edit.",
        "#pragma once",
        "",
        "#include <QString>",
        "",
        '#include "app/ui/l10n/message_args.h"',
        "",
        "namespace tovra::app::ui {",
        "",
        "// The text catalogue: one member per key. Constant texts are members",
        "// without arguments; messages take their arguments in a fixed order.",
        "class TovraLocalizations {",
        " public:",
        "  explicit TovraLocalizations(QString localeName) : localeName_(std::move(localeName)) {}",
        "  virtual ~TovraLocalizations() = default;",
        "  TovraLocalizations(const TovraLocalizations&) = delete;",
        "  TovraLocalizations& operator=(const TovraLocalizations&) = delete;",
        "",
        "  // \"en\" or \"sw\": the bare language code of the catalogue.",
        "  const QString& localeName() const { return localeName_; }",
        "",
    ]
    for key, args in keys:
        if args is None:
            out.append(f"  virtual QString {key}() const = 0;")
        else:
            out.append(f"  virtual {declare(key, args)} = 0;")
    out += [
        "",
        " private:",
        "  QString localeName_;",
        "};",
        "",
    ]
    for locale in locales:
        cls = CLASS_OF[locale]
        out += [
            f"class {cls} final : public TovraLocalizations {{",
            " public:",
            f"  {cls}() : TovraLocalizations(QStringLiteral(\"{locale}\")) {{}}",
            "",
        ]
        for key, args in keys:
            if args is None:
                out.append(f"  QString {key}() const override;")
            else:
                out.append(f"  {declare(key, args)} override;")
        out += ["};", ""]
    out += [f"inline constexpr int kTovraLocalizationKeyCount = {len(keys)};", "",
            "}  // namespace tovra::app::ui", ""]
    return "\n".join(out)


def generate_source(locale, data, keys):
    cls = CLASS_OF[locale]
    out = [
        f"// Generated by app/ui/l10n/generate_catalogues.py from catalogue_{locale}.json. Do not edit.",
        '#include "app/ui/l10n/tovra_localizations_generated.h"',
        "",
        "namespace tovra::app::ui {",
        "",
    ]
    for key, args in keys:
        nodes = parse_message(data[key], f"{locale}.{key}")
        if args is None:
            text = "".join(n[1] for n in nodes)
            out.append(f"QString {cls}::{key}() const {{ return {literal(text)}; }}")
            continue
        em = Emitter(key, args)
        em.emit(nodes, 1)
        params = ", ".join(f"{TYPES[kind]} {name}" for name, kind in args)
        out.append(f"QString {cls}::{key}({params}) const {{")
        out.append("  QString r;")
        out.extend(em.lines)
        out.append("  return r;")
        out.append("}")
    out += ["", "}  // namespace tovra::app::ui", ""]
    return "\n".join(out)




def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    out_dir = argv[1]
    catalogues = [load(p) for p in argv[2:]]
    if catalogues[0][0] != "en":
        raise CatalogueError("the English catalogue comes first")
    template = catalogues[0][1]
    keys = check_and_collect(template, catalogues[1:])
    os.makedirs(out_dir, exist_ok=True)
    write_if_changed(os.path.join(out_dir, "tovra_localizations_generated.h"),
                     generate_header(keys, [loc for loc, _ in catalogues]))
    for locale, data in catalogues:
        write_if_changed(os.path.join(out_dir, f"catalogue_{locale}.cpp"), generate_source(locale, data, keys))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except CatalogueError as e:
        print(f"generate_catalogues.py: {e}", file=sys.stderr)
        sys.exit(1)
