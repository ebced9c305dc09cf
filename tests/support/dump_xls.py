"""Prints an .xls file as JSON, as xlrd reads it: every sheet's name, cells with their
xlrd type, the column widths, each cell's number format string and whether it wraps,
whether the sheet is selected and the one shown, the rows and columns frozen, and the rows of a height of
their own with that height in twentieths of a point."""
import json
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheets = []
for sheet in book.sheets():
    cells = []
    for r in range(sheet.nrows):
        row = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            xf = book.xf_list[cell.xf_index]
            row.append({
                "type": cell.ctype,
                "value": cell.value,
                "format": book.format_map[xf.format_key].format_str,
                "wrapped": bool(xf.alignment.text_wrapped),
            })
        cells.append(row)
    widths = {str(c): info.width for c, info in sheet.colinfo_map.items()}
    sheets.append({
        "name": sheet.name,
        "cells": cells,
        "widths": widths,
        "selected": bool(sheet.sheet_selected),
        "shown": bool(sheet.sheet_visible),
        "frozen": bool(sheet.panes_are_frozen),
        "frozenRows": sheet.horz_split_pos,
        "frozenColumns": sheet.vert_split_pos,
        "heights": {str(r): info.height for r, info in sheet.rowinfo_map.items()
                    if info.height_mismatch},
    })
# One write of what the C encoder makes: json.dump would encode in Python, piece by
# piece, and take seconds for a sheet of a thousand rows.
sys.stdout.write(json.dumps({"sheets": sheets}, ensure_ascii=False))
