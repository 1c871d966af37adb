// Keeps the game's files for offline play: each is answered from the cache when present and
// fetched (and kept) otherwise. A new build gets a new cache name from scripts/web, and the
// old cache is dropped when the new worker takes over.
const CACHE = "paddock-@BUILD@";
const FILES = ["./", "index.html", "paddock.js", "paddock.wasm", "paddock.data",
               "manifest.webmanifest", "icon.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  // The page with its address's settings is the same page.
  const key = url.pathname.endsWith("/") || url.pathname.endsWith("index.html")
    ? new Request(new URL("index.html", self.location).href) : event.request;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key).then((hit) => hit ||
    fetch(event.request).then((response) => {
      if (response.ok) cache.put(key, response.clone());
      return response;
    }))));
});
