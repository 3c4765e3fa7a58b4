// The Site view: the blog's settings in src/data/site.json, its navigation tabs, its theme and its custom domain.
import { drawView, injectStyle } from '../lib/draw.js';
import { KIT_STYLE_ID, SETTINGS_KIT_CSS, blockSave, clearLine, readSettings, saveOverFresh, showLoadFailure } from '../lib/settingsKit.js';
import { moveRow, navFromRows, navRows } from '../../../src/core/siteNav.js';
import { SITE_CSS, conflictText, fieldValues, formMembers, heroOf, heroOptions, keptText, siteMarkup, siteToSave, themeOf } from './siteForm.js';
import { defaultAddress, dnsPreview } from './dnsPreview.js';

export const SITE_STYLE_ID = 'siteStyle';
export const TEXT = {
  loadFailed: 'Could not load site settings.',
  blocked: 'Settings did not load, so saving is disabled. Retry loading first.',
  saving: 'Saving…',
  saved: 'Site settings saved',
  connecting: 'Writing CNAME and registering the domain…',
  connectFailed: 'Could not set the custom domain.',
  connected: 'Custom domain connected',
  checking: 'Checking GitHub Pages…',
  verifyFailed: 'Could not read the domain status from GitHub.',
  noRules: 'The domain tools did not load — check your connection, then try again.',
};
export const customNote = (n) => n + ' more tab' + (n === 1 ? '' : 's') + ' added by hand in site.json ' + (n === 1 ? 'is' : 'are') + ' kept as ' + (n === 1 ? 'it is' : 'they are') + '.';

// ctx: the screen's mount context; siteCache: the page's cached copy of the settings.
export function makeSite({ doc, win, api, toast, msg, esc, setBusy, classifyError, siteCache }) {
  const $ = (id) => doc.getElementById(id);
  // loaded: the SiteConfig the form was filled from, so a save writes only what the author changed in it
  const state = { sha: null, loaded: {}, loadFailed: false, rows: [], custom: [], loadedTheme: '', themeTouched: false, seq: 0 };
  let liveCatalogue = null;
  let liveAsked = false;

  const failureText = (err, fallback) => classifyError({ raw: err, status: err && err.status }).message || fallback;
  // Failures from api() are classified already; anything else is classified here.
  const messageOf = (err, fallback) => (err && err.kind ? err.message : failureText(err, fallback)) || fallback;
  const rules = async () => {
    try { return (await win.__studioDomain) || null; } catch { return null; }
  };

  // --- theme picker -----------------------------------------------------------------------------

  function mountPicker(selected) {
    const themes = win.__studioThemes;
    const host = $('siteThemePicker');
    const hidden = $('siteTheme');
    if (!themes || typeof themes.mountThemePicker !== 'function' || !host) {
      if (hidden) hidden.value = selected;
      return;
    }
    let mounting = true;
    const mount = (catalogue, id) => {
      mounting = true;
      try {
        themes.mountThemePicker(host, {
          catalogue, selected: id,
          onSelect: (picked) => { hidden.value = picked; if (!mounting) state.themeTouched = true; },
        });
      } finally {
        mounting = false;
      }
    };
    mount(liveCatalogue || themes.BAKED_CATALOGUE, selected);
    if (liveAsked) return;
    liveAsked = true;
    Promise.resolve(themes.fetchLiveCatalogue?.()).then((cat) => {
      if (!cat || cat === themes.BAKED_CATALOGUE || !cat.themes?.length) return;
      liveCatalogue = cat;
      if (host.isConnected && $('siteThemePicker') === host) mount(cat, state.themeTouched ? hidden.value : state.loadedTheme || hidden.value);
    }).catch(() => {});
  }

  // --- navigation rows --------------------------------------------------------------------------

  function renderNav(focus) {
    const list = $('siteNavRows');
    if (!list) return;
    list.innerHTML = state.rows.map((r, i) => {
      const h = esc(r.href);
      return '<li class="nav-row' + (r.on ? '' : ' off') + '" data-i="' + i + '">'
        + '<label class="nav-on"><input type="checkbox" data-act="on"' + (r.on ? ' checked' : '') + '> Show in nav</label>'
        + '<code>' + h + '</code>'
        + '<input type="text" class="nav-label" data-act="label" placeholder="Tab label" aria-label="Tab label for ' + h + '" value="' + esc(r.label) + '">'
        + '<div class="nav-foot"><label class="nav-primary"><input type="checkbox" data-act="primary"' + (r.primary ? ' checked' : '') + '> Primary</label>'
        + '<span class="nav-moves">'
        + '<button type="button" class="nav-move" data-act="up" aria-label="Move ' + h + ' up"' + (i === 0 ? ' disabled' : '') + '>↑</button>'
        + '<button type="button" class="nav-move" data-act="down" aria-label="Move ' + h + ' down"' + (i === state.rows.length - 1 ? ' disabled' : '') + '>↓</button>'
        + '</span></div></li>';
    }).join('');
    const note = $('siteNavCustom');
    if (note) {
      note.hidden = !state.custom.length;
      note.textContent = state.custom.length ? customNote(state.custom.length) : '';
    }
    if (focus) list.querySelector('.nav-row[data-i="' + focus.i + '"] [data-act="' + focus.act + '"]:not(:disabled)')?.focus();
  }

  function onNavEvent(e) {
    const el = e.target.closest?.('[data-act]');
    const li = el?.closest('.nav-row');
    if (!el || !li) return;
    const i = Number(li.dataset.i);
    const row = state.rows[i];
    if (!row) return;
    const act = el.dataset.act;
    if (e.type === 'input' && act === 'label') { row.label = el.value; return; }
    if (e.type === 'change' && act === 'on') { row.on = el.checked; li.classList.toggle('off', !row.on); return; }
    if (e.type === 'change' && act === 'primary') { row.primary = el.checked; return; }
    if (e.type === 'click' && (act === 'up' || act === 'down')) {
      const delta = act === 'up' ? -1 : 1;
      state.rows = moveRow(state.rows, i, delta);
      renderNav({ i: i + delta, act });
    }
  }

  // --- load and save ----------------------------------------------------------------------------

  function fill(data) {
    const values = fieldValues(data);
    for (const [id, v] of Object.entries(values)) { const el = $(id); if (el) el.value = v; }
    state.loadedTheme = typeof data.defaultTheme === 'string' ? data.defaultTheme : '';
    state.themeTouched = false;
    mountPicker(themeOf(data));
    const core = $('siteCore');
    if (core) core.innerHTML = heroOptions(heroOf(data), esc);
    const nav = navRows(data.nav);
    state.rows = nav.rows;
    state.custom = nav.custom;
    renderNav();
  }

  function setLoadFailed(failed, message) {
    state.loadFailed = failed;
    blockSave($('siteSaveBtn'), failed);
    if (failed) showLoadFailure($('siteLoadMsg'), message || TEXT.loadFailed);
    else clearLine($('siteLoadMsg'));
  }

  function draw() {
    if (!drawView(doc, 'v-site-settings', 'siteBody', siteMarkup(esc))) return false;
    injectStyle(doc, KIT_STYLE_ID, SETTINGS_KIT_CSS);
    injectStyle(doc, SITE_STYLE_ID, SITE_CSS);
    if (!$('siteBody').dataset.wired) {
      $('siteBody').dataset.wired = '1';
      const list = $('siteNavRows');
      for (const type of ['input', 'change', 'click']) list.addEventListener(type, onNavEvent);
      $('siteSaveBtn').addEventListener('click', () => saveSiteSettings());
      $('siteLoadMsg').addEventListener('click', (e) => { if (e.target.closest('[data-act="retry-load"]')) loadSiteSettings(); });
      $('siteDomain').addEventListener('input', () => renderDnsPreview());
      $('domainConnectBtn').addEventListener('click', () => saveCustomDomain());
      $('domainVerifyBtn').addEventListener('click', () => verifyCustomDomain());
    }
    return true;
  }

  // True when the settings were read; the form fills with blanks and saving stays blocked otherwise.
  async function loadSiteSettings() {
    if (!draw()) return false;
    const mine = ++state.seq;
    const save = $('siteSaveBtn');
    save.disabled = true;
    const { read, failure } = await readSettings(api, '/settings/site');
    if (mine !== state.seq) return !failure;
    const data = read && read.data && typeof read.data === 'object' ? read.data : {};
    state.sha = failure ? null : read?.sha ?? null;
    state.loaded = data;
    fill(data);
    if (failure) {
      setLoadFailed(true, messageOf(failure, TEXT.loadFailed));
    } else {
      siteCache?.remember(data);
      setLoadFailed(false);
    }
    renderDnsPreview();
    return !failure;
  }

  const formValues = () => {
    const out = {};
    for (const id of Object.keys(fieldValues({}))) out[id] = $(id)?.value ?? '';
    return out;
  };

  // The form's members as the author left them; a theme never picked stays as loaded.
  const mineNow = () => formMembers({
    values: formValues(),
    theme: state.themeTouched ? $('siteTheme').value : themeOf(state.loaded),
    core: $('siteCore').value,
    nav: navFromRows(state.rows, state.custom),
  });

  // Both sides changed a field: the form now shows the fresh file with the author's changes on it,
  // so the next Save writes those changes over it.
  function rebaseForm(fresh, shown) {
    state.loaded = fresh.data;
    state.sha = fresh.sha;
    fill(shown);
    state.themeTouched = themeOf(shown) !== themeOf(fresh.data);
    $('siteTheme').value = themeOf(shown);
  }

  async function saveSiteSettings() {
    if (!draw()) return;
    if (state.loadFailed) { msg('siteMsg', TEXT.blocked, 'err'); return; }
    const btn = $('siteSaveBtn');
    setBusy(btn, true);
    msg('siteMsg', TEXT.saving, 'busy');
    try {
      const mine = mineNow();
      const saved = await saveOverFresh(api, '/settings/site', (fresh) => {
        const plan = siteToSave(state.loaded, fresh?.data, mine, fresh?.stored ?? fresh?.data);
        const sha = fresh?.sha ?? null;
        return plan.conflicts.length ? { ...plan, fresh: { data: fresh?.data || {}, sha } } : { ...plan, body: { data: plan.data, sha } };
      });
      if (!saved.body) {
        rebaseForm(saved.fresh, saved.data);
        msg('siteMsg', conflictText(saved.conflicts, saved.theirs), 'warn');
        return;
      }
      if (await loadSiteSettings()) {
        if (saved.kept.length) msg('siteMsg', keptText(saved.kept), 'ok');
        else clearLine($('siteMsg'));
      }
      toast(TEXT.saved);
    } catch (err) {
      msg('siteMsg', messageOf(err, TEXT.loadFailed), 'err');
    } finally {
      setBusy(btn, false);
      btn.disabled = state.loadFailed;
    }
  }

  // --- custom domain ----------------------------------------------------------------------------

  async function renderDnsPreview() {
    if (!$('siteBody')) return;
    const domain = await rules();
    if (!domain) return;
    const gh = win.__studioGh;
    let repo = {};
    try { repo = gh?.repo?.() || {}; } catch {}
    const def = $('domainDefault');
    def.textContent = 'Your blog’s default address is ' + defaultAddress(domain, repo) + '. A custom domain you own can replace it.';
    const p = dnsPreview(domain, $('siteDomain').value, repo.owner);
    const hint = $('dnsHint');
    hint.hidden = !p.hint;
    hint.textContent = p.hint;
    hint.classList.toggle('bad', p.bad);
    const wrap = $('dnsWrap');
    wrap.hidden = !p.rows.length;
    $('dnsTable').tBodies[0].innerHTML = p.rows.map((r) => '<tr><td>' + esc(r.type) + '</td><td><code>' + esc(r.host) + '</code></td>'
      + '<td><code>' + esc(r.value) + '</code><span class="dns-note">' + esc(r.note) + '</span></td></tr>').join('');
    $('dnsNote').textContent = p.note;
  }

  function showResult(res) {
    const box = $('domainResult');
    const lead = res.alreadySet ? 'Domain already set ✓ CNAME confirmed for ' + res.host + '.' : 'Done ✓ ' + res.host + ' is now your blog’s custom domain.';
    box.innerHTML = '<p>' + esc(lead) + '</p><a href="' + esc(res.url) + '" target="_blank" rel="noopener">' + esc(res.url) + '</a>';
    box.hidden = false;
  }

  // The domain rules and the repository facade, or null once the status line says what is missing.
  async function domainReady(can, missing) {
    if (!draw()) return null;
    const domain = await rules();
    if (!domain) { msg('domainMsg', TEXT.noRules, 'err'); return null; }
    const gh = win.__studioGh;
    if (!domain[can](gh)) { msg('domainMsg', domain[missing], 'err'); return null; }
    return { domain, gh };
  }

  async function saveCustomDomain() {
    const ready = await domainReady('canConnect', 'NO_REPO_MESSAGE');
    if (!ready) return;
    const { domain, gh } = ready;
    const typed = $('siteDomain').value;
    if (!domain.isValidDomain(typed)) { msg('domainMsg', domain.INVALID_DOMAIN_MESSAGE, 'err'); return; }
    const btn = $('domainConnectBtn');
    setBusy(btn, true);
    $('domainResult').hidden = true;
    msg('domainMsg', TEXT.connecting, 'busy');
    try {
      const res = await domain.connectDomain(gh, typed);
      clearLine($('domainMsg'));
      showResult(res);
      const url = $('siteUrl');
      if (url && !url.value.trim()) url.value = res.url;
      toast(TEXT.connected);
    } catch (err) {
      // A refused registration already says the CNAME was committed.
      const own = err && (err.code === 'DOMAIN_NOT_REGISTERED' || err.code === 'NO_REPO' || err.status === 400);
      msg('domainMsg', own ? err.message : messageOf(err, TEXT.connectFailed), 'err');
    } finally {
      setBusy(btn, false);
    }
  }

  async function verifyCustomDomain() {
    const ready = await domainReady('canVerify', 'NO_REPO_VERIFY_MESSAGE');
    if (!ready) return;
    const { domain, gh } = ready;
    const btn = $('domainVerifyBtn');
    setBusy(btn, true);
    msg('domainMsg', TEXT.checking, 'busy');
    try {
      const status = await domain.domainStatus(gh, $('siteDomain').value);
      msg('domainMsg', status.message, status.ok ? 'ok' : 'err');
    } catch (err) {
      msg('domainMsg', messageOf(err, TEXT.verifyFailed), 'err');
    } finally {
      setBusy(btn, false);
    }
  }

  return { loadSiteSettings, saveSiteSettings, renderDnsPreview, saveCustomDomain, verifyCustomDomain, state };
}
