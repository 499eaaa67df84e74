"use strict";
// Keeps the site's last whole release, so that an installed site works with
// no network, and asks the network first while there is one, so that a new
// release shows at the next load whatever its files' dates. The build writes
// in the release's name and each file's digest: a release is kept only when
// every file the server gives is that release's, fetched past the HTTP
// cache; a mixed or half-uploaded one is refused, and tried again at the next
// load. A new release comes with a worker of its own (the page registers the
// worker under its release's name).
const RELEASE = "/* RELEASE */";
const SITE_FILES = /* SITE_FILES */ {};
// Only this site's caches are its own to remove: those named by its scope,
// so that another site of the origin, or another copy of this one, keeps its.
const PREFIX = `subnet-calculators ${self.registration.scope} `;
const CACHE_NAME = PREFIX + RELEASE;

function hex(digest) {
  return [...new Uint8Array(digest)].map((byte) => byte.toString(16).padStart(2, "0")).join("");
}

async function releaseFile(path, digest) {
  const response = await fetch(new Request(path, { cache: "no-store" }));
  if (!response.ok) throw new Error(`${path}: ${response.status}`);
  const got = hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer()));
  if (got !== digest) throw new Error(`${path} is not of release ${RELEASE}`);
  return response;
}

self.addEventListener("install", function (event) {
  event.waitUntil(
    (async () => {
      const entries = Object.entries(SITE_FILES);
      const responses = await Promise.all(entries.map(([path, digest]) => releaseFile(path, digest)));
      const cache = await caches.open(CACHE_NAME);
      await Promise.all(entries.map(([path], at) => cache.put(path, responses[at])));
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener("activate", function (event) {
  event.waitUntil(
    (async () => {
      const names = await caches.keys();
      const older = names.filter((name) => name.startsWith(PREFIX) && name !== CACHE_NAME);
      await Promise.all(older.map((name) => caches.delete(name)));
      await self.clients.claim();
    })(),
  );
});

// The site's own files from the network, past the HTTP cache; what is kept
// where the network fails or has no such file. A page asked for with a query
// or a fragment is the same page. Looking a file up makes no cache.
self.addEventListener("fetch", function (event) {
  if (event.request.method !== "GET" || !event.request.url.startsWith(self.registration.scope)) return;
  event.respondWith(
    (async () => {
      const kept = () => caches.match(event.request.url, { cacheName: CACHE_NAME, ignoreSearch: true });
      try {
        const response = await fetch(new Request(event.request.url, { cache: "no-store" }));
        return response.ok ? response : (await kept()) || response;
      } catch (offline) {
        const copy = await kept();
        if (copy) return copy;
        throw offline;
      }
    })(),
  );
});
