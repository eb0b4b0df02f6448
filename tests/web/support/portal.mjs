// A portal's page around the game, as publishers embed it: a host page on another origin (its
// own server: another port, so another origin of the same site, as a portal's game server is)
// with a bar of its own and the game
// in a sandboxed iframe below it. `pointerLock` and `fullscreen` give the iframe those
// permissions or leave them out.
import http from 'node:http';
import { launchBrowser } from './browser.mjs';
import { Game, siteDir } from './game.mjs';
import { serveSite } from '../../../scripts/site-server.mjs';

const barHeight = 48;

// The host page: the iframe's sandbox and allow attributes as a portal writes them.
export function hostPage(gameUrl, { pointerLock, fullscreen }) {
  const sandbox = ['allow-scripts', 'allow-same-origin', 'allow-popups'];
  if (pointerLock) sandbox.push('allow-pointer-lock');
  const allow = ['autoplay', 'gamepad'];
  if (fullscreen) allow.push('fullscreen');
  return `<!doctype html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>A game portal</title>
<style>
  html, body { margin: 0; height: 100%; overflow: hidden; background: #333; font: 14px sans-serif; }
  header { height: ${barHeight}px; background: #522; color: #fff; display: flex; align-items: center; padding: 0 12px; }
  iframe { display: block; border: 0; width: 100%; height: calc(100% - ${barHeight}px); }
</style></head>
<body><header>A game portal</header>
<iframe id="game" src="${gameUrl}" sandbox="${sandbox.join(' ')}" allow="${allow.join('; ')}"></iframe>
</body></html>`;
}

// A browser on the host page; `open(query)` loads the game in its iframe. Options: those of
// launchBrowser, and pointerLock / fullscreen for the iframe (both false by default).
export async function startPortal(options = {}) {
  const site = await serveSite(siteDir);
  let host;
  let browser;
  try {
    host = http.createServer((request, response) => {
      const url = new URL(request.url, 'http://localhost');
      if (url.pathname !== '/') {
        response.writeHead(404, { 'Content-Type': 'text/plain' });
        return response.end('not found\n');
      }
      const gameUrl = new URL('index.html', site.url);
      gameUrl.search = url.searchParams.get('game') ?? '';
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
      response.end(hostPage(gameUrl.href, options));
    });
    await new Promise((resolve, reject) => {
      host.once('error', reject);
      host.listen(0, '127.0.0.1', resolve);
    });
    browser = await launchBrowser(options);
  } catch (error) {
    host?.close();
    await site.close();
    throw error;
  }
  const hostUrl = `http://127.0.0.1:${host.address().port}/`;
  return {
    context: browser.context,
    async open(query = '') {
      const page = browser.context.pages()[0] ?? (await browser.context.newPage());
      const address = new URL(hostUrl);
      address.searchParams.set('game', query);
      await page.goto(address.href, { waitUntil: 'load' });
      const frame = await (await page.waitForSelector('#game')).contentFrame();
      return new Game(page, site.url, frame);
    },
    async close() {
      await browser.close();
      host.closeAllConnections();
      await new Promise((resolve) => host.close(() => resolve()));
      await site.close();
    },
  };
}
