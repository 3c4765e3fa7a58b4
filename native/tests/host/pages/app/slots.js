// Sends 256 requests to a server that never answers, then one to another server.
import { base, invoke, makeRecorder, nativeRequest, report } from './report.js';

const { results, record } = makeRecorder();

async function main() {
  const { port2 } = JSON.parse((await nativeRequest(`${base}/ports`)).text);
  await record('slow-sent', async () => {
    let sent = 0;
    for (let i = 0; i < 256; i++) {
      const rid = await invoke('http:fetch', { method: 'GET', url: `https://localhost:${port2}/hold?n=${i}`, headers: [] });
      invoke('http:fetch_send', { rid }).catch(() => {});
      sent++;
    }
    return sent;
  });
  await record('other-server', async () => (await nativeRequest(`${base}/hello`)).text);
  await report(results);
  document.getElementById('status').textContent = 'Reported';
}

main().catch((e) => console.log('slots test failed: ' + e));
