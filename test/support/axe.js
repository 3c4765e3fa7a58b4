// Accessibility check of what a page shows, with axe-core: the serious and critical findings.
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';

const source = readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// Each finding as "rule: the first offending node" lines; [] when the page is clean.
export async function axeFindings(page, { include } = {}) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.addScriptTag({ content: await source });
  return page.evaluate(async (scope) => {
    // colours are read once running transitions and finite animations (a view rising in, a toast fading) have ended
    const settling = document.getAnimations()
      .filter((a) => a.playState === 'running' && Number.isFinite(a.effect?.getComputedTiming().endTime))
      .map((a) => a.finished.catch(() => {}));
    // a cap, so an animation that never finishes cannot hold the check; the app's own end well within it
    await Promise.race([Promise.all(settling), new Promise((r) => setTimeout(r, 3000))]);
    const result = await window.axe.run(scope ? { include: [scope] } : document, { resultTypes: ['violations'] });
    return result.violations
      .filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => v.id + ': ' + (v.nodes[0]?.target || []).join(' ') + ' — ' + v.help);
  }, include || null);
}
