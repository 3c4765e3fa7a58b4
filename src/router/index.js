// The in-page request router: every api call of the UI is answered here.
import { httpError, normaliseRequest } from './request.js';
import { makeLocalAnswers } from './local.js';
import { ROUTES } from './routes.js';
import { isLazy } from './lazy.js';

function unavailable(name, fn) {
  const err = httpError(name + '.' + fn + ' is not available in this build', 501, 'NOT_IMPLEMENTED');
  err.unavailable = true;
  return err;
}

// A collaborator that is not part of this build answers 501 rather than silently; a lazy one
// loads its module on the first call.
function need(collab, name, fn) {
  if (isLazy(collab)) {
    return async (...args) => {
      const m = await collab.load();
      if (typeof m?.[fn] !== 'function') throw unavailable(name, fn);
      return m[fn](...args);
    };
  }
  const f = collab && collab[fn];
  if (typeof f !== 'function') throw unavailable(name, fn);
  return f.bind(collab);
}

export function matchRoute(method, seg, routes = ROUTES) {
  return routes.find((r) => (r.method === 'any' || r.method === method) && r.test(seg)) || null;
}

export function makeRouter(collaborators = {}, { now, uuid } = {}) {
  const c = collaborators;
  const L = makeLocalAnswers({ ...c, need, now, uuid });

  async function api(rawPath, options = {}) {
    const req = normaliseRequest(rawPath, options);
    const r = matchRoute(req.method, req.seg);
    if (!r) throw httpError('not found: ' + req.rawPath, 404);
    try {
      return await r.handle({ ...req, c, L, need });
    } catch (err) {
      if (err && err.unavailable && !err.route) {
        err.route = r.n;
        err.message = req.method + ' ' + r.label + ': ' + err.message;
      }
      throw err;
    }
  }

  return { api };
}
