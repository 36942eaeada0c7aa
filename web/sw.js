// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The page offline, one release at a time. The release's files are asked
// for under its key (index.html names it), so they are cached as they are
// and never mixed with another release's; the rest (the page itself, its
// manifest and icons) comes from the network past the browser's cache, so
// a new release is seen at the next load, and from the worker's cache only
// when the network is gone. A new release is a new worker, which drops the
// old one's cache. Relative addresses: the page may live under any path.
'use strict';
const release = 'dev';  // the build writes the release's key here
const cache_name = 'marvolan-' + release;
const release_files = ['index.js', 'index.wasm', 'index.data', 'index.data.js', 'recordings.js'];
// Asked for under the key too, but only when a question pack is opened: cached then.
const on_demand = ['packs.js', 'pack.js', 'pack.wasm'];
const files = ['./', 'index.html', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'copyright.txt'];
const fresh = (url) => new Request(url, { cache: 'reload' });

// What the first visit already fetched is not fetched again: the page has
// put the release's files in the cache as it loaded them, and the page
// itself is in the browser's cache. A copy of the page is kept only if it is
// this release's; anything the page did not fetch comes from the network.
async function keep(cache, url, also) {
  if (await cache.match(url)) return;
  let response = await fetch(url, { cache: 'force-cache' });
  if (url === './' && !(response.ok && (await response.clone().text()).includes(`release = '${release}'`)))
    response = await fetch(fresh(url));
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  if (also) await cache.put(also, response.clone());
  await cache.put(url, response);
}
self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(cache_name)
    .then((c) => Promise.all(release_files.map((f) => keep(c, f + '?' + release))
      .concat(files.filter((f) => f !== 'index.html').map((f) => keep(c, f, f === './' ? 'index.html' : null)))))
    .then(() => self.skipWaiting()));
});
self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('marvolan') && n !== cache_name)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== location.origin) return;
  const keyed = url.search.length > 1 && release_files.concat(on_demand).some((f) => url.pathname.endsWith('/' + f));
  e.respondWith((async () => {
    const cache = await caches.open(cache_name);
    if (keyed) {
      const kept = await cache.match(e.request);
      if (kept) return kept;
      const response = await fetch(e.request);
      if (response.ok && url.search === '?' + release) await cache.put(e.request, response.clone());
      return response;
    }
    try {
      const response = await fetch(fresh(e.request.url));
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
