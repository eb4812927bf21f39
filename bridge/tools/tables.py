"""Reads the business tables' definition (bridge/tables.def).

The definition is the one description of the business tables: each table with
its columns in row order, and the app's record class of its rows. The store's
schema descriptor (generate_tables.py) and the app's entity records
(app/native/entities/gen_entities.py) are generated from what parse() returns,
so both read the same columns the same way. The grammar is described at the
top of tables.def.
"""

from __future__ import annotations

import dataclasses
import re

from generate import lower_camel

TYPES = ("TEXT", "INTEGER", "REAL", "BOOL")
ROW_CALLS = ("read", "none")  # what the row calls may do with a table only the core writes
FLAGS = ("json", "read-default")
COLUMN = re.compile(
    r"(?P<name>[a-z_][a-z0-9_]*)\s+(?P<type>[A-Z]+)(?P<nullable>\?)?"
    r"(?:\s*=\s*(?P<default>'(?:[^']|'')*'|[-+0-9.]+))?(?P<flags>(?:\s+[a-z-]+)*)")
TEXT_LITERAL = re.compile(r"'(?:[^']|'')*'")
INTEGER_LITERAL = re.compile(r"[-+]?[0-9]+")
REAL_LITERAL = re.compile(r"[-+]?[0-9]+\.[0-9]+")


class DefinitionError(Exception):
    pass


@dataclasses.dataclass
class Column:
    name: str
    type: str  # one of TYPES; BOOL is stored as INTEGER with a 0/1 check
    nullable: bool = False
    default: str | None = None  # the SQL literal written after DEFAULT
    json: bool = False  # a text that holds JSON text
    read_default: bool = False  # the record takes the default for a missing or null value

    @property
    def sql_type(self) -> str:
        return "INTEGER" if self.type == "BOOL" else self.type

    @property
    def check(self) -> str | None:
        return f'CHECK ("{self.name}" IN (0, 1))' if self.type == "BOOL" else None

    @property
    def field(self) -> str:
        """The lowerCamelCase name of the column in the app and on the bridge."""
        return lower_camel(self.name)


@dataclasses.dataclass
class Table:
    name: str
    columns: list
    entity: str | None = None  # the app's record class
    copy_with: list = dataclasses.field(default_factory=list)  # record fields copyWith may change
    row_calls: str | None = None  # one of ROW_CALLS; None: the row calls read and write the rows

    def column(self, name: str) -> Column | None:
        return next((c for c in self.columns if c.name == name), None)


def parse_column(text: str, where: str) -> Column:
    m = COLUMN.fullmatch(text)
    if not m:
        raise DefinitionError(f"{where}: cannot read the column {text!r}")
    kind, default = m["type"], m["default"]
    if kind not in TYPES:
        raise DefinitionError(f"{where}: unknown type {kind}")
    flags = m["flags"].split()
    for flag in flags:
        if flag not in FLAGS:
            raise DefinitionError(f"{where}: unknown flag {flag}")
    column = Column(m["name"], kind, bool(m["nullable"]), default, "json" in flags, "read-default" in flags)
    if default is not None:
        literal = {"TEXT": TEXT_LITERAL, "INTEGER": INTEGER_LITERAL, "REAL": REAL_LITERAL,
                   "BOOL": re.compile("[01]")}[kind]
        if not literal.fullmatch(default):
            raise DefinitionError(f"{where}: {default} is not a {kind} default")
    if column.json and kind != "TEXT":
        raise DefinitionError(f"{where}: only a TEXT column holds JSON text")
    if column.read_default and (default is None or column.nullable):
        raise DefinitionError(f"{where}: read-default needs a default and a column that is never null")
    return column


def parse(path: str) -> list:
    """The tables in definition order; raises DefinitionError naming the line."""
    common = None
    tables: list = []
    current = None  # the table, or the common block, that indented lines belong to
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].rstrip()
            if not line.strip():
                continue
            where = f"{path}:{number}"
            words = line.split()
            if raw[0] not in " \t":
                if words == ["common"]:
                    if common is not None or tables:
                        raise DefinitionError(f"{where}: the common block comes once, before the tables")
                    current = common = []
                elif words[0] == "table" and len(words) == 2:
                    if any(t.name == words[1] for t in tables):
                        raise DefinitionError(f"{where}: table {words[1]} is defined twice")
                    current = Table(words[1], [])
                    tables.append(current)
                else:
                    raise DefinitionError(f"{where}: unknown statement {line!r}")
                continue
            if current is None:
                raise DefinitionError(f"{where}: a column outside a table")
            if current is common:
                common.append(parse_column(line.strip(), where))
                continue
            table = current
            if words[0] == "entity" and len(words) == 2 and table.entity is None:
                table.entity = words[1]
            elif words[0] == "copyWith":
                table.copy_with = words[1:]
            elif words[0] == "row-calls":
                if len(words) != 2 or words[1] not in ROW_CALLS or table.row_calls is not None:
                    raise DefinitionError(f"{where}: row-calls takes one of {', '.join(ROW_CALLS)}, once")
                table.row_calls = words[1]
            elif words[0] == "common":
                if common is None or table.columns:
                    raise DefinitionError(f"{where}: the common columns come first, after the common block")
                table.columns = [dataclasses.replace(c) for c in common]
                if len(words) > 1:
                    # A common column restated on the line replaces the common one.
                    override = parse_column(" ".join(words[1:]), where)
                    index = next((i for i, c in enumerate(common) if c.name == override.name), None)
                    if index is None:
                        raise DefinitionError(f"{where}: {override.name} is not a common column")
                    table.columns[index] = override
            else:
                column = parse_column(line.strip(), where)
                if table.column(column.name) is not None:
                    raise DefinitionError(f"{where}: {table.name}.{column.name} is listed twice")
                table.columns.append(column)
    check(tables, path)
    return tables


def check(tables: list, path: str) -> None:
    classes = set()
    for table in tables:
        if table.column("id") is None:
            raise DefinitionError(f"{path}: table {table.name} has no id column, its primary key")
        if table.copy_with and table.entity is None:
            raise DefinitionError(f"{path}: table {table.name} names copyWith fields but no entity")
        if table.entity is not None:
            if table.entity in classes:
                raise DefinitionError(f"{path}: entity {table.entity} names two tables")
            classes.add(table.entity)
            fields = {c.field for c in table.columns}
            for field in table.copy_with:
                if field not in fields:
                    raise DefinitionError(f"{path}: {table.entity} copyWith names {field}, which is not a field")


def snake_case(field: str) -> str:
    """The column name of a lowerCamelCase field name."""
    return re.sub(r"[A-Z]", lambda m: "_" + m.group(0).lower(), field)


def check_bridge_records(tables: list, records: dict) -> None:
    """Each bridge record that states `of <table>` carries fields of that
    table's rows: every field not listed after `except` names a column (by its
    snake_case form). Types are the domain function's own: a money column may
    travel as text or a JS value, a JSON column as the list it holds."""
    by_name = {t.name: t for t in tables}
    problems = []
    for record in records.values():
        if record.table is None:
            continue
        table = by_name.get(record.table)
        if table is None:
            problems.append(f"record {record.name} is of {record.table}, which is not a business table")
            continue
        for field in record.fields:
            if field.name not in record.derived and table.column(snake_case(field.name)) is None:
                problems.append(f"record {record.name}: {table.name} has no column {snake_case(field.name)} "
                                f"for the field {field.name} (list a field the row does not hold after except)")
    if problems:
        raise DefinitionError("\n".join(problems))
