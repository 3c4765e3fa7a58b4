// Engine entry: builds the seams and the router and publishes the window handles.
import { makeConfig } from '../seams/config.js';
import { makeStorage } from '../seams/storage.js';

const config = makeConfig();
const storage = makeStorage();

window.__studioConfig = config;
window.__studioStorage = storage;
