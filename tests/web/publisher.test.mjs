// The page as publishers ship it: files served pre-compressed, a fullscreen control, a favicon, a
// quiet console on a clean start, and browser refusals that never end the game.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { test } from 'node:test';
import zlib from 'node:zlib';
import { serveSite } from '../../scripts/site-server.mjs';
import { siteDir, startBrowser } from './support/game.mjs';
import { query, startLevel } from './support/levels.mjs';

function get(url, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const headers = acceptEncoding === undefined ? {} : { 'Accept-Encoding': acceptEncoding };
    http
      .get(url, { headers }, (response) => {
        const chunks = [];
        response.on('data', (c) => chunks.push(c));
        response.on('end', () => resolve({ headers: response.headers, body: Buffer.concat(chunks) }));
      })
      .on('error', reject);
  });
}

const decoders = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync };
const siteFiles = ['index.html', 'page.js', 'favicon.svg', 'straybullet.js', 'straybullet.wasm', 'straybullet.data'];

test('the server sends each file pre-compressed in the best encoding the browser takes', async (t) => {
  const server = await serveSite(siteDir);
  t.after(() => server.close());
  let raw = 0;
  const sent = { br: 0, gzip: 0 };
  for (const name of siteFiles) {
    const original = fs.readFileSync(path.join(siteDir, name));
    raw += original.length;
    for (const [accept, encoding] of [
      ['gzip, deflate, br', 'br'],
      ['gzip', 'gzip'],
      ['br;q=0, gzip', 'gzip'],
      [undefined, undefined],
      ['identity', undefined],
    ]) {
      const { headers, body } = await get(server.url + name, accept);
      assert.equal(headers['content-encoding'], encoding, `${name} for "${accept}"`);
      assert.equal(Number(headers['content-length']), body.length, name);
      assert.ok(/Accept-Encoding/i.test(headers.vary ?? ''), `${name}: no Vary`);
      assert.ok(headers['content-type'] && !headers['content-type'].includes('octet-stream') || name.endsWith('.data'), name);
      const decoded = encoding ? decoders[encoding](body) : body;
      assert.ok(decoded.equals(original), `${name} for "${accept}" does not decode to the file`);
      if (encoding && accept.startsWith('gzip, deflate')) sent.br += body.length;
      if (accept === 'gzip') sent.gzip += body.length;
    }
  }
  const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
  t.diagnostic(`the site: ${mb(raw)} raw, ${mb(sent.gzip)} gzip, ${mb(sent.br)} brotli`);
  assert.ok(sent.br < raw / 2, 'the brotli copies are not much smaller');
});

test('a clean start loads every file compressed and logs no warning or error in the console', async (t) => {
  const browser = await startBrowser();
  t.after(() => browser.close());
  const page = browser.context.pages()[0] ?? (await browser.context.newPage());
  const noise = [];
  const responses = [];
  page.on('console', (m) => {
    if (m.type() === 'warning' || m.type() === 'error') noise.push(`${m.type()}: ${m.text()}`);
  });
  page.on('response', (r) => responses.push(r));
  const game = await browser.open('');
  await game.waitForState((s) => s.scene === 'Menu' && s.frame >= 30, { timeout: 180_000, what: 'the menu' });

  const byName = new Map();
  for (const r of responses) byName.set(new URL(r.url()).pathname.slice(1) || 'index.html', r);
  for (const name of siteFiles) {
    const response = byName.get(name);
    assert.ok(response, `${name} was not asked for`);
    assert.equal(response.status(), 200, name);
    assert.ok(['br', 'gzip'].includes((await response.allHeaders())['content-encoding']), `${name} came uncompressed`);
  }
  assert.deepEqual([...byName.keys()].filter((n) => !siteFiles.includes(n)), [], 'files asked for beyond the site');
  // Two kinds are known and left: SDL's sound goes through the ScriptProcessorNode the browser
  // calls deprecated, and the SDK's start-up warns of each template kind the game ships none of.
  const known = [/ScriptProcessorNode is deprecated/, /^warning: warning: BootstrapFactory: Custom (pause|rewards|products) template not found\.$/];
  assert.deepEqual(noise.filter((n) => !known.some((k) => k.test(n))), []);
});

test('the fullscreen control enters and leaves full screen, and F11 stays the browser\'s', async (t) => {
  const browser = await startBrowser();
  t.after(() => browser.close());
  const game = await browser.open('');
  await game.waitForState((s) => s.scene === 'Menu' && s.frame >= 2, { timeout: 180_000, what: 'the menu' });
  const control = game.page.locator('#fullscreen');
  assert.equal(await control.isVisible(), true);
  await control.click();
  await game.waitForPage(() => document.fullscreenElement !== null, null, { what: 'full screen' });
  assert.equal(await control.getAttribute('aria-pressed'), 'true');
  await game.waitFrames(5);
  await control.click();
  await game.waitForPage(() => document.fullscreenElement === null, null, { what: 'the end of full screen' });
  assert.equal(await control.getAttribute('aria-pressed'), 'false');
  // The game's keys take every other function key from the browser.
  const kept = await game.page.evaluate(() =>
    ['F11', 'F5'].map((key) => window.dispatchEvent(new KeyboardEvent('keydown', { key, code: key, cancelable: true }))),
  );
  assert.deepEqual(kept, [true, false]);
  assert.equal(
    await (await browser.open('fullscreen=hide')).page.locator('#fullscreen').isVisible(),
    false,
    '?fullscreen=hide',
  );
});

test('a capture refused for want of a click, a refused promise and a trap: only the trap ends the game', async (t) => {
  const browser = await startBrowser();
  t.after(() => browser.close());
  const game = await browser.open(query({ args: '--scene Level1' }));
  // Started by a message, not a click: the browser refuses the capture the level asks for.
  await startLevel(game);
  await game.waitForLine('browser: the page did not capture the cursor');
  await game.page.keyboard.press('Escape');
  await game.waitForState((s) => s.timeScale === 0 && s.listenerPaused, { what: 'the pause' });
  assert.equal(await game.page.locator('#error').isVisible(), false);

  // The sound's resume, which the module's loader asks for and never waits on, refused by a
  // closed context; and a promise of anyone's that nobody waits on.
  await game.page.evaluate(async () => {
    const sound = new AudioContext();
    await sound.close();
    sound.resume();
    Promise.reject(new DOMException('the user said no', 'NotAllowedError'));
  });
  await game.waitFrames(10);
  assert.equal(await game.page.locator('#error').isVisible(), false);
  const record = await game.page.evaluate(() => ({ errors: window.straybulletPage.errors, refusals: window.straybulletPage.refusals }));
  assert.ok(record.errors.some((e) => e.includes('NotAllowedError')), JSON.stringify(record.errors));
  assert.deepEqual(record.refusals.map((r) => r.what), ['to resume the sound'], JSON.stringify(record.refusals));

  await game.page.evaluate(() => {
    Promise.reject(new WebAssembly.RuntimeError('memory access out of bounds'));
  });
  await game.waitForPage(() => !document.getElementById('error').hidden, null, { what: 'the error screen' });
  assert.match(await game.page.locator('#error-text').textContent(), /memory access out of bounds/);
});
