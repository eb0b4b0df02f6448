// The game in a browser page, as the tests see it: the state the module reports
// (straybullet_state), the lines it printed (window.straybulletLog), the page's own records
// (window.straybulletPage), named messages (window.SendMessage), and clicks on the game's UI.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from './browser.mjs';
import { serveSite } from '../../../scripts/site-server.mjs';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const siteDir = process.env.STRAYBULLET_WEB_SITE
  ? path.resolve(process.env.STRAYBULLET_WEB_SITE)
  : path.join(repoRoot, 'build/web/site');

const seconds = (ms) => (ms / 1000).toFixed(1) + ' s';

// A server and a browser for one test; `close` ends both.
export async function startBrowser(options = {}) {
  const server = await serveSite(siteDir, options.server);
  let browser;
  try {
    browser = await launchBrowser(options);
  } catch (error) {
    await server.close();
    throw error;
  }
  return {
    server,
    context: browser.context,
    async open(query = '') {
      const page = browser.context.pages()[0] ?? (await browser.context.newPage());
      const game = new Game(page, server.url);
      await game.goto(query);
      return game;
    },
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

// The game in `page`, or in one of its frames (`frame`, an iframe of a host page: see portal.mjs).
export class Game {
  constructor(page, baseUrl, frame = null) {
    this.page = page;
    this.frame = frame ?? page.mainFrame();
    this.baseUrl = baseUrl;
    this.pageErrors = [];
    page.on('pageerror', (error) => this.pageErrors.push(String(error)));
  }

  async goto(query = '') {
    const address = new URL('index.html', this.baseUrl);
    address.search = query;
    await this.page.goto(address.href, { waitUntil: 'load' });
  }

  async reload() {
    await this.page.reload({ waitUntil: 'load' });
  }

  // The module's state, or null before the module can answer.
  async state() {
    return this.frame.evaluate(() => {
      try {
        const s = JSON.parse(window.Module.ccall('straybullet_state', 'string', [], []));
        return s.scene === undefined ? null : s;
      } catch {
        return null;
      }
    });
  }

  async lines(from = 0) {
    return this.frame.evaluate((start) => (window.straybulletLog ?? []).slice(start), from);
  }

  async lineCount() {
    return this.frame.evaluate(() => (window.straybulletLog ?? []).length);
  }

  // What the page's services recorded (window.straybulletPage), as plain data.
  async pageRecord() {
    return this.frame.evaluate(() => {
      const p = window.straybulletPage;
      return JSON.parse(JSON.stringify({ ads: p.ads, errors: p.errors, exitCode: p.exitCode, options: p.options }));
    });
  }

  async interstitialRequests() {
    return (await this.pageRecord()).ads.requests.filter((r) => r.name === 'ShowInterstitial').length;
  }

  // Calls window.SendMessage; the Error's message when it threw, otherwise null.
  async send(objectName, operation, value) {
    return this.frame.evaluate(
      ([o, op, v, hasValue]) => {
        try {
          if (hasValue) window.SendMessage(o, op, v);
          else window.SendMessage(o, op);
          return null;
        } catch (error) {
          return error instanceof Error ? error.message : 'threw a non-Error: ' + String(error);
        }
      },
      [objectName, operation, value ?? null, value !== undefined],
    );
  }

  async sendOk(objectName, operation, value) {
    const error = await this.send(objectName, operation, value);
    if (error !== null) throw new Error(`SendMessage(${objectName}, ${operation}, ${value}) threw: ${error}`);
  }

  // What a failed wait says: the state and the latest lines.
  async explain() {
    const state = await this.state().catch(() => null);
    const lines = await this.lines().catch(() => []);
    const record = await this.pageRecord().catch(() => null);
    return (
      `state ${JSON.stringify(state)}; page errors ${JSON.stringify([...(record?.errors ?? []), ...this.pageErrors])}; ` +
      `last lines:\n  ${lines.slice(-40).join('\n  ')}`
    );
  }

  // Waits for `predicate(state)` (run in the page, so it may use no outer names); the state.
  async waitForState(predicate, { timeout = 60_000, what = predicate.toString() } = {}) {
    try {
      const handle = await this.frame.waitForFunction(
        (source) => {
          let s;
          try {
            s = JSON.parse(window.Module.ccall('straybullet_state', 'string', [], []));
          } catch {
            return false;
          }
          if (s.scene === undefined) return false;
          return (0, eval)('(' + source + ')')(s) ? s : false;
        },
        predicate.toString(),
        { polling: 50, timeout },
      );
      return handle.jsonValue();
    } catch (error) {
      if (!/Timeout/i.test(String(error))) throw error;
      throw new Error(`waited ${seconds(timeout)} for ${what}: ${await this.explain()}`);
    }
  }

  // Waits for a printed line that contains `text` (or matches it, a RegExp) at index `from` or
  // later; its index and text.
  async waitForLine(text, { from = 0, timeout = 60_000 } = {}) {
    const pattern = text instanceof RegExp ? { source: text.source, flags: text.flags } : null;
    try {
      const handle = await this.frame.waitForFunction(
        ([wanted, regexp, start]) => {
          const all = window.straybulletLog ?? [];
          const test = regexp ? new RegExp(regexp.source, regexp.flags) : null;
          for (let i = start; i < all.length; i++)
            if (test ? test.test(all[i]) : all[i].includes(wanted)) return { index: i, line: all[i] };
          return false;
        },
        [pattern ? null : text, pattern, from],
        { polling: 50, timeout },
      );
      return handle.jsonValue();
    } catch (error) {
      if (!/Timeout/i.test(String(error))) throw error;
      throw new Error(`waited ${seconds(timeout)} for the line "${text}": ${await this.explain()}`);
    }
  }

  // Waits for any condition on the page (a function run in the page with `arg`).
  async waitForPage(condition, arg, { timeout = 30_000, what = condition.toString() } = {}) {
    try {
      const handle = await this.frame.waitForFunction(condition, arg, { polling: 50, timeout });
      return handle.jsonValue();
    } catch (error) {
      if (!/Timeout/i.test(String(error))) throw error;
      throw new Error(`waited ${seconds(timeout)} for ${what}: ${await this.explain()}`);
    }
  }

  // Waits until the game has drawn `frames` more frames: time passing in the game's own loop.
  async waitFrames(frames) {
    const start = (await this.state())?.frame ?? 0;
    const target = start + frames;
    return this.waitForState(new Function('s', `return s.frame >= ${target};`), {
      what: `${frames} more frames`,
    });
  }

  // The canvas's drawing-buffer size and its box in the page's viewport (where the mouse moves).
  async canvasBox() {
    const canvas = await this.frame.evaluate(() => {
      const c = document.getElementById('canvas');
      const box = c.getBoundingClientRect();
      return { width: c.width, height: c.height, left: box.left, top: box.top, cssWidth: box.width, cssHeight: box.height };
    });
    if (this.frame !== this.page.mainFrame()) {
      const box = await (await this.frame.frameElement()).boundingBox();
      canvas.left += box.x;
      canvas.top += box.y;
    }
    return canvas;
  }

  // Clicks the middle of the UI object at `objectPath` of the scene file `sceneName`, laid out
  // the way the engine does on a screen of the canvas's drawing-buffer size.
  async clickUi(sceneName, objectPath) {
    const canvas = await this.canvasBox();
    const r = uiRect(sceneName, objectPath, canvas.width, canvas.height);
    const x = canvas.left + ((r.x + r.width / 2) * canvas.cssWidth) / canvas.width;
    const y = canvas.top + ((r.y + r.height / 2) * canvas.cssHeight) / canvas.height;
    await this.page.mouse.move(x, y);
    await this.page.mouse.down();
    await this.waitFrames(2);  // the game sees the press in one frame and the release in a later one
    await this.page.mouse.up();
  }
}

// [SECTION] Layout of the game's UI, from the scene files

const sceneCache = new Map();

function readScene(name) {
  if (!sceneCache.has(name))
    sceneCache.set(name, JSON.parse(fs.readFileSync(path.join(repoRoot, 'game/assets/scenes', name + '.json'), 'utf8')));
  return sceneCache.get(name);
}

function layoutOf(object) {
  return (object.components ?? []).find((c) => c.type.startsWith('Ui') && c.type !== 'UiInputDispatcher');
}

// The screen rectangle (pixels, origin top left) of a UI object: each rectangle is anchored in
// its nearest laid-out ancestor's (or the screen), offsets scaled by the canvas's factor.
export function uiRect(sceneName, objectPath, screenWidth, screenHeight) {
  const names = objectPath.split('/');
  let objects = readScene(sceneName).objects;
  const chain = [];
  for (const name of names) {
    const object = (objects ?? []).find((o) => o.name === name);
    if (!object) throw new Error(`${sceneName}: no object '${objectPath}'`);
    chain.push(object);
    objects = object.children;
  }
  const canvasComponent = chain.map((o) => (o.components ?? []).find((c) => c.type === 'Canvas')).find(Boolean);
  let scale = 1;
  if (canvasComponent) {
    const [rw, rh] = canvasComponent.referenceResolution ?? [1280, 720];
    const match = canvasComponent.matchWidthOrHeight ?? 0.5;
    const w = Math.log2(screenWidth / rw);
    const h = Math.log2(screenHeight / rh);
    scale = 2 ** (w + (h - w) * match);
  }
  let rect = { x: 0, y: 0, width: screenWidth, height: screenHeight };
  for (const object of chain) {
    const layout = layoutOf(object);
    if (!layout) continue;
    const [ax0, ay0] = layout.anchorMin ?? [0, 0];
    const [ax1, ay1] = layout.anchorMax ?? [1, 1];
    const [ox0, oy0] = layout.offsetMin ?? [0, 0];
    const [ox1, oy1] = layout.offsetMax ?? [0, 0];
    const x0 = rect.x + rect.width * ax0 + ox0 * scale;
    const y0 = rect.y + rect.height * ay0 + oy0 * scale;
    const x1 = rect.x + rect.width * ax1 + ox1 * scale;
    const y1 = rect.y + rect.height * ay1 + oy1 * scale;
    rect = { x: x0, y: y0, width: x1 - x0, height: y1 - y0 };
  }
  return rect;
}

// The lines of `wanted` found in `lines` in that order (each line may match one entry).
export function inOrder(lines, wanted) {
  const found = [];
  let next = 0;
  for (const line of lines) if (next < wanted.length && line.includes(wanted[next])) found.push(wanted[next++]);
  return found;
}
