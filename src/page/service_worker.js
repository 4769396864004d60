// The page offline: this worker keeps the page's files in a cache named after this build's
// script, so that a page that changes (and with it the names below, which the build fills
// in) brings a new worker and a new cache, and the old one goes. The page itself is asked
// for afresh while the server answers, and taken from the cache when it does not; the
// files named by their content never change and come from the cache first.
'use strict';
const version = 'tavrel-balls.js';
const files = ['./', 'tavrel-balls.js', 'tavrel-balls.wasm', 'tavrel-balls.svg', 'tavrel-balls.webmanifest'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(version).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== version).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(version).then((cache) => cache.put('./', copy));
      }
      return response;
    }, () => caches.match('./', { cacheName: version })));
    return;
  }
  event.respondWith(caches.match(request, { cacheName: version, ignoreSearch: true })
    .then((kept) => kept || fetch(request)));
});
