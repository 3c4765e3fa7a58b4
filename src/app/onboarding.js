// The set-up overlay: device sign-in or a token, a blog repository picked or created, and the AI key.
import { isNetworkError, blogUrl } from '../core/connection.js';
import { aiFieldsToSave, initialAi, keyAfterProviderChange, keyPlaceholder } from './aiChoice.js';
import { applySiteLook, generateBlogRepo, repoNameFor, templateOf } from './blogSetup.js';
import { esc, httpsOr, keepFocusInside } from './html.js';
import { OVERLAY_CSS, STYLE_ID, overlayHtml, resultHtml } from './onboardingMarkup.js';
import { GITHUB_WEB, SIGNUP_URL, pagesSettingsUrl } from './services.js';

export const OVERLAY_ID = 'byok-overlay';
export const RELOAD_DELAY_MS = 400;

export const TEXT = {
  mustConnect: 'Connect GitHub to continue — that’s where your blog is saved.',
  fillDevice: 'Connect GitHub first — sign in above, or add owner, repo and a token under Advanced.',
  fillManual: 'Fill in owner, repo and GitHub token.',
  checking: 'Checking your token…',
  offline: 'Couldn’t reach GitHub to check your token — check your connection, then try again.',
  badToken: 'That GitHub token didn’t work — check it’s correct and has contents read & write, then try again.',
  saved: 'Saved. Loading…',
  waiting: 'Waiting for you to authorise…',
  authorised: 'Authorised ✓ Loading your account…',
  signInFailed: 'Sign-in failed.',
  signInFirst: 'Sign in with GitHub first.',
  nameFirst: 'Give your blog a name.',
  noAccount: 'Could not read your GitHub account — try signing in again.',
  creating: 'Creating your blog…',
  noFreeName: 'Could not find a free name — try another.',
  settingUp: 'Setting it up…',
  createFailed: 'Could not create the blog — try again.',
  copied: 'Copied ✓',
};

const DEVICE_PAGE = GITHUB_WEB + '/login/device';

// deps: doc, win, config, github(settings) -> client, clientId, deviceAuth() -> device-flow client,
// refresh, reload, themes (optional catalogue module), tour (optional), template() -> {owner, repo}, wait, copyText,
// onClosed (the overlay went away), siteReads {tries, waitMs}.
export function makeOnboarding(deps) {
  const {
    doc, win, config, github, deviceAuth, clientId = '', refresh, themes, tour,
    reload = () => win.location.reload(),
    template = () => win.__VELLUMRY_TEMPLATE,
    wait = (ms) => new Promise((r) => setTimeout(r, ms)),
    copyText = (t) => win.navigator.clipboard.writeText(t),
    onClosed = () => win.dispatchEvent(new win.CustomEvent('studio:onboard-closed')),
    reloadDelay = RELOAD_DELAY_MS,
    siteReads = {},
    log = (...a) => win.console?.warn?.(...a),
  } = deps;

  function ensureStyle() {
    if (doc.getElementById(STYLE_ID)) return;
    const style = doc.createElement('style');
    style.id = STYLE_ID;
    style.textContent = OVERLAY_CSS;
    doc.head.appendChild(style);
  }

  function renderOnboarding() {
    if (doc.getElementById(OVERLAY_ID)) return null;
    const record = config.all();
    const ai = initialAi(record);
    const withDevice = !!String(clientId || '').trim() && typeof deviceAuth === 'function';
    const withThemes = !!(themes && typeof themes.mountThemePicker === 'function');
    ensureStyle();
    const root = doc.createElement('div');
    root.id = OVERLAY_ID;
    root.className = OVERLAY_ID;
    root.innerHTML = overlayHtml({ record, ai, withDevice, withThemes, signupUrl: SIGNUP_URL });
    doc.body.appendChild(root);

    const $ = (id) => doc.getElementById(id);
    const val = (id) => String($(id)?.value ?? '');
    const show = (id, on = true) => { const el = $(id); if (el) el.hidden = !on; };
    const say = (id, text, tone) => {
      const el = $(id);
      if (!el) return;
      el.textContent = text || '';
      el.className = 'byok-msg' + (tone ? ' ' + tone : '');
    };
    const state = { token: '' };
    const finish = () => {
      try { root.querySelector('.byok-card').focus({ preventScroll: true }); } catch {}
      return root;
    };
    const formAi = () => ({ provider: val('byok-prov'), key: val('byok-key') });
    const saveAi = () => {
      const fields = aiFieldsToSave(formAi(), config.all());
      if (Object.keys(fields).length) config.save(fields);
    };
    const savedThenReload = (id) => {
      refresh();
      say(id, TEXT.saved, 'ok');
      setTimeout(reload, reloadDelay);
    };

    // --- closing -------------------------------------------------------------------------------
    function onKey(e) {
      if (e.key === 'Escape') { e.preventDefault(); tryClose(); }
    }
    function tryClose() {
      if (!root.isConnected) return;
      if (!config.isConfigured()) {
        // said beside the × that was pressed, not at the foot of a long card
        say('byok-close-msg', TEXT.mustConnect, 'busy');
        return;
      }
      doc.removeEventListener('keydown', onKey);
      root.remove();
      try { onClosed(); } catch {}
    }
    doc.addEventListener('keydown', onKey);
    $('byok-close').addEventListener('click', tryClose);
    root.addEventListener('keydown', (e) => keepFocusInside(root, e));

    // --- AI provider ---------------------------------------------------------------------------
    $('byok-prov').addEventListener('change', () => {
      const p = val('byok-prov');
      $('byok-key').value = keyAfterProviderChange(val('byok-key'), p, config.all());
      $('byok-key').placeholder = keyPlaceholder(p);
    });

    // --- manual save ---------------------------------------------------------------------------
    $('byok-save').addEventListener('click', async () => {
      const btn = $('byok-save');
      const owner = val('byok-owner').trim();
      const repo = val('byok-repo').trim();
      const token = val('byok-token').trim();
      const branch = val('byok-branch').trim() || 'main';
      if (!owner || !repo || !token) {
        say('byok-msg', withDevice ? TEXT.fillDevice : TEXT.fillManual, 'err');
        return;
      }
      btn.disabled = true;
      say('byok-msg', TEXT.checking, 'busy');
      try {
        await github({ token }).whoami();
      } catch (err) {
        say('byok-msg', isNetworkError(err) ? TEXT.offline : TEXT.badToken, 'err');
        btn.disabled = false;
        return;
      }
      const stored = config.all();
      const patch = {
        mode: 'byok', ghOwner: owner, ghRepo: repo, ghBranch: branch, ghToken: token,
        ...aiFieldsToSave(formAi(), stored),
      };
      // A different token is no longer the device sign-in's: forget that login and method.
      if (token !== stored.ghToken) Object.assign(patch, { ghLogin: '', ghAuthMethod: '' });
      try {
        config.save(patch);
      } catch (err) {
        say('byok-msg', 'Could not save: ' + (err?.message || 'browser storage refused the write.'), 'err');
        btn.disabled = false;
        return;
      }
      savedThenReload('byok-msg');
    });

    if (!withDevice) return finish();

    // --- device sign-in ------------------------------------------------------------------------
    function showChip(login) {
      const chip = $('gh-signedin');
      chip.innerHTML = '<span class="ok" aria-hidden="true">✓</span> Signed in' + (login ? ' as <b>@' + esc(login) + '</b>' : '');
      chip.hidden = false;
      state.signedIn = true;
      show('gh-newbie', false);
      syncSave();
    }

    // Signed in, the next step is creating or picking a repository: "Save & start" belongs to the
    // token route and shows again only while its fold is open.
    const adv = root.querySelector('details.byok-adv:not(.byok-ai-fold)');
    function syncSave() {
      if (state.created) return;
      show('byok-save', !state.signedIn || !!adv?.open);
    }
    adv?.addEventListener('toggle', syncSave);

    function fillPicker(repos) {
      const sel = $('gh-repo-select');
      sel.innerHTML = '';
      for (const r of repos) {
        const o = doc.createElement('option');
        o.value = r.fullName;
        o.textContent = r.fullName;
        o.dataset.branch = r.branch || 'main';
        sel.appendChild(o);
      }
      show('gh-picker', repos.length > 0);
    }

    async function signIn() {
      const btn = $('gh-start');
      btn.disabled = true;
      say('byok-msg', '');
      show('gh-newbie', false);
      show('gh-codebox');
      say('gh-poll', TEXT.waiting, 'busy');
      try {
        const { token } = await deviceAuth().authorize({
          onCode({ userCode, verificationUri }) {
            $('gh-code').textContent = userCode || '';
            $('gh-open').href = httpsOr(verificationUri, DEVICE_PAGE);
            try { $('gh-codebox').scrollIntoView({ block: 'center', behavior: 'smooth' }); } catch {}
            try { Promise.resolve(copyText(userCode)).catch(() => {}); } catch {}
          },
        });
        say('gh-poll', TEXT.authorised, 'busy');
        state.token = token;
        const client = github({ token });
        let login = '';
        try { login = (await client.whoami())?.login || ''; } catch {}
        config.saveDeviceAuth({ token, login });
        showChip(login);
        let repos = [];
        try { repos = await client.listRepos(); } catch {}
        show('gh-codebox', false);
        show('gh-signin-cta', false);
        show('gh-create');
        fillPicker((repos || []).filter((r) => r && !r.private && r.fullName));
      } catch (err) {
        show('gh-codebox', false);
        show('gh-newbie', !state.signedIn);
        say('byok-msg', err?.message || TEXT.signInFailed, 'err');
        btn.disabled = false;
      }
    }
    $('gh-start').addEventListener('click', signIn);
    $('gh-have-account').addEventListener('click', (e) => {
      e.preventDefault();
      const btn = $('gh-start');
      btn.scrollIntoView?.({ block: 'center', behavior: 'smooth' });
      if (!btn.disabled && !$('gh-signin-cta').hidden) btn.click();
    });

    $('gh-repo-use').addEventListener('click', () => {
      const opt = $('gh-repo-select').selectedOptions[0];
      if (!opt) return;
      const [owner, ...rest] = opt.value.split('/');
      try {
        config.saveRepo({ owner, repo: rest.join('/'), branch: opt.dataset.branch || 'main' });
        saveAi();
      } catch (err) {
        say('byok-msg', 'Could not save: ' + (err?.message || 'browser storage refused the write.'), 'err');
        return;
      }
      savedThenReload('byok-msg');
    });

    // --- creating a blog -----------------------------------------------------------------------
    async function createBlog() {
      const btn = $('vy-go');
      const token = state.token || config.getGithub().token;
      if (!token) { say('vy-status', TEXT.signInFirst, 'err'); return; }
      const name = val('vy-name').trim();
      if (!name) { say('vy-status', TEXT.nameFirst, 'err'); return; }
      btn.disabled = true;
      const bare = github({ token });
      let login = '';
      try { login = (await bare.whoami())?.login || ''; } catch {}
      if (!login) {
        say('vy-status', TEXT.noAccount, 'err');
        btn.disabled = false;
        return;
      }
      say('vy-status', TEXT.creating, 'busy');
      let created;
      try {
        created = await generateBlogRepo(bare, { login, blogName: name, template: templateOf(template()) });
      } catch (err) {
        say('vy-status', err?.message ? 'Could not create the blog: ' + err.message : TEXT.createFailed, 'err');
        btn.disabled = false;
        return;
      }
      if (!created) {
        say('vy-status', TEXT.noFreeName, 'err');
        btn.disabled = false;
        return;
      }
      say('vy-status', TEXT.settingUp, 'busy');
      const url = blogUrl({ owner: created.owner, repo: created.name });
      const fresh = github({ owner: created.owner, repo: created.name, branch: created.branch, token });
      const look = { name, theme: val('vy-theme') || themes?.DEFAULT_THEME || 'observatory', core: val('vy-core'), url };
      const applied = await applySiteLook(fresh, look, { wait, ...siteReads });
      let pagesOn = false;
      try {
        await bare.enablePages({ owner: created.owner, repo: created.name });
        pagesOn = true;
      } catch (err) {
        log('Could not switch hosting on for ' + created.owner + '/' + created.name + ':', err?.message || err);
      }
      try {
        config.saveRepo({ owner: created.owner, repo: created.name, branch: created.branch });
        saveAi();
      } catch (err) {
        say('vy-status', 'Could not create the blog: ' + (err?.message || 'browser storage refused the write.'), 'err');
        btn.disabled = false;
        return;
      }
      refresh();
      try { tour?.markPending?.(); } catch {}
      show('gh-picker', false);
      const box = $('gh-create');
      box.innerHTML = resultHtml({ name, url, pagesOn, applied, pagesSettings: pagesSettingsUrl(created.owner, created.name) });
      box.hidden = false;
      // The blog is connected: the token fold and its save no longer apply; an AI key typed now still counts.
      state.created = true;
      for (const el of [adv, $('byok-save')]) if (el) el.hidden = true;
      $('vy-continue').addEventListener('click', () => {
        try { saveAi(); } catch {}
        reload();
      });
      $('vy-copy').addEventListener('click', async () => {
        try {
          await copyText(url);
          $('vy-copy').textContent = TEXT.copied;
        } catch {}
      });
      $('vy-continue').focus();
    }
    $('vy-go').addEventListener('click', createBlog);

    // --- the theme picker ----------------------------------------------------------------------
    if (withThemes) {
      const host = $('vy-theme-picker');
      const hidden = $('vy-theme');
      const mount = (catalogue) => themes.mountThemePicker(host, {
        catalogue, selected: hidden.value || themes.DEFAULT_THEME, onSelect: (id) => { hidden.value = id; },
      });
      try { mount(themes.BAKED_CATALOGUE); } catch {}
      try {
        Promise.resolve(themes.fetchLiveCatalogue?.())
          .then((cat) => { if (cat && cat !== themes.BAKED_CATALOGUE && host.isConnected) mount(cat); })
          .catch(() => {});
      } catch {}
    }

    const user = config.getGithubUser();
    if (user.login) {
      showChip(user.login);
      if (!config.isConfigured()) show('gh-create');
    }
    return finish();
  }

  return { renderOnboarding, repoNameFor };
}
