// SendMessage, the page's way into the game.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { startBrowser } from './support/game.mjs';

test('SendMessage throws the game\'s own error text for an answer it does not know, and changes nothing', async (t) => {
  const browser = await startBrowser();
  t.after(() => browser.close());
  const game = await browser.open('');
  await game.waitForState((s) => s.scene === 'Menu' && s.frame >= 2, { timeout: 180_000, what: 'the menu' });
  const from = await game.lineCount();

  assert.equal(
    await game.send('JSCallbacks', 'OnInterstitialEvent', 'close'),
    'OnInterstitialEvent received unknown eventValue: close.',
  );
  // Without a value the game is handed none (not "undefined" or "null").
  assert.equal(await game.send('JSCallbacks', 'OnInterstitialEvent'), 'OnInterstitialEvent received unknown eventValue: .');
  const unknownObject = await game.send('No Such Object', 'OnInterstitialEvent', 'Close');
  assert.ok(unknownObject && unknownObject.length > 0, 'a message to no object went through');
  // One that goes through returns nothing.
  assert.equal(await game.page.evaluate(() => window.SendMessage('JSCallbacks', 'OnWebDocumentPause', 'False')), undefined);

  const state = await game.waitFrames(5);
  assert.equal(state.timeScale, 1);
  assert.equal(state.listenerPaused, false);
  assert.ok(!(await game.lines(from)).some((l) => l.includes('Platform interstitial')));
});
