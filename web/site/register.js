"use strict";
// The site is kept by a service worker once visited, so that it works with no network. Where a browser
// has no workers, or refuses one (a private window), the site works as a web site still.
if ("serviceWorker" in navigator) {
  navigator.serviceWorker.register("service-worker.js").catch(function () {});
}
