// Debian's chromium, headless, drawing WebGL through SwiftShader, each launch on a profile of
// its own (a fresh IndexedDB) that is removed again when the browser closes.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export function chromiumPath() {
  const chosen = process.env.STRAYBULLET_CHROMIUM;
  if (chosen) {
    if (!fs.existsSync(chosen)) throw new Error(`STRAYBULLET_CHROMIUM=${chosen} does not exist`);
    return chosen;
  }
  if (fs.existsSync('/usr/bin/chromium')) return '/usr/bin/chromium';
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    if (dir && fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium: install Debian\'s chromium (apt-get install chromium) or set STRAYBULLET_CHROMIUM');
}

export const chromiumFlags = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
  // The game's sound starts without a click, as it does after a player's first touch.
  '--autoplay-policy=no-user-gesture-required',
];

// options: viewport {width, height}, deviceScaleFactor, isMobile, hasTouch.
export async function launchBrowser(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'straybullet-chromium-'));
  // Chromium's sandbox refuses to run as root; everyone else keeps it.
  const asRoot = process.getuid?.() === 0;
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath(),
      headless: true,
      args: asRoot ? [...chromiumFlags, '--no-sandbox'] : chromiumFlags,
      chromiumSandbox: !asRoot,
      viewport: options.viewport ?? { width: 1280, height: 720 },
      deviceScaleFactor: options.deviceScaleFactor ?? 1,
      isMobile: options.isMobile ?? false,
      hasTouch: options.hasTouch ?? false,
    });
  } catch (error) {
    fs.rmSync(profile, { recursive: true, force: true });
    throw error;
  }
  return {
    context,
    async close() {
      await context.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}
