// Small real documents for the import tests: a Word file (a zip of XML parts, stored uncompressed)
// and a one-page PDF with a correct cross-reference table. `node test/support/doc-fixtures.js DIR`
// writes sample.docx and sample.pdf into DIR.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { crc32 } from 'node:zlib';
import { TINY_PNG } from './ai-standins.js';

// A zip archive of {name: text or Buffer}, every entry stored.
export function zip(files) {
  const locals = [];
  const centrals = [];
  let offset = 0;
  for (const [name, content] of Object.entries(files)) {
    const data = Buffer.isBuffer(content) ? content : Buffer.from(content, 'utf8');
    const nameBuf = Buffer.from(name, 'utf8');
    const crc = crc32(data);
    // the same fields sit 2 bytes further on in the central directory than in the local header
    const header = (size, signature, at) => {
      const b = Buffer.alloc(size);
      b.writeUInt32LE(signature, 0);
      b.writeUInt16LE(20, 4);
      b.writeUInt32LE(crc, 14 + at);
      b.writeUInt32LE(data.length, 18 + at);
      b.writeUInt32LE(data.length, 22 + at);
      b.writeUInt16LE(nameBuf.length, 26 + at);
      return b;
    };
    const local = header(30, 0x04034b50, 0);
    const central = header(46, 0x02014b50, 2);
    central.writeUInt16LE(20, 6);
    central.writeUInt32LE(offset, 42);
    locals.push(local, nameBuf, data);
    centrals.push(central, nameBuf);
    offset += local.length + nameBuf.length + data.length;
  }
  const dir = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(Object.keys(files).length, 8);
  end.writeUInt16LE(Object.keys(files).length, 10);
  end.writeUInt32LE(dir.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, dir, end]);
}

const W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main';
const R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships';
const esc = (s) => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const run = (text, { bold, italic } = {}) => '<w:r>' + (bold || italic ? '<w:rPr>' + (bold ? '<w:b/>' : '') + (italic ? '<w:i/>' : '') + '</w:rPr>' : '')
  + '<w:t xml:space="preserve">' + esc(text) + '</w:t></w:r>';
const para = (runs, style) => '<w:p>' + (style ? '<w:pPr><w:pStyle w:val="' + style + '"/></w:pPr>' : '') + runs.join('') + '</w:p>';
const cell = (text) => '<w:tc><w:p>' + run(text) + '</w:p></w:tc>';
const picture = '<w:p><w:r><w:drawing><wp:inline xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing">'
  + '<wp:extent cx="9525" cy="9525"/><wp:docPr id="1" name="Dot" descr="A single dot"/>'
  + '<a:graphic xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">'
  + '<pic:pic xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:nvPicPr><pic:cNvPr id="1" name="dot.png"/><pic:cNvPicPr/></pic:nvPicPr>'
  + '<pic:blipFill><a:blip r:embed="rIdImg"/></pic:blipFill><pic:spPr/></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>';

// The sample Word document: a title, a heading, a paragraph with bold and italic, a table and a picture;
// `parts` replaces parts of the package by name.
export function sampleDocx(parts = {}) {
  const body = [
    para([run('Kiln notes')], 'Heading1'),
    para([run('Firing')], 'Heading2'),
    para([run('Wood ash gives a '), run('runny', { bold: true }), run(' glaze at '), run('cone 10', { italic: true }), run(' & above.')]),
    '<w:tbl><w:tr>' + cell('Cone') + cell('Colour') + '</w:tr><w:tr>' + cell('6') + cell('Amber') + '</w:tr><w:tr>' + cell('10') + cell('Green | grey') + '</w:tr></w:tbl>',
    picture,
  ].join('');
  const styles = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:styles xmlns:w="' + W + '">'
    + '<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/></w:style>'
    + '<w:style w:type="paragraph" w:styleId="Heading2"><w:name w:val="heading 2"/></w:style></w:styles>';
  return zip({
    '[Content_Types].xml': '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
      + '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>'
      + '<Default Extension="png" ContentType="image/png"/>'
      + '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
      + '<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/></Types>',
    '_rels/.rels': '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
      + '<Relationship Id="rId1" Type="' + R + '/officeDocument" Target="word/document.xml"/></Relationships>',
    'word/_rels/document.xml.rels': '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
      + '<Relationship Id="rIdStyles" Type="' + R + '/styles" Target="styles.xml"/><Relationship Id="rIdImg" Type="' + R + '/image" Target="media/dot.png"/></Relationships>',
    'word/document.xml': '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="' + W + '" xmlns:r="' + R + '"><w:body>' + body + '</w:body></w:document>',
    'word/styles.xml': styles,
    'word/media/dot.png': Buffer.from(TINY_PNG, 'base64'),
    ...parts,
  });
}

// A one-page PDF that says `text` in Helvetica, with byte-exact offsets in its cross-reference table.
export function samplePdf(text = 'Kiln notes: wood ash gives a runny glaze.') {
  const stream = 'BT /F1 18 Tf 72 720 Td (' + text.replace(/[\\()]/g, '\\$&') + ') Tj ET';
  const objects = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>',
    '<< /Length ' + stream.length + ' >>\nstream\n' + stream + '\nendstream',
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
  ];
  let out = '%PDF-1.4\n';
  const offsets = [];
  objects.forEach((body, i) => {
    offsets.push(out.length);
    out += (i + 1) + ' 0 obj\n' + body + '\nendobj\n';
  });
  const xref = out.length;
  out += 'xref\n0 ' + (objects.length + 1) + '\n0000000000 65535 f \n' + offsets.map((o) => String(o).padStart(10, '0') + ' 00000 n \n').join('');
  out += 'trailer\n<< /Size ' + (objects.length + 1) + ' /Root 1 0 R >>\nstartxref\n' + xref + '\n%%EOF\n';
  return Buffer.from(out, 'latin1');
}

if (import.meta.url === 'file://' + process.argv[1]) {
  const dir = process.argv[2] || '.';
  writeFileSync(join(dir, 'sample.docx'), sampleDocx());
  writeFileSync(join(dir, 'sample.pdf'), samplePdf());
}
