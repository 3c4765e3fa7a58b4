// The open post's conversation record on the page: the per-id write queue it shares with the untitled
// slot, the debounced save, flushing before a read, loading, moving to a reserved slug, post tokens.
import { createThread } from '../../../../src/core/thread.js';

export const SAVE_MS = 800;
export const FAIL_TOAST_MS = 15000;
export const FAIL_TEXT = 'Couldn’t save the conversation — it will retry on the next change.';
export const LEFT_TEXT = 'You left the post, so the reply was not kept. Ask again anytime.';

const path = (id) => '/thread/' + encodeURIComponent(id);

// The record's JSON as written: the typing bubble never leaves the page.
export function threadWire(record) {
  const turns = (record?.turns || []).filter((t) => t && !t.typing && t.id !== 'pending');
  return JSON.stringify({ ...record, turns });
}

// An answer lands only on the post it was asked for, while the editor shows it.
export const threadReplyKept = (reqToken, curToken, editorOpen) => !!editorOpen && reqToken === curToken;

export const isQuotaError = (err) => {
  const code = err?.code;
  if (code === 22 || code === 1014 || code === '22' || code === '1014') return true;
  return /quota/i.test(String(err?.detail || '')) || /quota/i.test(String(err?.message || ''));
};

// The failure report: storage full raises the app's event, anything else a rate-limited toast.
export function makeFailureReport({ win, toast, now = Date.now }) {
  let last = -Infinity;
  return (err) => {
    if (isQuotaError(err)) {
      try { win.dispatchEvent(new win.CustomEvent('studio:storage-full')); } catch {}
      return;
    }
    const t = now();
    if (t - last < FAIL_TOAST_MS) return;
    last = t;
    toast(FAIL_TEXT);
  };
}

// api: the router helper; queue(id, unit): the editor's per-id queue; getMode(): 'chat' or 'doc';
// onLoaded({record, stored}): a load finished for the id still open.
export function makeThreadStore({ api, queue, timers = globalThis, getMode = () => 'doc', onLoaded = () => {}, report = () => {} }) {
  const st = {
    record: createThread(), id: null, saveT: null, req: 0, scratchSeq: 0, scratchSeqSaved: 0, token: 1,
  };

  const mint = () => { st.token += 1; return st.token; };

  const putUnit = (id, rec) => async () => {
    const seq = rec === st.record ? st.scratchSeq : null;
    await api(path(id), { method: 'PUT', body: threadWire(rec) });
    if (seq != null && seq > st.scratchSeqSaved) st.scratchSeqSaved = seq;
    return true;
  };

  function saveNow() {
    if (!st.id) return Promise.resolve(false);
    const id = st.id;
    const rec = st.record;
    rec.mode = getMode();
    return queue(id, putUnit(id, rec));
  }

  function cancelPending() {
    if (!st.saveT) return false;
    timers.clearTimeout(st.saveT);
    st.saveT = null;
    return true;
  }

  function save() {
    cancelPending();
    st.saveT = timers.setTimeout(() => {
      st.saveT = null;
      saveNow().catch(report);
    }, SAVE_MS);
  }

  async function flush() {
    if (cancelPending() && st.id) {
      try { await saveNow(); } catch (err) { report(err); }
    }
    // a no-op unit runs after every unit queued before it
    while (st.id) {
      const id = st.id;
      await queue(id, () => {});
      if (st.id === id) break;
    }
  }

  async function load(id) {
    mint();
    await flush();
    st.scratchSeqSaved = st.scratchSeq;
    st.id = id;
    st.record = createThread();
    const n = ++st.req;
    await queue(id, () => {});
    let got;
    try { got = await api(path(id)); } catch { got = null; }
    if (n !== st.req || st.id !== id) return false;
    if (got && Array.isArray(got.turns)) {
      st.record = { ...got, scratch: Array.isArray(got.scratch) ? got.scratch : [] };
      onLoaded({ record: st.record, stored: true });
    } else {
      onLoaded({ record: st.record, stored: false });
    }
    return true;
  }

  // A new post: a fresh record with no durable id; pending saves of the outgoing one still land.
  function fresh() {
    mint();
    const out = flush();
    st.req += 1;
    st.scratchSeqSaved = st.scratchSeq;
    st.id = null;
    st.record = createThread();
    return out;
  }

  async function migrate(fromId, toId) {
    if (!fromId || fromId === toId) {
      st.id = toId;
      return true;
    }
    st.id = toId;
    cancelPending();
    const rec = st.record;
    rec.mode = getMode();
    const copied = await queue(fromId, async () => {
      for (let attempt = 0; attempt < 2; attempt += 1) {
        try {
          await queue(toId, putUnit(toId, rec));
          return true;
        } catch (err) {
          report(err);
        }
      }
      return false;
    });
    if (!copied) return false;
    try { await queue(fromId, () => api(path(fromId), { method: 'DELETE' })); } catch {}
    return true;
  }

  // What a reserved slug does with the record: untitled moves, none takes the slug, a slug stays.
  function onSlug(slug) {
    if (st.id === '__untitled__') return migrate('__untitled__', slug);
    if (st.id == null) {
      st.id = slug;
      return saveNow().catch(report);
    }
    return Promise.resolve(false);
  }

  const setId = (id) => { st.id = id; };
  const pending = () => st.scratchSeq > st.scratchSeqSaved;

  return { st, mint, save, saveNow, flush, load, fresh, migrate, onSlug, setId, pending, cancelPending };
}
