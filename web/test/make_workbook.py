# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
# python3 make_workbook.py FILE: a small Excel workbook of the browser test's
# own, a sheet of questions in shared strings as spreadsheet programs write
# them, one row too short to be a question.
import sys
import zipfile
from xml.sax.saxutils import escape

rows = [
    ['question', 'correct', 'wrong1', 'wrong2', 'wrong3'],
    ['Which gas do plants take in?', 'carbon dioxide', 'oxygen', 'neon', 'helium'],
    ['Which metal is liquid at room temperature?', 'mercury', 'tin', 'lead', 'zinc'],
    ['How many legs has a spider?', 'eight', 'six'],
    ['Which is the largest ocean?', 'the Pacific', 'the Atlantic', 'the Indian', 'the Arctic'],
]
strings = []
def shared(s):
    if s not in strings:
        strings.append(s)
    return strings.index(s)

sheet_rows = ''.join(
    '<row r="%d">%s</row>' % (r + 1, ''.join(
        '<c r="%s%d" t="s"><v>%d</v></c>' % (chr(65 + c), r + 1, shared(v)) for c, v in enumerate(row)))
    for r, row in enumerate(rows))
ns = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
parts = {
    '[Content_Types].xml':
        '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
        '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
        '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
        '</Types>',
    '_rels/.rels':
        '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % rel,
    'xl/workbook.xml':
        '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%s" xmlns:r="%s"><sheets>'
        '<sheet name="Science" sheetId="1" r:id="rId1"/></sheets></workbook>' % (ns, rel),
    'xl/_rels/workbook.xml.rels':
        '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>'
        '<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/></Relationships>' % (rel, rel),
    'xl/worksheets/sheet1.xml':
        '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (ns, sheet_rows),
    'xl/sharedStrings.xml':
        '<?xml version="1.0" encoding="UTF-8"?><sst xmlns="%s" count="%d" uniqueCount="%d">%s</sst>' % (
            ns, len(strings), len(strings), ''.join('<si><t>%s</t></si>' % escape(s) for s in strings)),
}
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for name, text in parts.items():
        z.writestr(zipfile.ZipInfo(name, (2026, 12, 25, 0, 0, 0)), text, zipfile.ZIP_DEFLATED)
