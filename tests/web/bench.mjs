// Figures of the web build in headless Chromium on this machine, each beside its peer from the same run:
// the GPU's frames beside the software renderer's (?renderer=software) at a phone's 393 x 852 CSS px and
// pixel ratio 3 (a 1179 x 2556 canvas) with the CPU slowed four times (Emulation.setCPUThrottlingRate, as
// page-speed audits stand in for a mid-range phone): a board half-turning (four half turns, 120 frames),
// at rest with only the door lamp moving (each frame forced, and the page's own loop: how many of its
// animation frames run a game frame and draw, and their cost), and the first turn after a start and after a
// resize; the idle level selection's share of a core (TaskDuration over 10 s, with the page's own loop's
// frames) beside the desktop window's under Xvfb, and what a hidden tab draws; the
// first visit's bytes (raw, gzip -9, brotli); the loading screen's first paint and the level selection
// taking input, on localhost and on a 1.6 Mbit/s, 150 ms link.
//
//   node tests/web/bench.mjs [build/web] [build/release]     (make web-bench)
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(process.argv[2] || path.join(root, 'build/web'));
const native = path.resolve(process.argv[3] || path.join(root, 'build/release'));
const PHONE = { width: 393, height: 852, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const TABLET = { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const LOADS = 5, IDLE_SECONDS = 10, REST_SECONDS = 4, HIDDEN_SECONDS = 2;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A host as README describes: the .br or .gz beside a file when the browser takes it.
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.ttf': 'font/ttf' };
const server = http.createServer((req, res) => {
  const p = new URL(req.url, 'http://127.0.0.1').pathname;
  const file = path.join(site, p.endsWith('/') ? p + 'index.html' : p);
  if (!file.startsWith(site)) { res.writeHead(404).end(); return; }
  const accepts = String(req.headers['accept-encoding'] || '');
  // Cross-origin isolated, so that performance.now() counts in microseconds, not in tenths of a
  // millisecond: a frame that draws a door lamp's step costs less than that.
  const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
    'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };
  let body = null;
  for (const [encoding, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (accepts.includes(encoding) && fs.existsSync(file + ext)) {
      body = fs.readFileSync(file + ext);
      headers['Content-Encoding'] = encoding;
      break;
    }
  }
  if (!body) {
    if (!fs.existsSync(file)) { res.writeHead(404).end(); return; }
    body = fs.readFileSync(file);
  }
  res.writeHead(200, headers).end(body);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/`;

const sorted = (a) => [...a].sort((x, y) => x - y);
const median = (a) => sorted(a)[Math.floor(a.length / 2)];
const p90 = (a) => sorted(a)[Math.min(a.length - 1, Math.floor(a.length * 0.9))];
const max = (a) => Math.max(...a);
const ms = (v) => (v === undefined || v === null || Number.isNaN(v) ? 'n/a' : v.toFixed(v < 10 ? 2 : 1) + ' ms');
const pct = (v) => (v === undefined ? 'n/a' : v.toFixed(1) + ' %');
const mb = (v) => (v / 1e6).toFixed(2) + ' MB';

const args = ['--no-first-run', '--mute-audio', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
  protocolTimeout: 300000 });

// Times every animation frame of the page's own loop while window.__qtLoop.on: its main-thread time,
// whether it ran a game frame (builds without the count run one every animation frame) and whether it drew
// (a WebGL draw call or a software frame put on the canvas).
function watchLoop() {
  const loop = window.__qtLoop = { on: false, times: [], ran: [], drew: [] };
  let drew = false;
  const mark = (proto, names) => {
    for (const name of names) {
      const f = proto && proto[name];
      if (f) proto[name] = function (...a) { drew = true; return f.apply(this, a); };
    }
  };
  mark(window.WebGL2RenderingContext && WebGL2RenderingContext.prototype, ['drawElements', 'drawArrays']);
  mark(window.WebGLRenderingContext && WebGLRenderingContext.prototype, ['drawElements', 'drawArrays']);
  mark(CanvasRenderingContext2D.prototype, ['putImageData']);
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((ts) => {
    if (!loop.on) return cb(ts);
    const count = window.Module && window.Module._qt_harness_loop_frames;
    const before = count ? count(0) : 0;
    drew = false;
    const t = performance.now();
    cb(ts);
    loop.times.push(performance.now() - t);
    loop.ran.push(count ? count(0) !== before : true);
    loop.drew.push(drew);
  });
}
// `seconds` of the page's own loop: its animation frames, the game frames run and drawn, the main-thread
// time of each frame run (ms) and the main thread's share of a core (TaskDuration).
async function ownLoop(page, cdp, seconds) {
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  await page.evaluate(() => { Object.assign(window.__qtLoop, { on: true, times: [], ran: [], drew: [] }); });
  const t0 = await busy();
  await sleep(seconds * 1000);
  const share = (100 * (await busy() - t0)) / seconds;
  const l = await page.evaluate(() => { window.__qtLoop.on = false; return window.__qtLoop; });
  const runTimes = l.times.filter((_, i) => l.ran[i]);
  return { frames: l.times.length, run: runTimes.length, drawn: l.drew.filter((d) => d).length, runTimes,
    drawnTimes: l.times.filter((_, i) => l.drew[i]), share };
}

// The share of a core the page's main thread spends, over `seconds`, waiting for the canvas to be read
// back when a frame is committed (GLES2::ReadPixels in a trace). The headless browser composites in
// software, so every WebGL frame shown is copied back from its GPU process; a phone composites on its
// GPU and hands the canvas on as a texture.
async function readbackShare(page, seconds) {
  const file = path.join(os.tmpdir(), `qt-bench-trace-${process.pid}.json`);
  await page.tracing.start({ path: file, categories: ['gpu', 'toplevel'] });
  await sleep(seconds * 1000);
  await page.tracing.stop();
  const events = JSON.parse(fs.readFileSync(file, 'utf8')).traceEvents;
  fs.rmSync(file, { force: true });
  const main = new Set(events.filter((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain').map((e) => `${e.pid}:${e.tid}`));
  const us = events.filter((e) => e.ph === 'X' && e.name === 'GLES2::ReadPixels' && main.has(`${e.pid}:${e.tid}`))
    .reduce((sum, e) => sum + (e.dur || 0), 0);
  return us / 1e4 / seconds;
}

async function openPage(query = '', viewport = PHONE, network = null) {
  const context = await browser.createBrowserContext();  // a first visit: nothing cached or stored
  const page = await context.newPage();
  await page.evaluateOnNewDocument(watchLoop);
  await page.setViewport(viewport);
  const cdp = await page.createCDPSession();
  if (network) await cdp.send('Network.emulateNetworkConditions', network);
  await page.goto(url + query, { waitUntil: 'load', timeout: 120000 });
  await page.waitForFunction(() => !!window.quarterturn, { timeout: 120000 });
  await page.evaluate(() => window.quarterturn.ready);
  return { context, page, cdp };
}
const run = (page, script) => page.evaluate((s) => window.quarterturn.run(s), script);
const frames = (page, n) => page.evaluate((k) => window.quarterturn.frameTimes(k), n);
const throttle = (cdp, rate) => cdp.send('Emulation.setCPUThrottlingRate', { rate });
// The page's own loop stands still (as while hidden), so only the measured frames run.
const hold = (page, still) => page.evaluate((h) => window.Module._qt_web_visibility(h ? 1 : 0), still);

// Level 1 open and uncovered; then real frames for a moment, as while a player looks at the board
// (the pictures of a turn are painted on such frames).
async function boardOpen(page) {
  await run(page, 'click level 1\nwait 2');
  await sleep(1500);
}
// The first half turn's frames (its worst one matters) after `prepare`, with the CPU slowed.
async function halfTurn(page, cdp) {
  await hold(page, true);
  await throttle(cdp, 4);
  await run(page, 'click MainGamePanel.m_FlipBtn');
  const t = await frames(page, 30);
  await frames(page, 40);  // the fall after it
  await throttle(cdp, 1);
  await hold(page, false);
  return t;
}

const figures = {};
try {
  // --- first visits on localhost ----------------------------------------------------------------
  const fcp = [], first = [], screenUp = [], ready = [];
  for (let i = 0; i < LOADS; i++) {
    const { context, page } = await openPage();
    const t = await page.evaluate(() => window.quarterturn.timings());
    fcp.push(await page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0]?.startTime));
    first.push(t.firstFrame), screenUp.push(t.screenUp), ready.push(t.ready);
    await context.close();
  }
  Object.assign(figures, { fcp, first, screenUp, ready });

  // --- frames, the GPU beside the software renderer ---------------------------------------------
  for (const [name, query] of [['gpu', ''], ['software', '?renderer=software']]) {
    const { context, page, cdp } = await openPage(query);
    const renderer = await page.evaluate(() => window.quarterturn.renderer);
    if (renderer !== name) throw new Error(`?${query} drew with the ${renderer} renderer, not ${name}`);
    await boardOpen(page);
    const firstTurn = await halfTurn(page, cdp);
    // The half turn brought its teaching card, whose arrow bobs: a tap puts it away.
    await run(page, 'click MainGamePanel.m_TeachingCard\nwait 1').catch(() => {});
    // At rest (only the door lamp's glow moves), and four half turns.
    await hold(page, true);
    await throttle(cdp, 4);
    const rest = await frames(page, 120);
    const restDrawn = await page.evaluate(() => window.quarterturn.drawnEach);
    const restRecoloured = (await page.evaluate(() => window.quarterturn.recolouredEach)).filter((r) => r).length;
    // The same frames unthrottled: what they cost without the throttler's pauses.
    await throttle(cdp, 1);
    const restFast = await frames(page, 120);
    const restFastDrawn = await page.evaluate(() => window.quarterturn.drawnEach);
    await throttle(cdp, 4);
    // The same board in the page's own loop, as a player leaves it lying.
    await hold(page, false);
    const restLoop = await ownLoop(page, cdp, REST_SECONDS);
    restLoop.readback = await readbackShare(page, REST_SECONDS);
    await hold(page, true);
    const turning = [];
    for (let k = 0; k < 4; k++) {
      await run(page, 'click MainGamePanel.m_FlipBtn');
      turning.push(...await frames(page, 30));
      await frames(page, 40);
    }
    await throttle(cdp, 1);
    await hold(page, false);
    // A resize (the phone turned into a tablet's window), a moment of real frames, then a turn.
    await page.setViewport(TABLET);
    await sleep(1500);
    const afterResize = await halfTurn(page, cdp);
    const split = (times, drawn) => ({ drawn: times.filter((_, i) => drawn[i]), still: times.filter((_, i) => !drawn[i]) });
    figures[name] = { firstTurn, rest: { ...split(rest, restDrawn), recoloured: restRecoloured }, restFast: split(restFast, restFastDrawn), restLoop, turning,
      afterResize };
    await context.close();
  }

  // --- the idle level selection ------------------------------------------------------------------
  for (const [name, query] of [['gpu', ''], ['software', '?renderer=software']]) {
    const { context, page, cdp } = await openPage(query);
    await sleep(1000);
    const idle = await ownLoop(page, cdp, IDLE_SECONDS);
    figures[name].idle = idle.share;
    figures[name].idleLoop = idle;
    // A hidden tab (the page's notice of it): nothing is drawn.
    await hold(page, true);
    figures[name].hidden = await ownLoop(page, cdp, HIDDEN_SECONDS);
    await hold(page, false);
    await context.close();
  }

  // --- a slow link: 1.6 Mbit/s down and up, 150 ms ------------------------------------------------
  const link = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 };
  const workers = (target) => {
    if (target.type() === 'service_worker')
      target.createCDPSession().then((s) => s.send('Network.emulateNetworkConditions', link)).catch(() => {});
  };
  browser.on('targetcreated', workers);
  {
    const { context, page } = await openPage('', PHONE, link);
    const t = await page.evaluate(() => window.quarterturn.timings());
    figures.slow = { fcp: await page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0]?.startTime),
      screenUp: t.screenUp, ready: t.ready };
    await context.close();
  }
  browser.off('targetcreated', workers);
} finally {
  await browser.close();
  server.close();
}

// --- the desktop window's idle share of a core, under Xvfb -------------------------------------------
async function desktopIdle() {
  const exe = path.join(native, 'quarterturn');
  if (!fs.existsSync(exe) || !fs.existsSync('/usr/bin/Xvfb')) return undefined;
  const display = ':' + (90 + (process.pid % 50));
  const xvfb = spawn('/usr/bin/Xvfb', [display, '-screen', '0', '1280x1024x24'], { stdio: 'ignore' });
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'quarterturn-idle-'));
  await sleep(1000);
  const game = spawn(exe, ['--data', data], { stdio: 'ignore', env: { ...process.env, DISPLAY: display, SDL_AUDIODRIVER: 'dummy' } });
  const ticks = () => { const f = fs.readFileSync(`/proc/${game.pid}/stat`, 'utf8').split(') ')[1].split(' '); return +f[11] + +f[12]; };
  try {
    await sleep(4000);
    const t0 = ticks();
    await sleep(IDLE_SECONDS * 1000);
    return (ticks() - t0) / IDLE_SECONDS;  // clock ticks of 1/100 s per second: a percentage
  } catch (err) {
    return undefined;
  } finally {
    game.kill();
    xvfb.kill();
    fs.rmSync(data, { recursive: true, force: true });
  }
}
const desktop = await desktopIdle();

// --- the first visit's bytes: what the page and its offline copy fetch ------------------------------
let raw = 0, gzip = 0, brotli = 0;
for (const f of fs.readdirSync(site)) {
  if (/\.(gz|br)$/.test(f) || /-full\.ttf$/.test(f)) continue;
  const body = fs.readFileSync(path.join(site, f));
  raw += body.length;
  gzip += zlib.gzipSync(body, { level: 9 }).length;
  brotli += fs.existsSync(path.join(site, f + '.br')) ? fs.statSync(path.join(site, f + '.br')).size : body.length;
}

const g = figures.gpu, s = figures.software;
console.log('| figure | GPU (WebGL 2) | software renderer, same run | goal |');
console.log('|---|---|---|---|');
console.log(`| board half-turning, CPU ×4, 1179 × 2556: median, p90, max of ${g.turning.length} frames (4 half turns) | ${ms(median(g.turning))}, ${ms(p90(g.turning))}, ${ms(max(g.turning))} | ${ms(median(s.turning))}, ${ms(p90(s.turning))}, ${ms(max(s.turning))} | p90 ≤ 4 ms, max ≤ 8 ms |`);
// The frames of a board at rest that drew (the lamp's steps) beside those that drew nothing in the same
// run: a frame of almost no work still meets the throttler's pauses now and then.
const restRow = (r) => `${r.drawn.length} drawn${r.recoloured === undefined ? '' : ` (${r.recoloured} recoloured)`}: ${ms(median(r.drawn))}, ${ms(r.drawn.length ? max(r.drawn) : undefined)}; ${r.still.length} not: ${ms(r.still.length ? max(r.still) : undefined)}`;
console.log(`| board at rest, only the door lamp moving, CPU ×4, 120 frames forced (frameTimes): the frames drawn: median, max; the frames drawing nothing: max | ${restRow(g.rest)} | ${restRow(s.rest)} | ≤ 1 ms, or none drawn |`);
console.log(`| same, unthrottled | ${restRow(g.restFast)} | ${restRow(s.restFast)} | — |`);
const loopRow = (l) => `${l.run} run, ${l.drawn} drawn of ${l.frames}; ${ms(median(l.runTimes))}, ${ms(l.runTimes.length ? max(l.runTimes) : undefined)}`;
console.log(`| board at rest, CPU ×4, ${REST_SECONDS} s of the page's own loop: game frames run and drawn of its animation frames; median, max main-thread time of a frame run | ${loopRow(g.restLoop)} | ${loopRow(s.restLoop)} | ≤ 1 ms, or none drawn |`);
console.log(`| same: main thread's share of a core | ${pct(g.restLoop.share)} | ${pct(s.restLoop.share)} | — |`);
console.log(`| same, the next ${REST_SECONDS} s: main thread's share of a core spent waiting for the canvas to be read back at each commit (the headless browser's software compositing) | ${pct(g.restLoop.readback)} | ${pct(s.restLoop.readback)} | — |`);
console.log(`| first turn after start, CPU ×4: its worst frame (later turns' worst) | ${ms(max(g.firstTurn))} (${ms(max(g.turning))}) | ${ms(max(s.firstTurn))} (${ms(max(s.turning))}) | ≤ 16 ms |`);
console.log(`| first turn after a resize to 820 × 1180 at ratio 2, CPU ×4: its worst frame | ${ms(max(g.afterResize))} | ${ms(max(s.afterResize))} | ≤ 16 ms |`);
console.log(`| idle level selection, unthrottled, ${IDLE_SECONDS} s: main thread's share of a core | ${pct(g.idle)} | ${pct(s.idle)}; desktop window under Xvfb ${pct(desktop)} | ≤ 3 % |`);
console.log(`| idle level selection, ${IDLE_SECONDS} s of the page's own loop: game frames run and drawn of its animation frames; median, max main-thread time of a frame run | ${loopRow(g.idleLoop)} | ${loopRow(s.idleLoop)} | — |`);
console.log(`| hidden tab, ${HIDDEN_SECONDS} s: frames drawn; main thread's share of a core | ${g.hidden.drawn}; ${pct(g.hidden.share)} | ${s.hidden.drawn}; ${pct(s.hidden.share)} | none drawn |`);
console.log(`| first visit: gzip -9, brotli (raw) | ${mb(gzip)}, ${mb(brotli)} (${mb(raw)}) | — | ≤ 1.2 MB gzip |`);
console.log(`| localhost: loading screen painted (first contentful paint), median of ${LOADS} | ${ms(median(figures.fcp))} | — | ≤ 100 ms |`);
console.log(`| localhost: first frame of the program; level selection up; \`ready\` (logo gone) | ${ms(median(figures.first))}; ${ms(median(figures.screenUp))}; ${ms(median(figures.ready))} | — | — |`);
console.log(`| 1.6 Mbit/s, 150 ms (brotli served): loading screen painted; level selection up (\`screenUp\`) | ${ms(figures.slow.fcp)}; ${ms(figures.slow.screenUp)} | — | ≤ 1 s; ≤ 8 s |`);
