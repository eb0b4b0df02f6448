// The page around the game: its canvas, its loading bar and its error text.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import fs from 'node:fs';
import path from 'node:path';
import { siteDir, startBrowser } from './support/game.mjs';

test('on a phone held upright the canvas fills the screen at its pixel density, and follows a turn', async (t) => {
  const browser = await startBrowser({ viewport: { width: 360, height: 740 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  t.after(() => browser.close());
  const game = await browser.open('');
  await game.waitForState((s) => s.scene === 'Menu' && s.frame >= 5, { timeout: 180_000, what: 'the menu' });

  const size = () =>
    game.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const box = c.getBoundingClientRect();
      return { css: [box.left, box.top, box.width, box.height], buffer: [c.width, c.height] };
    });
  assert.deepEqual(await size(), { css: [0, 0, 360, 740], buffer: [720, 1480] });

  await game.page.setViewportSize({ width: 740, height: 360 });
  await game.waitForPage(() => document.getElementById('canvas').width === 1480, null, { what: 'the canvas after the turn' });
  await game.waitFrames(5);
  assert.deepEqual(await size(), { css: [0, 0, 740, 360], buffer: [1480, 720] });
});

test('the loading bar moves while the game downloads and goes once the game runs', async (t) => {
  // About three seconds for each of the two big downloads, whatever their sizes.
  const rate = (name) => Math.ceil(fs.statSync(path.join(siteDir, name)).size / 3);
  const slow = { 'straybullet.wasm': rate('straybullet.wasm'), 'straybullet.data': rate('straybullet.data') };
  const browser = await startBrowser({ server: { slow } });
  t.after(() => browser.close());
  const game = await browser.open('');

  // The bar's width as a share of its track, each time it changes, until the loading screen goes.
  const seen = await game.waitForPage(
    () => {
      const bar = document.getElementById('loading-bar');
      const track = document.getElementById('loading-track');
      const widths = (window.__widths ??= []);
      const status = (window.__status ??= new Set());
      if (document.getElementById('loading').hidden) return { widths, status: [...status] };
      status.add(document.getElementById('loading-status').textContent);
      const share = Math.round((100 * bar.getBoundingClientRect().width) / track.getBoundingClientRect().width);
      if (widths[widths.length - 1] !== share) widths.push(share);
      return false;
    },
    null,
    { timeout: 180_000, what: 'the end of the loading screen' },
  );
  t.diagnostic(`bar widths seen: ${seen.widths.join(' ')} %`);
  const between = seen.widths.filter((w) => w > 0 && w < 90);
  assert.ok(between.length >= 3, `the bar did not move in steps while downloading: ${seen.widths}`);
  assert.deepEqual([...seen.widths].sort((a, b) => a - b), seen.widths, 'the bar went backwards');
  assert.ok(seen.status.some((s) => /Downloading [\d.]+ \/ [\d.]+ MB/.test(s)), `no download status: ${seen.status}`);
  const state = await game.state();
  assert.ok(state && state.frame >= 1, 'the loading screen went before the game drew');
});

test('when the code cannot be downloaded the page says so instead of loading forever', async (t) => {
  const browser = await startBrowser({ server: { missing: ['straybullet.wasm'] } });
  t.after(() => browser.close());
  const game = await browser.open('');
  await game.waitForPage(() => !document.getElementById('error').hidden, null, { what: 'the error text' });
  const text = await game.page.locator('#error-text').textContent();
  assert.match(text, /straybullet\.wasm/);
  assert.match(text, /404/);
  assert.equal(await game.page.locator('#loading').isHidden(), true);
  assert.equal(await game.page.locator('#error').isVisible(), true);
});
