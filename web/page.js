// The page that hosts the browser build of Stray Bullet (docs/web.md): it downloads the module
// with a loading bar, keeps the canvas filling the viewport, reads the saved entries out of
// IndexedDB before the game starts, and offers the game its services: a test advertisement
// service (full-screen advertisements and a banner drawn in HTML over the canvas), the platform's
// name, and the key/value store. The page reaches the game through window.SendMessage.
//
// Address switches: ?platform=Web_TarsaGames|Web_VKontakte, ?ads=fail-loads|fail-shows|never-close,
// ?args=<the game's options, separated by spaces>, ?fullscreen=hide.
//
// What tests may read (nothing here is meant for the game):
//   window.straybulletLog          every line the module printed, oldest first
//   window.straybulletPage.errors  the page's own error log (failed store writes, refused answers)
//   window.straybulletPage.refusals  every browser request the browser refused: {what, reason}
//   window.straybulletPage.ads     requests: every service call, oldest first, as {name, argument,
//                                  at: performance.now(), line: how many lines were printed before};
//                                  shown: {interstitial, rewarded} advertisements put on screen;
//                                  showing: 'interstitial', 'rewarded' or null; banner: on screen;
//                                  answers: every [operation, value] sent back to JSCallbacks
//   window.straybulletPage.store   settled(): a promise for the commit of every write so far;
//                                  writes / failed: transactions committed / failed
//   window.straybulletPage.exitCode  the game's exit code once it has ended, otherwise null
'use strict';

(function () {
  const query = new URLSearchParams(window.location.search);
  const element = (id) => document.getElementById(id);
  const canvas = element('canvas');

  // [SECTION] Log

  const lines = [];
  const errors = [];
  window.straybulletLog = lines;

  function printed(text) {
    const line = String(text);
    lines.push(line);
    if (line.startsWith('error: ')) console.error(line);
    else if (line.startsWith('warning: ')) console.warn(line);
    else console.log(line);
    // The browser build does not exit: it stops its frames and says so.
    const ended = /^straybullet: the game has ended \(exit code (-?\d+)\)/.exec(line);
    if (ended) gameEnded(Number(ended[1]));
  }

  function gameEnded(code) {
    if (window.straybulletPage.exitCode !== null) return;
    window.straybulletPage.exitCode = code;
    if (code !== 0) fatal('The game ended with exit code ' + code + '.');
  }

  function pageError(text) {
    errors.push(text);
    console.error('page: ' + text);
  }

  let stopped = false;

  // Puts the error over everything; the game does not come back from it.
  function fatal(text) {
    pageError(text);
    if (stopped) return;
    stopped = true;
    const recent = lines.filter((l) => l.startsWith('error: ') || l.startsWith('straybullet: ')).slice(-8);
    element('error-text').textContent = [text].concat(recent).join('\n');
    element('error').hidden = false;
    element('loading').hidden = true;
  }

  // Emscripten ends the program and unwinds its main loop by throwing; neither is a failure.
  function isUnwind(thrown) {
    return thrown === 'unwind' || (thrown && typeof thrown === 'object' && thrown.name === 'ExitStatus');
  }

  window.addEventListener('error', (event) => {
    if (isUnwind(event.error)) return;
    fatal(event.error && event.error.stack ? String(event.error.stack) : String(event.message));
  });
  // A fault of the module itself: a trap (out-of-bounds memory, unreachable code) or its abort.
  function isModuleFault(thrown) {
    return typeof WebAssembly === 'object' && thrown instanceof WebAssembly.RuntimeError;
  }

  // A promise nobody waited for is a browser's answer to a request (most of them are caught
  // where they are made, below); only the module's own faults end the game.
  window.addEventListener('unhandledrejection', (event) => {
    const reason = event.reason;
    if (isUnwind(reason)) return;
    event.preventDefault();
    const text = reason && reason.stack ? reason.stack : String(reason);
    if (isModuleFault(reason)) fatal('The game stopped: ' + text);
    else pageError('a request of the page was refused, and the game goes on: ' + text);
  });

  // [SECTION] Browser requests

  // What the browser refused, oldest first: {what, reason}. The game goes on without it.
  const refusals = [];

  function refused(what, reason) {
    refusals.push({ what: what, reason: String(reason) });
    console.info('page: the browser refused ' + what + ' (' + reason + '); the game goes on without it');
  }

  // Calls `request` (which may throw, or return a promise that may reject) and notes a refusal.
  function ask(what, request) {
    try {
      const answer = request();
      if (answer && typeof answer.then === 'function') return answer.catch((reason) => refused(what, reason));
      return Promise.resolve(answer);
    } catch (reason) {
      refused(what, reason);
      return Promise.resolve();
    }
  }

  // The module's loader resumes its sound on the first press, and drops the promise: a context
  // the browser will not resume (closed, or no sound device) is a refusal like any other.
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const type = window[name];
    if (typeof type !== 'function' || typeof type.prototype.resume !== 'function') continue;
    const resume = type.prototype.resume;
    type.prototype.resume = function () {
      return ask('to resume the sound', () => resume.call(this));
    };
  }

  // [SECTION] Address switches

  const platform = query.get('platform') || 'Web_TarsaGames';
  const adModes = ['fail-loads', 'fail-shows', 'never-close'];
  let adMode = query.get('ads') || '';
  if (adMode && !adModes.includes(adMode)) {
    pageError("unknown ?ads='" + adMode + "' (fail-loads, fail-shows or never-close): advertisements work");
    adMode = '';
  }
  const gameArguments = (query.get('args') || '').split(/\s+/).filter((a) => a.length > 0);

  // [SECTION] Canvas

  // The drawing buffer follows the canvas's CSS size in device pixels, so the picture is sharp
  // on a phone's dense screen and the game's screen size is what the player sees.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    const width = Math.max(1, Math.round(box.width * ratio));
    const height = Math.max(1, Math.round(box.height * ratio));
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
  }

  // A change of zoom or a move to another screen changes the ratio without a resize event.
  function followPixelRatio() {
    const ratio = window.devicePixelRatio || 1;
    const media = window.matchMedia('(resolution: ' + ratio + 'dppx)');
    media.addEventListener('change', () => {
      fitCanvas();
      followPixelRatio();
    }, { once: true });
  }

  // [SECTION] Full screen

  // The page's own control (the browser's F11 stays the browser's: the game never sees it).
  // Hidden where the page may not go full screen (an iframe without allow="fullscreen") or where
  // ?fullscreen=hide asks for it (a portal that has a control of its own).
  const fullscreenButton = element('fullscreen');
  const root = document.documentElement;
  const requestFullscreen = root.requestFullscreen || root.webkitRequestFullscreen;
  const exitFullscreen = document.exitFullscreen || document.webkitExitFullscreen;
  const fullscreenElement = () => document.fullscreenElement || document.webkitFullscreenElement || null;
  const fullscreenAllowed = Boolean(document.fullscreenEnabled || document.webkitFullscreenEnabled) && Boolean(requestFullscreen);

  function toggleFullscreen() {
    if (fullscreenElement()) ask('to leave full screen', () => exitFullscreen.call(document));
    else ask('full screen', () => requestFullscreen.call(root, { navigationUI: 'hide' }));
  }

  function showFullscreenState() {
    const on = fullscreenElement() !== null;
    fullscreenButton.setAttribute('aria-pressed', on ? 'true' : 'false');
    fullscreenButton.title = on ? 'Leave full screen' : 'Full screen';
  }

  fullscreenButton.hidden = !fullscreenAllowed || query.get('fullscreen') === 'hide';
  fullscreenButton.addEventListener('click', () => {
    toggleFullscreen();
    // Keys go back to the game: a Space or an Enter must not press the control again.
    fullscreenButton.blur();
    canvas.focus();
  });
  document.addEventListener('fullscreenchange', showFullscreenState);
  document.addEventListener('webkitfullscreenchange', showFullscreenState);
  showFullscreenState();
  // SDL takes every function key from the browser; F11 is handed back before it sees it.
  window.addEventListener('keydown', (event) => {
    if (event.key === 'F11') event.stopImmediatePropagation();
  }, true);

  fitCanvas();
  followPixelRatio();
  window.addEventListener('resize', fitCanvas);
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  // SDL keeps a press on the canvas from doing what a browser does with it, taking the focus
  // too: in a portal's iframe the keys would then go on to the portal's page, not to the game.
  canvas.addEventListener('pointerdown', () => {
    if (document.activeElement !== canvas || !document.hasFocus()) canvas.focus({ preventScroll: true });
  }, true);
  canvas.addEventListener('webglcontextlost', (event) => {
    event.preventDefault();
    fatal('The graphics context was lost.');
  });

  // [SECTION] Loading bar

  const downloads = { wasm: { loaded: 0, total: 0 }, data: { loaded: 0, total: 0 } };
  let dependencies = { most: 0, left: 0 };
  let loadingShown = true;

  function megabytes(bytes) {
    return (bytes / 1048576).toFixed(1);
  }

  function showProgress(text) {
    if (!loadingShown) return;
    const loaded = downloads.wasm.loaded + downloads.data.loaded;
    const total = downloads.wasm.total + downloads.data.total;
    // Downloads are most of the wait; the rest (compiling, unpacking the assets) is the last tenth.
    let fraction = total > 0 ? 0.9 * Math.min(1, loaded / total) : 0;
    if (dependencies.most > 0) fraction += 0.1 * (1 - dependencies.left / dependencies.most);
    element('loading-bar').style.width = (100 * Math.min(1, fraction)).toFixed(1) + '%';
    if (text !== undefined) element('loading-status').textContent = text;
    else if (total > 0 && loaded < total)
      element('loading-status').textContent = 'Downloading ' + megabytes(loaded) + ' / ' + megabytes(total) + ' MB';
  }

  function hideLoading() {
    loadingShown = false;
    element('loading').hidden = true;
  }

  // Emscripten's loader reports the asset package as "Downloading data... (loaded/total)".
  function setStatus(text) {
    const progress = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (progress && /data/i.test(text)) {
      downloads.data.loaded = Number(progress[1]);
      downloads.data.total = Number(progress[2]);
      showProgress();
    } else if (text) {
      showProgress(/running/i.test(text) ? 'Starting the game…' : undefined);
    }
  }

  function monitorRunDependencies(left) {
    dependencies = { most: Math.max(dependencies.most, left), left: left };
    showProgress(left === 0 ? 'Starting the game…' : undefined);
  }

  // The sizes the build wrote into the page ("name=bytes ..."): what a compressed transfer's
  // stream will add up to.
  const knownSizes = new Map();
  for (const pair of (document.querySelector('meta[name="straybullet-sizes"]')?.content ?? '').split(/\s+/)) {
    const [name, bytes] = pair.split('=');
    if (name && Number(bytes) > 0) knownSizes.set(name, Number(bytes));
  }

  // Fetches `url`, counting what arrives into `slot`. The answer is a response of its own that
  // the module can still read whole or as a stream.
  function fetchCounted(url, slot) {
    return fetch(url).then((response) => {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status + ' ' + response.statusText);
      // A compressed transfer gives the compressed length, not what the stream yields.
      const length = Number(response.headers.get('content-length'));
      if (knownSizes.has(url)) slot.total = knownSizes.get(url);
      else if (!response.headers.get('content-encoding') && length > 0) slot.total = length;
      if (!response.body || typeof TransformStream !== 'function') return response;
      const counter = new TransformStream({
        transform(chunk, controller) {
          slot.loaded += chunk.byteLength;
          if (slot.total < slot.loaded) slot.total = 0;  // the length was wrong: show none
          showProgress();
          controller.enqueue(chunk);
        },
      });
      return new Response(response.body.pipeThrough(counter), { status: response.status, headers: response.headers });
    });
  }

  // Started at once, beside the store's read: the code is the biggest download.
  const wasm = fetchCounted('straybullet.wasm', downloads.wasm);
  wasm.catch(() => {});  // reported when the module asks for it

  function instantiateWasm(imports, receiveInstance) {
    wasm
      .then((response) => {
        const type = response.headers.get('content-type') || '';
        if (typeof WebAssembly.instantiateStreaming === 'function' && type.startsWith('application/wasm'))
          return WebAssembly.instantiateStreaming(response, imports);
        return response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
      })
      .then((result) => receiveInstance(result.instance, result.module))
      .catch((error) => fatal("The game's code (straybullet.wasm) could not be loaded: " + error));
    return {};  // the exports come later, through receiveInstance
  }

  // [SECTION] Store

  const databaseName = 'straybullet';
  const storeName = 'entries';
  const entries = new Map();  // the page's copy, which load() reads and write() changes at once
  let database = null;
  let lastCommit = Promise.resolve();
  const storeState = {
    writes: 0,
    failed: 0,
    settled: () => lastCommit,
  };

  function isEntry(value) {
    if (!value || typeof value !== 'object' || Array.isArray(value)) return false;
    const keys = Object.keys(value);
    if (keys.length !== 1) return false;
    if (keys[0] === 's') return typeof value.s === 'string';
    return keys[0] === 'i' && typeof value.i === 'string' && /^-?\d+$/.test(value.i);
  }

  // Resolves once every saved entry is in `entries`. A store that cannot be opened leaves the
  // game an empty one for this visit; the failure is in the page's error log.
  function openStore() {
    return new Promise((resolve) => {
      let finished = false;
      const finish = (db, failure) => {
        if (finished) {
          if (db) db.close();
          return;
        }
        finished = true;
        if (failure) pageError('the saved progress could not be read (' + failure + '): it is kept for this visit only');
        database = db;
        resolve();
      };
      // Some browsers never answer an open in a private window.
      const timer = setTimeout(() => finish(null, 'IndexedDB did not open in 5 s'), 5000);
      let request;
      try {
        request = window.indexedDB.open(databaseName, 1);
      } catch (error) {
        clearTimeout(timer);
        finish(null, String(error));
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore(storeName);
      request.onerror = () => {
        clearTimeout(timer);
        finish(null, String(request.error));
      };
      request.onsuccess = () => {
        const db = request.result;
        db.onversionchange = () => db.close();
        db.onclose = () => {
          if (database === db) database = null;
          pageError('the browser closed the saved progress: later changes are kept for this visit only');
        };
        let tx;
        try {
          tx = db.transaction(storeName, 'readonly');
        } catch (error) {
          clearTimeout(timer);
          finish(null, String(error));
          return;
        }
        const read = new Map();
        tx.objectStore(storeName).openCursor().onsuccess = (event) => {
          const cursor = event.target.result;
          if (!cursor) return;
          if (typeof cursor.key === 'string' && isEntry(cursor.value)) read.set(cursor.key, cursor.value);
          else pageError('a saved entry is malformed and left out: ' + JSON.stringify(cursor.key));
          cursor.continue();
        };
        tx.oncomplete = () => {
          clearTimeout(timer);
          if (finished) return db.close();
          for (const [key, value] of read) entries.set(key, value);
          finish(db, null);
        };
        tx.onabort = () => {
          clearTimeout(timer);
          finish(null, String(tx.error));
        };
      };
    });
  }

  function loadEntries() {
    const all = Object.create(null);  // a key named __proto__ is an entry like any other
    for (const [key, value] of entries) all[key] = value;
    return JSON.stringify(all);
  }

  // Checks a batch whole before any of it is applied: a refused batch changes nothing.
  function parseChanges(text) {
    const changes = JSON.parse(String(text));
    if (!changes || typeof changes !== 'object' || Array.isArray(changes)) throw new TypeError('expected an object');
    const clear = changes.clear === undefined ? false : changes.clear;
    if (typeof clear !== 'boolean') throw new TypeError('"clear" must be true or false');
    const set = changes.set === undefined ? {} : changes.set;
    if (!set || typeof set !== 'object' || Array.isArray(set)) throw new TypeError('"set" must be an object');
    for (const [key, value] of Object.entries(set))
      if (!isEntry(value)) throw new TypeError('"set" entry ' + JSON.stringify(key) + ' is ' + JSON.stringify(value));
    const erase = changes.delete === undefined ? [] : changes.delete;
    if (!Array.isArray(erase) || erase.some((key) => typeof key !== 'string'))
      throw new TypeError('"delete" must be an array of keys');
    return { clear: clear, set: Object.entries(set), erase: erase };
  }

  function storeFailed(text) {
    storeState.failed++;
    pageError('saving progress failed: ' + text);
  }

  // Readwrite transactions on one object store run in the order they were made, so each write
  // gets its own transaction at once and the commits keep the order of the calls.
  function writeEntries(text) {
    const changes = parseChanges(text);
    if (changes.clear) entries.clear();
    for (const [key, value] of changes.set) entries.set(key, { ...value });
    for (const key of changes.erase) entries.delete(key);
    if (!database) {
      storeFailed('no IndexedDB store is open; the change is kept for this visit only');
      return;
    }
    let tx;
    try {
      tx = database.transaction(storeName, 'readwrite');
      const objects = tx.objectStore(storeName);
      if (changes.clear) objects.clear();
      for (const [key, value] of changes.set) objects.put(value, key);
      for (const key of changes.erase) objects.delete(key);
    } catch (error) {
      if (tx) tx.abort();
      storeFailed(String(error));
      return;
    }
    const committed = new Promise((resolve) => {
      tx.oncomplete = () => {
        storeState.writes++;
        resolve();
      };
      tx.onabort = () => {
        storeFailed(String(tx.error || 'the transaction was aborted'));
        resolve();
      };
    });
    lastCommit = lastCommit.then(() => committed);
  }

  // [SECTION] Messages to the game

  let runtimeReady = false;

  // The texts go to the module's heap, each with its length, so the module sees every byte
  // (an embedded NUL included) and checks it; one over the module's limit is refused here,
  // before it is copied.
  function sendMessage(objectName, operation, value) {
    if (!runtimeReady) throw new Error('SendMessage: the game is not running yet');
    const module = window.Module;
    const limit = module._straybullet_message_limit();
    const texts = [
      ['object name', objectName],
      ['operation', operation],
      ['value', value],
    ];
    const copies = [];
    try {
      const args = [];
      for (const [what, given] of texts) {
        if (given === undefined || given === null) {
          args.push(0, 0);
          continue;
        }
        const text = String(given);
        const size = module.lengthBytesUTF8(text);
        if (size > limit)
          throw new Error('SendMessage: the ' + what + ' is ' + size + ' bytes, over the limit of ' + limit + ' bytes (' +
            limit / 1024 + ' KiB)');
        const at = module._malloc(size + 1);
        if (!at) throw new Error('SendMessage: no memory for the ' + what + ' (' + size + ' bytes)');
        copies.push(at);
        module.stringToUTF8(text, at, size + 1);
        args.push(at, size);
      }
      const error = module.UTF8ToString(module._straybullet_send_message(...args));
      if (error) throw new Error(error);
    } finally {
      for (const at of copies) module._free(at);
    }
  }
  window.SendMessage = sendMessage;

  // [SECTION] Advertisements

  const ads = {
    mode: adMode,
    requests: [],
    shown: { interstitial: 0, rewarded: 0 },
    showing: null,
    banner: false,
    answers: [],
  };
  const closeDelay = 2000;
  let countdownTimer = null;

  function answer(operation, value) {
    ads.answers.push([operation, value]);
    try {
      sendMessage('JSCallbacks', operation, value);
    } catch (error) {
      pageError(operation + '(' + value + ') was refused: ' + error.message);
    }
  }

  // The game calls in the middle of its frame: answers wait for a task of their own, so they
  // never run inside the call that asked.
  function later(callback, delay) {
    setTimeout(callback, delay || 0);
  }

  function operationOf(kind) {
    return kind === 'interstitial' ? 'OnInterstitialEvent' : 'OnRewardedEvent';
  }

  function showAdvertisement(kind) {
    const operation = operationOf(kind);
    if (ads.showing || ads.mode === 'fail-loads') {
      later(() => answer(operation, 'Error'));
      return;
    }
    if (ads.mode === 'fail-shows') {
      later(() => {
        answer(operation, 'Begin');
        later(() => answer(operation, 'Error'), 300);
      });
      return;
    }
    ads.showing = kind;
    ads.shown[kind]++;
    const overlay = element('ad');
    const close = element('ad-close');
    const countdown = element('ad-countdown');
    overlay.dataset.kind = kind;
    close.hidden = true;
    overlay.hidden = false;
    later(() => answer(operation, 'Begin'));
    if (ads.mode === 'never-close') {
      countdown.textContent = 'This advertisement does not close (?ads=never-close).';
      return;
    }
    const until = performance.now() + closeDelay;
    const tick = () => {
      const left = until - performance.now();
      if (left > 0) {
        countdown.textContent = 'You can close it in ' + Math.ceil(left / 1000) + ' s';
        countdownTimer = setTimeout(tick, Math.min(250, left));
        return;
      }
      countdownTimer = null;
      countdown.textContent = '';
      close.hidden = false;
      close.focus();
    };
    tick();
  }

  function closeAdvertisement() {
    const kind = ads.showing;
    if (!kind) return;
    ads.showing = null;
    if (countdownTimer) clearTimeout(countdownTimer);
    countdownTimer = null;
    element('ad').hidden = true;
    element('ad-close').hidden = true;
    canvas.focus();
    if (kind === 'rewarded') answer('OnRewardedEvent', 'Success');
    answer(operationOf(kind), 'Close');
  }
  element('ad-close').addEventListener('click', closeAdvertisement);

  function showBanner(on) {
    ads.banner = on;
    element('banner').hidden = !on;
  }

  function callService(name, argument) {
    ads.requests.push({
      name: String(name),
      argument: argument == null ? '' : String(argument),
      at: performance.now(),
      line: lines.length,
    });
    switch (name) {
      case 'ShowInterstitial':
        return showAdvertisement('interstitial');
      case 'ShowRewarded':
        return showAdvertisement('rewarded');
      case 'ShowBanner':
        return showBanner(true);
      case 'HideBanner':
        return showBanner(false);
      default:
        pageError('the game asked for an unknown service: ' + name);
    }
  }

  function askPage(question) {
    if (question === 'platform') return platform;
    return '';
  }

  // [SECTION] Visibility

  let gameReady = false;
  let reportedHidden = false;

  function reportVisibility() {
    const hidden = document.visibilityState === 'hidden';
    if (!gameReady || hidden === reportedHidden) return;
    reportedHidden = hidden;
    try {
      sendMessage('JSCallbacks', 'OnWebDocumentPause', hidden ? 'True' : 'False');
    } catch (error) {
      pageError('OnWebDocumentPause was refused: ' + error.message);
    }
  }
  document.addEventListener('visibilitychange', reportVisibility);

  // [SECTION] Module

  const page = {
    options: { platform: platform, ads: adMode, args: gameArguments.slice() },
    ads: ads,
    store: storeState,
    errors: errors,
    refusals: refusals,
    exitCode: null,
  };
  window.straybulletPage = page;

  // The game runs once it has drawn a frame: then the loading screen goes, and the page's
  // messages have someone to go to.
  function watchFirstFrame() {
    if (stopped || page.exitCode !== null) return;
    let state;
    try {
      state = JSON.parse(window.Module.ccall('straybullet_state', 'string', [], []));
    } catch (error) {
      pageError('the game offers no state (' + error + ')');
      state = { frame: 1 };
    }
    if (!(state.frame >= 1)) {
      window.requestAnimationFrame(watchFirstFrame);
      return;
    }
    gameReady = true;
    hideLoading();
    reportVisibility();
  }

  window.Module = {
    canvas: canvas,
    arguments: gameArguments,
    print: printed,
    printErr: printed,
    setStatus: setStatus,
    monitorRunDependencies: monitorRunDependencies,
    instantiateWasm: instantiateWasm,
    hostPage: { call: callService, ask: askPage },
    hostStore: { load: loadEntries, write: writeEntries },
    onRuntimeInitialized: () => {
      runtimeReady = true;
      showProgress('Starting the game…');
      window.requestAnimationFrame(watchFirstFrame);
    },
    onAbort: (what) => fatal('The game stopped: ' + what),
    onExit: gameEnded,
  };

  // The module starts only once the saved entries are in memory: it reads them as it starts.
  openStore().then(() => {
    showProgress();
    const script = document.createElement('script');
    script.src = 'straybullet.js';
    script.async = true;
    script.onerror = () => fatal("The game's loader (straybullet.js) could not be downloaded.");
    document.body.appendChild(script);
  });
})();
