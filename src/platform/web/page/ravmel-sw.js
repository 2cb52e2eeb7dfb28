// ravmel-sw.js -- the page's service worker: the game offline from its second visit.
//
// The build writes the list below (make_offline.py): every file of the site
// with the SHA-256 of its content. Installing keeps the files the game needs
// to start in a cache named after that list, checked against their hashes,
// so a cache holds one build whole or not at all: a new build is a new list,
// a new cache, and the old one goes once the new one takes over. A new
// worker waits until no page of the old one is open (the browser's rule):
// a page that is loading keeps getting the files of the build it started
// with, never a module of one build under the loader of another. The
// synthesizer and the SoundFont join the cache when the page first asks for
// them (at the first key), so a first visit downloads no more than before.
// Whatever is not in the list (a recording a test replays) is left to the
// network.
'use strict';

const FILES = {/* the build's list */};
const START = [/* the files the game starts with */];
const BUILD = '/* the build's version */';

const scope = new URL(self.registration.scope);
// Two games on one host each have their own caches.
const PREFIX = 'ravmel ' + scope.pathname + ' ';
const CACHE = PREFIX + BUILD;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The file from the network, refused unless its bytes are the build's:
// a stale copy in some cache on the way never gets into ours.
async function fetchChecked(name) {
  const response = await fetch(new URL(name, scope), { cache: 'no-cache' });
  if (!response.ok) throw new Error(name + ': ' + response.status);
  const bytes = await response.clone().arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', bytes)) !== FILES[name])
    throw new Error(name + ' is not the one of build ' + BUILD);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const name of START) {
      if (!(await cache.match(name))) await cache.put(name, await fetchChecked(name));
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    // The first worker takes the page that installed it, which loaded
    // this very build from the network.
    await self.clients.claim();
  })());
});

// The site's own name of a request, or null for what the list does not hold.
function listed(request) {
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname))
    return null;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : null;
}

async function answer(name) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(name);
  if (kept) return kept;
  // Not kept yet (the SoundFont before the first key) or thrown away by the
  // browser: from the network, and kept when it is the build's.
  try {
    const response = await fetchChecked(name);
    await cache.put(name, response.clone());
    return response;
  } catch (e) {
    // Offline, or a newer build on the host: the network's answer as it is.
    return fetch(new URL(name, scope));
  }
}

self.addEventListener('fetch', (event) => {
  const name = listed(event.request);
  if (name) event.respondWith(answer(name));
});
