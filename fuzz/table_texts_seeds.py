#!/usr/bin/env python3
"""Seeds of the table_texts fuzz target: one input per row class, its two selector bytes
(the class's place in schema/tables/rows.txt, the order of tables::ForEachRowClass) and a
table text with a row of every cell, one of empty cells, a repeated key, an empty key, too few
cells and a number cell that is none. Usage: table_texts_seeds.py FOLDER (then tools/fuzz.sh
table_texts from FOLDER, merged with -merge=1 into fuzz/corpus/table_texts)."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "schema", "tables"))
from generate import load_schema  # noqa: E402

CELL, ROW = "\u2195", "\u22da"
VALUE = {"int": "7", "long": "9000000000", "float": "0.5", "text": "a_1"}

classes, _, _ = load_schema(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "schema", "tables"))
os.makedirs(sys.argv[1], exist_ok=True)
for index, rc in enumerate(classes.values()):
    kinds = {cell: kind for cell, _, kind, _ in rc.columns}
    full = [VALUE[kinds[c]] if c in kinds else "x" for c in range(1, rc.cell_count)]
    rows = [["1"] + full, ["2"] + [""] * len(full), ["1"] + full, [""] + full, ["3"]]
    numbers = [c for c in range(1, rc.cell_count) if kinds.get(c, "text") != "text"]
    rows += [["4"] + [("x" if c == numbers[0] else v) for c, v in enumerate(full, 1)]] if numbers else []
    text = ROW.join([CELL.join(row) for row in rows] + ["\r\n"])
    with open(os.path.join(sys.argv[1], f"seed_{index:03d}_{rc.name}"), "wb") as f:
        f.write(bytes([index // 256, index % 256]) + text.encode("utf-8"))
