// Makes 20,000 native requests and sends none, then reloads; the new page reports what the old
// one got and shows that its requests are gone.
import { base, invoke, nativeRequest, report } from './report.js';

const BURST = 20000;
const AT_ONCE = 500;

async function burst() {
  const got = { created: 0, refused: 0, refusal: null };
  for (let i = 0; i < BURST; i += AT_ONCE) {
    const calls = [];
    for (let j = 0; j < AT_ONCE; j++)
      calls.push(invoke('http:fetch', { method: 'GET', url: `${base}/hello?n=${i + j}`, headers: [] }));
    for (const answer of await Promise.allSettled(calls)) {
      if (answer.status === 'fulfilled') {
        got.created++;
      } else {
        got.refused++;
        got.refusal ??= String(answer.reason && answer.reason.message);
      }
    }
  }
  return got;
}

async function main() {
  const before = sessionStorage.getItem('burst');
  if (before === null) {
    await report([{ name: 'ready' }]);
    await nativeRequest(`${base}/gate`);
    sessionStorage.setItem('burst', JSON.stringify(await burst()));
    window.location.reload();
    return;
  }
  const after = await nativeRequest(`${base}/hello`);
  await report([
    { name: 'burst', value: JSON.parse(before) },
    { name: 'after-reload', value: after.text },
  ]);
  document.getElementById('status').textContent = 'Requests reported';
}

main().catch((e) => console.log('requests test failed: ' + e));
