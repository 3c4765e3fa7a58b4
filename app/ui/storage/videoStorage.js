// The Video storage view's card: the author's own object store (direct S3 endpoint or upload worker).
// It reads and writes the configuration seam directly; stored secrets are never put back into a field.
import { clearLine } from '../lib/settingsKit.js';

export const TEXT = {
  secretSet: '•••• set (leave blank to keep)',
  secretEmpty: 'paste secret access key',
  workerSecretEmpty: 'paste the UPLOAD_SECRET',
  workerOff: 'Worker route turned off — uploads use the direct S3 endpoint.',
  checkFields: 'Check the fields.',
  savedWorker: 'Saved. Uploads now go through your Worker.',
  savedDirect: 'Saved. You can now upload video and image media to your R2.',
  saveFailed: 'Could not save the R2 settings',
  removed: 'R2 keys removed.',
  copied: 'CORS policy copied',
  copyFailed: 'Copy failed — select the policy and copy it by hand.',
  note: 'Note: this is a raw upload — no transcode (the clip is stored as-is). Large videos slow your blog — under ~100 MB recommended. On a UK ISP/mobile network, R2 uploads can be blocked by SNI filtering — turn on a VPN/WARP if an upload fails to connect.',
};

const FIELDS = [
  ['r2Endpoint', 'endpoint', 'S3 API endpoint', 'https://<account-id>.r2.cloudflarestorage.com', 'url'],
  ['r2Bucket', 'bucket', 'Bucket name', 'my-blog-media', 'text'],
  ['r2AccessKeyId', 'accessKeyId', 'Access key ID', '', 'text'],
  ['r2Secret', 'secretAccessKey', 'Secret access key', '', 'password'],
  ['r2PublicBase', 'publicBase', 'Public base URL', 'https://media.example.com', 'url'],
];

export const hasStorageSeam = (config) => !!config && ['getR2', 'saveR2', 'clearR2', 'getR2Worker', 'saveR2Worker', 'clearR2Worker']
  .every((m) => typeof config[m] === 'function');

// What the fields show for the stored values: everything but the two secrets, which only say whether one is kept.
export function storageView(r2 = {}, worker = {}) {
  return {
    values: { r2Endpoint: r2.endpoint || '', r2Bucket: r2.bucket || '', r2AccessKeyId: r2.accessKeyId || '', r2PublicBase: r2.publicBase || '',
      r2Secret: '', r2WorkerUrl: worker.url || '', r2WorkerSecret: '' },
    secretPlaceholder: r2.secretAccessKey ? TEXT.secretSet : TEXT.secretEmpty,
    workerSecretPlaceholder: worker.secret ? TEXT.secretSet : TEXT.workerSecretEmpty,
    useWorker: !!(worker.url || worker.secret),
  };
}

export function storageCardHtml(esc) {
  const input = ([id, , label, ph, type]) => '<label for="' + id + '">' + esc(label) + '</label>'
    + '<input id="' + id + '" type="' + type + '" autocomplete="off" spellcheck="false" autocapitalize="off" placeholder="' + esc(ph) + '">';
  return `
<section class="card" id="r2Card" aria-labelledby="h-r2" hidden>
  <h2 class="card-h" id="h-r2">Your Cloudflare R2 bucket</h2>
  <p class="sub">Clips and their posters go to your own Cloudflare R2 bucket, never into your blog's repository. Your keys stay in this browser.</p>
  <ol class="sub r2-steps">
    <li>Create a bucket and give it a public address (the bucket's public URL or a custom domain).</li>
    <li>Create an API token with object read &amp; write for that bucket, and paste its access key ID and secret below.</li>
    <li>Add the CORS policy (below) to the bucket, so this page may upload to it.</li>
  </ol>
  ${FIELDS.map(input).join('')}
  <label class="r2-check" for="r2UseWorker"><input type="checkbox" id="r2UseWorker"> Use a Worker (recommended if S3 is blocked)</label>
  <p class="sub">If direct uploads are blocked on your network, deploy the upload worker from your blog's <code>cloudflare/r2-upload-worker</code> folder and send uploads through it. The same worker also makes images for free.</p>
  <div id="r2WorkerFields" hidden>
    ${input(['r2WorkerUrl', 'url', 'Worker URL', 'https://r2-upload.<you>.workers.dev', 'url'])}
    ${input(['r2WorkerSecret', 'secret', 'Worker secret (UPLOAD_SECRET)', '', 'password'])}
  </div>
  <p class="sub r2-note" id="r2Note"></p>
  <div class="btn-row wrap-row">
    <button type="button" class="btn" id="r2SaveBtn">Save R2 keys</button>
    <button type="button" class="btn ghost" id="r2CorsBtn">Show CORS policy</button>
    <button type="button" class="btn danger" id="r2RemoveBtn">Remove</button>
  </div>
  <p class="msg" id="r2Msg" role="status" aria-live="polite"></p>
  <div id="r2Cors" hidden>
    <p class="sub">Browser uploads need a CORS policy on the bucket. Paste this at <b>Cloudflare → R2 → your bucket → Settings → CORS policy</b>:</p>
    <label for="r2CorsJson" class="sr-only">CORS policy</label>
    <textarea id="r2CorsJson" class="r2-cors" rows="12" readonly spellcheck="false"></textarea>
    <button type="button" class="btn ghost sm" id="r2CopyBtn">Copy CORS JSON</button>
  </div>
</section>`;
}

export function makeVideoStorage({ doc, win, toast, msg, zundConfirm }) {
  const $ = (id) => doc.getElementById(id);
  const config = () => (hasStorageSeam(win.__studioConfig) ? win.__studioConfig : null);
  const refresh = () => { try { win.__studioRefresh?.(); } catch {} };
  const origin = () => {
    try { return win.location.origin; } catch { return ''; }
  };

  function showWorkerFields(on) {
    const box = $('r2WorkerFields');
    if (box) box.hidden = !on;
  }

  function loadR2Settings() {
    const card = $('r2Card');
    const c = config();
    if (!card) return;
    card.hidden = !c;
    if (!c) return;
    const v = storageView(c.getR2(), c.getR2Worker());
    for (const [id, value] of Object.entries(v.values)) { const el = $(id); if (el) el.value = value; }
    $('r2Secret').placeholder = v.secretPlaceholder;
    $('r2WorkerSecret').placeholder = v.workerSecretPlaceholder;
    $('r2UseWorker').checked = v.useWorker;
    showWorkerFields(v.useWorker);
    $('r2Note').textContent = TEXT.note;
  }

  function toggleR2Worker() {
    const on = $('r2UseWorker').checked;
    showWorkerFields(on);
    const c = config();
    if (on || !c) return;
    const w = c.getR2Worker();
    if (!w.url && !w.secret) return;
    c.clearR2Worker();
    refresh();
    loadR2Settings();
    msg('r2Msg', TEXT.workerOff, 'ok');
  }

  function saveR2Settings() {
    const c = config();
    if (!c) return;
    const val = (id) => $(id)?.value ?? '';
    const useWorker = $('r2UseWorker').checked;
    try {
      const given = {};
      for (const [id, key] of FIELDS) given[key] = val(id);
      c.saveR2(given);
      if (useWorker) c.saveR2Worker({ url: val('r2WorkerUrl'), secret: val('r2WorkerSecret') });
      else c.clearR2Worker();
    } catch (err) {
      msg('r2Msg', err?.message || TEXT.saveFailed, 'err');
      return;
    }
    refresh();
    const seam = win.__studioR2;
    const check = !seam ? { ok: true, errors: [] } : useWorker
      ? seam.validateWorker({ worker: c.getR2Worker(), publicBase: c.getR2().publicBase })
      : seam.validate(c.getR2());
    loadR2Settings();
    if (!check.ok) msg('r2Msg', check.errors?.[0] || TEXT.checkFields, 'err');
    else msg('r2Msg', useWorker ? TEXT.savedWorker : TEXT.savedDirect, 'ok');
  }

  async function clearR2Settings() {
    const c = config();
    if (!c) return;
    const ok = await zundConfirm({
      title: 'Remove your storage keys?', text: 'The endpoint, keys and worker are removed from this browser. Clips already uploaded stay in your bucket.',
      okText: 'Remove', danger: true,
    });
    if (!ok) return;
    c.clearR2();
    refresh();
    loadR2Settings();
    $('r2Cors').hidden = true;
    msg('r2Msg', TEXT.removed, 'ok');
  }

  function showCorsPolicy() {
    const seam = win.__studioR2;
    if (!seam) return;
    $('r2CorsJson').value = seam.corsPolicy(origin()).json;
    $('r2Cors').hidden = false;
    clearLine($('r2Msg'));
  }

  async function copyCorsJson() {
    const box = $('r2CorsJson');
    const text = box.value;
    try {
      await win.navigator.clipboard.writeText(text);
      toast(TEXT.copied);
      return;
    } catch {}
    let copied = false;
    try {
      box.focus();
      box.select();
      copied = doc.execCommand('copy');
    } catch {}
    toast(copied ? TEXT.copied : TEXT.copyFailed);
  }

  function wire() {
    $('r2UseWorker')?.addEventListener('change', () => toggleR2Worker());
    $('r2SaveBtn')?.addEventListener('click', () => saveR2Settings());
    $('r2RemoveBtn')?.addEventListener('click', () => clearR2Settings());
    $('r2CorsBtn')?.addEventListener('click', () => showCorsPolicy());
    $('r2CopyBtn')?.addEventListener('click', () => copyCorsJson());
  }

  return { loadR2Settings, saveR2Settings, toggleR2Worker, clearR2Settings, showCorsPolicy, copyCorsJson, wire };
}
