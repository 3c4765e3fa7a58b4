// Engine entry: builds the seams and the router and publishes the window handles.
import { makeConfig } from '../seams/config.js';
import { makeStorage } from '../seams/storage.js';
import { makeRouter } from '../router/index.js';

const config = makeConfig();
const storage = makeStorage();

export function refresh() {
  const router = makeRouter({ config, storage });
  window.__studioApi = router.api;
  return router;
}

window.__studioConfig = config;
window.__studioStorage = storage;
window.__studioRefresh = refresh;
refresh();
