// Getting into a level the way the tests need it: opened on the address, then started.
export function query(options) {
  return new URLSearchParams(options).toString();
}

// Waits for `scene` to run, presses its Start (the level opens frozen) and waits for game time
// and sound to run.
export async function startLevel(game, scene = 'Level1') {
  await game.waitForState(new Function('s', `return s.scene === ${JSON.stringify(scene)} && s.frame >= 2;`), {
    timeout: 180_000,
    what: `the scene ${scene}`,
  });
  await game.sendOk('Game', 'QuestStart');
  return game.waitForState((s) => s.timeScale === 1 && s.listenerPaused === false, { what: 'the level running' });
}

// The SDK's lines for one interstitial that is shown and closed, in the order they come.
export const interstitialShownAndClosed = [
  'InvokeInterstitial (base) called.',
  'Playing interstitial.',
  'Platform interstitial begin.',
  'Pause True by Interstitial, there are 1 sources.',
  'Platform interstitial close.',
  'Pause False by Interstitial, there are 0 sources.',
];
