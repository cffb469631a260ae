// Figures of the web build in headless Chromium on this machine, each beside the desktop build's from
// the same run: navigation to the first frame and to `ready` (first visits, each in a fresh profile),
// the gzip -9 size of everything a first visit fetches, and the CPU time of one play frame (level 1
// open) at a 1080 x 1920 canvas and at the test phone's 1179 x 2556.
//
//   node tests/web/bench.mjs [build/web] [build/release]     (make web-bench)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(process.argv[2] || path.join(root, 'build/web'));
const native = path.resolve(process.argv[3] || path.join(root, 'build/release'));
const PHONE = { width: 393, height: 852, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const LOADS = 7, FRAMES = 120;

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json' };
const server = http.createServer((req, res) => {
  const p = new URL(req.url, 'http://127.0.0.1').pathname;
  const file = path.join(site, p.endsWith('/') ? p + 'index.html' : p);
  fs.readFile(file, (err, body) => {
    if (err || !file.startsWith(site)) { res.writeHead(404).end(); return; }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' }).end(body);
  });
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/`;

const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const p90 = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * 0.9))]; };

const args = ['--no-first-run', '--mute-audio'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
// The logo stays this long from the start of navigation at least, as in a window (app/start_scene.h).
const LOGO_MIN_MS = 800;
const first = [], screenUp = [], ready = [];
let frame1080 = [], framePhone = [];
try {
  for (let i = 0; i < LOADS; i++) {
    const context = await browser.createBrowserContext();  // a first visit: nothing cached or stored
    const page = await context.newPage();
    await page.setViewport(PHONE);
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => !!window.quarterturn);
    await page.evaluate(() => window.quarterturn.ready);
    const t = await page.evaluate(() => window.quarterturn.timings());
    first.push(t.firstFrame);
    screenUp.push(t.screenUp);
    ready.push(t.ready);
    if (i === LOADS - 1) {
      await page.evaluate(() => window.quarterturn.run('click level 1\nwait 1'));
      frame1080 = await page.evaluate((n) => window.quarterturn.frameTimes(n, 1080, 1920), FRAMES);
      framePhone = await page.evaluate((n) => window.quarterturn.frameTimes(n), FRAMES);
    }
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}

let gzip = 0, raw = 0;
for (const f of fs.readdirSync(site)) {
  const body = fs.readFileSync(path.join(site, f));
  raw += body.length;
  gzip += zlib.gzipSync(body, { level: 9 }).length;
}

// The desktop build's figures from its benchmarks, run now on the same machine.
function nativeBench(program, filter) {
  const exe = path.join(native, 'bench', program);
  if (!fs.existsSync(exe)) return {};
  const out = JSON.parse(execFileSync(exe, [`--benchmark_filter=${filter}`, '--benchmark_format=json',
    '--benchmark_min_time=0.5'], { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } }).toString());
  // Keyed by name without the fixed iteration count ("BM_X/iterations:30" reads as "BM_X").
  return Object.fromEntries(out.benchmarks.map((b) => [b.name.replace(/\/iterations:\d+$/, ''), b.real_time]));
}
const nativeFrame = nativeBench('bench_play_frame', 'BM_PlayFrame');
const nativeStart = nativeBench('bench_startup', 'BM_StartupRendered|BM_ProcessStartHeadless');
const ms = (v) => (v === undefined ? 'n/a' : v.toFixed(1) + ' ms');

console.log('| figure | browser | desktop build, same run | goal |');
console.log('|---|---|---|---|');
console.log(`| navigation to first frame (median of ${LOADS} first visits) | ${ms(median(first))} | process start ${ms(nativeStart['BM_ProcessStartHeadless'])} | ≤ 500 ms |`);
console.log(`| navigation to the level selection up, the logo's minimum time not counted | ${ms(median(screenUp))} | start-up drawn ${ms(nativeStart['BM_StartupRendered'])} | — |`);
console.log(`| navigation to \`ready\` (the logo gone after its ${LOGO_MIN_MS} ms from navigation; the level selection takes input) | ${ms(median(ready))} | — | ≤ 1200 ms |`);
console.log(`| first visit, gzip -9 | ${(gzip / 1e6).toFixed(2)} MB (${(raw / 1e6).toFixed(2)} MB raw) | — | ≤ 2.5 MB |`);
console.log(`| one play frame at 1080 x 1920 (median, p90 of ${FRAMES}) | ${ms(median(frame1080))}, ${ms(p90(frame1080))} | ${ms(nativeFrame['BM_PlayFrame/w:1080/h:1920'])} | ≤ 8 ms |`);
console.log(`| one play frame at 1179 x 2556 (393 x 852 at ratio 3) | ${ms(median(framePhone))}, ${ms(p90(framePhone))} | ${ms(nativeFrame['BM_PlayFrame/w:1179/h:2556'])} | — |`);
