// SendMessage's arguments: bounded, exact and checked where they are given. A refused message
// changes nothing and the game plays on, also after a value of ten megabytes.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { startBrowser } from './support/game.mjs';

const limit = 'over the limit of 65536 bytes (64 KiB)';

// [object, operation, value (undefined: none), the error (null: it goes through)]
const cases = [
  ['JSCallbacks', 'OnInterstitialEvent', 'x'.repeat(10 * 1024 * 1024), `SendMessage: the value is 10485760 bytes, ${limit}`],
  ['JSCallbacks', 'OnInterstitialEvent', 'é'.repeat(32769), `SendMessage: the value is 65538 bytes, ${limit}`],
  ['x'.repeat(70000), 'OnInterstitialEvent', 'Close', `SendMessage: the object name is 70000 bytes, ${limit}`],
  ['JSCallbacks', 'OnInterstitialEvent', 'Close\0x', 'SendMessage: the value has a NUL character at byte 5'],
  ['Game\0x', 'Restart', undefined, 'SendMessage: the object name has a NUL character at byte 4'],
  ['Menu', 'StartLoad\0', '3', 'SendMessage: the operation has a NUL character at byte 9'],
  ['Menu', 'StartLoad', ' 3', 'operation \'StartLoad\' takes a number in range, got " 3"'],
  ['Menu', 'StartLoad', '3 ', 'operation \'StartLoad\' takes a number in range, got "3 "'],
  ['Menu', 'StartLoad', '+3', 'operation \'StartLoad\' takes a number in range, got "+3"'],
  ['Menu', 'StartLoad', '-1', 'FakeLoadLevel: no level -1 to open (the levels are 1 to 12)'],
  ['Menu', 'StartLoad', '13', 'FakeLoadLevel: no level 13 to open (the levels are 1 to 12)'],
  ['JSCallbacks', 'OnWebDocumentPause', 'False', null],
];

test('SendMessage refuses what is too long, has a NUL or is not a whole number, and the game plays on', async (t) => {
  const browser = await startBrowser();
  t.after(() => browser.close());
  const game = await browser.open('');
  await game.waitForState((s) => s.scene === 'Menu' && s.frame >= 2, { timeout: 180_000, what: 'the menu' });

  for (const [object, operation, value, error] of cases) {
    const shown = `SendMessage(${JSON.stringify(object.slice(0, 20))}, ${JSON.stringify(operation)}, ${JSON.stringify(value?.slice(0, 20))})`;
    assert.equal(await game.send(object, operation, value), error, shown);
    const before = (await game.state()).frame;
    const state = await game.waitFrames(3);
    assert.ok(state.frame >= before + 3, `${shown}: the game stopped`);
    assert.equal(state.scene, 'Menu', shown);
  }
  // A level given where the loading starts is the one that opens.
  assert.equal(await game.send('Menu', 'StartLoad', '3'), null);
  await game.page.evaluate(() => window.SendMessage('Menu', 'StartLevel'));
  await game.waitForState((s) => s.scene === 'Level3', { what: 'Level3' });
  assert.equal(await game.page.locator('#error').isVisible(), false);
  assert.deepEqual(game.pageErrors, []);
});

test('a level change the page names is checked when it is given', async (t) => {
  const browser = await startBrowser();
  t.after(() => browser.close());
  const game = await browser.open('args=' + encodeURIComponent('--scene Level1'));
  await game.waitForState((s) => s.scene === 'Level1' && s.frame >= 2, { timeout: 180_000, what: 'Level1' });
  assert.equal(await game.send('Game', 'LoadLevelNext', 'NoSuchLevel'), "LoadLevel: there is no scene 'NoSuchLevel'");
  await game.waitFrames(60);
  assert.equal((await game.state()).scene, 'Level1');
  assert.equal(await game.send('Game', 'LoadLevelNext', 'Level2'), null);
  await game.waitForState((s) => s.scene === 'Level2', { what: 'Level2' });
});
