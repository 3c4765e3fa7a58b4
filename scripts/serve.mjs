// Serves dist/ on loopback for any browser.
import { startStaticServer } from '../test/support/static-server.js';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', 'dist');
const port = Number(process.env.PORT || 8787);
const server = await startStaticServer(root, { port });
console.log(`Vellumry is served at ${server.url}/app/`);
