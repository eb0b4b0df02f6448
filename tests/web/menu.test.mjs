// The game starts in the page and draws its menu.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { startBrowser, uiRect } from './support/game.mjs';
import { colourCounts, decodePng } from './support/png.mjs';

test('the menu is drawn: the canvas shows a picture of many colours and the scene is Menu', async (t) => {
  const browser = await startBrowser();
  t.after(() => browser.close());
  const game = await browser.open('');

  // Measured on the page's clock, which starts at the navigation.
  const firstFrame = await game.waitForPage(
    () => {
      try {
        const s = JSON.parse(window.Module.ccall('straybullet_state', 'string', [], []));
        return s.scene === 'Menu' && s.frame >= 1 ? performance.now() : false;
      } catch {
        return false;
      }
    },
    null,
    { timeout: 180_000, what: "the menu's first frame" },
  );
  t.diagnostic(`navigation start to the menu's first frame: ${Math.round(firstFrame)} ms`);

  // A few frames on, the menu has been drawn whole (and the loading screen is gone).
  await game.waitFrames(30);
  assert.equal(await game.page.locator('#loading').isHidden(), true, 'the loading screen still covers the game');
  const picture = decodePng(await game.page.locator('#canvas').screenshot());
  const { distinct, commonestShare } = colourCounts(picture);
  t.diagnostic(`canvas ${picture.width}x${picture.height}: ${distinct} colours, the commonest on ${(100 * commonestShare).toFixed(1)} %`);
  assert.ok(distinct >= 100, `the canvas shows only ${distinct} colours`);
  assert.ok(commonestShare < 0.8, `one colour covers ${(100 * commonestShare).toFixed(1)} % of the canvas`);

  // The first level's button is drawn in its colour where the scene puts it; the second, still
  // locked, is drawn otherwise.
  const pixel = (objectPath) => {
    const r = uiRect('Menu', objectPath, picture.width, picture.height);
    const x = Math.round(r.x + r.width * 0.15);  // clear of the label in the middle
    const y = Math.round(r.y + r.height * 0.15);
    const i = (y * picture.width + x) * 4;
    return [picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]];
  };
  const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
  const first = pixel('Canvas/Level Buttons/Level 1 Button');
  const second = pixel('Canvas/Level Buttons/Level 2 Button');
  const buttonColour = [0x2e, 0x86, 0xde];  // Menu.json's colour of the level buttons
  assert.ok(distance(first, buttonColour) < 40, `level 1's button is drawn ${first}`);
  assert.ok(distance(first, second) > 40, `the locked level 2 looks like level 1: ${second}`);

  const state = await game.state();
  assert.equal(state.scene, 'Menu');
  assert.equal(state.timeScale, 1);
  const record = await game.pageRecord();
  assert.deepEqual([...record.errors, ...game.pageErrors], [], 'the page logged errors');
});
