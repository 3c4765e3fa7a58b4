// After a publish the announce bar sits clear above the editor's compose bar: the message box, the microphone,
// Send and the camera stay the author's to tap for the bar's 15 seconds. Screenshots go to /tmp/announce-shots/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { useStandIns } from '../support/editor-page.js';
import { makeProfile } from '../support/session-page.js';
import { writePost } from '../support/publish-page.js';
import { axeFindings } from '../support/axe.js';
import { CONTROLS, coveredBy, ownsItsPoints } from '../support/page-reach.js';

const SHOTS = '/tmp/announce-shots';
const env = useStandIns();

async function publish(page) {
  await page.click('#editorPublishBtn');
  const bar = page.locator('#pubBar');
  const panel = page.locator('#prepublishPanel.open #ppPublish');
  await Promise.race([bar.waitFor(), panel.waitFor()]);
  if (!(await bar.isVisible())) await panel.click();
  await bar.waitFor();
}

const mustOwn = async (page, selector, where) => assert.deepEqual(await ownsItsPoints(page, selector), [], where);

for (const width of [1280, 1024, 390]) {
  test('at ' + width + ' px the announce bar leaves the compose bar and the camera free', async (t) => {
    await mkdir(SHOTS, { recursive: true });
    const { open } = await makeProfile(env, t, { width, height: width < 900 ? 844 : 860 });
    const page = await open();
    await writePost(page, 'First frost on the allotment', 'The leeks came through the cold snap better than the chard did.');
    await publish(page);
    assert.match(await page.locator('#pubBar').innerText(), /Published live[\s\S]*Draft social posts/);
    const where = '@' + width;
    const camera = width < 641 ? '#chatCam' : '#camFab';
    for (const s of ['#chatInput', '#chatVoice .voice-mic', '#chatPlus', camera]) await mustOwn(page, s, s + ' ' + where);
    for (const s of ['#pubBar [data-act="draft"]', '#pubBar [data-act="close"]']) await mustOwn(page, s, s + ' ' + where);
    assert.deepEqual(await coveredBy(page, '#chatBar ' + CONTROLS.split(',').join(',#chatBar '), '#pubBar'), [], where);
    await page.screenshot({ path: `${SHOTS}/announce-${width}.png` });
    assert.deepEqual(await axeFindings(page, { include: '#pubBar' }), []);

    // with words in the box, Send takes the microphone's place and is as free
    await page.locator('#chatInput').fill('A note for the next post');
    await mustOwn(page, '#chatSendBtn', 'Send ' + where);
    assert.deepEqual(await coveredBy(page, '#chatBar ' + CONTROLS.split(',').join(',#chatBar '), '#pubBar'), [], where + ' with text');
    const bar = await page.locator('#pubBar').boundingBox();
    const compose = await page.locator('#chatBar').boundingBox();
    assert.ok(bar.y + bar.height <= compose.y, 'the bar ends above the compose bar ' + where);
    assert.ok(bar.x >= 0 && bar.x + bar.width <= width, 'the bar fits the window ' + where);
  });
}
