// The page's advertisement service and the game's pause around it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { inOrder, startBrowser } from './support/game.mjs';
import { interstitialShownAndClosed, query, startLevel } from './support/levels.mjs';

const overlayShown = () => !document.getElementById('ad').hidden;

test('an interstitial between levels pauses the game until the player closes it', async (t) => {
  const browser = await startBrowser();
  t.after(() => browser.close());
  const game = await browser.open(query({ args: '--scene Level1' }));
  await startLevel(game);

  const from = await game.lineCount();
  await game.sendOk('Game', 'LoadLevelNext', 'Level2');
  await game.waitForPage(overlayShown, null, { what: 'the advertisement on the page' });
  await game.waitForState((s) => s.scene === 'Level2' && s.timeScale === 0 && s.listenerPaused === true, {
    what: 'Level2 paused under the advertisement',
  });
  await game.waitForLine('Pause True by Interstitial, there are 1 sources.', { from });
  assert.equal(await game.page.locator('#ad-label').textContent(), 'Advertisement');
  assert.match(await game.page.locator('#ad-countdown').textContent(), /close it in \d s/);

  // The new level is started under the advertisement: the pause holds until the Close.
  await game.sendOk('Game', 'QuestStart');
  await game.waitFrames(10);
  assert.deepEqual(
    (({ timeScale, listenerPaused }) => ({ timeScale, listenerPaused }))(await game.state()),
    { timeScale: 0, listenerPaused: true },
    'the game ran under the advertisement',
  );

  const close = game.page.locator('#ad-close');
  await close.waitFor({ state: 'visible', timeout: 10_000 });
  const record = await game.pageRecord();
  const shownFor = (await game.page.evaluate(() => performance.now())) - record.ads.requests[0].at;
  assert.ok(shownFor >= 1900, `Close was offered after ${Math.round(shownFor)} ms`);
  await close.click();
  await game.waitForState((s) => s.timeScale === 1 && s.listenerPaused === false, { what: 'the game running again' });
  assert.equal(await game.page.locator('#ad').isHidden(), true);
  assert.deepEqual(inOrder(await game.lines(from), interstitialShownAndClosed), interstitialShownAndClosed);
  const after = await game.pageRecord();
  assert.deepEqual(after.ads.requests.map((r) => r.name), ['ShowInterstitial']);
  assert.deepEqual(after.ads.answers, [['OnInterstitialEvent', 'Begin'], ['OnInterstitialEvent', 'Close']]);

  // The Close started the SDK's cooldown: the next level change asks the page for nothing.
  const next = await game.lineCount();
  await game.sendOk('Game', 'LoadLevelNext', 'Level3');
  await game.waitForState((s) => s.scene === 'Level3', { what: 'Level3' });
  await game.waitForLine('Interstitial is not ready.', { from: next });
  assert.equal(await game.interstitialRequests(), 1);
  assert.deepEqual(after.errors, []);
});

test('an advertisement that never closes leaves the game paused, and the page says it does not close', async (t) => {
  const browser = await startBrowser();
  t.after(() => browser.close());
  const game = await browser.open(query({ ads: 'never-close', args: '--scene Level1' }));
  await startLevel(game);

  const from = await game.lineCount();
  await game.sendOk('Services', 'ShowAds');
  await game.waitForPage(overlayShown, null, { what: 'the advertisement on the page' });
  await game.waitForState((s) => s.timeScale === 0 && s.listenerPaused === true, { what: 'the game paused' });
  // Well past the two seconds after which a Close would be offered.
  const shownAt = (await game.pageRecord()).ads.requests[0].at;
  await game.waitForPage((at) => performance.now() > at + 3500, shownAt, { what: '3.5 s of advertisement' });

  assert.equal(await game.page.locator('#ad').isVisible(), true);
  assert.equal(await game.page.locator('#ad-close').isHidden(), true);
  assert.match(await game.page.locator('#ad').textContent(), /does not close/);
  const before = await game.state();
  const later = await game.waitFrames(20);  // the game's loop goes on, standing still
  assert.equal(later.timeScale, 0);
  assert.equal(later.listenerPaused, true);
  assert.ok(later.frame > before.frame);
  const lines = await game.lines(from);
  assert.ok(lines.some((l) => l.includes('Platform interstitial begin.')));
  assert.ok(!lines.some((l) => l.includes('Platform interstitial close.')), 'the game heard of a close');
  assert.deepEqual((await game.pageRecord()).ads.answers, [['OnInterstitialEvent', 'Begin']]);
});

// An advertisement that cannot be had ends the request at once or right after its start, with
// nothing on the page; the game runs on.
const failures = [
  {
    mode: 'fail-loads',
    answers: [['OnInterstitialEvent', 'Error']],
    lines: ['Platform interstitial error.'],
    absent: ['Platform interstitial begin.', 'Pause True by Interstitial'],
  },
  {
    mode: 'fail-shows',
    answers: [['OnInterstitialEvent', 'Begin'], ['OnInterstitialEvent', 'Error']],
    lines: [
      'Platform interstitial begin.',
      'Pause True by Interstitial, there are 1 sources.',
      'Platform interstitial error.',
      'Pause False by Interstitial, there are 0 sources.',
    ],
    absent: ['Platform interstitial close.'],
  },
];

for (const failure of failures) {
  test(`with ?ads=${failure.mode} an interstitial ends in an error, shows nothing and leaves the game running`, async (t) => {
    const browser = await startBrowser();
    t.after(() => browser.close());
    const game = await browser.open(query({ ads: failure.mode, args: '--scene Level1' }));
    await startLevel(game);
    await game.page.evaluate(() => {
      window.__overlaySeen = false;
      new MutationObserver(() => {
        if (!document.getElementById('ad').hidden) window.__overlaySeen = true;
      }).observe(document.getElementById('ad'), { attributes: true });
    });

    const from = await game.lineCount();
    await game.sendOk('Services', 'ShowAds');
    await game.waitForLine('Platform interstitial error.', { from });
    const state = await game.waitForState((s) => s.timeScale === 1 && s.listenerPaused === false, {
      what: 'the game running',
    });
    assert.equal(state.scene, 'Level1');
    const lines = await game.lines(from);
    assert.deepEqual(inOrder(lines, failure.lines), failure.lines);
    for (const text of failure.absent) assert.ok(!lines.some((l) => l.includes(text)), `"${text}" was logged`);
    const record = await game.pageRecord();
    assert.deepEqual(record.ads.answers, failure.answers);
    assert.equal(record.ads.shown.interstitial, 0);
    assert.equal(await game.page.evaluate(() => window.__overlaySeen), false, 'the page showed an advertisement');
  });
}

test('a rewarded advertisement reports its success before its close; the banner comes and goes', async (t) => {
  const browser = await startBrowser();
  t.after(() => browser.close());
  const game = await browser.open(query({ args: '--scene Level1' }));
  await startLevel(game);

  const from = await game.lineCount();
  await game.page.evaluate(() => window.Module.hostPage.call('ShowRewarded', ''));
  await game.waitForState((s) => s.timeScale === 0 && s.listenerPaused === true, { what: 'the game paused' });
  await game.page.locator('#ad-close').click({ timeout: 10_000 });
  await game.waitForState((s) => s.timeScale === 1 && s.listenerPaused === false, { what: 'the game running again' });
  const rewarded = [
    'Platform rewarded begin.',
    'Pause True by Rewarded, there are 1 sources.',
    'Platform rewarded success.',
    'Platform rewarded close.',
    'Pause False by Rewarded, there are 0 sources.',
  ];
  assert.deepEqual(inOrder(await game.lines(from), rewarded), rewarded);
  assert.deepEqual((await game.pageRecord()).ads.answers, [
    ['OnRewardedEvent', 'Begin'],
    ['OnRewardedEvent', 'Success'],
    ['OnRewardedEvent', 'Close'],
  ]);

  await game.page.evaluate(() => window.Module.hostPage.call('ShowBanner', ''));
  assert.equal(await game.page.locator('#banner').isVisible(), true);
  const box = await game.page.locator('#banner').boundingBox();
  assert.ok(box.height < 100 && box.y + box.height === 720, `the banner is not a strip at the bottom: ${JSON.stringify(box)}`);
  await game.page.evaluate(() => window.Module.hostPage.call('HideBanner', ''));
  assert.equal(await game.page.locator('#banner').isHidden(), true);
});

test('on VKontakte no interstitial is asked for before the first win, and one is after it', async (t) => {
  const browser = await startBrowser();
  t.after(() => browser.close());

  // Before any win: the pause menu and a level change, each of which asks for one elsewhere.
  const game = await browser.open(query({ platform: 'Web_VKontakte', args: '--scene Level1' }));
  await startLevel(game);
  const from = await game.lineCount();
  await game.sendOk('Game', 'PauseGameControll');
  await game.waitForState((s) => s.timeScale === 0, { what: 'the pause menu' });
  await game.sendOk('Game', 'PauseGameControll');
  await game.waitForState((s) => s.timeScale === 1, { what: 'the game resumed' });
  await game.sendOk('Game', 'LoadLevelNext', 'Level2');
  await game.waitForState((s) => s.scene === 'Level2', { what: 'Level2' });
  await game.waitFrames(5);
  assert.equal(await game.interstitialRequests(), 0, 'an interstitial was asked for before any win');
  assert.ok(!(await game.lines(from)).some((l) => l.includes('InvokeInterstitial')));

  // The player wins Level1; the level change after the win asks for one.
  await game.goto(query({ platform: 'Web_VKontakte', args: '--autoplay=straight --scene Level1' }));
  const won = await game.waitForLine('autoplay: Level1 won', { timeout: 300_000 });
  await game.waitForPage(() => window.straybulletPage.ads.requests.some((r) => r.name === 'ShowInterstitial'), null, {
    timeout: 60_000,
    what: 'an interstitial request after the win',
  });
  const requests = (await game.pageRecord()).ads.requests.filter((r) => r.name === 'ShowInterstitial');
  assert.ok(requests.every((r) => r.line > won.index), `asked for before the win: ${JSON.stringify(requests)}`);
});
