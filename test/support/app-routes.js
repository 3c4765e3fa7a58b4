// Routes the product's real service addresses to the loopback stand-ins, so the page keeps its own addresses.

// Answers a routed request from the stand-in at url; a request still in flight when its page closes is dropped.
async function forward(route, url) {
  try {
    await route.fulfill({ response: await route.fetch({ url }) });
  } catch {
    await route.abort('failed').catch(() => {});
  }
}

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
        await forward(route, ai[id].base + url.pathname + url.search);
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
      await forward(route, github.url + url.pathname + url.search);
    });
  }
  if (relay) {
    await target.route('**/.netlify/functions/gh-device', async (route) => {
      await forward(route, relay.url);
    });
  }
}

export const CONFIG_KEY = 'zund.studio.config.v1';

export const ONBOARDED_KEY = 'zund.studio.onboarded';

// Seeds the configuration record (and anything else) before the page's scripts run. A seeded
// configuration has answered the first-run questions unless the values name the flag (null: not set).
export async function seed(target, values) {
  const all = CONFIG_KEY in values && !(ONBOARDED_KEY in values) ? { [ONBOARDED_KEY]: '1', ...values } : values;
  await target.addInitScript((entries) => {
    // frames of other origins inside the page (video players) have no say in the app's storage
    if (window !== window.top) return;
    if (sessionStorage.getItem('__seeded')) return;
    sessionStorage.setItem('__seeded', '1');
    for (const [k, v] of entries) localStorage.setItem(k, v);
  }, Object.entries(all).filter(([, v]) => v != null).map(([k, v]) => [k, typeof v === 'string' ? v : JSON.stringify(v)]));
}

export const visible = (page, selector) => page.locator(selector).isVisible();
