// The built-in player plays the whole game in the page, as a player would: from the menu, level
// after level. The test closes the advertisements between levels, as a player does.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { repoRoot, startBrowser } from './support/game.mjs';

const limit = 15 * 60_000;
// The page has no copies of the game to search with: the player tries the plans the native search
// found (shipped in the site by scripts/build web with STRAYBULLET_WEB_PLANS, as scripts/test
// does), then searches one plan after another. STRAYBULLET_WEB_AUTOPLAY gives other options.
const options = process.env.STRAYBULLET_WEB_AUTOPLAY || '--autoplay=serial --plans=autoplay/plans.json';
const levels = JSON.parse(fs.readFileSync(path.join(repoRoot, 'game/assets/levels.json'), 'utf8')).levels.length;

test(`the built-in player wins all ${levels} levels in the page`, { timeout: limit + 120_000 }, async (t) => {
  // A small canvas: the plans count frames, not seconds, so the outcome is the same, and SwiftShader
  // draws the frames faster.
  const browser = await startBrowser({ viewport: { width: 640, height: 360 } });
  t.after(() => browser.close());
  const game = await browser.open(new URLSearchParams({ args: options }).toString());
  const started = Date.now();
  const elapsed = () => ((Date.now() - started) / 1000).toFixed(0).padStart(4) + ' s';

  let seen = 0;
  let summary = null;
  let closed = 0;
  const samples = [];  // [page time, frame] while a level runs
  const report = () => {
    const rate = framesPerSecond(samples);
    if (rate) t.diagnostic(`frames per second during play: ${rate.toFixed(1)} (over ${samples.length} samples)`);
    t.diagnostic(`after ${elapsed().trim()}: ${summary ?? 'no summary'}; advertisements closed: ${closed}`);
  };
  while (!summary) {
    if (Date.now() - started > limit) {
      report();
      assert.fail(`no summary in ${limit / 60_000} min (${options}): ${await game.explain()}`);
    }
    // The record first and the lines after it: a game that has ended printed every line before it
    // ended, so the summary is among the lines read after its exit code was seen.
    const record = await game.pageRecord();
    const lines = await game.lines(seen);
    seen += lines.length;
    for (const line of lines) {
      if (line.startsWith('autoplay: ')) process.stderr.write(`  [autoplay ${elapsed()}] ${line}\n`);
      if (/^autoplay: won \d+ of \d+ levels/.test(line)) summary = line;
    }
    const at = await game.page.evaluate(() => performance.now());
    const state = await game.state();
    if (state && state.scene.startsWith('Level') && state.timeScale > 0) samples.push([at, state.frame]);
    if (record.exitCode !== null && !summary) assert.fail(`the game ended (${record.exitCode}) before its summary: ${await game.explain()}`);
    const close = game.page.locator('#ad-close');
    if (await close.isVisible()) {
      await close.click();
      closed++;
    }
    await new Promise((resolve) => setTimeout(resolve, 1000));  // a look a second, like a watcher's
  }

  report();
  assert.equal(summary, `autoplay: won ${levels} of ${levels} levels`);
  const all = await game.lines();
  for (let n = 1; n <= levels; n++)
    assert.ok(all.some((l) => l.startsWith(`autoplay: Level${n} won`)), `no win of Level${n}`);
  const exitCode = (await game.pageRecord()).exitCode;
  if (exitCode !== null) assert.equal(exitCode, 0);
});

// Frames over time, counting only neighbouring samples a second or so apart in which frames ran.
function framesPerSecond(samples) {
  let frames = 0;
  let ms = 0;
  for (let i = 1; i < samples.length; i++) {
    const dt = samples[i][0] - samples[i - 1][0];
    const df = samples[i][1] - samples[i - 1][1];
    if (df > 0 && dt > 0 && dt < 3000) {
      frames += df;
      ms += dt;
    }
  }
  return ms > 0 ? (1000 * frames) / ms : null;
}
