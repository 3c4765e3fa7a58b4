// A window handle whose module loads when the page first awaits it: `const io = await win.__studioDrafts`.
import { lazy } from '../router/lazy.js';

export function lazyHandle(load) {
  const module = lazy(load);
  return Object.freeze({ then: (onValue, onError) => module.load().then(onValue, onError) });
}
