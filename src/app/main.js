// Engine entry: native installs, the window handles, then the first refresh.
import { makeConfig, defaultLocalStore } from '../seams/config.js';
import { makeStorage } from '../seams/storage.js';
import { makeGithub } from '../seams/github.js';
import { makeDeviceAuth } from '../seams/deviceAuth.js';
import { makePosts } from '../core/posts.js';
import { makeAi } from '../seams/ai.js';
import { makeR2 } from '../seams/r2.js';
import * as studio from '../lib/studio.js';
import * as stencils from '../lib/figures/stencils.js';
import * as figures from '../lib/figures/registry.js';
import * as stickers from '../lib/figures/stickers.js';
import * as playgrounds from '../lib/playgrounds/index.js';
import { draftExistsIn } from '../core/slug.js';
import { parseTitleOptions, summarizeReactions } from '../core/thread.js';
import { blogUrl, isDeadToken, isNetworkError } from '../core/connection.js';
import * as blocks from '../lib/blocks.js';
import { stripUnsafeHtml } from '../lib/sanitise.js';
import * as templates from '../lib/templates/index.js';
import { installNativeShims } from './nativeShims.js';
import { makeEngine, publishHandles } from './engine.js';
import { makeOnboarding } from './onboarding.js';
import * as themeCatalogue from '../core/themeCatalogue.js';
import { PICKER_CSS, PICKER_STYLE_ID, mountThemePicker } from './themePicker.js';
import { resolveRelayBase } from './relay.js';
import * as draftsIo from '../lib/draftsIo.js';
import * as backupNudge from '../lib/backupNudge.js';
import * as appReset from '../lib/appReset.js';
import * as prepublish from '../lib/prepublish.js';
import { site } from '../core/siteConfig.js';
import { studioDomain } from '../core/domain.js';
import * as postList from '../core/postList.js';
import * as postCalendar from '../core/postCalendar.js';
import { makeShare } from '../core/shareIntents.js';
import * as tour from '../core/tour.js';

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
    collaborators: { blocks, templates, prepublish, site, studio, stencils, figures, playgrounds, stickers },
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
    ['__studioDrafts', draftsIo],
    ['__studioBackupNudge', backupNudge],
    ['__studioReset', appReset],
    ['__studioDomain', studioDomain],
    ['__studioPostList', Object.freeze({ ...postList, cache: postList.makePostsCache({ config, store: defaultLocalStore() }) })],
    ['__studioCalendar', Object.freeze({ ...postCalendar })],
    ['__studioShare', makeShare()],
    ['__studioTour', tour],
    ['__studioThread', { parseTitleOptions, summarizeReactions }],
    ['__studioThemes', themes],
  ]);
  engine.refresh();
}

if (typeof window !== 'undefined' && typeof document !== 'undefined') start(window);
