// Keeps the game playable offline from its first visit: when the worker installs, it stores every file
// of this version of the site (the build lists them below, their names carrying their contents' hash)
// in a store of the version's own, and from then on answers from that store. A new deployment brings a
// new worker with a new list: it fills its own store completely before it takes over, then the stores of
// older versions are deleted, so the next start runs the new version whole and nothing of an old one.
'use strict';
const version = '@VERSION@';
const files = @FILES@;
const prefix = 'littlehands-';
const store = prefix + version;

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const cache = await caches.open(store);
    // The page's own answers may sit in the browser's cache; the hashed names cannot be stale there, the
    // others are asked of the server again.
    await cache.addAll(files.map(name => new Request(name, {cache: /\.[0-9a-f]{12}\./.test(name) ? 'default' : 'no-cache'})));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(prefix) && name !== store) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', event => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(store);
    // The page itself comes with its query string (the command line) and as the folder's address.
    const page = event.request.mode === 'navigate' && /\/(index\.html)?$/.test(url.pathname);
    const kept = await cache.match(page ? 'index.html' : event.request, {ignoreSearch: page});
    return kept || fetch(event.request);
  })());
});
