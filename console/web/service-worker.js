// Keeps the page's own files, so that the page opens offline once it has
// been visited. The build lists them here (separated by spaces, which no
// name of them holds), each with the query that names
// its contents; a new build is a new list, hence a new cache, and the old
// one goes once the new is complete.
const files = "@ZEMBRISK_SITE_FILES@".split(" ");
const cache_name = "zembrisk-@ZEMBRISK_SITE_TOKEN@";

self.addEventListener("install", (event) => {
    event.waitUntil(
        caches
            .open(cache_name)
            .then((cache) => cache.addAll(files.map((f) => new Request(f, { cache: "reload" }))))
            .then(() => self.skipWaiting()),
    );
});

self.addEventListener("activate", (event) => {
    event.waitUntil(
        caches
            .keys()
            .then((names) =>
                Promise.all(names.filter((n) => n !== cache_name).map((n) => caches.delete(n))),
            )
            .then(() => self.clients.claim()),
    );
});

// The page itself from the network while there is one, so that a new
// build shows; its other files, named by their contents, from the cache.
// Anything else (the list of downloads) is left to the network.
self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    if (request.mode === "navigate") {
        event.respondWith(
            fetch(request).catch(() =>
                caches.open(cache_name).then((cache) => cache.match("./")),
            ),
        );
        return;
    }
    event.respondWith(
        caches
            .open(cache_name)
            .then((cache) => cache.match(request))
            .then((kept) => kept ?? fetch(request)),
    );
});
