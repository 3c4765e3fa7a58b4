// Outside service addresses, from the build's one list of hosts.
/* global __SERVICES__ */

export const SERVICES = typeof __SERVICES__ !== 'undefined' && __SERVICES__ ? __SERVICES__ : {};

const https = (host, fallback) => 'https://' + (host || fallback);

export const HOSTED_ORIGIN = https(SERVICES.webApp, 'vellumry.app');
export const GITHUB_API = https(SERVICES.githubApi, 'api.github.com');
export const GITHUB_WEB = https(SERVICES.githubWeb, 'github.com');
export const RELAY_PATH = SERVICES.relayPath || '/.netlify/functions/gh-device';
export const SIGNUP_URL = GITHUB_WEB + '/signup';

export const pagesSettingsUrl = (owner, repo) =>
  GITHUB_WEB + '/' + encodeURIComponent(owner) + '/' + encodeURIComponent(repo) + '/settings/pages';
