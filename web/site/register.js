"use strict";
// The site is kept by a service worker once visited, so that it works with no network. Where a browser
// has no workers, or refuses one (a private window), the site works as a web site still. The worker is
// registered under the release's name, which the build writes in: a page of a new release brings its new
// worker, whatever the dates and sizes of the files on the server.
if ("serviceWorker" in navigator) {
  navigator.serviceWorker
    .register("service-worker.js?release=/* RELEASE */", { updateViaCache: "none" })
    .catch(function () {});
}
