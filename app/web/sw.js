// The site's service worker: a visit after the first starts with no
// network at all. The cache is named by a stamp of this build's files, so
// a new build's worker fills a cache of its own and drops the old ones.
const CACHE = 'luckystick-@STAMP@';
const SITE_FILES = [@FILES@];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE)
    .then(function (cache) {
      return cache.addAll(SITE_FILES.map(function (name) { return new Request(name, {cache: 'reload'}); }));
    })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys()
    .then(function (names) {
      return Promise.all(names.filter(function (name) { return name.startsWith('luckystick-') && name !== CACHE; })
        .map(function (name) { return caches.delete(name); }));
    })
    .then(function () { return self.clients.claim(); }));
});

// A path of the site, relative to it ('' for its folder), or null.
function inSite(url) {
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  return url.pathname.substring(scope.pathname.length);
}

function siteFile(url) {
  const path = inSite(url);
  return path === '' ? 'index.html' : SITE_FILES.indexOf(path) >= 0 ? path : null;
}

function fromGamePage(request) {
  const path = request.referrer ? inSite(new URL(request.referrer)) : null;
  return path === '' || path === 'index.html';
}

// The site's own files from the cache (the page's options in the address
// do not matter); files the game's page fetches besides (the scripts and
// settings its address names) from the network, the last copy kept for a
// visit without one. Nothing else is touched.
self.addEventListener('fetch', function (event) {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET') return;
  const name = siteFile(url);
  if (!name && !(inSite(url) !== null && fromGamePage(request))) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    if (name) return cache.match(name).then(function (hit) { return hit || fetch(request); });
    return fetch(request)
      .then(function (response) {
        if (response.ok) cache.put(url.pathname, response.clone());
        return response;
      })
      .catch(function () {
        return cache.match(url.pathname).then(function (hit) { return hit || Response.error(); });
      });
  }));
});
