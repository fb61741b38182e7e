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

// The page is the folder itself ("./", the name a visit starts from) or its
// index.html, whatever the query.
const folder = new URL("./", self.location);
const is_page = (url) =>
    url.pathname === folder.pathname || url.pathname === `${folder.pathname}index.html`;
const kept = new Set(files.map((f) => new URL(f, self.location).href));
const downloads_list = new URL("downloads.json", self.location).href;

// The page itself from the network while there is one, so that a new
// build shows, and from the cache without one; the other files kept, named
// by their contents, from the cache. Every other address of the site (a
// download, the licence, the checksums, a missing file) is the network's
// alone, as if there were no worker: offline, it fails as the browser
// shows a failed address, never as the page. The one exception is the
// release's list of downloads (page.js asks for it at each visit): without
// a network it is answered with no content (204), so that the page can say
// the list needs one, where a failed fetch is also logged as an error in
// the browser's console.
self.addEventListener("fetch", (event) => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== "GET" || url.origin !== self.location.origin) {
        return;
    }
    if (request.mode === "navigate") {
        if (is_page(url)) {
            event.respondWith(
                fetch(request).catch(() =>
                    caches.open(cache_name).then((cache) => cache.match("./")),
                ),
            );
        }
    } else if (url.href === downloads_list) {
        event.respondWith(fetch(request).catch(() => new Response(null, { status: 204 })));
    } else if (kept.has(url.href)) {
        event.respondWith(
            caches
                .open(cache_name)
                .then((cache) => cache.match(request))
                .then((found) => found ?? fetch(request)),
        );
    }
});
