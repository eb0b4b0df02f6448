// A page that goes out of sight pauses the game; back in sight, the game runs again.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { inOrder, startBrowser } from './support/game.mjs';
import { query, startLevel } from './support/levels.mjs';

// What a browser does when its tab goes to the background or comes back.
function setVisibility(page, visibility) {
  return page.evaluate((v) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => v });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => v === 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  }, visibility);
}

test('hiding the page pauses the game through WebDocumentPause and showing it resumes', async (t) => {
  const browser = await startBrowser();
  t.after(() => browser.close());
  const game = await browser.open(query({ args: '--scene Level1' }));
  await startLevel(game);

  const from = await game.lineCount();
  await setVisibility(game.page, 'hidden');
  await game.waitForState((s) => s.timeScale === 0 && s.listenerPaused === true, { what: 'the game paused' });
  await game.waitForLine('Pause True by WebDocumentPause, there are ', { from });
  const paused = await game.state();
  await game.waitFrames(10);
  assert.equal((await game.state()).timeScale, 0, 'the game ran while hidden');

  await setVisibility(game.page, 'visible');
  const running = await game.waitForState((s) => s.timeScale === 1 && s.listenerPaused === false, {
    what: 'the game running again',
  });
  assert.ok(running.frame > paused.frame);
  // The engine may hold a pause of its own for the hidden page (the application's suspend):
  // each source is released, and none is left.
  const lines = await game.lines(from);
  const wanted = ['Pause True by WebDocumentPause, there are ', 'Pause False by WebDocumentPause, there are '];
  assert.deepEqual(inOrder(lines, wanted), wanted, lines.join('\n'));
  assert.equal(lines.filter((l) => l.includes('by WebDocumentPause')).length, 2, lines.join('\n'));
  const pauses = lines.filter((l) => / by \w+, there are \d+ sources\.$/.test(l));
  assert.match(pauses[pauses.length - 1], /there are 0 sources\.$/, lines.join('\n'));
});
