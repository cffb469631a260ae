// Keeps the whole game on the device from the first visit, so it starts and plays with no network.
// The build writes the file list and a version that is the hash of the files' contents
// (scripts/build-web); each version keeps its files in a cache of its own name.
//
// A new version's files are fetched from the host itself ({cache: 'reload'}: a copy a host or proxy
// keeps for days is never taken), checked against the version's hash, and only then does the version
// wait to take over. It takes over when the page asks (at the level selection) or when no page of the
// old one is open; until then the old one serves every file from its own cache, so a page never runs
// one version's program with another's data.
'use strict';
const VERSION = '@VERSION@';
const FILES = [@FILES@];
const CACHE = 'quarterturn-' + VERSION;

async function hex(buffer) {
  return [...new Uint8Array(await crypto.subtle.digest('SHA-1', buffer))].map((b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchAll() {
  const responses = await Promise.all(FILES.map(async (file) => {
    const response = await fetch(new Request(file, { cache: 'reload', credentials: 'same-origin' }));
    if (!response.ok) throw new Error(`${file}: ${response.status}`);
    return [file, response];
  }));
  // The version is the hash of every file but the page's address and this worker, in the list's order:
  // files of a deploy still under way, or of two deploys, do not add up to it.
  const parts = await Promise.all(responses.filter(([file]) => file !== './').map(([, r]) => r.clone().arrayBuffer()));
  const whole = new Uint8Array(parts.reduce((n, p) => n + p.byteLength, 0));
  let at = 0;
  for (const p of parts) { whole.set(new Uint8Array(p), at); at += p.byteLength; }
  const sum = (await hex(whole)).slice(0, VERSION.length);
  if (sum !== VERSION) throw new Error(`the files add up to ${sum}, not version ${VERSION}`);
  const cache = await caches.open(CACHE);
  await Promise.all(responses.map(([file, response]) => cache.put(file, response)));
}

self.addEventListener('install', (event) => {
  event.waitUntil(fetchAll().catch(async (err) => {
    await caches.delete(CACHE);
    throw err;
  }));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('quarterturn-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// This version's copy first (the address's query and hash do not matter), the network for anything else.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
