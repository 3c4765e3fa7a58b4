// Routes the product's real service addresses to the loopback stand-ins, so the page keeps its own addresses.

// github: a repository-host stand-in; relay: a relay stand-in; failGithub(url) may answer 'abort' for a request.
export async function routeServices(target, { github, relay, failGithub } = {}) {
  if (github) {
    await target.route('https://api.github.com/**', async (route) => {
      const url = new URL(route.request().url());
      if (failGithub && failGithub(url) === 'abort') {
        await route.abort('internetdisconnected');
        return;
      }
      const response = await route.fetch({ url: github.url + url.pathname + url.search });
      await route.fulfill({ response });
    });
  }
  if (relay) {
    await target.route('**/.netlify/functions/gh-device', async (route) => {
      const response = await route.fetch({ url: relay.url });
      await route.fulfill({ response });
    });
  }
}

export const CONFIG_KEY = 'zund.studio.config.v1';

// Seeds the configuration record (and anything else) before the page's scripts run.
export async function seed(target, values) {
  await target.addInitScript((entries) => {
    // frames of other origins inside the page (video players) have no say in the app's storage
    if (window !== window.top) return;
    if (sessionStorage.getItem('__seeded')) return;
    sessionStorage.setItem('__seeded', '1');
    for (const [k, v] of entries) localStorage.setItem(k, v);
  }, Object.entries(values).map(([k, v]) => [k, typeof v === 'string' ? v : JSON.stringify(v)]));
}

export const visible = (page, selector) => page.locator(selector).isVisible();
