// The game as a portal embeds it: in a sandboxed iframe of a host page on another origin, with and
// without the permission to capture the cursor, sized for a desktop and for a phone, played with
// real input events.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { query } from './support/levels.mjs';
import { startPortal } from './support/portal.mjs';

const level1 = query({ args: '--scene Level1' });
const start = 'Canvas/Quest Panel/Start Button';

// Waits for the level's end: its outcome, "won" or "lost".
async function outcome(game) {
  const { line } = await game.waitForLine(/^Level1 (won|lost) after /, { timeout: 90_000 });
  return /won/.test(line) ? 'won' : 'lost';
}

// Towards Level1's line of fire: W held for a second of game time, which wins the native game
// (0.8 s stop short of the line, 1.2 s go past it). In the page the key's hold lands on the
// browser's frames, so the level may end either way; either is its end.
async function walkIntoTheLineOfFire(game) {
  const from = (await game.state()).time;
  await game.page.keyboard.down('KeyW');
  await game.waitForState(new Function('s', `return s.time >= ${from + 1};`), { what: 'a second of walking' });
  await game.page.keyboard.up('KeyW');
}

async function errorScreen(game) {
  return game.frame.locator('#error').isVisible();
}

async function captured(game) {
  return game.frame.evaluate(() => document.pointerLockElement === document.getElementById('canvas'));
}

test('in an iframe sandboxed without allow-pointer-lock, Level1 is played to its end with clicks and keys', async (t) => {
  const portal = await startPortal({ viewport: { width: 1024, height: 640 } });
  t.after(() => portal.close());
  const game = await portal.open(level1);
  await game.waitForState((s) => s.scene === 'Level1' && s.frame >= 2, { timeout: 180_000, what: 'Level1' });

  await game.clickUi('Level1', start);
  await game.waitForState((s) => s.timeScale === 1, { what: 'the level running' });
  await game.waitForLine('browser: the page did not capture the cursor');
  assert.equal(await captured(game), false);
  // Nor may it go full screen: no control for it.
  assert.equal(await game.frame.locator('#fullscreen').isVisible(), false);
  // Escape pauses on its first press.
  await game.page.keyboard.press('Escape');
  await game.waitForState((s) => s.timeScale === 0 && s.listenerPaused, { what: 'the pause' });
  await game.frame.locator('#ad-close').click({ timeout: 20_000 });  // the pause's advertisement
  await game.clickUi('Level1', 'Canvas/Pause Panel/Resume Button');
  await game.waitForState((s) => s.timeScale === 1 && !s.listenerPaused, { what: 'the level running again' });

  await walkIntoTheLineOfFire(game);
  t.diagnostic(`Level1 ${await outcome(game)}`);
  assert.equal(await errorScreen(game), false);
  const record = await game.pageRecord();
  assert.deepEqual([...record.errors, ...game.pageErrors], []);
});

test('with allow-pointer-lock the Start press captures the cursor, Escape or the capture\'s loss pauses at once, and a level change asks for one advertisement', async (t) => {
  const portal = await startPortal({ viewport: { width: 1280, height: 720 }, pointerLock: true });
  t.after(() => portal.close());
  const game = await portal.open(level1);
  await game.waitForState((s) => s.scene === 'Level1' && s.frame >= 2, { timeout: 180_000, what: 'Level1' });

  await game.clickUi('Level1', start);
  await game.waitForState((s) => s.timeScale === 1, { what: 'the level running' });
  await game.waitForPage(() => document.pointerLockElement === document.getElementById('canvas'), null, {
    what: 'the capture after the Start press',
  });
  // The browser keeps this Escape to end the capture: its end is the pause.
  await game.page.keyboard.press('Escape');
  await game.waitForState((s) => s.timeScale === 0 && s.listenerPaused, { what: 'the pause' });
  assert.equal(await captured(game), false);
  await game.waitFrames(10);
  assert.equal((await game.state()).timeScale, 0, 'a second toggle resumed the game');

  // On to a win and the next level: one advertisement for the pause, one for the level change.
  await game.frame.locator('#ad-close').click({ timeout: 20_000 });
  await game.clickUi('Level1', 'Canvas/Pause Panel/Resume Button');
  await game.waitForState((s) => s.timeScale === 1 && !s.listenerPaused, { what: 'the level running again' });
  await game.waitForPage(() => document.pointerLockElement === document.getElementById('canvas'), null, {
    what: 'the capture after the Resume press',
  });
  // A browser may keep the Escape to itself (or the player leaves the window): the capture ends
  // without a key for the page, and that is the pause.
  await game.frame.evaluate(() => document.exitPointerLock());
  await game.waitForState((s) => s.timeScale === 0 && s.listenerPaused, { what: 'the pause at the loss of the capture' });
  await game.waitFrames(10);
  if (await game.frame.locator('#ad').isVisible()) await game.frame.locator('#ad-close').click({ timeout: 20_000 });
  await game.clickUi('Level1', 'Canvas/Pause Panel/Resume Button');
  await game.waitForPage(() => document.pointerLockElement === document.getElementById('canvas'), null, {
    what: 'the capture after the second Resume press',
  });
  await walkIntoTheLineOfFire(game);
  const end = await outcome(game);
  t.diagnostic(`Level1 ${end}`);
  await game.waitForPage(() => document.pointerLockElement === null, null, { what: 'the capture released by the end' });
  const from = await game.lineCount();
  // The next level after a win, the same one again after a loss.
  const [button, next] = end === 'won' ? ['Canvas/Win Panel/Next Button', 'Level2'] : ['Canvas/Lose Panel/Restart Button', 'Level1'];
  await game.clickUi('Level1', button);
  await game.waitForState(new Function('s', `return s.scene === '${next}';`), { what: next });
  await game.waitFrames(30);
  // The level change's advertisement, unless the pause's was too recent for another.
  if (await game.frame.locator('#ad').isVisible()) await game.frame.locator('#ad-close').click({ timeout: 20_000 });
  await game.clickUi(next, start);
  await game.waitForState((s) => s.timeScale === 1 && !s.listenerPaused, { what: `${next} running` });
  await game.waitForPage(() => document.pointerLockElement === document.getElementById('canvas'), null, {
    what: `the capture after ${next}'s Start press`,
  });
  await game.waitFrames(30);
  const asked = (await game.lines(from)).filter((l) => l.includes('InvokeInterstitial (base) called.'));
  assert.equal(asked.length, 1, 'advertisements asked for by the level change and the Start press');
  assert.equal(await errorScreen(game), false);
  assert.deepEqual(game.pageErrors, []);
});

test('on a phone, in an iframe sandboxed without allow-pointer-lock, Level1 is tapped into and played to its end', async (t) => {
  const portal = await startPortal({
    viewport: { width: 390, height: 760 },
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
  });
  t.after(() => portal.close());
  const game = await portal.open(level1);
  await game.waitForState((s) => s.scene === 'Level1' && s.frame >= 2, { timeout: 180_000, what: 'Level1' });
  const box = await game.canvasBox();
  assert.deepEqual([box.cssWidth, box.cssHeight, box.width, box.height], [390, 712, 780, 1424]);

  const r = (await import('./support/game.mjs')).uiRect('Level1', start, box.width, box.height);
  await game.page.touchscreen.tap(box.left + ((r.x + r.width / 2) * box.cssWidth) / box.width,
    box.top + ((r.y + r.height / 2) * box.cssHeight) / box.height);
  await game.waitForState((s) => s.timeScale === 1 && !s.listenerPaused, { what: 'the level running' });
  // Left alone the player does not stop the shot.
  assert.equal(await outcome(game), 'lost');
  assert.equal(await errorScreen(game), false);
  const record = await game.pageRecord();
  assert.deepEqual([...record.errors, ...game.pageErrors], []);
});
