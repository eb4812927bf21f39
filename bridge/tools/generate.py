#!/usr/bin/env python3
"""Turns the bridge definition into C++.

Usage: generate.py DEFINITION OUTPUT_DIR

The definition (bridge/bridge.def) is the one source of truth for the bridge:
every function with its id, native name, mode, module, parameters, result and
whether it can fail; every record and enum that crosses; and the encoding
revision. From it this script writes, into OUTPUT_DIR:

  records.h      the enums and record structs with their codec traits (both sides)
  argument_decoders.h  argument reading without the core, for the fuzz target
  functions.h    the function table and the content hash (both sides)
  api.h          the core functions the dispatch calls, with exact signatures (core)
  dispatch_*.cpp the core's entries and its two dispatch tables (core)
  stubs.cpp      bodies for functions whose core work is not written yet (core)
  client_calls.h, client_calls.cpp
                 the app's lowerCamelCase call wrappers, one per function (app)

Each output is a function of the parsed definition (see OUTPUTS at the end).
Files are rewritten only when their text changes, so a definition edit that
leaves an output alone does not rebuild what includes it.
"""

from __future__ import annotations

import dataclasses
import hashlib
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../..", "cmake"))
from generated_text import write_if_changed  # noqa: E402

SCALARS = {
    "bool": "bool",
    "u8": "uint8_t",
    "u16": "uint16_t",
    "i32": "int32_t",
    "i64": "int64_t",
    "f64": "double",
    "text": "std::string",
    "bytes": "std::vector<uint8_t>",
}
MODULES = {
    "domain", "workspace", "sync", "lan", "relay", "reports", "costing",
    "local_backup", "policies", "rehome", "backend", "lists", "backup",
}
FLAGS = {"fails", "impl", "pending", "reads"}
MAX_ID = 515
# Names become C++ identifiers as they are.
CPP_KEYWORDS = set("""alignas alignof and and_eq asm auto bitand bitor bool break case catch char
char8_t char16_t char32_t class compl concept const consteval constexpr constinit const_cast
continue co_await co_return co_yield decltype default delete do double dynamic_cast else enum
explicit export extern false float for friend goto if inline int long mutable namespace new
noexcept not not_eq nullptr operator or or_eq private protected public register
reinterpret_cast requires return short signed sizeof static static_assert static_cast struct
switch template this thread_local throw true try typedef typeid typename union unsigned using
virtual void volatile wchar_t while xor xor_eq""".split())


class DefinitionError(Exception):
    pass


@dataclasses.dataclass
class Type:
    kind: str  # scalar, list, opt, pair, map, sink, named, unit
    name: str = ""
    args: tuple = ()

    def __str__(self) -> str:
        if self.kind in ("scalar", "named", "unit"):
            return self.name
        return f"{self.kind}<{','.join(str(a) for a in self.args)}>"


@dataclasses.dataclass
class Field:
    name: str
    type: Type


@dataclasses.dataclass
class Record:
    name: str
    fields: list
    # `of <table>`: the business table whose rows the record carries, and the
    # fields it holds that are not columns of that table (after `except`).
    # Checked against bridge/tables.def by generate_tables.py; nothing here
    # generates from it.
    table: str | None = None
    derived: tuple = ()


@dataclasses.dataclass
class Enum:
    name: str
    members: list


@dataclasses.dataclass
class Function:
    id: int
    name: str
    mode: str  # sync or async
    module: str
    flags: set
    params: list  # of Field; None when the signature is pending
    result: Type | None
    line: int

    @property
    def fails(self) -> bool:
        return "fails" in self.flags

    @property
    def pending(self) -> bool:
        return "pending" in self.flags

    @property
    def reads(self) -> bool:
        return "reads" in self.flags

    @property
    def camel(self) -> str:
        return lower_camel(self.name)


def lower_camel(snake: str) -> str:
    """The app's form of a snake_case name: underscores dropped, later words
    capitalised."""
    head, *rest = snake.split("_")
    return head + "".join(w[:1].upper() + w[1:] for w in rest)


@dataclasses.dataclass
class Definition:
    revision: int
    enums: dict
    records: dict
    functions: list


# ---------------------------------------------------------------- parsing

def parse_type(text: str, line: int) -> Type:
    text = text.strip()
    m = re.fullmatch(r"(\w+)\s*<(.*)>", text)
    if m:
        kind, inner = m.group(1), m.group(2)
        args = tuple(parse_type(p, line) for p in split_top(inner))
        arity = {"list": 1, "opt": 1, "sink": 1, "pair": 2, "map": 2}
        if kind not in arity or len(args) != arity[kind]:
            raise DefinitionError(f"line {line}: bad type {text!r}")
        return Type(kind, args=args)
    if text in SCALARS:
        return Type("scalar", text)
    if text == "unit":
        return Type("unit", "unit")
    if re.fullmatch(r"[A-Z]\w*", text):
        return Type("named", text)
    raise DefinitionError(f"line {line}: unknown type {text!r}")


def parse(path: str) -> Definition:
    revision = None
    enums: dict = {}
    records: dict = {}
    functions: list = []
    current = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].rstrip()
            if not line.strip():
                continue
            if raw[0] in " \t":
                if current is None:
                    raise DefinitionError(f"line {number}: field outside a record")
                name, _, type_text = line.strip().partition(" ")
                check_name(name, number)
                current.fields.append(Field(name, parse_type(type_text, number)))
                continue
            current = None
            word, _, rest = line.partition(" ")
            if word == "revision":
                revision = int(rest)
            elif word == "enum":
                name, *members = rest.split()
                if not members or name in enums or name in records:
                    raise DefinitionError(f"line {number}: bad enum {name}")
                enums[name] = Enum(name, members)
            elif word == "record":
                m = re.fullmatch(r"(\w+)(?:\s+of\s+(\w+)(?:\s+except((?:\s+\w+)+))?)?", rest.strip())
                if not m:
                    raise DefinitionError(f"line {number}: bad record {rest.strip()!r}")
                name = m.group(1)
                if name in enums or name in records:
                    raise DefinitionError(f"line {number}: {name} defined twice")
                derived = tuple(m.group(3).split()) if m.group(3) else ()
                current = records[name] = Record(name, [], m.group(2), derived)
            elif word == "fn":
                functions.append(parse_function(rest, number))
            else:
                raise DefinitionError(f"line {number}: unknown statement {word!r}")
    if revision is None:
        raise DefinitionError("the definition names no encoding revision")
    definition = Definition(revision, enums, records, functions)
    check(definition)
    return definition


def parse_function(text: str, line: int) -> Function:
    head, colon, signature = text.partition(":")
    words = head.split()
    if len(words) < 4:
        raise DefinitionError(f"line {line}: a function needs id, name, mode and module")
    fid, name, mode, module, *flags = words
    flags = set(flags)
    if mode not in ("sync", "async") or module not in MODULES or not flags <= FLAGS:
        raise DefinitionError(f"line {line}: bad function header {head!r}")
    if "pending" in flags:
        if colon:
            raise DefinitionError(f"line {line}: a pending function has no signature yet")
        return Function(int(fid), name, mode, module, flags, None, None, line)
    if not colon:
        raise DefinitionError(f"line {line}: {name} has no signature (mark it pending)")
    params_text, arrow, result_text = signature.partition("->")
    if not arrow:
        raise DefinitionError(f"line {line}: {name} has no result")
    params = []
    for part in split_top(params_text):
        pname, _, ptype = part.strip().partition(" ")
        check_name(pname, line)
        params.append(Field(pname, parse_type(ptype, line)))
    return Function(int(fid), name, mode, module, flags, params, parse_type(result_text, line), line)


def check_name(name: str, line: int) -> None:
    if not re.fullmatch(r"[A-Za-z_]\w*", name) or name in CPP_KEYWORDS:
        raise DefinitionError(f"line {line}: {name!r} cannot name a field or parameter")


def split_top(text: str) -> list:
    parts, depth, start = [], 0, 0
    for i, ch in enumerate(text):
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        elif ch == "," and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:])
    return [p for p in parts if p.strip()]


def check(d: Definition) -> None:
    ids, names, camels = set(), set(), set()
    for fn in d.functions:
        if not 1 <= fn.id <= MAX_ID or fn.id in ids:
            raise DefinitionError(f"line {fn.line}: id {fn.id} is out of range or used twice")
        if fn.name in names or fn.camel in camels:
            raise DefinitionError(f"line {fn.line}: name {fn.name} is used twice")
        ids.add(fn.id)
        names.add(fn.name)
        camels.add(fn.camel)
        if fn.pending:
            continue
        if fn.reads and not (fn.mode == "async" and fn.fails and "impl" in fn.flags and fn.params
                             and fn.params[0].name == "handle" and str(fn.params[0].type) == "i64"):
            raise DefinitionError(f"line {fn.line}: a reads function is async, fails and impl, and takes "
                                  "handle i64 first")
        for p in fn.params:
            check_type(d, p.type, fn.line, argument=True)
        if any(p.type.kind == "sink" for p in fn.params) and fn.mode != "async":
            raise DefinitionError(f"line {fn.line}: only an asynchronous function takes a stream")
        if fn.result.kind != "unit":
            check_type(d, fn.result, fn.line, argument=False)
    for record in d.records.values():
        for field in record.fields:
            check_type(d, field.type, 0, argument=False)
        fields = {f.name for f in record.fields}
        for name in record.derived:
            if name not in fields:
                raise DefinitionError(f"record {record.name}: except names {name}, which is not a field")


def check_type(d: Definition, t: Type, line: int, argument: bool) -> None:
    if t.kind == "named" and t.name not in d.enums and t.name not in d.records:
        raise DefinitionError(f"line {line}: unknown type {t.name}")
    if t.kind == "sink" and not argument:
        raise DefinitionError(f"line {line}: a stream sink is only an argument")
    if t.kind == "unit":
        raise DefinitionError(f"line {line}: unit is only a result")
    for a in t.args:
        check_type(d, a, line, argument=argument and t.kind == "sink")


# ---------------------------------------------------------------- C++ helpers

def cpp(t: Type) -> str:
    if t.kind == "scalar":
        return SCALARS[t.name]
    if t.kind == "named":
        return t.name
    if t.kind == "list":
        return f"std::vector<{cpp(t.args[0])}>"
    if t.kind == "opt":
        return f"std::optional<{cpp(t.args[0])}>"
    if t.kind == "pair":
        return f"std::pair<{cpp(t.args[0])}, {cpp(t.args[1])}>"
    if t.kind == "map":
        return f"std::unordered_map<{cpp(t.args[0])}, {cpp(t.args[1])}>"
    if t.kind == "sink":
        return "std::shared_ptr<StreamSink>"
    if t.kind == "unit":
        return "void"
    raise AssertionError(t)


def api_result(fn: Function) -> str:
    value = cpp(fn.result)
    return f"Result<{value}>" if fn.fails else value


def api_params(fn: Function) -> str:
    # The handle of a reads function has a type of its own, so that a body
    # written for the other kind of function does not match its declaration.
    def param_type(i: int, p: Field) -> str:
        return "ReadHandle" if fn.reads and i == 0 else cpp(p.type)
    return ", ".join(f"{param_type(i, p)} {p.name}" for i, p in enumerate(fn.params))


def canonical(d: Definition) -> str:
    """The text the content hash stands for: everything the two sides must
    agree on, in a fixed order, and nothing about how the core implements it."""
    lines = [f"revision {d.revision}"]
    for e in sorted(d.enums.values(), key=lambda e: e.name):
        lines.append(f"enum {e.name} {' '.join(e.members)}")
    for r in sorted(d.records.values(), key=lambda r: r.name):
        lines.append(f"record {r.name} " + ",".join(f"{f.name}:{f.type}" for f in r.fields))
    for fn in sorted(d.functions, key=lambda f: f.id):
        # Parameter names are the core's own business; only their types cross.
        sig = "pending" if fn.pending else ",".join(str(p.type) for p in fn.params) + f"->{fn.result}"
        lines.append(f"fn {fn.id} {fn.name} {fn.mode} {fn.module} {'fails' if fn.fails else 'total'} {sig}")
    return "\n".join(lines) + "\n"


def content_hash(d: Definition) -> int:
    digest = hashlib.sha256(canonical(d).encode()).digest()
    return int.from_bytes(digest[:4], "little", signed=True)


def ordered_records(d: Definition) -> list:
    """Records in an order where every record follows the records it holds."""
    done, out = set(), []

    def visit(name: str, stack: tuple) -> None:
        if name in done:
            return
        if name in stack:
            raise DefinitionError(f"record {name} holds itself")
        for f in d.records[name].fields:
            for inner in named_in(f.type):
                if inner in d.records:
                    visit(inner, stack + (name,))
        done.add(name)
        out.append(d.records[name])

    for name in sorted(d.records):
        visit(name, ())
    return out


def named_in(t: Type):
    if t.kind == "named":
        yield t.name
    for a in t.args:
        yield from named_in(a)


HEADER = "// Generated by bridge/tools/generate.py from bridge/bridge.def. Do not edit.\n"


# ---------------------------------------------------------------- outputs

def emit_records(d: Definition) -> str:
    out = [HEADER, "#pragma once\n",
           "#include <cstdint>\n#include <optional>\n#include <string>\n#include <string_view>\n"
           "#include <tuple>\n#include <unordered_map>\n#include <utility>\n#include <vector>\n\n"
           '#include "bridge/codec/codec.h"\n\n',
           "namespace tovra::bridge {\n\n"]
    for e in sorted(d.enums.values(), key=lambda e: e.name):
        out.append(f"enum class {e.name} : int32_t {{ {', '.join(e.members)} }};\n")
    out.append("\n")
    for r in ordered_records(d):
        out.append(f"struct {r.name} {{\n")
        for f in r.fields:
            init = "{}" if f.type.kind in ("scalar", "named") and f.type.name not in ("text", "bytes") else ""
            out.append(f"  {cpp(f.type)} {f.name}{init};\n")
        out.append(f"  bool operator==(const {r.name}&) const = default;\n}};\n\n")
    out.append("}  // namespace tovra::bridge\n\nnamespace tovra::bridge::codec {\n\n")
    for e in sorted(d.enums.values(), key=lambda e: e.name):
        out.append(f"template <>\nstruct EnumTraits<bridge::{e.name}> {{\n"
                   f"  static constexpr std::string_view name = \"{e.name}\";\n"
                   f"  static constexpr int32_t count = {len(e.members)};\n}};\n\n")
    for r in ordered_records(d):
        members = ", ".join(f"&bridge::{r.name}::{f.name}" for f in r.fields)
        out.append(f"template <>\nstruct RecordTraits<bridge::{r.name}> {{\n"
                   f"  using fields = FieldList<{members}>;\n}};\n\n")
    out.append("}  // namespace tovra::bridge::codec\n")
    return "".join(out)


def emit_functions(d: Definition) -> str:
    out = [HEADER, "#pragma once\n",
           "#include <cstdint>\n#include <string_view>\n\n",
           "namespace tovra::bridge {\n\n",
           "enum class CallMode : uint8_t { Synchronous, Asynchronous };\n\n",
           "struct FunctionInfo {\n  int32_t id;\n  std::string_view name;\n  std::string_view camel_name;\n"
           "  CallMode mode;\n  std::string_view module;\n  bool can_fail;\n"
           "  // False while the function's parameters and result are not yet in the\n"
           "  // definition: such a call answers that the function is not available.\n"
           "  bool signature_known;\n};\n\n",
           f"inline constexpr int32_t kEncodingRevision = {d.revision};\n",
           f"// Stands for the whole definition; app and library refuse each other when it differs.\n",
           f"inline constexpr int32_t kContentHash = {content_hash(d)};\n",
           f"inline constexpr int32_t kMaxFunctionId = {MAX_ID};\n\n",
           "// Every bridge function, by id.\n",
           "inline constexpr FunctionInfo kFunctions[] = {\n"]
    for fn in sorted(d.functions, key=lambda f: f.id):
        mode = "Synchronous" if fn.mode == "sync" else "Asynchronous"
        out.append(f"    {{{fn.id}, \"{fn.name}\", \"{fn.camel}\", CallMode::{mode}, \"{fn.module}\", "
                   f"{'true' if fn.fails else 'false'}, {'false' if fn.pending else 'true'}}},\n")
    out.append("};\n\n}  // namespace tovra::bridge\n")
    return "".join(out)


def emit_api(d: Definition) -> str:
    out = [HEADER, "#pragma once\n",
           "// The core functions behind the bridge, one per function whose signature is\n"
           "// known. A body is defined with its qualified name, so that a definition that\n"
           "// does not match this declaration does not compile:\n"
           "//   Result<std::string> tovra::bridge::api::read_all(int64_t handle, std::string table) {...}\n"
           "// Functions not marked impl in the definition get a body from stubs.cpp.\n"
           "// A function marked reads takes its workspace as a ReadHandle\n"
           "// (core/bridge/read_handle.h).\n\n",
           "#include <memory>\n\n",
           '#include "bridge/generated/records.h"\n#include "core/bridge/read_handle.h"\n'
           '#include "core/bridge/result.h"\n#include "core/bridge/stream_sink.h"\n\n',
           "namespace tovra::bridge::api {\n\n"]
    for fn in sorted(d.functions, key=lambda f: f.id):
        if fn.pending:
            continue
        kind = f"{fn.mode}, {fn.module}, reads" if fn.reads else f"{fn.mode}, {fn.module}"
        out.append(f"// {fn.id} ({kind})\n{api_result(fn)} {fn.name}({api_params(fn)});\n")
    out.append("\n}  // namespace tovra::bridge::api\n")
    return "".join(out)


def emit_stubs(d: Definition) -> str:
    out = [HEADER,
           "// Functions whose core work is not written yet answer an error frame that\n"
           "// names them; they never make up a result.\n\n",
           '#include "bridge/generated/api.h"\n#include "core/bridge/fault.h"\n\n',
           "namespace tovra::bridge {\n\n"]
    for fn in sorted(d.functions, key=lambda f: f.id):
        if fn.pending or "impl" in fn.flags:
            continue
        params = ", ".join(f"{cpp(p.type)}" for p in fn.params)
        out.append(f"{api_result(fn)} api::{fn.name}({params}) {{ throw_unavailable(\"{fn.name}\"); }}\n")
    out.append("\n}  // namespace tovra::bridge\n")
    return "".join(out)


# The entries are spread over a fixed number of files so that the build
# compiles them in parallel.
DISPATCH_CHUNKS = 8


def chunk_of(fn: Function) -> int:
    return (fn.id - 1) * DISPATCH_CHUNKS // MAX_ID


def emit_dispatch_chunk(d: Definition, chunk: int) -> str:
    out = [HEADER,
           '#include "bridge/generated/api.h"\n#include "core/bridge/call.h"\n\n',
           "namespace tovra::bridge::entries {\n\n"]
    for fn in sorted(d.functions, key=lambda f: f.id):
        if chunk_of(fn) == chunk:
            out.append(emit_entry(fn))
    out.append("}  // namespace tovra::bridge::entries\n")
    return "".join(out)


def emit_dispatch_tables(d: Definition) -> str:
    out = [HEADER, '#include "core/bridge/dispatch.h"\n\n',
           "namespace tovra::bridge {\nnamespace entries {\n\n"]
    for fn in sorted(d.functions, key=lambda f: f.id):
        if fn.mode == "sync":
            out.append(f"TovraSyncResult entry_{fn.id}(uint8_t* data, int32_t capacity, int32_t length) noexcept;\n")
        else:
            out.append(f"void entry_{fn.id}(int64_t port, uint8_t* data, int32_t capacity, int32_t length) noexcept;\n")
    out.append("\n}  // namespace entries\n\n")
    sync_slots = ["nullptr"] * MAX_ID
    async_slots = ["nullptr"] * MAX_ID
    for fn in d.functions:
        (sync_slots if fn.mode == "sync" else async_slots)[fn.id - 1] = f"&entries::entry_{fn.id}"
    out.append(f"const std::array<SyncEntry, {MAX_ID}> kSyncTable = {{\n")
    out.extend(f"    {s},\n" for s in sync_slots)
    out.append("};\n\n")
    out.append(f"const std::array<AsyncEntry, {MAX_ID}> kAsyncTable = {{\n")
    out.extend(f"    {s},\n" for s in async_slots)
    out.append("};\n\n}  // namespace tovra::bridge\n")
    return "".join(out)


def emit_entry(fn: Function) -> str:
    is_sync = fn.mode == "sync"
    info = f'CallInfo{{{"std::nullopt" if is_sync else "port"}, "{fn.name}", ' \
           f'CallMode::{"Synchronous" if is_sync else "Asynchronous"}}}'
    if is_sync:
        head = f"TovraSyncResult entry_{fn.id}(uint8_t* data, int32_t capacity, int32_t length) noexcept {{\n"
        runner = "return run_sync"
    else:
        head = f"void entry_{fn.id}(int64_t port, uint8_t* data, int32_t capacity, int32_t length) noexcept {{\n"
        runner = "run_async"
    buffer = "ArgumentBuffer{data, capacity, length}"
    if fn.pending:
        return f"// {fn.id} {fn.name}\n{head}  {runner}_unavailable({info}, {buffer});\n}}\n\n"
    lines = []
    names = []
    for i, p in enumerate(fn.params):
        var = f"a{i}"
        names.append(var)
        if p.type.kind == "sink":
            lines.append(f"    auto {var} = make_stream_sink(codec::read<std::string>(r));\n")
        else:
            lines.append(f"    auto {var} = codec::read<{cpp(p.type)}>(r);\n")
    captures = ", ".join(f"{n} = std::move({n})" for n in names)
    call = f"api::{fn.name}({', '.join(f'std::move({n})' for n in names)})"
    if fn.result.kind == "unit" and not fn.fails:
        body = f"{call};\n      return codec::unit_success_frame();"
    elif fn.fails:
        body = f"return result_frame({call});"
    else:
        body = f"return codec::success_frame({call});"
    # The decoder captures nothing, so it passes as a plain function pointer
    # and the call paths are compiled once, not once per function.
    return (f"// {fn.id} {fn.name}\n{head}"
            f"  {runner}({info}, {buffer}, [](codec::Reader&{' r' if names else ''}) -> CallJob {{\n"
            + "".join(lines)
            + f"    return [{captures}]() mutable -> codec::Buffer {{\n      {body}\n    }};\n"
            + "  });\n}\n\n")


def emit_argument_decoders(d: Definition) -> str:
    """Argument decoding without the core, one reader per function: for the
    decoder fuzz target and for tools that inspect captured calls."""
    out = [HEADER, "#pragma once\n", '#include "bridge/generated/records.h"\n\n',
           "namespace tovra::bridge::arguments {\n\n"]
    known = [fn for fn in sorted(d.functions, key=lambda f: f.id) if not fn.pending]
    for fn in known:
        out.append(f"inline void read_{fn.id}([[maybe_unused]] codec::Reader& r) {{\n")
        for p in fn.params:
            # A stream sink travels as the decimal text of its port.
            t = "std::string" if p.type.kind == "sink" else cpp(p.type)
            out.append(f"  (void)codec::read<{t}>(r);\n")
        out.append("}\n")
    out.append("\nstruct ArgumentReader {\n  int32_t id;\n  void (*read)(codec::Reader&);\n};\n\n")
    out.append("// The functions whose signature is known, by id.\n")
    out.append("inline constexpr ArgumentReader kArgumentReaders[] = {\n")
    out.extend(f"    {{{fn.id}, &read_{fn.id}}},\n" for fn in known)
    out.append("};\n\n}  // namespace tovra::bridge::arguments\n")
    return "".join(out)


# ---------------------------------------------------------------- app side

# Arguments that the app passes with the same value in every call: the app's
# wrapper has no parameter for them and writes the value itself in its place
# in the wire order. Keyed by native name; each entry is (wire position, what
# is written). "absent" fits any optional and "empty" any list or map; the
# other kinds must match the parameter's type.
APP_CONSTANTS = {
    "purge_local_rows": [(3, ("enum", "PurgeReason", 0))],
    "legacy_quote_review_context": [(5, ("i64", 30))],
    "build_dashboard_reports_json": [(1, ("text", ""))],
    "build_report_json": [(1, ("text", ""))],
    "build_sales_report_bundle_by_key": [(2, ("text", "0000-01-01")), (3, ("text", "9999-12-31")),
                                         (5, ("absent",))],
    "build_stock_movement_report_json": [(1, ("absent",))],
    "filter_statement_rows_json": [(2, ("text", ""))],
    "start_lan_hub": [(3, ("absent",))],
    "command_diagnostics": [(2, ("i64", 25))],
    "pull_sync": [(1, ("bool", False))],
    "domain_normalize_doc_prefix": [(1, ("text", "POS"))],
    "domain_sales_quote_document_draft": [(2, ("absent",))],
    "domain_invoice_document_draft": [(2, ("absent",))],
    "domain_purchase_order_document_draft": [(2, ("absent",))],
    "domain_sales_order_document_draft": [(2, ("absent",)), (3, ("absent",)), (4, ("absent",))],
    "domain_build_sales_order_revision_json": [(5, ("absent",))],
    "domain_js_to_number": [(2, ("absent",))],
    "domain_pos_discount_amount": [(3, ("text", "amount"))],
    "domain_reconcile_pos_shift": [(0, ("absent",))],
    "domain_online_order_matches_filter": [(0, ("text", "active"))],
    "domain_preview_opening_stock_import_json": [(5, ("absent",))],
    "domain_preview_vivevu_books_import_json": [(3, ("bool", True))],
    "domain_preview_inflow_import_json": [(4, ("text", "create_placeholder")), (5, ("text", "current_state"))],
    "domain_build_stock_count_rows_async": [(0, ("empty",))],
    "domain_normalize_tovra_settings": [(1, ("text", ""))],
    "domain_country_settings_patch": [(1, ("bool", False))],
    "domain_wrap_item_code": [(1, ("i64", 14))],
    "domain_menu_command_id": [(2, ("absent",))],
}


# Functions the app never calls through a wrapper: start-up runs init_app itself.
APP_WITHOUT_WRAPPER = {"init_app"}


def has_app_wrapper(fn: Function) -> bool:
    return not fn.pending and fn.name not in APP_WITHOUT_WRAPPER


def app_cpp(t: Type) -> str:
    """The app's spelling of a wire type: records and enums live in
    tovra::bridge, which the app's namespace does not contain."""
    if t.kind == "named":
        return f"::tovra::bridge::{t.name}"
    if t.kind == "list":
        return f"std::vector<{app_cpp(t.args[0])}>"
    if t.kind == "opt":
        return f"std::optional<{app_cpp(t.args[0])}>"
    if t.kind == "pair":
        return f"std::pair<{app_cpp(t.args[0])}, {app_cpp(t.args[1])}>"
    if t.kind == "map":
        return f"std::unordered_map<{app_cpp(t.args[0])}, {app_cpp(t.args[1])}>"
    return cpp(t)


def cpp_text_literal(text: str) -> str:
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def constant_expression(d: Definition, t: Type, value: tuple) -> str | None:
    """The C++ expression that writes value as a t, or None when they do not fit."""
    kind = value[0]
    if kind == "absent":
        return f"{app_cpp(t)}()" if t.kind == "opt" else None
    if kind == "empty":
        return f"{app_cpp(t)}()" if t.kind in ("list", "map") else None
    if kind == "enum":
        name, index = value[1], value[2]
        if t.kind != "named" or t.name != name or name not in d.enums or index >= len(d.enums[name].members):
            return None
        return f"::tovra::bridge::{name}::{d.enums[name].members[index]}"
    if t.kind != "scalar" or t.name != kind:
        return None
    if kind == "text":
        return f"std::string({cpp_text_literal(value[1])})"
    if kind == "bool":
        return "true" if value[1] else "false"
    if kind == "i64":
        return f"int64_t{{{value[1]}}}"
    return None


def app_constants(d: Definition, fn: Function) -> dict:
    """Wire position -> C++ expression for the constants that apply to fn."""
    out = {}
    for position, value in APP_CONSTANTS.get(fn.name, []):
        if fn.pending or position >= len(fn.params):
            continue
        expr = constant_expression(d, fn.params[position].type, value)
        if expr is not None:
            out[position] = expr
    return out


def unapplied_constants(d: Definition) -> list:
    """Constants the definition does not take as written: a function that is
    missing, or a parameter whose type does not fit. The wrapper then keeps
    that parameter; generate_test.py insists this list is empty."""
    by_name = {fn.name: fn for fn in d.functions}
    missing = []
    for name, entries in APP_CONSTANTS.items():
        fn = by_name.get(name)
        applied = app_constants(d, fn) if fn else {}
        for position, value in entries:
            if position not in applied:
                missing.append((name, position, value))
    return missing


def app_signature(d: Definition, fn: Function) -> tuple:
    """(return type, parameter list, call arguments) of fn's wrapper."""
    constants = app_constants(d, fn)
    params, args = [], []
    item = None
    for i, p in enumerate(fn.params):
        if p.type.kind == "sink":
            item = p.type.args[0]
            args.append("StreamPort{}")
        elif i in constants:
            args.append(constants[i])
        else:
            ptype = app_cpp(p.type) if (p.type.kind == "scalar" and p.type.name not in ("text", "bytes")) \
                or (p.type.kind == "named" and p.type.name in d.enums) else f"const {app_cpp(p.type)}&"
            params.append(f"{ptype} {p.name}")
            args.append(p.name)
    value = "void" if fn.result.kind == "unit" else app_cpp(fn.result)
    if item is not None:
        returns = f"BridgeStream<{app_cpp(item)}>"
    elif fn.mode == "async":
        returns = f"QCoro::Task<{value}>"
    else:
        returns = value
    return returns, ", ".join(params), args, value, item


def app_spec(fn: Function) -> str:
    return f"CallSpec{{{fn.id}, \"{fn.name}\"}}"


def emit_client_calls_h(d: Definition) -> str:
    out = [HEADER, "#pragma once\n",
           "// The app's bridge calls: one wrapper per bridge function, named as the\n"
           "// native function in lowerCamelCase. A wrapper only forwards to the call\n"
           "// path (app/native/bridge/bridge_call.h): an asynchronous function answers a\n"
           "// task, a synchronous one its value, a streaming one its stream. Failures\n"
           "// are BridgeException (native error), BridgePanicException (native panic),\n"
           "// BridgeStateError (called before the bridge was started) and\n"
           "// BridgeDecodeError (a malformed answer). Functions whose signature is not\n"
           "// in the definition yet have no wrapper.\n\n",
           "#include <cstdint>\n#include <optional>\n#include <string>\n#include <unordered_map>\n"
           "#include <utility>\n#include <vector>\n\n#include <qcoro/qcorotask.h>\n\n",
           '#include "app/native/bridge/bridge_stream.h"\n#include "bridge/generated/records.h"\n\n',
           "namespace tovra::app::native {\n\n"]
    for fn in sorted(d.functions, key=lambda f: f.id):
        if not has_app_wrapper(fn):
            continue
        returns, params, _, _, _ = app_signature(d, fn)
        fails = "fails" if fn.fails else "infallible"
        out.append(f"// {fn.id} {fn.name} ({fn.mode}, {fn.module}, {fails})\n"
                   f"{returns} {fn.camel}({params});\n")
    out.append("\n}  // namespace tovra::app::native\n")
    return "".join(out)


def emit_client_calls_cpp(d: Definition) -> str:
    out = [HEADER, '#include "bridge/generated/client_calls.h"\n\n',
           '#include "app/native/bridge/bridge_call.h"\n\n',
           "namespace tovra::app::native {\n\n"]
    for fn in sorted(d.functions, key=lambda f: f.id):
        if not has_app_wrapper(fn):
            continue
        returns, params, args, value, item = app_signature(d, fn)
        call_args = ", ".join([app_spec(fn)] + args)
        if item is not None:
            body = f"return callStream<{app_cpp(item)}>({call_args});"
        elif fn.mode == "async":
            body = f"return callAsync<{value}>({call_args});"
        else:
            body = f"return callSync<{value}>({call_args});"
        out.append(f"{returns} {fn.camel}({params}) {{\n  {body}\n}}\n\n")
    out.append("}  // namespace tovra::app::native\n")
    return "".join(out)


OUTPUTS = {
    "records.h": emit_records,
    "argument_decoders.h": emit_argument_decoders,
    "functions.h": emit_functions,
    "api.h": emit_api,
    "stubs.cpp": emit_stubs,
    "dispatch_tables.cpp": emit_dispatch_tables,
    "client_calls.h": emit_client_calls_h,
    "client_calls.cpp": emit_client_calls_cpp,
}
for _chunk in range(DISPATCH_CHUNKS):
    OUTPUTS[f"dispatch_{_chunk}.cpp"] = lambda d, c=_chunk: emit_dispatch_chunk(d, c)




def main(argv: list) -> int:
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        definition = parse(argv[1])
    except DefinitionError as e:
        print(f"{argv[1]}: {e}", file=sys.stderr)
        return 1
    os.makedirs(argv[2], exist_ok=True)
    for name, emit in OUTPUTS.items():
        write_if_changed(os.path.join(argv[2], name), emit(definition))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
