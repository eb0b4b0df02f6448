// The saved progress: the page's copy of the store, IndexedDB under it, and the game reading it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { startBrowser } from './support/game.mjs';

const menuScene = { timeout: 180_000, what: 'the menu' };
const inMenu = (s) => s.scene === 'Menu' && s.frame >= 2;

// Presses level `level`'s button, then level 1's, then Next once it is there: a locked button
// does nothing, so the scene reached tells whether `level` was open.
async function enterThroughMenu(game, level) {
  await game.clickUi('Menu', `Canvas/Level Buttons/Level ${level} Button`);
  await game.waitFrames(3);
  await game.clickUi('Menu', 'Canvas/Level Buttons/Level 1 Button');
  const deadline = Date.now() + 30_000;
  while (Date.now() < deadline) {
    const state = await game.state();
    if (state.scene !== 'Menu') break;
    await game.clickUi('Menu', 'Canvas/Load Panel/Next Button');
    await game.waitFrames(10);
  }
  return (await game.waitForState((s) => s.scene.startsWith('Level'), { what: 'a level opened from the menu' })).scene;
}

// As JSON text out of the page: a key named __proto__ survives that, not structured cloning.
async function pageEntries(game) {
  return JSON.parse(await game.page.evaluate(() => window.Module.hostStore.load()));
}

test('a level unlocked in the menu is still open after a reload', async (t) => {
  const browser = await startBrowser();
  t.after(() => browser.close());
  const game = await browser.open('');
  await game.waitForState(inMenu, menuScene);
  assert.equal(await enterThroughMenu(game, 2), 'Level1', 'level 2 was open before anything was won');

  await game.reload();
  await game.waitForState(inMenu, menuScene);
  await game.sendOk('Menu', 'UnlockNextLevel', '0');
  await game.page.evaluate(() => window.straybulletPage.store.settled());
  assert.deepEqual((await pageEntries(game)).Level1, { i: '1' });

  await game.reload();
  await game.waitForState(inMenu, menuScene);
  assert.deepEqual((await pageEntries(game)).Level1, { i: '1' }, 'the entry did not come back from IndexedDB');
  assert.equal(await enterThroughMenu(game, 2), 'Level2', 'level 2 is locked again after the reload');
  const record = await game.pageRecord();
  assert.deepEqual(record.errors, []);
});

test('writes change the page\'s copy at once, reach IndexedDB in order and come back whole after a reload', async (t) => {
  const browser = await startBrowser();
  t.after(() => browser.close());
  const game = await browser.open('');
  await game.waitForState(inMenu, menuScene);

  const seenAtOnce = await game.page.evaluate(() => {
    const store = window.Module.hostStore;
    store.write(JSON.stringify({ clear: false, set: { 'test.a': { s: 'first' }, 'test.big': { i: '9007199254740993' } }, delete: [] }));
    store.write(JSON.stringify({ set: { 'test.a': { s: 'second' }, 'test.ключ': { s: 'ü' } }, delete: ['test.big'] }));
    // A key that is a name of JavaScript's objects is a key like any other.
    store.write('{"set": {"__proto__": {"i": "-7"}}}');
    return store.load();
  }).then(JSON.parse);
  assert.deepEqual(seenAtOnce['test.a'], { s: 'second' });
  assert.equal(seenAtOnce['test.big'], undefined);
  assert.deepEqual(Object.getOwnPropertyDescriptor(seenAtOnce, '__proto__')?.value, { i: '-7' });

  await game.page.evaluate(() => window.straybulletPage.store.settled());
  await game.reload();
  await game.waitForState(inMenu, menuScene);
  const back = Object.entries(await pageEntries(game));
  const ours = Object.fromEntries(back.filter(([key]) => key.startsWith('test.') || key === '__proto__'));
  assert.deepEqual(ours, JSON.parse('{"test.a": {"s": "second"}, "test.ключ": {"s": "ü"}, "__proto__": {"i": "-7"}}'));

  // A clear comes before the rest of its batch.
  await game.page.evaluate(() => {
    window.Module.hostStore.write(JSON.stringify({ clear: true, set: { 'test.only': { i: '1' } }, delete: [] }));
    return window.straybulletPage.store.settled();
  });
  await game.reload();
  await game.waitForState(inMenu, menuScene);
  const cleared = await pageEntries(game);
  assert.deepEqual(cleared['test.only'], { i: '1' });
  assert.equal(cleared['test.a'], undefined);
  assert.equal(Object.hasOwn(cleared, '__proto__'), false);
  assert.deepEqual((await game.pageRecord()).errors, []);
});

test('a malformed batch is refused whole, and a malformed saved entry is left out with a note', async (t) => {
  const browser = await startBrowser();
  t.after(() => browser.close());
  const game = await browser.open('');
  await game.waitForState(inMenu, menuScene);

  const refusals = await game.page.evaluate(() => {
    const attempt = (text) => {
      try {
        window.Module.hostStore.write(text);
        return null;
      } catch (error) {
        return String(error);
      }
    };
    return [
      attempt('{"set": {"test.kept-out": {"s": "v"}}, "delete": [1]}'),
      attempt('{"set": {"test.kept-out": {"i": "12x"}}}'),
      attempt('{"set": {"test.kept-out": {"s": "v", "i": "1"}}}'),
      attempt('{"clear": "yes"}'),
      attempt('not json'),
    ];
  });
  assert.ok(refusals.every((r) => r !== null), `a bad batch went through: ${refusals}`);
  assert.equal((await pageEntries(game))['test.kept-out'], undefined);

  // Straight into IndexedDB, as a damaged or foreign record would be.
  await game.page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('straybullet');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const tx = open.result.transaction(open.result.objectStoreNames[0], 'readwrite');
          tx.objectStore(open.result.objectStoreNames[0]).put({ x: 1 }, 'test.damaged');
          tx.objectStore(open.result.objectStoreNames[0]).put({ s: 'fine' }, 'test.fine');
          tx.oncomplete = () => {
            open.result.close();
            resolve();
          };
          tx.onabort = () => reject(tx.error);
        };
      }),
  );
  await game.reload();
  await game.waitForState(inMenu, menuScene);
  const entries = await pageEntries(game);
  assert.equal(entries['test.damaged'], undefined);
  assert.deepEqual(entries['test.fine'], { s: 'fine' });
  const errors = (await game.pageRecord()).errors;
  assert.ok(errors.some((e) => e.includes('malformed') && e.includes('test.damaged')), JSON.stringify(errors));
});

test('a write IndexedDB cannot commit is logged on the console and in the page\'s error log', async (t) => {
  const browser = await startBrowser();
  t.after(() => browser.close());
  const game = await browser.open('');
  await game.waitForState(inMenu, menuScene);
  const consoleErrors = [];
  game.page.on('console', (message) => {
    if (message.type() === 'error') consoleErrors.push(message.text());
  });

  // Deleting the database takes it away from the page's open connection.
  await game.page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const request = indexedDB.deleteDatabase('straybullet');
        request.onsuccess = () => resolve();
        request.onerror = () => reject(request.error);
      }),
  );
  await game.page.evaluate(() => window.Module.hostStore.write('{"set": {"test.after": {"s": "kept in memory"}}}'));
  await game.page.evaluate(() => window.straybulletPage.store.settled());
  const record = await game.pageRecord();
  assert.ok(record.errors.some((e) => e.startsWith('saving progress failed')), JSON.stringify(record.errors));
  assert.ok(consoleErrors.some((e) => e.includes('saving progress failed')), JSON.stringify(consoleErrors));
  assert.deepEqual((await pageEntries(game))['test.after'], { s: 'kept in memory' });
  // The game's own save may land after the deletion too: every write that failed is counted and
  // logged once, ours among them.
  const { failed, logged } = await game.page.evaluate(() => ({
    failed: window.straybulletPage.store.failed,
    logged: window.straybulletPage.errors.filter((e) => e.startsWith('saving progress failed')).length,
  }));
  assert.ok(failed >= 1, `failed writes: ${failed}`);
  assert.equal(logged, failed);
  // The game runs on.
  await game.waitFrames(5);
});
