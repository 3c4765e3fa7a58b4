// Creating a blog repository from the template and writing the blog's name and look into it.

export const SITE_JSON = 'src/data/site.json';
export const NAME_TRIES = 5;
export const SITE_READS = 12;
export const SITE_WAIT_MS = 1500;
export const DEFAULT_TEMPLATE = { owner: 'Tavrel-projects', repo: 'vellumry-template' };

export function repoNameFor(blogName) {
  const trimHyphens = (s) => s.replace(/^-+|-+$/g, '');
  const name = trimHyphens(trimHyphens(String(blogName ?? '').toLowerCase().replace(/[^a-z0-9]+/g, '-')).slice(0, 60));
  return name || 'my-blog';
}

export function templateOf(given) {
  const t = given && typeof given === 'object' ? given : {};
  return { owner: t.owner || DEFAULT_TEMPLATE.owner, repo: t.repo || DEFAULT_TEMPLATE.repo };
}

// Only the host's own "already exists" answer means the name is taken.
export const isNameTaken = (err) => /already exists/i.test(String(err?.message || ''));

// The first free name of base, base-2 … base-5: {owner, name, branch}, or null when all are taken.
export async function generateBlogRepo(gh, { login, blogName, template }) {
  const t = templateOf(template);
  const base = repoNameFor(blogName);
  for (let i = 1; i <= NAME_TRIES; i++) {
    const name = i === 1 ? base : base + '-' + i;
    try {
      const r = await gh.generateFromTemplate({
        templateOwner: t.owner, templateRepo: t.repo, owner: login, name, description: blogName, isPrivate: false,
      });
      return { owner: r?.owner || login, name: r?.name || name, branch: r?.branch || 'main' };
    } catch (err) {
      if (!isNameTaken(err)) throw err;
    }
  }
  return null;
}

// Reads site.json until the new repository has it, then writes the look; false when it could not.
export async function applySiteLook(gh, look, { tries = SITE_READS, waitMs = SITE_WAIT_MS, wait } = {}) {
  const pause = wait || ((ms) => new Promise((r) => setTimeout(r, ms)));
  let file = null;
  for (let i = 0; i < tries && !file; i++) {
    try {
      const f = await gh.getFile(SITE_JSON);
      file = f && f.content ? f : null;
    } catch {
      file = null;
    }
    if (!file && i < tries - 1) await pause(waitMs);
  }
  if (!file) return false;
  let data;
  try {
    data = JSON.parse(file.content);
  } catch {
    return false;
  }
  if (!data || typeof data !== 'object' || Array.isArray(data)) return false;
  Object.assign(data, { name: look.name, masthead: look.name, defaultTheme: look.theme, core: look.core, url: look.url });
  try {
    await gh.putFile(SITE_JSON, JSON.stringify(data, null, 2), 'Set up blog', file.sha);
  } catch {
    return false;
  }
  return true;
}
