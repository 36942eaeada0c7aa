# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
# python3 make_document.py FILE: a small Word document of the browser test's
# own, its questions numbered and their choices lettered by a list
# definition, the right one in bold, one question with no right one.
import sys
import zipfile

W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main'
questions = [
    ('Which planet is known as the Red Planet?', ['Venus', 'Mars', 'Jupiter', 'Mercury'], 1),
    ('Which gas do plants take in?', ['oxygen', 'carbon dioxide', 'neon', 'helium'], 1),
    ('Which is the largest ocean?', ['the Atlantic', 'the Indian', 'the Arctic', 'the Pacific'], None),
    ('Which metal is liquid at room temperature?', ['mercury', 'tin', 'lead', 'zinc'], 0),
]

def paragraph(text, level, bold=False):
    run = '<w:r>%s<w:t>%s</w:t></w:r>' % ('<w:rPr><w:b/></w:rPr>' if bold else '', text)
    return ('<w:p><w:pPr><w:numPr><w:ilvl w:val="%d"/><w:numId w:val="1"/></w:numPr></w:pPr>%s</w:p>'
            % (level, run))

body = ''.join(paragraph(q, 0) + ''.join(paragraph(c, 1, i == right) for i, c in enumerate(cs))
               for q, cs, right in questions)
parts = {
    '[Content_Types].xml':
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/word/document.xml" '
        'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>',
    'word/document.xml': '<w:document xmlns:w="%s"><w:body>%s</w:body></w:document>' % (W, body),
    'word/numbering.xml':
        '<w:numbering xmlns:w="%s"><w:abstractNum w:abstractNumId="0">'
        '<w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%%1."/></w:lvl>'
        '<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="lowerLetter"/><w:lvlText w:val="%%2)"/></w:lvl>'
        '</w:abstractNum><w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>' % W,
}
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for name, text in parts.items():
        z.writestr(name, text)
