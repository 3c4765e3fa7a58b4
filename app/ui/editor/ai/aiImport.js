// Import of a Word or PDF file as blocks: Word files are read on the device, PDFs by the AI reader.
// The blocks are appended only to the post that was open when the file was picked.

export const DOC_TYPES = new Set(['heading', 'text', 'quote', 'divider', 'image', 'raw', 'table']);
export const WORD_MIME = 'application/vnd.openxmlformats-officedocument.wordprocessingml.document';
const SETTINGS_WORDS = ['key configured', 'settings → ai', 'no provider', 'cannot read', 'not configured', 'capab'];

// 'docx', 'pdf' or null, from the file's name or type.
export function documentKind(file) {
  const name = String(file?.name || '').toLowerCase();
  const type = String(file?.type || '');
  if (name.endsWith('.docx') || type === WORD_MIME) return 'docx';
  if (name.endsWith('.pdf') || type === 'application/pdf') return 'pdf';
  return null;
}

const plural = (n) => n + ' block' + (n === 1 ? '' : 's');

function readBase64(win, file) {
  return new Promise((resolve, reject) => {
    const r = new win.FileReader();
    r.onload = () => {
      const url = String(r.result || '');
      const m = /^data:([^;,]*)[^,]*,(.*)$/s.exec(url);
      resolve(m ? { data: m[2], mimeType: m[1] || file.type } : { data: '', mimeType: file.type });
    };
    r.onerror = () => reject(new Error('Could not read that file.'));
    r.readAsDataURL(file);
  });
}

export function installAiImport(ed, kit) {
  const { h, win, api, toast } = ed;
  const sheet = ed.surfaces.sheet({ id: 'aiDocSheet', title: 'Import a document' });
  const input = h('input', { type: 'file', id: 'aiDocFile', hidden: true, accept: '.docx,.pdf,' + WORD_MIME + ',application/pdf' });
  const pick = h('button', { type: 'button', class: 'btn', id: 'aiDocPick', text: '⬆ Import .docx / .pdf' });
  const line = h('p', { class: 'msg ai-msg', id: 'aiDocMsg', role: 'status', hidden: true });
  // the drop zone also opens the file chooser; the button below is its keyboard way
  const drop = h('div', { class: 'be-drop ai-drop', id: 'aiDocDrop', onclick: () => input.click() },
    h('b', { text: 'Drop a Word or PDF file here' }),
    h('span', { class: 'sub', text: 'Word files are read on this device; PDFs are read by your AI provider.' }));
  sheet.body.append(drop, input, line, h('div', { class: 'btn-row md-acts' }, pick));
  pick.addEventListener('click', () => input.click());
  input.addEventListener('change', () => { if (input.files?.[0]) importDocument(input.files[0]); });
  drop.addEventListener('dragover', (e) => { e.preventDefault(); drop.classList.add('over'); });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (e) => {
    e.preventDefault();
    drop.classList.remove('over');
    const f = e.dataTransfer?.files?.[0];
    if (f) importDocument(f);
  });

  let running = false;
  // the line when the sheet shows it, else a toast: an import never ends unsaid
  const tell = (text, kind = 'ok', opts = {}) => {
    if (sheet.isOpen) kit.say(line, text, kind, opts);
    else if (kind !== 'busy') toast(text);
  };

  function openDocImport() {
    ed.surfaces.closeAll();
    if (!running) kit.say(line, '');
    sheet.open();
  }

  async function importDocument(file) {
    if (running) return;
    const kind = documentKind(file);
    if (!kind) { tell('Only .docx or .pdf files can be imported.', 'err'); input.value = ''; return; }
    const bound = kit.bind();
    running = true;
    pick.disabled = true;
    tell(kind === 'docx' ? 'Reading your Word document…' : 'Reading the PDF (AI vision)…', 'busy');
    try {
      const { data, mimeType } = await readBase64(win, file);
      const answer = await api('/ai/read-document', { method: 'POST', body: { fileBase64: data, mimeType: mimeType || file.type, name: file.name } });
      if (!bound.postOpen()) { tell('The document was read after you left that post — nothing was added.', 'err'); return; }
      const got = Array.isArray(answer?.blocks) ? answer.blocks : Array.isArray(answer?.doc?.blocks) ? answer.doc.blocks : [];
      const blocks = got.filter((b) => b && DOC_TYPES.has(b.type)).map((b) => ({ ...b, id: ed.mkId() }));
      if (!blocks.length) { tell('No usable content found in that document.', 'err'); return; }
      ed.pushHistory();
      ed.state.doc.blocks.push(...blocks);
      ed.renderBlocks();
      ed.markDirty();
      const notes = String(answer?.notes || '').trim();
      tell('Imported ' + plural(blocks.length) + '.' + (notes ? ' ' + notes : ''), notes ? 'warn' : 'ok');
      if (sheet.isOpen) toast('Imported ' + plural(blocks.length));
    } catch (err) {
      const { text } = kit.explain(err);
      const low = text.toLowerCase();
      tell(text, 'err', { settings: kit.isNoKey(err) || SETTINGS_WORDS.some((w) => low.includes(w)) });
    } finally {
      running = false;
      pick.disabled = false;
      input.value = '';
    }
  }

  return { openDocImport, importDocument };
}
