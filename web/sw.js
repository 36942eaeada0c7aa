// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The page offline: every file it needs is cached when the worker is
// installed, and each request goes to the network first, so a page that is
// online always gets the files as they are now, and one that is not gets the
// last ones it had. Relative addresses: the page may live under any path.
'use strict';
const cache_name = 'marvolan';
const files = ['./', 'index.html', 'index.js', 'index.wasm', 'index.data', 'index.data.js',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(cache_name).then((c) => c.addAll(files)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (e) => { e.waitUntil(self.clients.claim()); });

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET' || new URL(e.request.url).origin !== location.origin) return;
  e.respondWith((async () => {
    const cache = await caches.open(cache_name);
    try {
      const response = await fetch(e.request);
      if (response.ok) await cache.put(e.request, response.clone());
      return response;
    } catch (error) {
      // The page's own address comes with its query (?mouse=0) and stands for index.html.
      const kept = await cache.match(e.request, { ignoreSearch: e.request.mode === 'navigate' });
      if (kept) return kept;
      throw error;
    }
  })());
});
