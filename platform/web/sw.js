// Keeps the game playable offline once it has been opened: every answer from the server is kept, and
// when the network is gone the kept copy is served. Online, the server's files always come first, so a
// new version reaches the child at the next visit.
'use strict';
const store = 'littlehands';

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', event => event.waitUntil(self.clients.claim()));
self.addEventListener('fetch', event => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(store);
    try {
      const answer = await fetch(event.request);
      if (answer.ok) await cache.put(event.request, answer.clone());
      return answer;
    } catch (offline) {
      const kept = await cache.match(event.request, {ignoreSearch: true});
      if (kept) return kept;
      throw offline;
    }
  })());
});
