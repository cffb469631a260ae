// Plays the web build (build/web/) in headless Chromium as a phone would: a 393x852 viewport at pixel
// ratio 3 with touch. Level 1 is opened with a touch tap and passed with a touch swipe (real
// touchstart/touchmove/touchend through the DevTools protocol); the progress must survive a reload,
// the game must start and play again offline, and a second tab must leave the data alone.
// Screenshots of what the player sees go to docs/screenshots/.
//
//   node tests/web/browser_test.mjs [build/web]
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import { fileURLToPath } from 'node:url';
import crypto from 'node:crypto';
import puppeteer from 'puppeteer-core';
import { phoneChecks } from './phone_checks.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(process.argv[2] || path.join(root, 'build/web'));
const shots = path.join(root, 'docs/screenshots');
const PHONE = { width: 393, height: 852, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// Generous: a loaded CI machine may be slow to compile the wasm, but nothing here should take long.
const STEP_TIMEOUT = 60000;

const results = [];
let failed = 0;

function fail(message) { throw new Error(message); }

// --- a static server for the folder, on this machine only --------------------------------------
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.json': 'application/json' };
// `from.root` may change between requests (a new build deployed to the same address); `cache` is the
// Cache-Control the host sends with every file.
// Every path asked for is noted in `from.asked`; `from.hold(pathname)` may return a promise that the
// answer waits for.
function serve(from = { root: site }, cache = 'no-cache') {
  from.asked = from.asked || [];
  const server = http.createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file = path.join(from.root, decodeURIComponent(url.pathname));
    if (!file.startsWith(from.root)) { res.writeHead(403).end(); return; }
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    from.asked.push(url.pathname);
    if (from.hold) await from.hold(url.pathname);
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end(); return; }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': cache });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}
// Stops the host altogether (open connections too), and starts it again on the same port.
function stopServer(server) {
  server.closeAllConnections();
  return new Promise((resolve) => server.close(() => resolve()));
}
function restartServer(server, port) {
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve()));
}

// A second build of the game: build/web with a mark in its page script, and the worker's version the
// hash of the new files, as scripts/build-web makes it.
function secondBuild(into) {
  fs.cpSync(site, into, { recursive: true });
  fs.appendFileSync(path.join(into, 'main.js'), "\nwindow.QT_BUILD = 'B';\n");
  const worker = fs.readFileSync(path.join(into, 'sw.js'), 'utf8');
  const files = JSON.parse(/const FILES = (\[[^\]]*\]);/.exec(worker)[1]).filter((f) => f !== './');
  const sum = crypto.createHash('sha1');
  for (const f of files) sum.update(fs.readFileSync(path.join(into, f)));
  const version = sum.digest('hex').slice(0, 16);
  fs.writeFileSync(path.join(into, 'sw.js'), worker.replace(/const VERSION = '[^']*';/, `const VERSION = '${version}';`));
  return { files, version };
}

// --- touches through the DevTools protocol -------------------------------------------------------
// The finger rests for two of the page's frames, as a real tap does: buttons see it go down, then up.
const nextFrames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

async function touchTap(page, cdp, at) {
  const point = { x: at.x, y: at.y, id: 1 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await nextFrames(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function touchSwipe(cdp, from, to, steps = 8) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from.x, y: from.y, id: 2 }] });
  for (let i = 1; i <= steps; i++) {
    const x = from.x + (to.x - from.x) * i / steps, y = from.y + (to.y - from.y) * i / steps;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y, id: 2 }] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// --- pictures for docs/screenshots/ --------------------------------------------------------------
// A picture is written only when it differs from the one there by more than a few pixels, so that the
// door lamp's glow, whose phase depends on how long a level ran, does not rewrite a picture that shows
// the same thing. The two are compared in the page, which decodes PNG itself.
async function shoot(page, name, { keep = false } = {}) {
  const file = path.join(shots, name);
  // A picture of a screen whose buttons are always moving is taken once and kept.
  if (keep && fs.existsSync(file)) return;
  const fresh = await page.screenshot();
  if (fs.existsSync(file) && (await differingPixels(page, fs.readFileSync(file), fresh)).count <= 500) return;
  fs.writeFileSync(file, fresh);
}

// How many pixels of two PNG pictures differ (by more than 24 levels over the three channels), and the
// box that holds them; compared in the page, which decodes PNG itself.
function differingPixels(page, a, b) {
  return page.evaluate(async (a64, b64) => {
    const decode = async (base64) => {
      const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = [await decode(a64), await decode(b64)];
    if (x.width !== y.width || x.height !== y.height) return { count: Infinity };
    let count = 0, left = Infinity, top = Infinity, right = -1, bottom = -1;
    for (let i = 0; i < x.data.length; i += 4) {
      if (Math.abs(x.data[i] - y.data[i]) + Math.abs(x.data[i + 1] - y.data[i + 1]) + Math.abs(x.data[i + 2] - y.data[i + 2]) <= 24) continue;
      count++;
      const px = (i / 4) % x.width, py = Math.floor(i / 4 / x.width);
      left = Math.min(left, px); right = Math.max(right, px); top = Math.min(top, py); bottom = Math.max(bottom, py);
    }
    return { count, box: count ? { x: left, y: top, width: right - left + 1, height: bottom - top + 1 } : null };
  }, Buffer.from(a).toString('base64'), Buffer.from(b).toString('base64'));
}

// --- the game on a page --------------------------------------------------------------------------
async function open(page, url) {
  await page.goto(url, { waitUntil: 'load', timeout: STEP_TIMEOUT });
  await page.waitForFunction(() => !!window.quarterturn, { timeout: STEP_TIMEOUT })
    .catch(() => fail('the page has no window.quarterturn (did quarterturn.js load?)'));
  await page.waitForFunction(() => window.quarterturn.ready.then(() => true), { timeout: STEP_TIMEOUT })
    .catch(() => fail('the level selection never took input (window.quarterturn.ready did not resolve)'));
}

const dump = (page, what) => page.evaluate((w) => window.quarterturn.dump(w), what);

async function waitForDump(page, what, pattern, why) {
  await page.waitForFunction(async (w, source) => new RegExp(source).test(await window.quarterturn.dump(w)),
    { timeout: STEP_TIMEOUT, polling: 50 }, what, pattern.source)
    .catch(async () => fail(`${why}; dump ${what} says: ${await dump(page, what).catch((e) => e.message)}`));
}

// Touch level 1 on the level selection, swipe left across the board (level 1's one-move pass) and
// wait for the passed panel. Screenshots on the way when `pictures` is set.
async function playLevelOne(page, cdp, pictures) {
  const button = await page.evaluate(() => window.quarterturn.locate('level 1'));
  if (!button) fail('the level selection has no button for level 1');
  await touchTap(page, cdp, button);
  await waitForDump(page, 'board', /^board \d+ dir=\w+ level=1 moves=0 passed=0/, 'a touch on level 1 did not start it');
  // The board takes swipes once the opening wipe has uncovered it.
  await waitForDump(page, 'panels', /^(?![\s\S]*UIClipPanel)[\s\S]*panel MainGamePanel/,
    'the in-game panel did not open, or its opening wipe never finished');
  const box = await page.evaluate(() => window.quarterturn.canvasBox());
  const mid = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  // For the mid-turn picture the game stands still (as while its tab is hidden) before the finger
  // moves: the touches wait in the game's input, then a quarter of a second of the game's clock on
  // the script harness's fixed step takes them and runs the turn half way, and stays there for the picture.
  if (pictures) await page.evaluate(() => window.Module._qt_web_visibility(1));
  await touchSwipe(cdp, { x: mid.x + box.width * 0.3, y: mid.y }, { x: mid.x - box.width * 0.3, y: mid.y });
  if (pictures) {
    await page.evaluate(() => window.quarterturn.run('wait 0.25'));
    await shoot(page, 'web-mid-turn.png');
    await page.evaluate(() => window.Module._qt_web_visibility(0));
  }
  await waitForDump(page, 'board', /moves=1/, 'a touch swipe did not turn the board');
  await waitForDump(page, 'board', /level=1 moves=1 passed=1/, 'the swipe did not pass level 1');
  await waitForDump(page, 'panels', /panel LevelPassedPanel/, 'the level-passed panel did not open');
  if (pictures) await shoot(page, 'web-passed.png');
}

// The GPU's frame against the software renderer's for the scene on screen, with and without planted
// faults. A frame agrees when at most 1 % of its pixels, and of the board's box, differ by more than 8
// levels in a channel, and no tile of 32 x 32 pixels has a quarter of its pixels differ (a thin
// turned edge crosses a tile; a missing piece fills one).
function agrees(c) {
  return c.differing <= 0.01 * c.pixels && c.boardDiffering <= 0.01 * Math.max(1, c.boardPixels) && c.worstTile <= 0.25;
}
async function compareScene(page, scene, options, faults) {
  const c = await page.evaluate((o) => window.quarterturn.compareRenderers(o), options);
  if (c.error) fail(`${scene}: ${c.error}`);
  if (!agrees(c)) fail(`${scene}: the GPU's frame differs from the software renderer's: ${JSON.stringify(c)}`);
  for (const fault of faults) {
    const f = await page.evaluate((o) => window.quarterturn.compareRenderers(o), `${options} fault=${fault}`);
    if (agrees(f)) fail(`${scene}: a planted fault (${fault}) went unseen: ${JSON.stringify(f)}`);
  }
}

// Takes the GPU's context away as a driver reset would (WEBGL_lose_context); resolves once the page
// has heard of it, with whether the game asked for the context back.
const loseContext = (page) => page.evaluate(() => new Promise((resolve) => {
  const canvas = document.getElementById('qt-canvas');
  window.qtLoseContext = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
  canvas.addEventListener('webglcontextlost', (e) => resolve(e.defaultPrevented), { once: true });
  window.qtLoseContext.loseContext();
}));
const restoreContext = (page) => page.evaluate(() => new Promise((resolve) => {
  document.getElementById('qt-canvas').addEventListener('webglcontextrestored', () => resolve(true), { once: true });
  window.qtLoseContext.restoreContext();
}));
// The share of the canvas (the page fills the phone's screen with it) that differs from the software
// renderer's frame of the game as it stands. A notice over it is put away first.
async function canvasAgainstSoftware(page, name) {
  await page.evaluate(() => { document.getElementById('qt-notice').hidden = true; });
  const shown = await page.screenshot();
  const file = `/tmp/qt-${name}.png`;
  await page.evaluate((f) => window.quarterturn.run(`screenshot ${f}`), file);
  const frame = Buffer.from(await page.evaluate((f) => Array.from(window.Module.FS.readFile(f)), file));
  return (await differingPixels(page, shown, frame)).count / (PHONE.width * PHONE.height * PHONE.deviceScaleFactor ** 2);
}

async function check(name, body) {
  const t = Date.now();
  try {
    await body();
    results.push(`ok   ${name} (${((Date.now() - t) / 1000).toFixed(1)} s)`);
  } catch (err) {
    failed++;
    results.push(`FAIL ${name}: ${err.message}`);
  }
  console.log(results[results.length - 1]);
}

async function main() {
  for (const f of ['index.html', 'quarterturn.js', 'quarterturn.wasm', 'quarterturn.data', 'sw.js', 'manifest.webmanifest'])
    if (!fs.existsSync(path.join(site, f))) { console.error(`browser test: ${site}/${f} is missing (run make web)`); process.exit(1); }
  fs.mkdirSync(shots, { recursive: true });
  const hosted = { root: site };
  const server = await serve(hosted);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quarterturn-browser-'));
  // Chromium's sandbox cannot start as root; as anyone else it stays on.
  // WebGL stays on through Chromium's software GPU where the machine has no GPU of its own.
  const args = ['--no-first-run', '--no-default-browser-check', '--mute-audio', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    userDataDir: profile, args, protocolTimeout: STEP_TIMEOUT * 2 });
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on('pageerror', (err) => errors.push(err.message));
    await page.setViewport(PHONE);
    const cdp = await page.createCDPSession();

    await check('the level selection takes input at phone size, after the logo has had its moment', async () => {
      await open(page, url);
      // As in a window, the logo stays until 0.8 s after the start (here the page's navigation), so
      // a quick start does not flash; the level selection may be up beneath it before that.
      const t = await page.evaluate(() => window.quarterturn.timings());
      if (!(t.ready >= 800)) fail(`ready came ${t.ready} ms after navigation, before the logo's 800 ms were over`);
      if (!(t.screenUp <= t.ready)) fail(`the level selection was up at ${t.screenUp} ms, after ready at ${t.ready} ms`);
      // The offline copy waits for the level selection, so that it takes no bandwidth from the first visit.
      if (!(t.offlineCopy >= t.screenUp)) fail(`the offline copy was asked for at ${t.offlineCopy} ms, before the level selection was up at ${t.screenUp} ms`);
      const renderer = await page.evaluate(() => window.quarterturn.renderer);
      if (renderer !== 'gpu') fail(`the frames are drawn by the ${renderer} renderer, not the GPU's`);
      const size = await page.evaluate(() => [document.getElementById('qt-canvas').width, document.getElementById('qt-canvas').height]);
      if (size[0] !== 393 * 3 || size[1] !== 852 * 3) fail(`the canvas is ${size[0]}x${size[1]}, not the viewport at pixel ratio 3`);
      await waitForDump(page, 'panels', /panel LevelSelectPanel/, 'the level selection is not open');
      await shoot(page, 'web-level-select.png');
    });

    await check('level 1 is passed with a touch tap and a touch swipe', () => playLevelOne(page, cdp, true));

    let progress = '';
    await check('the progress survives a reload', async () => {
      progress = await dump(page, 'progress');
      if (!/"level":1\b/.test(progress)) fail(`the progress does not record level 1: ${progress}`);
      await open(page, url);
      const after = await dump(page, 'progress');
      if (after !== progress) fail(`after the reload the progress reads ${after}, before it read ${progress}`);
    });

    await check('a second tab says the game is open elsewhere and keeps the data alone', async () => {
      const second = await browser.newPage();
      await second.setViewport(PHONE);
      await open(second, url);
      const state = await second.evaluate(() => ({ readOnly: window.quarterturn.readOnly,
        notice: document.getElementById('qt-notice').hidden ? '' : document.getElementById('qt-notice').textContent }));
      if (!state.readOnly || !/open in another tab/.test(state.notice)) fail(`the second tab shows "${state.notice}"`);
      if (await page.evaluate(() => window.quarterturn.readOnly)) fail('the first tab lost its hold on the data');
      await second.close();
    });

    await check('with the host stopped, the game starts again and level 1 plays', async () => {
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      // The host itself goes away (the page's offline switch would not reach the worker, so a file
      // missing from its copy would go unseen).
      const port = server.address().port;
      await stopServer(server);
      try {
        await open(page, url);
        if (await dump(page, 'progress') !== progress) fail('offline, the progress is not the one saved');
        await playLevelOne(page, cdp, false);
      } finally {
        await restartServer(server, port);
      }
    });
    await check('a reload in the frame after a pass keeps the progress', async () => {
      await open(page, url);
      const button = await page.evaluate(() => window.quarterturn.locate('level 1'));
      await touchTap(page, cdp, button);
      await waitForDump(page, 'panels', /^(?![\s\S]*UIClipPanel)[\s\S]*panel MainGamePanel/, 'level 1 did not open');
      const box = await page.evaluate(() => window.quarterturn.canvasBox());
      const mid = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
      // The pass writes the progress file and starts its copy to the browser's storage at the end of
      // that frame; the page is reloaded in the next one, whatever the copy has done by then.
      // The game stands still while the finger moves (as while its tab is hidden) and goes on once
      // the touch has ended, so that the reload never falls into the middle of the touch's events.
      const reloaded = page.waitForNavigation({ timeout: STEP_TIMEOUT });
      await page.evaluate(() => window.Module._qt_web_visibility(1));
      await touchSwipe(cdp, { x: mid.x + box.width * 0.3, y: mid.y }, { x: mid.x - box.width * 0.3, y: mid.y });
      await page.evaluate(() => {
        const watch = async () => {
          if (/passed=1/.test(await window.quarterturn.dump('board'))) location.reload();
          else requestAnimationFrame(watch);
        };
        requestAnimationFrame(watch);
        window.Module._qt_web_visibility(0);
      });
      await reloaded.catch(() => fail('level 1 was not passed, so the page was never reloaded'));
      await open(page, url);
      const after = await dump(page, 'progress');
      if (after !== progress) fail(`after a reload in the frame after a pass the progress reads ${after}, before ${progress}`);
    });

    await check('#play=CODE opens a shared level; a damaged code says so and opens the level selection', async () => {
      const layout = 'Player|0_3;StaticBoard|2_2;Door|6_3;';
      const code = Buffer.from(`Escape\t2|3|5\t${layout}`).toString('base64url');
      const cases = [
        { hash: code, board: /^(?=[\s\S]*cell 0 3 Player)(?=[\s\S]*cell 2 2 StaticBoard)(?=[\s\S]*cell 6 3 Door)/, notice: '' },
        { hash: code.slice(0, 9) + '*', board: /^board none/, notice: 'cannot be opened' },
        // A whole code whose level cannot be played: refused with the reason.
        { hash: Buffer.from('Escape\t2|3|5\tStaticBoard|2_2;Door|6_3;').toString('base64url'), board: /^board none/,
          notice: 'cannot be played: it has no hero' },
        { hash: Buffer.from('Escape\t2|3|5\tPlayer|0_3;StaticBoard|2_2;').toString('base64url'), board: /^board none/,
          notice: 'cannot be played: it is an Escape level without a door' },
      ];
      for (const c of cases) {
        const tab = await browser.newPage();
        await tab.setViewport(PHONE);
        await open(tab, `${url}#play=${c.hash}`);
        const board = await dump(tab, 'board');
        const notice = await tab.evaluate(() => document.getElementById('qt-notice').textContent);
        await tab.close();
        if (!c.board.test(board)) fail(`#play=${c.hash} shows the board ${board}`);
        if (c.notice && !notice.includes(c.notice)) fail(`#play=${c.hash} says "${notice}"`);
      }
    });
    await check('?design&level=2 opens the editor on level 2; play-testing shows and copies its code', async () => {
      await open(page, `${url}?design&level=2`);
      const panels = await dump(page, 'panels');
      if (!/panel DesignGamePanel/.test(panels)) fail(`the editor's panel is not open: ${panels}`);
      const board = await dump(page, 'board');
      if (!/cell \d+ \d+ Player/.test(board)) fail(`the editor does not show level 2: ${board}`);
      // A touch on PLAY, as a designer's finger would.
      const play = await page.evaluate(() => window.quarterturn.locate('DesignGamePanel.m_PlayBtn'));
      if (!play) fail('the editor has no PLAY button');
      await touchTap(page, cdp, play);
      await page.waitForFunction(() => !document.getElementById('qt-layout').hidden, { timeout: STEP_TIMEOUT })
        .catch(() => fail('play-testing showed nothing to copy'));
      if (!await page.evaluate(() => document.querySelector('#qt-layout input').value)) fail('the copied text is empty');
    });
    await check('keys with Ctrl, Alt or Meta are the browser\'s; a pinch and a cancelled touch make no turn', async () => {
      await open(page, url);
      const button = await page.evaluate(() => window.quarterturn.locate('level 1'));
      await touchTap(page, cdp, button);
      await waitForDump(page, 'panels', /^(?![\s\S]*UIClipPanel)[\s\S]*panel MainGamePanel/, 'level 1 did not open');
      for (const [modifier, key] of [['Control', 'ArrowRight'], ['Alt', 'ArrowLeft'], ['Meta', 'ArrowRight'], ['Control', 'KeyR']]) {
        await page.keyboard.down(modifier);
        await page.keyboard.press(key);
        await page.keyboard.up(modifier);
      }
      const box = await page.evaluate(() => window.quarterturn.canvasBox());
      const mid = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
      // Two fingers spreading apart across the board, far enough for a swipe each.
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: mid.x - 20, y: mid.y, id: 5 }, { x: mid.x + 20, y: mid.y, id: 6 }] });
      for (let i = 1; i <= 8; i++)
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: mid.x - 20 - i * 20, y: mid.y, id: 5 }, { x: mid.x + 20 + i * 20, y: mid.y, id: 6 }] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      // A touch the browser cancels, after a short drag.
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: mid.x + 60, y: mid.y, id: 7 }] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: mid.x + 50, y: mid.y, id: 7 }] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
      await page.evaluate(() => window.quarterturn.run('wait 1'));
      const board = await dump(page, 'board');
      if (!/level=1 moves=0 passed=0/.test(board)) fail(`the board turned or restarted: ${board}`);
      // The plain key still plays.
      await page.keyboard.press('ArrowRight');
      await waitForDump(page, 'board', /level=1 moves=1/, 'a plain arrow key did not turn the board');
    });

    // A fresh player, each in a context of their own.
    await check('IndexedDB refusing writes is a failed save: said, retried, and nothing lost once space returns', async () => {
      const context = await browser.createBrowserContext();
      try {
        const tab = await context.newPage();
        tab.on('pageerror', (err) => errors.push(err.message));
        const said = [];
        tab.on('console', (message) => said.push(message.text()));
        await tab.setViewport(PHONE);
        await tab.evaluateOnNewDocument(() => {
          window.QT_REFUSE_WRITES = false;
          const put = IDBObjectStore.prototype.put;
          IDBObjectStore.prototype.put = function (...args) {
            if (window.QT_REFUSE_WRITES) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            return put.apply(this, args);
          };
        });
        const tabCdp = await tab.createCDPSession();
        await open(tab, url);
        await tab.evaluate(() => { window.QT_REFUSE_WRITES = true; });
        await playLevelOne(tab, tabCdp, false);
        const passed = await dump(tab, 'progress');
        if (!/"level":1\b/.test(passed)) fail(`the pass is not in the record: ${passed}`);
        for (const deadline = Date.now() + STEP_TIMEOUT; !said.some((t) => t.includes('could not be kept in lasting storage'));) {
          if (Date.now() > deadline) fail('the refused write was not taken as a failed save');
          await new Promise((r) => setTimeout(r, 100));
        }
        await tab.evaluate(() => window.quarterturn.run('click LevelPassedPanel.m_HomeBtn'));
        await waitForDump(tab, 'panels', /panel LevelSelectPanel/, 'the level selection did not open');
        await tab.evaluate(() => window.quarterturn.run('wait 0.5'));
        await shoot(tab, 'web-save-failed.png', { keep: true });
        // Space comes back; the next pause (the tab hidden a moment) writes it.
        await tab.evaluate(() => { window.QT_REFUSE_WRITES = false; window.Module._qt_web_visibility(1); window.Module._qt_web_visibility(0); });
        await tab.evaluate(() => window.quarterturn.saved());
        await open(tab, url);
        const after = await dump(tab, 'progress');
        if (after !== passed) fail(`after space came back and a reload the progress reads ${after}, not ${passed}`);
      } finally {
        await context.close();
      }
    });

    await check('without the lock interface a second tab still writes nothing', async () => {
      const context = await browser.createBrowserContext();
      try {
        const tabs = [];
        for (let i = 0; i < 2; i++) {
          const tab = await context.newPage();
          await tab.setViewport(PHONE);
          await tab.evaluateOnNewDocument(() => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined, configurable: true }));
          await open(tab, url);
          tabs.push(tab);
        }
        const readOnly = await Promise.all(tabs.map((t) => t.evaluate(() => window.quarterturn.readOnly)));
        if (readOnly[0] || !readOnly[1]) fail(`read-only: first tab ${readOnly[0]}, second ${readOnly[1]}`);
        const fresh = await dump(tabs[0], 'progress');
        // The second tab passes level 1; the first tab's record is what stays.
        await playLevelOne(tabs[1], await tabs[1].createCDPSession(), false);
        await tabs[1].close();
        await open(tabs[0], url);
        const after = await dump(tabs[0], 'progress');
        if (after !== fresh) fail(`the second tab's pass reached the data: ${after}`);
      } finally {
        await context.close();
      }
    });

    await check('a new build on a host that caches files for 30 days reaches a returning player whole', async () => {
      const firstRoot = fs.mkdtempSync(path.join(os.tmpdir(), 'quarterturn-site-a-'));
      const deploy = { root: firstRoot };
      const secondRoot = fs.mkdtempSync(path.join(os.tmpdir(), 'quarterturn-site-b-'));
      fs.cpSync(site, deploy.root, { recursive: true });
      fs.rmSync(secondRoot, { recursive: true, force: true });
      const b = secondBuild(secondRoot);
      const host = await serve(deploy, 'public, max-age=2592000');
      const address = `http://127.0.0.1:${host.address().port}/`;
      const context = await browser.createBrowserContext();
      try {
        const tab = await context.newPage();
        await tab.setViewport(PHONE);
        await open(tab, address);
        await tab.evaluate(() => navigator.serviceWorker.ready.then(() => true));
        await open(tab, address);  // every file now in the browser's own cache and the worker's
        deploy.root = secondRoot;
        // The returning player: the worker fetches the new build past the host's cache and it waits;
        // the next visit's level selection takes it.
        // (Each round is a whole start of the game: a loaded machine needs a few more of them.)
        const deadline = Date.now() + 2 * STEP_TIMEOUT;
        let build;
        while (Date.now() < deadline) {
          await open(tab, address).catch(() => {});
          build = await tab.evaluate(() => window.QT_BUILD).catch(() => undefined);
          // The browser looks for a new worker at a navigation when it sees fit; ask it each round too.
          await tab.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.update())).catch(() => {});
          if (build === 'B') break;
          await new Promise((r) => setTimeout(r, 500));
        }
        if (build !== 'B') fail('the returning player never got the new build');
        await open(tab, address);
        const seen = await tab.evaluate(async (files) => {
          const hex = (buf) => [...new Uint8Array(buf)].map((x) => x.toString(16).padStart(2, '0')).join('');
          const sums = [];
          for (const f of files) sums.push(hex(await crypto.subtle.digest('SHA-1', await (await fetch(f)).arrayBuffer())));
          return { sums, caches: await caches.keys(), build: window.QT_BUILD };
        }, b.files);
        const want = b.files.map((f) => crypto.createHash('sha1').update(fs.readFileSync(path.join(secondRoot, f))).digest('hex'));
        const mixed = b.files.filter((f, i) => seen.sums[i] !== want[i]);
        if (mixed.length) fail(`files of the old build under the new one: ${mixed.join(', ')}`);
        if (seen.caches.join() !== `quarterturn-${b.version}`) fail(`the caches are ${seen.caches.join(', ')}`);
        const progress = await dump(tab, 'progress');
        if (!/"level":0\b/.test(progress)) fail(`the new build reads the progress as ${progress}`);
      } finally {
        await context.close();
        await stopServer(host);
        fs.rmSync(secondRoot, { recursive: true, force: true });
        fs.rmSync(firstRoot, { recursive: true, force: true });
      }
    });

    await check('the GPU draws the scenes as the software renderer does, and a planted fault shows', async () => {
      const tab = await browser.newPage();
      await tab.setViewport(PHONE);
      await open(tab, url);
      // The game stands still between the scenes, as while its tab is hidden: only the script moves it.
      await tab.evaluate(() => window.Module._qt_web_visibility(1));
      await compareScene(tab, 'the level selection', '', []);
      await tab.evaluate(() => window.quarterturn.run('click level 1\nwait 0.3'));
      await compareScene(tab, 'the wipe half way', '', []);
      await tab.evaluate(() => window.quarterturn.run('wait 2'));
      if (!/level=1/.test(await dump(tab, 'board'))) fail('level 1 did not open');
      const faults = ['piece', 'cell', 'shift'];
      await compareScene(tab, 'a board', '', faults);
      await compareScene(tab, 'a board at 30 degrees', 'turn=30', faults);
      // A frame that differs only in colours (the door lamp's glow) recolours the one on the canvas.
      await compareScene(tab, 'a board recoloured in place', 'recolour', faults);
      if (!(await tab.evaluate(() => window.quarterturn.compareRenderers('recolour'))).recoloured)
        fail('a frame that changed only in colours was written out whole');
      // On the board at rest only the door lamp's glow steps: each step a recolouring. (A half turn
      // puts the goal's card away and brings one whose arrow bobs; a tap puts that away.)
      await tab.evaluate(() => window.quarterturn.run('click MainGamePanel.m_FlipBtn\nwait 3'));
      await tab.evaluate(() => window.quarterturn.run('click MainGamePanel.m_TeachingCard\nwait 1')).catch(() => {});
      await tab.evaluate(() => window.quarterturn.frameTimes(30));
      const [drew, recoloured] = await tab.evaluate(() => [window.quarterturn.drawnEach, window.quarterturn.recolouredEach]);
      if (!drew.some((d) => d) || drew.some((d, i) => d && !recoloured[i]))
        fail(`the board at rest drew frames other than the lamp's recolourings: ${JSON.stringify({ drew, recoloured })}`);
      await tab.close();
    });
    await check('a lost GPU context: the game plays on, and once it is back the canvas shows the right picture', async () => {
      const tab = await browser.newPage();
      const thrown = [];
      tab.on('pageerror', (err) => thrown.push(err.message));
      await tab.setViewport(PHONE);
      await open(tab, url);
      await tab.evaluate(() => window.Module._qt_web_visibility(1));
      // On the still level selection, where nothing calls for a frame but the context's return.
      if (!await loseContext(tab)) fail('the game did not ask for the lost context back (webglcontextlost not prevented)');
      await tab.evaluate(() => window.quarterturn.frameTimes(10));
      const lost = await canvasAgainstSoftware(tab, 'lost');
      if (!(lost > 0.05)) fail(`while the context was lost the canvas still matched the frame (${(100 * lost).toFixed(1)} % differ): the check sees nothing`);
      await restoreContext(tab);
      await tab.evaluate(() => window.quarterturn.frameTimes(1));
      const still = await canvasAgainstSoftware(tab, 'still');
      if (still > 0.01) fail(`after the context came back ${(100 * still).toFixed(1)} % of the still level selection differs from the software renderer's frame`);
      // Lost again on a board: the game goes on, a half turn and the fall after it, frames drawn or not.
      await tab.evaluate(() => window.quarterturn.run('click level 1\nwait 2'));
      if (!await loseContext(tab)) fail('the second time, the game did not ask for the lost context back');
      const board = await dump(tab, 'board');
      await tab.evaluate(() => window.quarterturn.run('click MainGamePanel.m_FlipBtn\nwait 2'));
      await tab.evaluate(() => window.quarterturn.frameTimes(30));
      if (await dump(tab, 'board') === board) fail(`the half turn did not happen while the context was lost: ${board}`);
      await restoreContext(tab);
      await tab.evaluate(() => window.quarterturn.frameTimes(1));
      const back = await canvasAgainstSoftware(tab, 'back');
      if (back > 0.01) fail(`after the context came back ${(100 * back).toFixed(1)} % of the board's canvas differs from the software renderer's frame`);
      await compareScene(tab, 'a board after the context came back', '', ['piece']);
      if (thrown.length) fail(`the page threw: ${thrown.join(' | ')}`);
      await tab.close();
    });
    await check('a GPU context that does not come back: the software renderer takes over on a new canvas and level 1 plays', async () => {
      const tab = await browser.newPage();
      const thrown = [];
      tab.on('pageerror', (err) => thrown.push(err.message));
      await tab.setViewport(PHONE);
      const cdp = await tab.createCDPSession();
      await open(tab, url);
      await tab.evaluate(() => window.Module._qt_web_visibility(1));
      if (!await loseContext(tab)) fail('the game did not ask for the lost context back');
      // Three seconds of frames, and a few more.
      await tab.evaluate(() => window.quarterturn.frameTimes(200));
      const state = await tab.evaluate(() => ({ renderer: window.quarterturn.renderer,
        notice: document.getElementById('qt-notice').hidden ? '' : document.getElementById('qt-notice').textContent,
        canvases: document.querySelectorAll('canvas#qt-canvas').length }));
      if (state.renderer !== 'software') fail(`the frames are still drawn by the ${state.renderer} renderer`);
      if (!/GPU/.test(state.notice)) fail(`the player is not told: the notice reads "${state.notice}"`);
      if (state.canvases !== 1) fail(`the page has ${state.canvases} game canvases`);
      await tab.evaluate(() => window.quarterturn.frameTimes(1));
      const shown = await canvasAgainstSoftware(tab, 'software');
      if (shown > 0.01) fail(`${(100 * shown).toFixed(1)} % of the new canvas differs from the software renderer's frame`);
      await tab.evaluate(() => window.Module._qt_web_visibility(0));
      await playLevelOne(tab, cdp, false);
      if (thrown.length) fail(`the page threw: ${thrown.join(' | ')}`);
      await tab.close();
    });
    await check('the loading screen shows before the program arrives; a browser without WebAssembly is told', async () => {
      const tab = await browser.newPage();
      await tab.setViewport(PHONE);
      // The program's code held back: the page's own screen must be up, with its title and its bar.
      await tab.setRequestInterception(true);
      let release;
      const held = new Promise((r) => { release = r; });
      tab.on('request', (req) => (/quarterturn\.wasm$/.test(req.url()) ? held.then(() => req.continue()) : req.continue()));
      await tab.goto(url, { waitUntil: 'domcontentloaded', timeout: STEP_TIMEOUT });
      const early = await tab.evaluate(() => {
        const screen = document.getElementById('qt-loading');
        return { shown: getComputedStyle(screen).opacity === '1' && !screen.classList.contains('gone'),
          title: document.getElementById('qt-loading-title').textContent, bar: !document.getElementById('qt-loading-bar').hidden };
      });
      if (!early.shown || early.title !== 'Quarter Turn' || !early.bar) fail(`before the program, the page shows ${JSON.stringify(early)}`);
      release();
      await tab.waitForFunction(() => !!window.quarterturn, { timeout: STEP_TIMEOUT });
      await tab.waitForFunction(() => window.quarterturn.ready.then(() => true), { timeout: STEP_TIMEOUT });
      if (!await tab.evaluate(() => document.getElementById('qt-loading').classList.contains('gone')))
        fail('the loading screen stayed over the game');
      await tab.close();

      const old = await browser.newPage();
      await old.evaluateOnNewDocument(() => { delete window.WebAssembly; });
      await old.goto(url, { waitUntil: 'load', timeout: STEP_TIMEOUT });
      const said = await old.evaluate(() => document.getElementById('qt-loading-text').textContent);
      if (!/cannot run Quarter Turn: it lacks WebAssembly/.test(said)) fail(`without WebAssembly the page says "${said}"`);
      await old.close();
    });
    await check('a teaching card in another script is drawn from the whole fonts once they arrive', async () => {
      // The build with the card of the half turn (a new player's first on a shared level) translated:
      // as many bytes in the same place, so the packed files keep their places in the data file.
      const fixture = fs.mkdtempSync(path.join(os.tmpdir(), 'quarterturn-translated-'));
      fs.cpSync(site, fixture, { recursive: true });
      const data = fs.readFileSync(path.join(fixture, 'quarterturn.data'));
      const line = Buffer.from('The middle button turns the board half a turn. It costs no move.');
      const translated = Buffer.from('Средняя кнопка: пол-оборота.');
      const at = data.indexOf(line);
      if (at < 0 || data.indexOf(line, at + 1) >= 0) fail('the half turn card\'s line is not in the data file once');
      Buffer.concat([translated, Buffer.alloc(line.length - translated.length, ' ')]).copy(data, at);
      fs.writeFileSync(path.join(fixture, 'quarterturn.data'), data);
      let release;
      const arrived = new Promise((r) => { release = r; });
      const deploy = { root: fixture, hold: (file) => (file.endsWith('-full.ttf') ? arrived : null) };
      const host = await serve(deploy);
      const tab = await browser.newPage();
      try {
        await tab.setViewport(PHONE);
        const layout = 'Player|0_6;StaticBoard|0_4;Police|1_6;Coin|2_5;Coin|3_1;Coin|3_6;';
        const code = Buffer.from(`Collect\t4|6|8\t${layout}`).toString('base64url');
        await open(tab, `http://127.0.0.1:${host.address().port}/#play=${code}`);
        // The card's line asks for the whole fonts; until they come it is drawn from the program's.
        const asked = () => deploy.asked.filter((f) => f.endsWith('-full.ttf')).sort().join(' ');
        for (let i = 0; i < 200 && !asked(); i++) await nextFrames(tab);
        if (asked() !== '/DejaVuSans-Bold-full.ttf /DejaVuSans-full.ttf') fail(`the page asked for "${asked()}", not the two whole fonts`);
        // The game stands still from here, so that only the fonts change the picture.
        await tab.evaluate(() => window.Module._qt_web_visibility(1));
        await tab.evaluate(() => window.quarterturn.run(''));
        const before = await tab.screenshot();
        release();
        if (await tab.evaluate(() => window.quarterturn.fullFonts) !== true) fail('the whole fonts did not load');
        await tab.evaluate(() => window.quarterturn.run(''));
        const after = await tab.screenshot();
        // The translated words take the place of the missing glyphs' boxes, and nothing else moves.
        const d = await differingPixels(tab, before, after);
        if (!(d.count >= 1500 && d.box.height <= 300)) fail(`with the whole fonts the picture changed by ${JSON.stringify(d)}, not by the card's words`);
        if (asked().split(' ').length !== 2) fail(`the whole fonts were asked for again: ${asked()}`);
        await tab.evaluate(() => window.Module._qt_web_visibility(0));
      } finally {
        release();
        await tab.close();
        await stopServer(host);
        fs.rmSync(fixture, { recursive: true, force: true });
      }
    });
    // Last, since it leaves the player with a fresh record: the browser's files have no hard links, so
    // keeping a damaged progress file aside must not depend on them.
    await check('a damaged progress file is kept aside in the browser, not written over', async () => {
      await open(page, url);
      const name = await page.evaluate(() => new Promise((resolve, reject) => {
        const FS = window.Module.FS;
        const file = FS.readdir('/data/cache').find((n) => /^\d+$/.test(n));
        if (!file) { resolve(''); return; }
        FS.writeFile(`/data/cache/${file}`, 'not a progress record');
        FS.syncfs(false, (err) => (err ? reject(err) : resolve(file)));
      }));
      if (!name) fail('there is no progress file in /data/cache to damage');
      await open(page, url);
      const kept = await page.evaluate((n) => window.Module.FS.readFile(`/data/cache/${n}.damaged`,
        { encoding: 'utf8' }), name).catch(() => null);
      if (kept !== 'not a progress record') fail(`the damaged file was not kept aside as ${name}.damaged`);
    });
    await phoneChecks({ browser, url, root, check, fail, open, dump, waitForDump, touchTap, touchSwipe, shoot, nextFrames });
    await check('every text the game drew in these checks had its glyphs in the program\'s fonts', async () => {
      const whole = hosted.asked.filter((f) => f.endsWith('-full.ttf'));
      if (whole.length) fail(`the page fetched ${whole.join(', ')}: a text of the game has a glyph the program's fonts lack`);
    });
    if (errors.length) { failed++; console.log(`FAIL the page threw: ${errors.join(' | ')}`); }
  } finally {
    await browser.close();
  }
  // A browser without WebGL: the software renderer draws, and level 1 plays.
  const bare = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    userDataDir: fs.mkdtempSync(path.join(profile, 'bare-')), args: [...args, '--disable-webgl', '--disable-3d-apis'],
    protocolTimeout: STEP_TIMEOUT * 2 });
  try {
    await check('without WebGL the game is drawn in software and level 1 plays', async () => {
      const page = await bare.newPage();
      const thrown = [];
      page.on('pageerror', (err) => thrown.push(err.message));
      await page.setViewport(PHONE);
      const cdp = await page.createCDPSession();
      await open(page, url);
      const renderer = await page.evaluate(() => window.quarterturn.renderer);
      if (renderer !== 'software') fail(`with WebGL switched off the frames are drawn by the ${renderer} renderer`);
      await playLevelOne(page, cdp, false);
      if (thrown.length) fail(`the page threw: ${thrown.join(' | ')}`);
    });
  } finally {
    await bare.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  const passed = results.filter((r) => r.startsWith('ok')).length;
  console.log(`browser: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((err) => { console.error('browser test: ' + (err.stack || err)); process.exit(1); });
