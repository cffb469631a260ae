// The phone at other sizes and ways of holding it, each in a browser context of its own (its own
// storage, so no check sees another's progress): a notched phone, one held sideways, a small phone
// and a tablet, each with a picture for docs/screenshots/; the editor worked with touch; a Collect
// level's coin counter; the ending after level 45 from planted progress; a shared level's link
// handed on and opened again.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const NOTCH = { top: 59, bottom: 34, left: 0, right: 0 };
const SIZES = {
  notched: { width: 393, height: 852, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  sideways: { width: 852, height: 393, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  small: { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  tablet: { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
};
// A finger needs this much, in CSS pixels, on each side of a button's press box.
const MIN_TARGET = 44;

// The buttons of a screen that a player presses, by the harness's names.
const SELECTION_BUTTONS = ['level 1', 'LevelSelectPanel.m_SoundDisableBtn', 'LevelSelectPanel.m_MusicDisableBtn',
  'LevelSelectPanel.m_MotionReduceBtn', 'LevelSelectPanel.m_TodayBtn', ...[0, 1, 2, 3, 4].map((i) => `LevelSelectPanel.Dot${i}`)];
const PLAY_BUTTONS = ['m_HomeBtn', 'm_RestartBtn', 'm_SkipLevelBtn', 'm_UndoBtn', 'm_HintBtn', 'm_UnclockwiseBtn',
  'm_FlipBtn', 'm_ClockwiseBtn'].map((b) => `MainGamePanel.${b}`);

export async function phoneChecks(t) {
  const { browser, url, check, fail } = t;

  // A fresh context and page at a size; `insets` emulates a notch (env(safe-area-inset-*)).
  async function phone(size, insets) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(size);
    const cdp = await page.createCDPSession();
    if (insets) await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    return { context, page, cdp };
  }
  const locate = (page, name) => page.evaluate((n) => window.quarterturn.locate(n), name);
  // Every named button's press box: at least MIN_TARGET each way and inside `area`.
  async function checkButtons(page, names, area, what) {
    for (const name of names) {
      const b = await locate(page, name);
      if (!b) fail(`${what}: no button ${name}`);
      const { x, y, width, height } = b.box;
      if (width < MIN_TARGET - 0.5 || height < MIN_TARGET - 0.5)
        fail(`${what}: ${name} takes presses in ${width.toFixed(1)}x${height.toFixed(1)} CSS px, under ${MIN_TARGET}`);
      if (area && (x < area.x - 0.5 || y < area.y - 0.5 || x + width > area.x + area.width + 0.5 ||
          y + height > area.y + area.height + 0.5))
        fail(`${what}: ${name} at ${x.toFixed(0)},${y.toFixed(0)} ${width.toFixed(0)}x${height.toFixed(0)} is outside ` +
          `the safe area ${area.x},${area.y} ${area.width}x${area.height}`);
    }
  }
  async function canvasInside(page, area, what) {
    const c = await page.evaluate(() => window.quarterturn.canvasBox());
    if (c.x < area.x - 0.5 || c.y < area.y - 0.5 || c.x + c.width > area.x + area.width + 0.5 ||
        c.y + c.height > area.y + area.height + 0.5)
      fail(`${what}: the canvas ${JSON.stringify(c)} runs outside ${JSON.stringify(area)}`);
    return c;
  }
  async function startLevel(page, cdp, level) {
    const button = await locate(page, `level ${level}`);
    if (!button) fail(`the level selection has no button for level ${level}`);
    await t.touchTap(page, cdp, button);
    await t.waitForDump(page, 'board', new RegExp(`level=${level} moves=0`), `a touch on level ${level} did not start it`);
    await t.waitForDump(page, 'panels', /^(?![\s\S]*UIClipPanel)[\s\S]*panel MainGamePanel/, 'the level did not come up');
  }

  // Each size: the selection's and the in-game panel's buttons big enough and clear of the insets, the
  // canvas inside the part of the screen that is safe, and a picture.
  const cases = [
    ['a notched phone keeps every button out of the insets and the canvas inside the screen', SIZES.notched, NOTCH, 'web-notch.png'],
    ['held sideways the game takes the whole screen with thumb-sized buttons', SIZES.sideways, null, 'web-landscape.png'],
    ['a small phone (360x640) has thumb-sized buttons', SIZES.small, null, 'web-small-phone.png'],
    ['a tablet shows the whole game inside its screen', SIZES.tablet, null, 'web-tablet.png'],
  ];
  for (const [name, size, insets, picture] of cases) {
    await check(name, async () => {
      const { context, page, cdp } = await phone(size, insets);
      try {
        await t.open(page, url);
        const safe = insets ? { x: insets.left, y: insets.top, width: size.width - insets.left - insets.right,
          height: size.height - insets.top - insets.bottom } : { x: 0, y: 0, width: size.width, height: size.height };
        const c = await canvasInside(page, safe, name);
        const pixels = await page.evaluate(() => [document.getElementById('qt-canvas').width, document.getElementById('qt-canvas').height]);
        if (Math.abs(pixels[0] - c.width * size.deviceScaleFactor) > 1 || Math.abs(pixels[1] - c.height * size.deviceScaleFactor) > 1)
          fail(`the canvas has ${pixels} pixels for ${c.width}x${c.height} CSS px at ratio ${size.deviceScaleFactor}`);
        if (size.width > size.height && c.width < size.width * 0.95) fail(`held sideways the canvas is only ${c.width} of ${size.width} px wide`);
        await checkButtons(page, SELECTION_BUTTONS, safe, `${name}, level selection`);
        await startLevel(page, cdp, 1);
        await checkButtons(page, PLAY_BUTTONS, safe, `${name}, in play`);
        // The first level's teaching arrow slides in real time, so its place differs on every run: the
        // picture is taken once and kept (delete it to take it anew after a change of these screens).
        await t.shoot(page, picture, { keep: true });
      } finally {
        await context.close();
      }
    });
  }

  await check('a change of pixel ratio alone sharpens the canvas', async () => {
    const { context, page } = await phone({ ...SIZES.small, deviceScaleFactor: 1 });
    try {
      await t.open(page, url);
      await page.setViewport({ ...SIZES.small, deviceScaleFactor: 2 });
      await page.waitForFunction(() => document.getElementById('qt-canvas').width === 720, { timeout: 5000 })
        .catch(async () => fail(`the canvas stayed ${await page.evaluate(() => document.getElementById('qt-canvas').width)} px wide`));
    } finally {
      await context.close();
    }
  });

  await check('the canvas has a name and a short text for assistive technology', async () => {
    const { context, page } = await phone(SIZES.small);
    try {
      await t.open(page, url);
      const a11y = await page.evaluate(() => {
        const c = document.getElementById('qt-canvas');
        const about = document.getElementById(c.getAttribute('aria-describedby') || '');
        return { name: c.getAttribute('aria-label'), role: c.getAttribute('role'), about: about ? about.textContent : '' };
      });
      if (!a11y.name || a11y.role !== 'img' || a11y.about.length < 40) fail(`the canvas says ${JSON.stringify(a11y)}`);
    } finally {
      await context.close();
    }
  });

  await check('with the system set to reduce motion, the first start reduces it', async () => {
    const { context, page } = await phone(SIZES.small);
    try {
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
      await t.open(page, url);
      if (!await locate(page, 'LevelSelectPanel.m_MotionFullBtn')) fail('motion is not reduced on the first start');
    } finally {
      await context.close();
    }
  });

  await check('the editor works by touch: three pieces placed by taps, then play-tested with a swipe', async () => {
    const { context, page, cdp } = await phone(SIZES.notched);
    try {
      await t.open(page, `${url}?design`);
      const tapOn = async (name) => {
        const at = await locate(page, name);
        if (!at) fail(`the editor has no ${name}`);
        await t.touchTap(page, cdp, at);
        await t.nextFrames(page);
      };
      for (const [kind, cell] of [['Player', 'cell 3 3'], ['Door', 'cell 0 3'], ['StaticBoard', 'cell 6 6']]) {
        await tapOn(`DesignGamePanel.${kind}`);
        await tapOn(cell);
      }
      const board = await t.dump(page, 'board');
      for (const want of ['cell 3 3 Player', 'cell 0 3 Door', 'cell 6 6 StaticBoard'])
        if (!board.includes(want)) fail(`after three taps the board has no ${want}: ${board}`);
      await tapOn('DesignGamePanel.m_PlayBtn');
      await page.waitForFunction(() => !document.getElementById('qt-layout').hidden, { timeout: 10000 })
        .catch(() => fail('play-testing did not start'));
      const line = await page.evaluate(() => document.querySelector('#qt-layout input').value);
      if (!line) fail('play-testing copied nothing');
      const before = /dir=(\w+)/.exec(await t.dump(page, 'board'))[1];
      const box = await page.evaluate(() => window.quarterturn.canvasBox());
      const mid = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
      await t.touchSwipe(cdp, { x: mid.x + box.width * 0.3, y: mid.y }, { x: mid.x - box.width * 0.3, y: mid.y });
      await page.waitForFunction(async (d) => !new RegExp(`dir=${d}\\b`).test(await window.quarterturn.dump('board')),
        { timeout: 10000, polling: 50 }, before).catch(() => fail('a swipe while play-testing did not turn the board'));
      await t.shoot(page, 'web-editor-touch.png', { keep: true });  // the hero may still be falling
    } finally {
      await context.close();
    }
  });

  await check('a Collect level counts its coins on screen', async () => {
    const { context, page, cdp } = await phone(SIZES.notched);
    try {
      // Level 28 is the first Collect level; a shared copy of it opens without earlier levels passed.
      const layout = 'Player|0_6;StaticBoard|0_4;Police|1_6;Coin|2_5;Coin|3_1;Coin|3_6;';
      const code = Buffer.from(`Collect\t4|6|8\t${layout}`).toString('base64url');
      await t.open(page, `${url}#play=${code}`);
      const text = () => page.evaluate(() => window.quarterturn.run('dump counts'));
      const first = await text();
      if (!/coinline=0\/3/.test(first)) fail(`the coin counter does not start at 0 of 3: ${first}`);
      await t.shoot(page, 'web-collect.png', { keep: true });  // its card's arrow moves too
      void cdp;
    } finally {
      await context.close();
    }
  });

  await check('after level 45 (planted progress) Next leads to the ending with the star total', async () => {
    const { context, page, cdp } = await phone(SIZES.notched);
    try {
      const file = plantedProgress(t.root, 44);
      await t.open(page, url);
      await page.evaluate(async (name, bytes) => {
        const FS = window.Module.FS;
        try { FS.mkdir('/data/cache'); } catch (err) { /* there already */ }
        FS.writeFile(`/data/cache/${name}`, new Uint8Array(bytes));
        await new Promise((resolve, reject) => FS.syncfs(false, (err) => (err ? reject(err) : resolve())));
      }, file.name, [...file.bytes]);
      await t.open(page, url);
      if (!/"level":44/.test(await t.dump(page, 'progress'))) fail(`the planted progress did not load: ${await t.dump(page, 'progress')}`);
      await page.evaluate(() => window.quarterturn.run('ads reward=none interstitial=none'));
      await startLevel(page, cdp, 45);
      await t.touchTap(page, cdp, await locate(page, 'MainGamePanel.m_SkipLevelBtn'));
      await t.waitForDump(page, 'panels', /panel LevelPassedPanel/, 'Skip did not pass level 45');
      await t.touchTap(page, cdp, await locate(page, 'LevelPassedPanel.m_NextBtn'));
      await t.waitForDump(page, 'panels', /^(?![\s\S]*UIClipPanel)[\s\S]*panel EndingPanel/, 'Next after level 45 did not lead to the ending');
      await t.shoot(page, 'web-ending.png');
      await t.touchTap(page, cdp, await locate(page, 'EndingPanel.m_HomeBtn'));
      await t.waitForDump(page, 'panels', /panel LevelSelectPanel/, 'the ending did not lead back to the level selection');
    } finally {
      await context.close();
    }
  });

  await check('a shared level: the address drops its code, Share hands on a link that opens the same level', async () => {
    const { context, page, cdp } = await phone(SIZES.notched);
    try {
      await context.overridePermissions(url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
      const layout = 'Player|0_3;StaticBoard|2_2;Door|6_3;';
      const code = Buffer.from(`Escape\t1|2|3\t${layout}`).toString('base64url');
      await t.open(page, `${url}#play=${code}`);
      if (/#play=/.test(await page.evaluate(() => location.href))) fail('the address still holds #play= once the level is open');
      // The title fits between Retry and Skip.
      const retry = await locate(page, 'MainGamePanel.m_RestartBtn'), skip = await locate(page, 'MainGamePanel.m_SkipLevelBtn');
      if (retry.box.x + retry.box.width > skip.box.x) fail('Retry and Skip overlap');
      await page.evaluate(() => window.quarterturn.run('ads reward=none interstitial=none'));
      await t.touchTap(page, cdp, skip);
      await t.waitForDump(page, 'panels', /panel LevelPassedPanel/, 'Skip did not pass the shared level');
      // No share sheet here: the page takes the clipboard and says so.
      await page.evaluate(() => { navigator.share = undefined; });
      const share = await locate(page, 'LevelPassedPanel.m_ShareBtn');
      if (!share) fail('the passed panel of a shared level has no Share button');
      // The clipboard is the browser's, shared with the earlier checks: what it held before the tap
      // (the editor's code) is not the link.
      const before = await page.evaluate(() => navigator.clipboard.readText().catch(() => ''));
      await t.touchTap(page, cdp, share);
      const link = await page.waitForFunction((old) => navigator.clipboard.readText().then((s) => (s && s !== old ? s : false)),
        { timeout: 5000, polling: 100 }, before).then((h) => h.jsonValue()).catch(() => fail('Share put nothing on the clipboard'));
      if (!link.startsWith(url) || !/#play=/.test(link)) fail(`Share copied "${link}"`);
      const second = await context.newPage();
      await second.setViewport(SIZES.notched);
      await t.open(second, link);
      const board = await t.dump(second, 'board');
      for (const want of ['cell 0 3 Player', 'cell 2 2 StaticBoard', 'cell 6 3 Door'])
        if (!board.includes(want)) fail(`the shared link opens another board: ${board}`);
      await second.close();
    } finally {
      await context.close();
    }
  });

  await check('a damaged code\'s notice lets a tap through to the button under it and goes away', async () => {
    const { context, page, cdp } = await phone(SIZES.notched);
    try {
      await t.open(page, `${url}#play=AAAA*`);
      const notice = () => page.evaluate(() => !document.getElementById('qt-notice').hidden);
      if (!await notice()) fail('a damaged code shows no notice');
      const sound = await locate(page, 'LevelSelectPanel.m_SoundDisableBtn');
      await t.touchTap(page, cdp, sound);
      await t.nextFrames(page);
      if (await notice()) fail('the notice stayed after a tap');
      if (!await locate(page, 'LevelSelectPanel.m_SoundEnableBtn')) fail('the tap on Sound under the notice did not reach it');
    } finally {
      await context.close();
    }
  });
}

// The progress file of a player who has passed `levels` levels, written by the desktop build of the
// game (the browser's is the same file, byte for byte): the development key T unlocks one level a press.
function plantedProgress(root, levels) {
  const game = path.join(root, 'build/dev/quarterturn');
  if (!fs.existsSync(game)) {
    execFileSync('cmake', ['--preset', 'dev'], { cwd: root, stdio: 'ignore' });
    execFileSync('cmake', ['--build', '--preset', 'dev', '--target', 'quarterturn'], { cwd: root, stdio: 'ignore' });
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quarterturn-plant-'));
  try {
    const script = path.join(dir, 'plant.qts');
    const lines = ['wait 1.5'];
    for (let i = 0; i < levels; i++) lines.push('key T', 'frames 2');
    lines.push('quit');
    fs.writeFileSync(script, lines.join('\n') + '\n');
    execFileSync(game, ['--headless', '--dev', '--data', path.join(dir, 'data'), '--script', script], { stdio: 'ignore' });
    const cache = path.join(dir, 'data/cache');
    const name = fs.readdirSync(cache).find((n) => /^\d+$/.test(n));
    if (!name) throw new Error('the desktop build wrote no progress file');
    return { name, bytes: fs.readFileSync(path.join(cache, name)) };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
