// The page's service worker: it keeps one build of the page's files in a cache of its own, so
// that after one visit the game loads and plays without the network, and a phone can keep it
// on its home screen. scripts/web.sh fills in the build (a hash of its files) and the files'
// names; a new build is a new worker, which fetches the new files into a new cache, takes over
// and deletes the old cache, so the page is never a mix of two builds.
'use strict';
const kBuild = { id: '', files: [] };  // filled in by web/make-offline.js
const kCache = `velmorantix-${kBuild.id}`;
// The page's files as the page asks for them: each name with its build's version.
const versioned = (name) => new URL(`${name}?v=${kBuild.id}`, self.registration.scope).href;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // Asked again of the server, not taken from the browser's HTTP cache unchecked.
    await cache.addAll(kBuild.files.map((name) => new Request(versioned(name), { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('velmorantix-') && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page itself from the network when there is one (its build says which files to take, so
// a new build's page takes the new files whole), else this build's; its files from this
// build's cache, and anything else from the network, or failing that the cache's copy.
async function answer(request) {
  const cache = await caches.open(kCache);
  if (request.mode === 'navigate') {
    try {
      return await fetch(request, { cache: 'no-cache' });
    } catch (offline) {
      const page = await cache.match(versioned('index.html'));
      if (page) return page;
      throw offline;
    }
  }
  const kept = await cache.match(request);
  if (kept) return kept;
  try {
    return await fetch(request);
  } catch (offline) {
    const copy = await cache.match(request, { ignoreSearch: true });
    if (copy) return copy;
    throw offline;
  }
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
