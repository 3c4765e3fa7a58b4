// Routes the product's real service addresses to the loopback stand-ins, so the page keeps its own addresses.

export const AI_HOSTS = Object.freeze({
  anthropic: 'https://api.anthropic.com', openai: 'https://api.openai.com', google: 'https://generativelanguage.googleapis.com', groq: 'https://api.groq.com',
});

// github: a repository-host stand-in; relay: a relay stand-in; failGithub(url) may answer 'abort' for a request;
// ai: the four AI provider stand-ins (startAiStandins), with failAi(provider) answering 'abort' to cut one off.
export async function routeServices(target, { github, relay, failGithub, ai, failAi } = {}) {
  if (ai) {
    for (const [id, host] of Object.entries(AI_HOSTS)) {
      await target.route(host + '/**', async (route) => {
        if (failAi && failAi(id) === 'abort') {
          await route.abort('internetdisconnected');
          return;
        }
        const url = new URL(route.request().url());
        const response = await route.fetch({ url: ai[id].base + url.pathname + url.search });
        await route.fulfill({ response });
      });
    }
  }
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
    if (sessionStorage.getItem('__seeded')) return;
    sessionStorage.setItem('__seeded', '1');
    for (const [k, v] of entries) localStorage.setItem(k, v);
  }, Object.entries(values).map(([k, v]) => [k, typeof v === 'string' ? v : JSON.stringify(v)]));
}

export const visible = (page, selector) => page.locator(selector).isVisible();
