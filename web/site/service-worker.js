"use strict";
// Keeps the whole site on the first visit and answers from what it keeps, so
// that an installed site works with no network. The build writes in the
// site's files and a name made from their contents: a changed site is a new
// cache, which replaces the old once it is complete.
const SITE_FILES = ["./"].concat(/* SITE_FILES */ []);
const CACHE_NAME = "/* CACHE_NAME */";

self.addEventListener("install", function (event) {
  event.waitUntil(
    caches
      .open(CACHE_NAME)
      .then((cache) => cache.addAll(SITE_FILES))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", function (event) {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE_NAME).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// What the site keeps, as kept; anything else from the network. A page asked
// for with a query or a fragment is the same page.
self.addEventListener("fetch", function (event) {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches
      .open(CACHE_NAME)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((kept) => kept || fetch(event.request)),
  );
});
