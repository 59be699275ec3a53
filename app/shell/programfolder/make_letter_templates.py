#!/usr/bin/env python3
"""Writes the letter templates the program ships ("templates/Standing Order Setup.docx", "templates/Letter.docx",
"templates/Letter.odt"): word-processor documents whose bookmarks the letter merge fills. Standard library only;
the files are committed, so this runs only when a template changes:

    python3 app/shell/programfolder/make_letter_templates.py
"""
import os
import zipfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "templates")
STAMP = (2024, 1, 1, 0, 0, 0)  # fixed, so that the files come out the same every time

# A letter is a list of paragraphs; a paragraph is a list of pieces: plain text, ("bm", name) for a bookmark,
# or ("bold", text).
# The addressee's name and address (one bookmark, its empty lines left out), then the day the letter is
# written (filled in as text: a date field would show the day the letter is opened), as every letter starts.
ADDRESS_AND_DATE = [
    [("bm", "ContactAddress")],
    [],
    [("bm", "LetterDate")],
    [],
]

PLAIN_LETTER = [
    *ADDRESS_AND_DATE,
    [("bm", "Salutation"), ","],
    [],
    ["Write your letter here."],
    [],
    ["Yours sincerely,"],
    [],
    [],
    [("bm", "LandlordDisplayName")],
]

STANDING_ORDER = [
    *ADDRESS_AND_DATE,
    [("bold", "Standing Order Mandate")],
    [],
    ["To: ", ("bm", "TenantBankAddressee")],
    [],
    ["Please pay the rent below by standing order from my account until further notice."],
    [],
    [("bold", "Pay to")],
    ["Account name: ", ("bm", "LandlordDisplayName")],
    ["Bank: ", ("bm", "LandlordBank")],
    ["Sort code: ", ("bm", "LandlordBankSortCode"), "    Account number: ", ("bm", "LandlordBankAccNum")],
    [],
    [("bold", "Amount and dates")],
    ["Amount: ", ("bm", "RentAmount"), "    Paid: ", ("bm", "RentFrequency")],
    ["Last rent due: ", ("bm", "RentDue"), "    First payment under this mandate on: ...................."],
    ["Reference to quote: ...................."],
    [],
    [("bold", "From my account")],
    ["Sort code: ", ("bm", "TenantBankSortCode"), "    Account number: ", ("bm", "TenantBankAccNum")],
    [],
    [],
    ["Signed: ........................................    Date: ...................."],
]

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"


def docx_paragraph(pieces, ids):
    out = []
    for piece in pieces:
        if isinstance(piece, str):
            out.append('<w:r><w:t xml:space="preserve">%s</w:t></w:r>' % escape(piece))
        elif piece[0] == "bm":
            n = next(ids)
            out.append('<w:bookmarkStart w:id="%d" w:name="%s"/><w:bookmarkEnd w:id="%d"/>' % (n, piece[1], n))
        elif piece[0] == "bold":
            out.append('<w:r><w:rPr><w:b/><w:sz w:val="28"/></w:rPr><w:t xml:space="preserve">%s</w:t></w:r>' % escape(piece[1]))
    return "<w:p>%s</w:p>" % "".join(out)


def write_docx(path, paragraphs):
    ids = iter(range(1, 1000))
    body = "".join(docx_paragraph(p, ids) for p in paragraphs)
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<w:document xmlns:w="%s"><w:body>%s'
                '<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>'
                '<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="0"/>'
                '</w:sectPr></w:body></w:document>' % (W, body))
    styles = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
              '<w:styles xmlns:w="%s"><w:docDefaults><w:rPrDefault><w:rPr>'
              '<w:rFonts w:ascii="Arial" w:hAnsi="Arial" w:cs="Arial"/><w:sz w:val="22"/>'
              '</w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after="0" w:line="264" w:lineRule="auto"/>'
              '</w:pPr></w:pPrDefault></w:docDefaults>'
              '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>'
              '</w:styles>' % W)
    content_types = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                     '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                     '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                     '<Default Extension="xml" ContentType="application/xml"/>'
                     '<Override PartName="/word/document.xml" '
                     'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
                     '<Override PartName="/word/styles.xml" '
                     'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>'
                     '</Types>')
    rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" '
            'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" '
            'Target="word/document.xml"/></Relationships>')
    document_rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                     '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                     '<Relationship Id="rId1" '
                     'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" '
                     'Target="styles.xml"/></Relationships>')
    with zipfile.ZipFile(path, "w") as z:
        for name, data in [("[Content_Types].xml", content_types), ("_rels/.rels", rels),
                           ("word/document.xml", document), ("word/_rels/document.xml.rels", document_rels),
                           ("word/styles.xml", styles)]:
            info = zipfile.ZipInfo(name, STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data.encode("utf-8"))


def odt_paragraph(pieces):
    out = []
    for piece in pieces:
        if isinstance(piece, str):
            # Runs of spaces are written as text:s so that they do not collapse.
            text = escape(piece)
            while "  " in text:
                text = text.replace("  ", ' <text:s/>', 1)
            out.append(text)
        elif piece[0] == "bm":
            out.append('<text:bookmark text:name="%s"/>' % piece[1])
        elif piece[0] == "bold":
            out.append('<text:span text:style-name="Heading">%s</text:span>' % escape(piece[1]))
    return '<text:p text:style-name="Standard">%s</text:p>' % "".join(out)


def write_odt(path, paragraphs):
    ns = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
          'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
          'xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"')
    body = "".join(odt_paragraph(p) for p in paragraphs)
    content = ('<?xml version="1.0" encoding="UTF-8"?>\n'
               '<office:document-content %s office:version="1.2">'
               '<office:automatic-styles>'
               '<style:style style:name="Heading" style:family="text"><style:text-properties fo:font-weight="bold" fo:font-size="14pt"/></style:style>'
               '</office:automatic-styles>'
               '<office:body><office:text>%s</office:text></office:body></office:document-content>' % (ns, body))
    styles = ('<?xml version="1.0" encoding="UTF-8"?>\n'
              '<office:document-styles %s office:version="1.2"><office:styles>'
              '<style:default-style style:family="paragraph"><style:text-properties style:font-name="Arial" '
              'fo:font-family="Arial" fo:font-size="11pt"/></style:default-style>'
              '<style:style style:name="Standard" style:family="paragraph"/>'
              '</office:styles></office:document-styles>' % ns)
    manifest = ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">'
                '<manifest:file-entry manifest:full-path="/" manifest:version="1.2" '
                'manifest:media-type="application/vnd.oasis.opendocument.text"/>'
                '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
                '<manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>'
                '</manifest:manifest>')
    with zipfile.ZipFile(path, "w") as z:
        info = zipfile.ZipInfo("mimetype", STAMP)
        info.compress_type = zipfile.ZIP_STORED
        z.writestr(info, b"application/vnd.oasis.opendocument.text")
        for name, data in [("content.xml", content), ("styles.xml", styles), ("META-INF/manifest.xml", manifest)]:
            info = zipfile.ZipInfo(name, STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data.encode("utf-8"))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_docx(os.path.join(OUT, "Standing Order Setup.docx"), STANDING_ORDER)
    write_docx(os.path.join(OUT, "Letter.docx"), PLAIN_LETTER)
    write_odt(os.path.join(OUT, "Letter.odt"), PLAIN_LETTER)
