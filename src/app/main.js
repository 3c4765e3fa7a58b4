// Engine entry: native installs, the window handles, then the first refresh. Only what start-up
// needs is imported here; every other module is a chunk loaded the first time it is asked for.
import { makeConfig, defaultLocalStore } from '../seams/config.js';
import { makeStorage } from '../seams/storage.js';
import { makeGithub } from '../seams/github.js';
import { makeDeviceAuth } from '../seams/deviceAuth.js';
import { draftExistsIn } from '../core/slug.js';
import { parseTitleOptions, summarizeReactions } from '../core/thread.js';
import { blogUrl, isDeadToken, isNetworkError } from '../core/connection.js';
import { installNativeShims } from './nativeShims.js';
import { makeEngine, publishHandles } from './engine.js';
import { makeOnboarding } from './onboarding.js';
import * as themeCatalogue from '../core/themeCatalogue.js';
import { PICKER_CSS, PICKER_STYLE_ID, mountThemePicker } from './themePicker.js';
import { resolveRelayBase } from './relay.js';
import { lazy } from '../router/lazy.js';
import { deferredFunction, deferredObject, lazyHandle } from './lazyHandle.js';
import { makeSignOutBus } from './signOutBus.js';

// Router collaborators that do not depend on the configuration, each loaded on first use.
const collaborators = {
  blocks: lazy(() => import('../lib/blocks.js')),
  templates: lazy(() => import('../lib/templates/index.js')),
  prepublish: lazy(() => import('../lib/prepublish.js')),
  site: lazy(async () => (await import('../core/siteConfig.js')).site),
  studio: lazy(() => import('../lib/studio.js')),
  stencils: lazy(() => import('../lib/figures/stencils.js')),
  figures: lazy(() => import('../lib/figures/registry.js')),
  playgrounds: lazy(() => import('../lib/playgrounds/index.js')),
  stickers: lazy(() => import('../lib/figures/stickers.js')),
  partner: lazy(() => import('../core/partner.js')),
};

// What a publish loads on first use, fetched ahead by the editor so an offline publish fails only at the network.
const warmPublishing = () => Promise.all([collaborators.prepublish.load(), import('../core/posts.js')]).then(() => true);

// The post store and the AI seam are rebuilt by every refresh; their modules load on first use.
const makePosts = (gh, opts) => lazy(async () => (await import('../core/posts.js')).makePosts(gh, opts));
const makeAi = (config) => lazy(async () => (await import('../seams/ai.js')).makeAi(config));

// The object-storage client, rebuilt by every refresh: once its module is in, at once.
let r2Seam = null;
const r2Module = lazy(async () => (r2Seam = await import('../seams/r2.js')));
const makeR2 = (config) => deferredObject(async () => (await r2Module.load()).makeR2(config), () => r2Seam?.makeR2(config));

function start(win) {
  // The fetch bridge and the other native pieces, before any client captures fetch.
  installNativeShims(win);

  const config = makeConfig();
  const storage = makeStorage();
  const clientId = String(win.__STUDIO_GH_CLIENT_ID || '').trim();
  const relayBase = resolveRelayBase(win.__STUDIO_RELAY_BASE, win.location);

  const engine = makeEngine({
    win, config, storage, makeGithub, makePosts, makeAi, makeR2,
    draftExists: draftExistsIn(storage),
    collaborators,
  });
  // signing out in another tab ends this one too: its own wipe, then set-up
  const ls = defaultLocalStore();
  const session = makeSignOutBus({
    win, storage, ls,
    async wipeHere() {
      const reload = () => win.location.reload();
      let idb = null;
      try { idb = win.indexedDB || null; } catch {}
      try {
        (await import('../lib/appReset.js')).wipeAfterSignOut({ idb, ls, reload });
      } catch {
        reload();
      }
    },
  });
  const themes = Object.freeze({ ...themeCatalogue, mountThemePicker, PICKER_STYLE_ID, PICKER_CSS });
  // Helpers the first screen does without: published now, filled by ready() on first use.
  const tour = deferredObject(() => import('../core/tour.js'));
  const postList = deferredObject(async () => {
    const m = await import('../core/postList.js');
    return { ...m, cache: m.makePostsCache({ config, store: defaultLocalStore() }) };
  });
  const { renderOnboarding } = makeOnboarding({
    doc: win.document, win, config, clientId,
    github: (settings) => makeGithub(settings),
    deviceAuth: () => makeDeviceAuth({ clientId, relayBase }),
    refresh: engine.refresh,
    themes,
    tour: { markPending: () => { tour.ready().then((t) => t.markPending(), () => {}); } },
  });

  publishHandles(win, [
    ['__studioConfig', config],
    ['__studioRefresh', engine.refresh],
    ['__studioOnboard', renderOnboarding],
    ['__studioSanitise', deferredFunction(async () => (await import('../lib/sanitise.js')).stripUnsafeHtml, 'The sanitiser is still loading.')],
    ['__studioConnection', { blogUrl, isNetworkError, isDeadToken }],
    ['__studioStorage', storage],
    ['__studioSession', session],
    ['__studioDrafts', lazyHandle(() => import('../lib/draftsIo.js'))],
    ['__studioBackupNudge', deferredObject(() => import('../lib/backupNudge.js'))],
    ['__studioReset', lazyHandle(() => import('../lib/appReset.js'))],
    // The domain rules carry the public suffix list: loaded when the Site view first awaits them.
    ['__studioDomain', lazyHandle(async () => (await import('../core/domain.js')).studioDomain)],
    ['__studioPostList', postList],
    ['__studioCalendar', deferredObject(() => import('../core/postCalendar.js'))],
    ['__studioShare', deferredObject(async () => (await import('../core/shareIntents.js')).makeShare())],
    ['__studioTour', tour],
    ['__studioThread', { parseTitleOptions, summarizeReactions }],
    ['__studioThemes', themes],
    ['__studioWarm', Object.freeze({ publishing: warmPublishing })],
    ['__studioQuotes', lazyHandle(async () => (await import('../core/quotes.js')).loadQuotes())],
  ]);
  engine.refresh();
}

if (typeof window !== 'undefined' && typeof document !== 'undefined') start(window);
