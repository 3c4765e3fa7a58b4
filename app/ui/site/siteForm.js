// The Site view's form: its markup, the fields it owns in site.json, and site.json rebuilt from them.
import { DEFAULT_HERO, HERO_FIGURES } from '../../../src/app/onboardingMarkup.js';
import { DEFAULT_THEME } from '../../../src/core/themeCatalogue.js';
import { navFromRows, navRows } from '../../../src/core/siteNav.js';
import { rebaseFields } from '../../../src/core/settingsMerge.js';
import { isPlainObject } from '../../../src/core/repoJson.js';

// [field id, site.json path, label, placeholder, input type]
export const TEXT_FIELDS = [
  ['siteName', 'name', 'Site name', 'e.g. Second Breakfast', 'text'],
  ['siteMasthead', 'masthead', 'Masthead (blog title)', 'Shown at the top of every page', 'text'],
  ['siteTagline', 'tagline', 'Tagline', 'One line under the masthead', 'text'],
  ['siteRole', 'role', 'Byline / role', 'Shown under your name on social cards', 'text'],
  ['siteDescription', 'description', 'Description', 'Used for search engines and social cards', 'text'],
  ['siteUrl', 'url', 'Site URL', 'https://blog.example.com', 'url'],
];
export const SOCIAL_FIELDS = [
  ['siteLinkedin', 'socials.linkedin', 'LinkedIn', 'https://www.linkedin.com/in/you', 'url'],
  ['siteInstagram', 'socials.instagram', 'Instagram', 'https://www.instagram.com/you', 'url'],
  ['siteGithub', 'socials.github', 'GitHub', 'https://github.com/you', 'url'],
];
export const FORM_FIELDS = [
  ['siteNewsletter', 'newsletter.endpoint', 'Newsletter endpoint', 'https://…', 'url'],
  ['siteContact', 'contact.endpoint', 'Contact endpoint', 'https://…', 'url'],
];
const ALL_FIELDS = [...TEXT_FIELDS, ...SOCIAL_FIELDS, ...FORM_FIELDS];

const text = (v) => (typeof v === 'string' ? v : v == null ? '' : String(v));
const pathValue = (data, path) => path.split('.').reduce((o, k) => (o && typeof o === 'object' ? o[k] : undefined), data);

// Field id -> the text it shows for a SiteConfig (missing values empty).
export function fieldValues(data = {}) {
  const out = {};
  for (const [id, path] of ALL_FIELDS) out[id] = text(pathValue(data, path));
  return out;
}

export const themeOf = (data = {}) => text(data.defaultTheme) || DEFAULT_THEME;
export const heroOf = (data = {}) => text(data.core) || DEFAULT_HERO;

// The members of site.json the form owns, by path.
export const FORM_PATHS = [...ALL_FIELDS.map((f) => f[1]), 'defaultTheme', 'core', 'nav'];
const PATH_LABEL = Object.fromEntries([...ALL_FIELDS.map(([, path, label]) => [path, label]),
  ['defaultTheme', 'Blog theme'], ['core', 'Hero figure'], ['nav', 'Pages & tabs']]);
const TEXT_PATHS = new Set(ALL_FIELDS.map((f) => f[1]));

// Path -> the value the form writes. form: {values, theme, core, nav} as the form holds them.
export function formMembers({ values = {}, theme, core, nav }) {
  const out = {};
  for (const [id, path] of ALL_FIELDS) out[path] = text(values[id]).trim();
  return Object.assign(out, { defaultTheme: theme, core, nav });
}

// What the form writes for a SiteConfig nobody touched in it.
export function shownMembers(data = {}) {
  const { rows, custom } = navRows(data.nav);
  return formMembers({ values: fieldValues(data), theme: themeOf(data), core: heroOf(data), nav: navFromRows(rows, custom) });
}

function setPath(data, path, value) {
  const [head, leaf] = path.split('.');
  if (!leaf) { data[head] = value; return; }
  data[head] = { ...(isPlainObject(data[head]) ? data[head] : {}), [leaf]: value };
}

// The author's edit rebuilt on the fresh site.json: loaded is the SiteConfig the form was filled from,
// fresh the one read now, stored the fresh file's object as written (fresh when not given), mine the
// form's members now. Only what the author changed is written; every other member, present or absent,
// stays as the file has it. Answers {data, kept: paths changed only on the host, conflicts: paths
// changed on both sides (data holds the author's value)}.
export function siteToSave(loaded, fresh, mine, stored = fresh) {
  const data = isPlainObject(stored) ? { ...stored } : {};
  const now = shownMembers(isPlainObject(fresh) ? fresh : {});
  const split = rebaseFields(shownMembers(loaded), mine, now, FORM_PATHS);
  for (const path of split.mine) setPath(data, path, mine[path]);
  return { data, kept: split.theirs, conflicts: split.conflicts, theirs: now };
}

export const pathLabel = (path) => PATH_LABEL[path] || path;

// "Tagline (now “…” there) was also changed on GitHub while you were editing. …"
export function conflictText(conflicts, theirs) {
  const named = conflicts.map((p) => pathLabel(p) + (TEXT_PATHS.has(p) && theirs[p] ? ' (now “' + theirs[p] + '” there)' : ''));
  return named.join(', ') + (conflicts.length === 1 ? ' was' : ' were') + ' also changed on GitHub while you were editing. '
    + 'Nothing was saved. Your version is still in the form, and everything else now shows the latest site.json — Save again to keep yours.';
}

export const keptText = (kept) => 'Saved over the latest site.json, keeping what changed on GitHub meanwhile: ' + kept.map(pathLabel).join(', ') + '.';

// The hero options, with a saved value the studio does not know kept as an option of its own.
export function heroOptions(current, esc) {
  const known = HERO_FIGURES.some(([v]) => v === current);
  const list = known || !current ? HERO_FIGURES : [...HERO_FIGURES, [current, current]];
  return list.map(([v, l]) => '<option value="' + esc(v) + '"' + (v === current ? ' selected' : '') + '>' + esc(l) + '</option>').join('');
}

const field = ([id, , label, placeholder, type], esc) => '<label for="' + id + '">' + esc(label) + '</label>'
  + '<input id="' + id + '" type="' + type + '" placeholder="' + esc(placeholder) + '" autocomplete="off" spellcheck="false">';

export function siteMarkup(esc) {
  const fields = (list) => list.map((f) => field(f, esc)).join('');
  return `
<div class="site stack" id="siteBody">
  <div class="msg load-line" id="siteLoadMsg" role="alert"></div>
  <section class="card" aria-labelledby="h-site-id">
    <h2 class="card-h" id="h-site-id">Your blog</h2>
    ${fields(TEXT_FIELDS)}
  </section>
  <section class="card" aria-labelledby="h-site-theme">
    <h2 class="card-h" id="h-site-theme">Blog theme</h2>
    <p class="sub">The look of your published blog. It changes with the next build of your site.</p>
    <div id="siteThemePicker" class="site-picker" aria-labelledby="h-site-theme"></div>
    <input type="hidden" id="siteTheme">
    <label for="siteCore">Hero figure</label>
    <select id="siteCore"></select>
  </section>
  <section class="card" aria-labelledby="h-site-nav">
    <h2 class="card-h" id="h-site-nav">Pages &amp; tabs</h2>
    <p class="sub">Tick the pages that get a tab, name them and put them in order. Primary tabs stand out in the header.</p>
    <ul class="nav-rows" id="siteNavRows"></ul>
    <p class="sub nav-custom" id="siteNavCustom" hidden></p>
  </section>
  <section class="card" aria-labelledby="h-site-social">
    <h2 class="card-h" id="h-site-social">Social links</h2>
    ${fields(SOCIAL_FIELDS)}
  </section>
  <section class="card" aria-labelledby="h-site-forms">
    <h2 class="card-h" id="h-site-forms">Forms</h2>
    <p class="sub">Your blog has no server, so its newsletter and contact forms post to a form service you choose. Paste the address the service gives you.</p>
    ${fields(FORM_FIELDS)}
  </section>
  <div class="save-bar">
    <button type="button" class="btn" id="siteSaveBtn">Save site settings</button>
    <p class="msg" id="siteMsg" role="status" aria-live="polite"></p>
  </div>
  <section class="card" id="domainCard" aria-labelledby="h-site-domain">
    <h2 class="card-h" id="h-site-domain">Custom domain</h2>
    <p class="sub" id="domainDefault"></p>
    <label for="siteDomain">Domain</label>
    <input id="siteDomain" type="text" inputmode="url" placeholder="blog.example.com" autocomplete="off" spellcheck="false" autocapitalize="off" aria-describedby="dnsHint">
    <p class="sub dns-hint" id="dnsHint" hidden></p>
    <div class="dns-wrap" id="dnsWrap" hidden>
      <table class="dns-table" id="dnsTable">
        <caption class="sr-only">DNS records to add at your registrar</caption>
        <thead><tr><th scope="col">Type</th><th scope="col">Host</th><th scope="col">Value</th></tr></thead>
        <tbody></tbody>
      </table>
      <p class="sub" id="dnsNote"></p>
    </div>
    <div class="btn-row site-domain-btns">
      <button type="button" class="btn" id="domainConnectBtn">Connect this domain</button>
      <button type="button" class="btn ghost" id="domainVerifyBtn">Verify status</button>
    </div>
    <p class="msg" id="domainMsg" role="status" aria-live="polite"></p>
    <div class="domain-result" id="domainResult" role="status" hidden></div>
    <p class="sub">Add the records at the registrar where you bought the domain. DNS changes can take a few hours to reach everyone; “Verify status” shows where GitHub stands.</p>
  </section>
</div>`;
}

export const SITE_CSS = `
.site .card-h{margin-bottom:2px}
.site label:first-of-type{margin-top:10px}
.site-picker{margin:12px 0 4px;--vytp-surface:var(--surface);--vytp-line:var(--line);--vytp-line2:var(--line-2);--vytp-acc:var(--acc);
  --vytp-ink:var(--ink);--vytp-mut:var(--mut);--vytp-faint:var(--faint);--vytp-font:var(--font-display)}
.site-picker .vytp-card{min-height:62px}
.nav-rows{list-style:none;margin:12px 0 0;padding:0;display:grid;gap:8px}
.nav-row{display:grid;grid-template-columns:auto 1fr auto;align-items:center;gap:8px 10px;padding:10px 12px;border:1.5px solid var(--line);
  border-radius:12px;background:var(--bg-1)}
.nav-row.off{border-style:dashed;background:transparent}
.nav-row.off .nav-label{color:var(--mut);background:transparent}
.nav-row.off input[type=checkbox]:not(:checked),.nav-row.off .nav-move{opacity:.55}
.nav-row .nav-on,.nav-row .nav-primary{display:inline-flex;align-items:center;gap:6px;margin:0;font:600 12px/1.2 var(--font-display);
  letter-spacing:.04em;text-transform:none;color:var(--mut);cursor:pointer;white-space:nowrap}
.nav-row input[type=checkbox]{width:18px;height:18px;margin:0;accent-color:var(--acc)}
.nav-row code{font:12.5px/1.3 ui-monospace,SFMono-Regular,Menlo,Consolas,monospace;color:var(--faint);overflow-wrap:anywhere}
.nav-row .nav-label{grid-column:1 / -1;min-height:40px;padding:7px 10px;font-size:15px}
.nav-row .nav-moves{display:inline-flex;gap:6px;justify-self:end}
.nav-row .nav-move{width:36px;height:36px;display:inline-grid;place-items:center;border-radius:10px;border:1.5px solid var(--line);
  background:var(--surface-2);color:var(--ink);cursor:pointer;font-size:16px;line-height:1}
.nav-row .nav-move:disabled{opacity:.35;cursor:default}
.nav-row .nav-foot{grid-column:1 / -1;display:flex;align-items:center;justify-content:space-between;gap:10px}
@media (min-width:600px){
  .nav-row{grid-template-columns:auto minmax(90px,130px) 1fr auto auto}
  .nav-row .nav-label{grid-column:auto}
  .nav-row .nav-foot{display:contents}
}
.dns-hint.bad{color:var(--pink)}
.dns-wrap{margin-top:10px;overflow-x:auto}
.dns-table{width:100%;border-collapse:collapse;font-size:14px}
.dns-table th{text-align:left;font:600 11.5px/1.2 var(--font-display);letter-spacing:.08em;text-transform:uppercase;color:var(--mut);padding:6px 8px;
  border-bottom:1.5px solid var(--line)}
.dns-table td{padding:8px;border-bottom:1px solid var(--line);vertical-align:top}
.dns-table td code{font:13px/1.4 ui-monospace,SFMono-Regular,Menlo,Consolas,monospace;overflow-wrap:anywhere;color:var(--ink)}
.dns-table .dns-note{display:block;color:var(--faint);font-size:12.5px}
.site-domain-btns{margin-top:14px;flex-wrap:wrap}
.site-domain-btns .btn{flex:1 1 160px}
#domainCard > .sub:last-child{margin-top:12px}
.domain-result{margin-top:10px;padding:12px 14px;border-radius:12px;border:1.5px solid color-mix(in srgb,var(--acc) 45%,transparent);
  background:color-mix(in srgb,var(--acc) 8%,transparent)}
.domain-result a{font-weight:600;overflow-wrap:anywhere}
`;
