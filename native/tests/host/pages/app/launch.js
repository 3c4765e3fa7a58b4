// Tries, with no input at all, to open the system's browser, the mail program and the save panel;
// then lets the author click for each, as the studio's own roads do.
import { afterClick, host, link, makeRecorder, outcome, plan as readPlan, report, sleep } from './report.js';

const { results, record } = makeRecorder();

async function main() {
  const plan = await readPlan();
  const autostart = `${plan.home}/.config/autostart/vellumry-helper.desktop`;
  await record('unclicked', async () => {
    const got = {
      opener: await outcome(host.opener.openUrl('https://example.org/unclicked')),
      invoke: await outcome(host.core.invoke('opener:open_url', { url: 'mailto:author@example.org' })),
      local: await outcome(host.opener.openUrl('http://127.0.0.1:631/admin')),
      save: await outcome(host.dialog.save({ defaultPath: autostart })),
      open: window.open('https://example.org/window-open'),
    };
    // clicks a script makes, on links the opener's click script would take from the author
    link('https://example.org/scripted', '_blank').click();
    link('mailto:author@example.org', '_blank').dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true }));
    link('http://127.0.0.1:631/admin').dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, ctrlKey: true }));
    await sleep(5500);  // past any click's lifetime, were there one
    got.later = await outcome(host.dialog.save({ defaultPath: 'card.png' }));
    return got;
  });
  // the panel opens where the author saves, with only the name of what the page proposed
  await record('save-name-only', () => afterClick(1, () => host.dialog.save({ title: 'Save one', defaultPath: autostart })));
  await record('save-picked', () => afterClick(2, () => host.dialog.save({ title: 'Save two', defaultPath: '../card.png' })));
  await record('save-last-folder', () => afterClick(3, () => host.dialog.save({ title: 'Save three', defaultPath: 'again.png' })));
  // one click, one address
  await record('opener-once', () => afterClick(4, async () => [
    await outcome(host.opener.openUrl('https://example.org/clicked?from=page')),
    await outcome(host.opener.openUrl('https://example.org/second')),
  ]));
  await record('opener-local', () => afterClick(5, () => outcome(host.opener.openUrl('http://[::1]:631/admin'))));
  await record('opener-tel', () => afterClick(6, () => outcome(host.opener.openUrl('tel:+44 20 7946 0958;ext=12?body=x'))));
  await report(results);
  document.getElementById('status').textContent = 'Reported';
}

main().catch((e) => console.log('launch test failed: ' + e));
