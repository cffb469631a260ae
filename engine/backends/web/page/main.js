// The page around the game: the canvas and its size, pointer, touch and key events, Web Audio, the
// data folder in IndexedDB, the one-tab lock, the offline cache, and the test interface
// window.quarterturn. The program (quarterturn.js / .wasm) calls back through Module.qt.
'use strict';
(function () {
  const started = performance.now();
  let canvas = document.getElementById('qt-canvas');  // replaced once if the GPU is lost for good
  const stage = document.getElementById('qt-stage');
  // The canvas gets a 2D context only when the program draws in software: a canvas holds one kind.
  let context = null;
  let renderer = null;  // 'gpu' or 'software', once the program has chosen
  let framesDrawn = [];
  const timings = { firstFrame: null, screenUp: null, ready: null, offlineCopy: null };
  // Phone proportions: a portrait window wider than a phone (a tablet, a desktop) shows the game
  // letterboxed; a window held sideways gets the game's own landscape layout, up to this width.
  const MAX_ASPECT = 9 / 16;
  const MAX_LANDSCAPE_ASPECT = 2.2;

  let resolveReady;
  const ready = new Promise((resolve) => { resolveReady = resolve; });

  // --- canvas ------------------------------------------------------------------------------
  // The box the canvas may fill: the stage less its padding, which keeps it clear of notches, the
  // status bar and the home indicator (env(safe-area-inset-*)).
  function playArea() {
    const box = stage.getBoundingClientRect();
    const style = getComputedStyle(stage);
    const px = (v) => parseFloat(v) || 0;
    const w = box.width - px(style.paddingLeft) - px(style.paddingRight);
    const h = box.height - px(style.paddingTop) - px(style.paddingBottom);
    return { width: Math.max(1, w), height: Math.max(1, h) };
  }
  function canvasCssSize(area) {
    let w = area.width, h = area.height;
    if (w > h) w = Math.min(w, h * MAX_LANDSCAPE_ASPECT);
    else if (w / h > MAX_ASPECT) w = h * MAX_ASPECT;
    return { width: w, height: h };
  }
  function fitCanvas() {
    const css = canvasCssSize(playArea());
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(css.width * ratio)), h = Math.max(1, Math.round(css.height * ratio));
    canvas.style.width = css.width + 'px';
    canvas.style.height = css.height + 'px';
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    if (Module.calledRun) Module._qt_web_canvas_size(w, h);
  }
  // A still game runs no frames: a GPU context lost or given back must wake it to draw again.
  for (const type of ['webglcontextlost', 'webglcontextrestored'])
    canvas.addEventListener(type, () => { if (Module.calledRun) Module._qt_web_wake(); });
  window.addEventListener('resize', fitCanvas);
  window.addEventListener('orientationchange', fitCanvas);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fitCanvas);
  // A change of pixel ratio alone (a window dragged to another screen, a zoom) fires no resize: each
  // ratio is watched once, then the next one.
  function watchPixelRatio() {
    if (!window.matchMedia) return;
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    const changed = () => { query.removeEventListener('change', changed); fitCanvas(); watchPixelRatio(); };
    query.addEventListener('change', changed);
  }
  watchPixelRatio();
  // Some browsers (and emulated screens) change the ratio without telling: a look four times a second.
  // Not once an animation frame: asking for frames keeps the page drawing, and a still game asks for none.
  let shownRatio = window.devicePixelRatio || 1;
  setInterval(() => {
    const ratio = window.devicePixelRatio || 1;
    if (ratio !== shownRatio) { shownRatio = ratio; fitCanvas(); }
  }, 250);

  // The frame, of which only the box (bx, by, bw, bh) changed since the last one.
  function present(heap, ptr, w, h, pitch, bx, by, bw, bh) {
    if (canvas.width !== w || canvas.height !== h) return;  // a resize is on its way
    if (!context) context = canvas.getContext('2d', { alpha: false });
    let pixels;
    if (pitch === w * 4) {
      pixels = new Uint8ClampedArray(heap.buffer, ptr, w * h * 4);
    } else {
      pixels = new Uint8ClampedArray(w * h * 4);
      for (let y = 0; y < h; y++) pixels.set(heap.subarray(ptr + y * pitch, ptr + y * pitch + w * 4), y * w * 4);
    }
    if (bw <= 0 || bh <= 0) return;
    context.putImageData(new ImageData(pixels, w, h), 0, 0, bx, by, bw, bh);
    frameShown();
  }
  function frameShown() {
    if (timings.firstFrame !== null) return;
    timings.firstFrame = performance.now();
    loadingDone();
  }

  // --- input ---------------------------------------------------------------------------------
  function canvasPoint(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / r.width, (e.clientY - r.top) * canvas.height / r.height];
  }
  // DOM buttons are 0 left, 1 middle, 2 right; the engine's 0 left, 1 right, 2 middle.
  const MOUSE_BUTTON = [0, 2, 1];
  // The fingers down on the canvas. A second finger makes a pinch: the first one's touch is cancelled
  // and no finger counts until all are lifted. A cancelled touch (the browser took it) is no lift.
  const fingers = new Set();
  let pinching = false;
  function touchTaken(phase, e) {
    if (phase === 0) {
      fingers.add(e.pointerId);
      if (fingers.size > 1 && !pinching) {
        pinching = true;
        for (const id of fingers) if (id !== e.pointerId) Module._qt_web_touch(3, id, 0, 0);
      }
      return pinching;
    }
    const known = fingers.has(e.pointerId);
    if (phase >= 2) fingers.delete(e.pointerId);
    if (pinching) {
      if (fingers.size === 0) pinching = false;
      return true;
    }
    if (!known) return true;
    if (phase === 3) { Module._qt_web_touch(3, e.pointerId, 0, 0); return true; }
    return false;
  }
  function pointer(phase) {
    return (e) => {
      if (!Module.calledRun) return;
      e.preventDefault();
      if (e.pointerType !== 'mouse' && touchTaken(phase, e)) return;
      if (phase === 0) {
        unlockAudio();
        try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* already gone */ }
      }
      const [x, y] = canvasPoint(e);
      if (e.pointerType === 'mouse') {
        const button = phase === 1 ? -1 : phase === 3 ? 0 : (MOUSE_BUTTON[e.button] ?? -1);
        Module._qt_web_mouse(x, y, button, phase === 0 ? 1 : 0);
      } else {
        Module._qt_web_touch(phase, e.pointerId, x, y);
      }
    };
  }
  function listenTo(c) {
    c.addEventListener('pointerdown', pointer(0));
    c.addEventListener('pointermove', pointer(1));
    c.addEventListener('pointerup', pointer(2));
    c.addEventListener('pointercancel', pointer(3));
    // No scrolling, zooming, pull-to-refresh, long-press menu or text selection on the game.
    for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick', 'contextmenu'])
      c.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
  listenTo(canvas);
  // The GPU's context was lost and did not come back: the software renderer's frames go on a new
  // canvas in the old one's place (a canvas that has had WebGL takes no 2D drawing).
  function canvasForSoftware() {
    const fresh = canvas.cloneNode(false);
    canvas.replaceWith(fresh);
    canvas = fresh;
    Module.canvas = fresh;
    context = null;
    // A finger down on the old canvas lifts there, unseen: its touch ends here without a tap.
    for (const id of fingers) Module._qt_web_touch(3, id, 0, 0);
    fingers.clear();
    pinching = false;
    listenTo(fresh);
  }

  function keyName(e) {
    const c = e.code || '';
    if (/^Key[A-Z]$/.test(c)) return c.slice(3);
    if (/^(Digit|Numpad)[0-9]$/.test(c)) return c.slice(-1);
    if (/^F([1-9]|1[0-2])$/.test(c)) return c;
    const named = { ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down', Space: 'Space',
      Escape: 'Escape', Enter: 'Return', NumpadEnter: 'Return', Backspace: 'Backspace', Tab: 'Tab' };
    return named[c] || null;
  }
  function key(down) {
    return (e) => {
      const name = keyName(e);
      if (!name || !Module.calledRun || e.target.closest('#qt-layout')) return;
      // Keys with Ctrl, Alt or Meta are the browser's own (reload, back, next tab, ...).
      if (down && (e.ctrlKey || e.altKey || e.metaKey)) return;
      if (down) unlockAudio();
      if (!/^F/.test(name)) e.preventDefault();
      if (down && e.repeat) return;
      Module.ccall('qt_web_key', null, ['string', 'number'], [name, down ? 1 : 0]);
    };
  }
  window.addEventListener('keydown', key(true));
  window.addEventListener('keyup', key(false));

  // --- sound ---------------------------------------------------------------------------------
  // The context may only start after a touch or key; clips arrive earlier and wait as samples.
  let audio = null;
  const clips = new Map();     // clip -> {samples, rate, buffer}
  const voices = new Map();    // source -> {node, gain, clip, loop}
  const pendingLoops = new Map();
  function unlockAudio() {
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try { audio = new Context(); } catch (err) { return; }
    }
    if (audio.state === 'suspended') audio.resume();
    for (const [source, v] of pendingLoops) startVoice(v.clip, source, v.volume, true);
    pendingLoops.clear();
  }
  function buffer(clip) {
    const c = clips.get(clip);
    if (!c || !audio) return null;
    if (!c.buffer && c.samples.length > 0) {
      c.buffer = audio.createBuffer(1, c.samples.length, c.rate);
      c.buffer.copyToChannel(c.samples, 0);
    }
    return c.buffer;
  }
  function startVoice(clip, source, volume, loop) {
    const b = buffer(clip);
    if (!b) return;
    const node = audio.createBufferSource();
    node.buffer = b;
    node.loop = loop;
    const gain = audio.createGain();
    gain.gain.value = volume;
    node.connect(gain).connect(audio.destination);
    node.start();
    if (source) {
      voices.set(source, { node, gain });
      node.onended = () => { if (voices.get(source)?.node === node) voices.delete(source); };
    }
  }
  const sound = {
    clip(clip, samples, rate) { clips.set(clip, { samples, rate, buffer: null }); },
    play(clip, source, volume, loop) {
      sound.stop(source);
      if (!audio || audio.state !== 'running') {
        // Music asked for before the first touch starts with it; effects from then are not heard.
        if (loop && source) pendingLoops.set(source, { clip, volume });
        return;
      }
      startVoice(clip, source, volume, loop);
    },
    stop(source) {
      if (!source) return;
      pendingLoops.delete(source);
      const v = voices.get(source);
      if (v) { voices.delete(source); try { v.node.stop(); } catch (err) { /* not started */ } }
    },
    volume(source, volume) {
      const v = voices.get(source);
      if (v) v.gain.gain.value = volume;
      const p = pendingLoops.get(source);
      if (p) p.volume = volume;
    },
  };

  // --- storage -------------------------------------------------------------------------------
  // One copy to IndexedDB at a time; writes made during a copy are taken by the next one. Each copy's
  // answer goes to the program: a refused write (quota, private mode, evicted storage) is a failed save.
  const noStorage = !window.indexedDB;
  let syncing = false, syncAgain = false;
  const whenIdle = [];
  function sync() {
    if (noStorage || Module.qt.readOnly) return;
    if (!pageLock.stillHeld()) { lostLock(); return; }
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    copyToIndexedDB((err) => {
      syncing = false;
      if (err) console.warn('quarterturn: could not keep the data folder: ' + err);
      if (Module.calledRun) Module._qt_web_storage_result(err ? 0 : 1);
      if (syncAgain) { syncAgain = false; sync(); return; }
      while (whenIdle.length) whenIdle.shift()();
    });
  }
  function afterSync(callback) {
    if (!syncing && !syncAgain) { callback(); return; }
    whenIdle.push(callback);
  }

  // The data folder's changes written to IndexedDB in one transaction. Unlike the file system's own
  // copy, every way it can end calls back exactly once: a refused put, an aborted or failed
  // transaction, a database the browser closed or that vanished (it is opened afresh the next time),
  // or no answer at all.
  // What IndexedDB holds after the last copy that went through: the next copy then writes its changes
  // at once, in the frame that made them, without reading the database first.
  let stored = null;
  function copyToIndexedDB(callback) {
    const IDBFS = Module.FS.filesystems.IDBFS;
    let answered = false, timer = 0, local = null;
    const answer = (err) => {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      stored = err ? null : local.entries;
      if (err) forgetDatabase();
      callback(err);
    };
    timer = setTimeout(() => answer(new Error('no answer from IndexedDB')), 15000);
    try {
      const mount = Module.FS.lookupPath('/data').node.mount;
      IDBFS.getLocalSet(mount, (err, set) => {
        local = set;
        if (err || !local) return answer(err || new Error('the data folder cannot be listed'));
        const db = IDBFS.dbs['/data'];
        if (stored && db) {
          try { writeChanges(IDBFS, local, { db, entries: stored }, answer); } catch (e) { answer(e); }
          return;
        }
        IDBFS.getRemoteSet(mount, (err2, remote) => {
          if (err2 || !remote || !remote.db) return answer(err2 || new Error('IndexedDB cannot be read'));
          try {
            writeChanges(IDBFS, local, remote, answer);
          } catch (e) {
            answer(e);
          }
        });
      });
    } catch (e) {
      answer(e);
    }
  }
  function writeChanges(IDBFS, local, remote, answer) {
    const create = Object.keys(local.entries).filter((k) => !remote.entries[k] ||
      remote.entries[k].timestamp.getTime() !== local.entries[k].timestamp.getTime()).sort();
    const remove = Object.keys(remote.entries).filter((k) => !local.entries[k]).sort().reverse();
    if (!create.length && !remove.length) { answer(null); return; }
    const db = remote.db;
    db.onclose = forgetDatabase;
    db.onversionchange = () => { db.close(); forgetDatabase(); };
    const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    const refuse = (err) => { try { transaction.abort(); } catch (e) { /* ended already */ } answer(err); };
    transaction.oncomplete = () => answer(null);
    transaction.onerror = (e) => { e.preventDefault(); answer(transaction.error || e.target.error || new Error('the write was refused')); };
    transaction.onabort = () => answer(transaction.error || new Error('the write was aborted'));
    for (const path of create) {
      IDBFS.loadLocalEntry(path, (err, entry) => {
        if (err) return refuse(err);
        try { store.put(entry, path); } catch (e) { refuse(e); }
      });
    }
    for (const path of remove) {
      try { store.delete(path); } catch (e) { refuse(e); }
    }
  }
  function forgetDatabase() {
    const IDBFS = Module.FS && Module.FS.filesystems.IDBFS;
    if (!IDBFS) return;
    const db = IDBFS.dbs['/data'];
    delete IDBFS.dbs['/data'];
    try { if (db) db.close(); } catch (e) { /* closed already */ }
  }
  // At the first pass: ask the browser to keep the data for good rather than evict it under pressure.
  function persist() {
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  }

  // Only one tab of a profile writes the data folder. The lock interface holds it until the tab
  // closes; where it is missing (a plain-http host), a lease in localStorage that the holder renews
  // every two seconds stands in: a tab finding another's live lease writes nothing, and a tab whose
  // lease was taken meanwhile (its timers were held back while hidden) stops writing before its next copy.
  const pageLock = (() => {
    const KEY = 'quarterturn-data-lease', LEASE_MS = 6000;
    const me = Date.now().toString(36) + Math.random().toString(36).slice(2);
    let store = null, mine = false;
    try { store = window.localStorage; } catch (e) { store = null; }
    const read = () => { try { return JSON.parse(store.getItem(KEY) || 'null'); } catch (e) { return null; } };
    const write = () => { try { store.setItem(KEY, JSON.stringify({ id: me, until: Date.now() + LEASE_MS })); } catch (e) { /* full */ } };
    return {
      take(done) {
        if (!store) { done(true); return; }
        const lease = read();
        if (lease && lease.id !== me && lease.until > Date.now()) { done(false); return; }
        write();
        // Two tabs that start at once both wrote: the one whose lease stands a moment later holds it.
        setTimeout(() => {
          const now = read();
          if (!now || now.id !== me) { done(false); return; }
          mine = true;
          const beat = setInterval(() => {
            const l = read();
            if (l && l.id !== me && l.until > Date.now()) { clearInterval(beat); mine = false; lostLock(); return; }
            write();
          }, LEASE_MS / 3);
          window.addEventListener('pagehide', () => { const l = read(); if (l && l.id === me) store.removeItem(KEY); });
          done(true);
        }, 200);
      },
      stillHeld() {
        if (!mine) return true;  // the lock interface's lock, or none to agree on
        const l = read();
        if (l && l.id !== me && l.until > Date.now()) return false;
        write();
        return true;
      },
    };
  })();
  function lostLock() {
    if (Module.qt.readOnly) return;
    Module.qt.readOnly = true;
    showNotice('Quarter Turn is open in another tab. Progress made here is not saved.');
  }

  function flushOnLeave() { if (Module.calledRun) Module._qt_web_page_hide(); }
  document.addEventListener('visibilitychange', () => {
    if (Module.calledRun) Module._qt_web_visibility(document.hidden ? 1 : 0);
  });
  window.addEventListener('pagehide', flushOnLeave);

  // --- editor --------------------------------------------------------------------------------
  function showLayout(line) {
    const bar = document.getElementById('qt-layout');
    bar.querySelector('input').value = line;
    bar.hidden = false;
    // The game moves up out of the bar's way: held sideways the turn buttons stand at the bottom.
    stage.style.paddingBottom = `calc(env(safe-area-inset-bottom) + ${bar.offsetHeight}px)`;
    fitCanvas();
    copyLayout();
  }
  function copyLayout() {
    const field = document.querySelector('#qt-layout input');
    const done = (ok) => { document.querySelector('#qt-layout button').textContent = ok ? 'Copied' : 'Copy'; };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(field.value).then(() => done(true), () => done(false));
    } else {
      field.select();
      done(document.execCommand && document.execCommand('copy'));
    }
  }
  document.querySelector('#qt-layout button').addEventListener('click', copyLayout);

  // --- address ---------------------------------------------------------------------------------
  // ?design, ?design&level=N and #play=CODE become the program's command line.
  function commandLine() {
    const q = new URLSearchParams(location.search);
    const args = [];
    if (q.has('design')) {
      args.push('--design');
      const level = q.get('level');
      if (level && /^[0-9]+$/.test(level)) args.push('--level', level);
    }
    // The program judges the code; a damaged one is refused there, with a notice.
    const play = /^#play=(.+)$/.exec(location.hash);
    if (play) {
      args.push('--play', play[1]);
      // The level is open now: a reload or a bookmark brings the player's own game back, not the code.
      history.replaceState(history.state, '', pageAddress());
    }
    if (q.has('log-tags')) args.push('--log-tags');
    return args;
  }

  // A new shared level in the address opens it as a fresh start would.
  window.addEventListener('hashchange', () => { if (/^#play=/.test(location.hash)) location.reload(); });

  // A notice sits over the top of the game without taking its presses: it goes by itself after a few
  // seconds, or at the first tap anywhere, and the tap still reaches the game.
  const NOTICE_TIME = 8000;
  let noticeTimer = null;
  function hideNotice() {
    document.getElementById('qt-notice').hidden = true;
    clearTimeout(noticeTimer);
    noticeTimer = null;
  }
  function showNotice(text) {
    const notice = document.getElementById('qt-notice');
    // A second notice while one shows joins it: a second tab may also have been handed a damaged code.
    notice.textContent = notice.hidden ? text : notice.textContent + ' ' + text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(hideNotice, NOTICE_TIME);
  }
  window.addEventListener('pointerdown', () => { if (!document.getElementById('qt-notice').hidden) hideNotice(); },
    { capture: true });

  // --- sharing and the buzz ---------------------------------------------------------------------
  // The system's share sheet where the browser has one, else the clipboard. True when the page took it.
  function share(title, text, link) {
    const copy = () => {
      if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(link).then(() => showNotice('Link copied: paste it to a friend.'),
          () => showNotice('The link could not be copied: ' + link));
      else showNotice('Share this link: ' + link);
    };
    if (navigator.share) {
      navigator.share({ title, text, url: link }).catch((err) => { if (!err || err.name !== 'AbortError') copy(); });
    } else {
      copy();
    }
    return true;
  }
  function vibrate(ms) { if (navigator.vibrate) { try { navigator.vibrate(ms); } catch (err) { /* not allowed */ } } }
  // The address the page shares for a level: where it lives, without a level of its own.
  const pageAddress = () => location.origin + location.pathname + location.search;
  const prefersReducedMotion = () => !!(window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches);

  // --- the whole fonts -------------------------------------------------------------------------
  // The program's fonts are cut down to Latin and the game's symbols; the first text with a glyph
  // beyond them fetches the whole ones, and the program draws its texts again from those.
  let fullFonts = null;
  function fetchFullFonts() {
    if (fullFonts) return;
    const faces = ['DejaVuSans', 'DejaVuSans-Bold'];
    fullFonts = Promise.all(faces.map((face) => fetch(face + '-full.ttf').then((r) => {
      if (!r.ok) throw new Error(face + '-full.ttf: ' + r.status);
      return r.arrayBuffer();
    }))).then((bytes) => {
      Module.FS.mkdirTree('/fonts/full');
      faces.forEach((face, i) => Module.FS.writeFile('/fonts/full/' + face + '.ttf', new Uint8Array(bytes[i])));
      Module._qt_web_full_fonts();
      return true;
    }).catch((err) => { console.warn('quarterturn: the whole fonts did not load: ' + err); return false; });
  }

  // --- the loading screen ----------------------------------------------------------------------
  // The bar counts the bytes of the program and its data as they arrive; the build writes their sizes
  // here (scripts/build-web). The screen goes once the program shows its first frame (the logo).
  const SIZES = /*@SIZES@*/{};
  const loading = document.getElementById('qt-loading');
  const received = { 'quarterturn.wasm': 0, 'quarterturn.data': 0 };
  function showProgress() {
    let total = 0, got = 0;
    for (const name of Object.keys(received)) {
      total += SIZES[name] || 0;
      got += Math.min(received[name], SIZES[name] || 0);
    }
    const share = total ? got / total : 0;
    document.querySelector('#qt-loading-bar > div').style.width = (100 * share).toFixed(1) + '%';
    document.getElementById('qt-loading-bar').setAttribute('aria-valuenow', Math.round(100 * share));
  }
  function loadingText(text) { document.getElementById('qt-loading-text').textContent = text; }
  // Something this browser lacks, or a failed start: a sentence instead of the bar.
  function cannotStart(text) {
    document.getElementById('qt-loading-bar').hidden = true;
    loadingText(text);
    loading.classList.remove('gone');
  }
  function loadingDone() { loading.classList.add('gone'); }
  // Counts a response's bytes as they come, from a copy, leaving the response itself to its reader.
  function countBytes(response, name) {
    if (!response.ok || !response.body || !response.clone) return;
    const reader = response.clone().body.getReader();
    const pump = () => reader.read().then(({ done, value }) => {
      if (done) return;
      received[name] += value.length;
      showProgress();
      return pump();
    });
    pump().catch(() => {});
  }
  // A module whose one function calls itself with a tail call: WebAssembly's tail calls, which the
  // game's routines need (Chrome 112, Firefox 121, Safari 18.2).
  const TAIL_CALL = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 10, 6, 1, 4, 0, 18, 0, 11]);
  function missingFeature() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') return 'WebAssembly';
    try { if (!WebAssembly.validate(TAIL_CALL)) return 'WebAssembly tail calls'; } catch (err) { return 'WebAssembly tail calls'; }
    return null;
  }
  const missing = missingFeature();

  // --- the program ---------------------------------------------------------------------------
  // The program's code is fetched at once, beside the loader, rather than after the loader has run.
  const wasm = missing ? Promise.reject(new Error(missing)) : fetch('quarterturn.wasm', { credentials: 'same-origin' });
  wasm.then((r) => countBytes(r, 'quarterturn.wasm'), () => {});
  function instantiateWasm(imports, done) {
    const fallback = () => wasm.then((r) => r.clone().arrayBuffer()).then((bytes) => WebAssembly.instantiate(bytes, imports));
    // Streaming compiles while the bytes arrive; a host that serves .wasm with another type gets the slow way.
    const started = WebAssembly.instantiateStreaming
      ? wasm.then((r) => WebAssembly.instantiateStreaming(r.clone(), imports)).catch(fallback) : fallback();
    started.then((result) => done(result.instance, result.module),
      (err) => {
        console.error('quarterturn: cannot start the program: ' + err);
        cannotStart('Quarter Turn could not start: its program did not load (' + err.message + '). Reload the page to try again.');
      });
    return {};
  }

  window.Module = {
    instantiateWasm,
    canvas,
    arguments: commandLine(),
    qt: {
      readOnly: false,
      canvasSize() { fitCanvas(); return [canvas.width, canvas.height]; },
      present, audio: sound, sync, showLayout, showNotice, persist, noStorage, fetchFullFonts,
      share, vibrate, pageAddress, prefersReducedMotion,
      levelSelect(open) { onLevelSelect = open; if (open) takeNewVersion(); },
      // ?renderer=software draws in software even where the browser has WebGL 2.
      gpuWanted() { return new URLSearchParams(location.search).get('renderer') !== 'software'; },
      rendererChosen(gpu) {
        renderer = gpu ? 'gpu' : 'software';
        // Where the browser has no WebGL 2 at all (not where the address asked for software).
        if (!gpu && Module.qt.gpuWanted()) showNotice('This browser has no WebGL 2, so Quarter Turn is drawn without the GPU and may run slowly.');
      },
      rendererLost() {
        canvasForSoftware();
        renderer = 'software';
        showNotice('The GPU stopped drawing for this page, so Quarter Turn is drawn without it now and may run slowly.');
      },
      frameShown,
      ready() { timings.ready = performance.now(); resolveReady(); },
      screenUp() { timings.screenUp = performance.now(); keepOfflineCopy(); },
    },
    preRun: [function () {
      const FS = Module.FS;
      FS.mkdir('/data');
      if (noStorage) {
        // Nowhere to keep anything: the game plays from a folder in memory and says so.
        showNotice('This browser keeps no data for Quarter Turn: progress made here is not saved.');
        return;
      }
      FS.mount(FS.filesystems.IDBFS, {}, '/data');
      Module.addRunDependency('qt-data');
      let loaded = false;
      const done = (err) => {
        if (loaded) return;
        loaded = true;
        if (err) { console.warn('quarterturn: could not read the saved data: ' + err); forgetDatabase(); }
        Module.removeRunDependency('qt-data');
      };
      // A database that never answers must not keep the game from starting.
      setTimeout(() => done(new Error('no answer from IndexedDB')), 10000);
      try { FS.syncfs(true, done); } catch (e) { done(e); }
      Module.addRunDependency('qt-lock');
      const held = (lock) => {
        if (!lock) lostLock();
        Module.removeRunDependency('qt-lock');
      };
      if (navigator.locks) {
        navigator.locks.request('quarterturn-data', { ifAvailable: true }, (lock) => {
          held(!!lock);
          return lock ? new Promise(() => {}) : null;
        });
      } else {
        pageLock.take(held);
      }
    }],
    // The data file's progress, as the loader reports it: "Downloading data... (loaded/total)".
    setStatus(text) {
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m && +m[2] > 0) {
        received['quarterturn.data'] = (+m[1] / +m[2]) * (SIZES['quarterturn.data'] || 0);
        showProgress();
      }
    },
    onAbort(what) { cannotStart('Quarter Turn stopped: ' + what + '. Reload the page to try again.'); },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };

  // --- new versions ------------------------------------------------------------------------------
  // A new version is fetched whole by the worker while this one plays; it waits until the player is
  // next on the level selection, where the progress is written and the page reloads into it. Until
  // then every file still comes from this version's copy, so the two never mix.
  let newVersion = null, onLevelSelect = false;
  function watchForNewVersion(registration) {
    // A version that finishes while the player is on the level selection is taken at once.
    const note = (worker) => {
      if (!worker || !navigator.serviceWorker.controller) return;
      newVersion = worker;
      if (onLevelSelect) takeNewVersion();
    };
    note(registration.waiting);
    // A returning player's visit asks the host for a new version at once: the browser's own check on
    // a visit may be put off (by up to a day).
    if (navigator.serviceWorker.controller) registration.update().catch(() => {});
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      if (worker) worker.addEventListener('statechange', () => { if (worker.state === 'installed') note(worker); });
    });
    // A page left open for days still hears of a new version.
    setInterval(() => registration.update().catch(() => {}), 3600 * 1000);
  }
  // The offline copy fetches the whole game a second time: on a slow link it would share the line
  // with the first visit's own files, so it is asked for only once the first screen is up.
  function keepOfflineCopy() {
    if (timings.offlineCopy !== null || !('serviceWorker' in navigator) || location.protocol === 'file:') return;
    timings.offlineCopy = performance.now();
    navigator.serviceWorker.register('sw.js').then(watchForNewVersion)
      .catch((err) => console.warn('quarterturn: no offline copy: ' + err));
  }
  function takeNewVersion() {
    if (!newVersion) return;
    const worker = newVersion;
    newVersion = null;
    navigator.serviceWorker.addEventListener('controllerchange', () => location.reload(), { once: true });
    afterSync(() => worker.postMessage('take-over'));
  }
  // --- test interface --------------------------------------------------------------------------
  function run(text) {
    return ready.then(() => {
      const result = Module.ccall('qt_harness_run', 'string', ['string'], [String(text)]);
      if (result[0] !== '0') throw new Error('quarterturn: ' + result.slice(1));
      return result.slice(1);
    });
  }
  window.quarterturn = {
    ready,
    run,
    // board, panels, progress or hint: the script harness's dump text, without the final newline.
    dump: (what) => run('dump ' + what).then((text) => text.replace(/\n$/, '')),
    get readOnly() { return Module.qt.readOnly; },
    // Resolves once every write so far has reached IndexedDB (or was refused).
    saved: () => new Promise((resolve) => afterSync(resolve)),
    // A new version waits for the level selection.
    get newVersionWaiting() { return !!newVersion; },
    // How the frames are drawn: 'gpu' (WebGL 2) or 'software'.
    get renderer() { return renderer; },
    // The centre of a button ("level N" or "PANEL.FIELD") in the page's CSS pixels, with the box that
    // takes its presses (box: {x, y, width, height}), or null.
    locate(name) {
      const at = Module.ccall('qt_harness_locate', 'string', ['string'], [String(name)]);
      if (!at) return null;
      const [x, y, bx, by, bw, bh] = at.split(' ').map(Number);
      const r = canvas.getBoundingClientRect();
      const sx = r.width / canvas.width, sy = r.height / canvas.height;
      return { x: r.left + x * sx, y: r.top + y * sy,
        box: { x: r.left + bx * sx, y: r.top + by * sy, width: bw * sx, height: bh * sy } };
    },
    // The box the canvas may fill (the stage less the safe areas), in CSS pixels.
    playArea() { const r = stage.getBoundingClientRect(), a = playArea(), st = getComputedStyle(stage);
      return { x: r.left + (parseFloat(st.paddingLeft) || 0), y: r.top + (parseFloat(st.paddingTop) || 0), width: a.width, height: a.height }; },
    // The canvas's box in CSS pixels.
    canvasBox() { const r = canvas.getBoundingClientRect(); return { x: r.left, y: r.top, width: r.width, height: r.height }; },
    // Milliseconds from the start of navigation to the first frame shown, to the first screen being
    // up (the logo's minimum time not counted), to `ready` (the logo gone, the screen takes touches)
    // and to the offline copy being asked for (null before).
    timings: () => ({ firstFrame: timings.firstFrame, screenUp: timings.screenUp, ready: timings.ready,
      offlineCopy: timings.offlineCopy, pageScript: started }),
    // The GPU's frame against the software renderer's, for the reference-image test: options
    // "turn=D", "fault=piece|cell|shift" and "recolour" (see app/web/web_harness.cpp).
    compareRenderers: (options) => JSON.parse(Module.ccall('qt_harness_compare', 'string', ['string'], [String(options || '')])),
    // Resolves to true once the whole fonts are in use (null while no text has needed them).
    get fullFonts() { return fullFonts; },
    // How many of the frames of the last frameTimes call were drawn (a still screen draws none), for
    // each of them whether it drew, and whether the GPU only gave the frame before it new colours.
    get framesDrawn() { return framesDrawn.filter((d) => d !== 0).length; },
    get drawnEach() { return framesDrawn.map((d) => d !== 0); },
    get recolouredEach() { return framesDrawn.map((d) => d === 2); },
    // The cost of n frames as the page draws them, each timed alone, at a canvas of w x h pixels.
    frameTimes(n, w, h) {
      const times = [];
      if (w && h) Module._qt_web_canvas_size(w, h);
      const save = [canvas.width, canvas.height];
      if (w && h) { canvas.width = w; canvas.height = h; }
      const drawn = [];
      for (let i = 0; i < n; i++) {
        const t = performance.now();
        drawn.push(Module._qt_harness_frame());
        times.push(performance.now() - t);
      }
      framesDrawn = drawn;
      if (w && h) { canvas.width = save[0]; canvas.height = save[1]; fitCanvas(); Module._qt_web_canvas_size(canvas.width, canvas.height); }
      return times;
    },
  };

  fitCanvas();
  if (missing) {
    cannotStart(`This browser cannot run Quarter Turn: it lacks ${missing}. A current Chrome, Edge, Firefox or Safari (18.2 or later) can.`);
  } else {
    const program = document.createElement('script');
    program.src = 'quarterturn.js';
    program.async = true;
    program.onerror = () => cannotStart('Quarter Turn could not start: its program did not load. Reload the page to try again.');
    document.body.appendChild(program);
  }
})();
