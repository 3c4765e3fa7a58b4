// Engine entry: native installs, the window handles, then the first refresh. Only what start-up
// needs is imported here; every other module is a chunk loaded the first time it is asked for.
import { makeConfig, defaultLocalStore } from '../seams/config.js';
import { makeStorage } from '../seams/storage.js';
import { makeGithub } from '../seams/github.js';
import { makeDeviceAuth } from '../seams/deviceAuth.js';
import { makeR2 } from '../seams/r2.js';
import { draftExistsIn } from '../core/slug.js';
import { parseTitleOptions, summarizeReactions } from '../core/thread.js';
import { blogUrl, isDeadToken, isNetworkError } from '../core/connection.js';
import { stripUnsafeHtml } from '../lib/sanitise.js';
import { installNativeShims } from './nativeShims.js';
import { makeEngine, publishHandles } from './engine.js';
import { makeOnboarding } from './onboarding.js';
import * as themeCatalogue from '../core/themeCatalogue.js';
import { PICKER_CSS, PICKER_STYLE_ID, mountThemePicker } from './themePicker.js';
import { resolveRelayBase } from './relay.js';
import * as backupNudge from '../lib/backupNudge.js';
import * as postList from '../core/postList.js';
import * as postCalendar from '../core/postCalendar.js';
import { makeShare } from '../core/shareIntents.js';
import * as tour from '../core/tour.js';
import { lazy } from '../router/lazy.js';
import { lazyHandle } from './lazyHandle.js';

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
  const themes = Object.freeze({ ...themeCatalogue, mountThemePicker, PICKER_STYLE_ID, PICKER_CSS });
  const { renderOnboarding } = makeOnboarding({
    doc: win.document, win, config, clientId,
    github: (settings) => makeGithub(settings),
    deviceAuth: () => makeDeviceAuth({ clientId, relayBase }),
    refresh: engine.refresh,
    themes,
    tour,
  });

  publishHandles(win, [
    ['__studioConfig', config],
    ['__studioRefresh', engine.refresh],
    ['__studioOnboard', renderOnboarding],
    ['__studioSanitise', stripUnsafeHtml],
    ['__studioConnection', { blogUrl, isNetworkError, isDeadToken }],
    ['__studioStorage', storage],
    ['__studioDrafts', lazyHandle(() => import('../lib/draftsIo.js'))],
    ['__studioBackupNudge', backupNudge],
    ['__studioReset', lazyHandle(() => import('../lib/appReset.js'))],
    // The domain rules carry the public suffix list: loaded when the Site view first awaits them.
    ['__studioDomain', lazyHandle(async () => (await import('../core/domain.js')).studioDomain)],
    ['__studioPostList', Object.freeze({ ...postList, cache: postList.makePostsCache({ config, store: defaultLocalStore() }) })],
    ['__studioCalendar', Object.freeze({ ...postCalendar })],
    ['__studioShare', makeShare()],
    ['__studioTour', tour],
    ['__studioThread', { parseTitleOptions, summarizeReactions }],
    ['__studioThemes', themes],
    ['__studioWarm', Object.freeze({ publishing: warmPublishing })],
    ['__studioQuotes', lazyHandle(async () => (await import('../core/quotes.js')).loadQuotes())],
  ]);
  engine.refresh();
}

if (typeof window !== 'undefined' && typeof document !== 'undefined') start(window);
