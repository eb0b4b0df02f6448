// A static file server for the built site (build/web/site), on 127.0.0.1. Each file goes out
// with the type a browser needs (application/wasm for streaming compilation) and, where the
// build left a pre-compressed copy beside it (NAME.br, NAME.gz) and the browser takes that
// encoding, as that copy with its Content-Encoding. `scripts/run --web` serves the site with it;
// the browser tests (tests/web) too, where it can also withhold a file or send one slowly.
//
// As a program: node scripts/site-server.mjs SITE_FOLDER [PORT] (8080 by default).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};

// The pre-compressed copies, best first: the file's suffix and its Content-Encoding.
const encodings = [
  { suffix: '.br', name: 'br' },
  { suffix: '.gz', name: 'gzip' },
];

export function typeOf(file) {
  return types[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
}

// The encodings an Accept-Encoding header takes ("gzip, deflate, br", "br;q=0" refuses br).
export function acceptedEncodings(header) {
  const taken = new Set();
  for (const part of String(header ?? '').split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => /^\s*q=([\d.]+)\s*$/.exec(p)).find(Boolean);
    if (name && !(q && Number(q[1]) === 0)) taken.add(name);
  }
  return taken;
}

// options.missing: file names answered with 404; options.slow: {name: bytes a second};
// options.cache: the Cache-Control header ('no-store' by default); options.port (0: any free one).
export async function serveSite(root, options = {}) {
  const missing = new Set(options.missing ?? []);
  const slow = options.slow ?? {};
  const cache = options.cache ?? 'no-store';
  const base = path.resolve(root);
  const requests = [];
  const server = http.createServer((request, response) => {
    const fail = (status, text) => {
      response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' });
      response.end(text + '\n');
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') return fail(405, 'method not allowed');
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      return fail(400, 'bad address');
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(base, path.normalize(name));
    if (file !== base && !file.startsWith(base + path.sep)) return fail(403, 'outside the site');
    requests.push(name);
    if (missing.has(path.basename(file))) return fail(404, 'not found');
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) return fail(404, 'not found');
      const taken = acceptedEncodings(request.headers['accept-encoding']);
      let sent = file;
      let size = stat.size;
      const headers = { 'Content-Type': typeOf(file), 'Cache-Control': cache, Vary: 'Accept-Encoding' };
      for (const encoding of encodings) {
        if (!taken.has(encoding.name)) continue;
        const copy = fs.statSync(file + encoding.suffix, { throwIfNoEntry: false });
        if (!copy || !copy.isFile()) continue;
        sent = file + encoding.suffix;
        size = copy.size;
        headers['Content-Encoding'] = encoding.name;
        break;
      }
      headers['Content-Length'] = size;
      response.writeHead(200, headers);
      if (request.method === 'HEAD') return response.end();
      const rate = slow[path.basename(file)];
      if (!rate) return fs.createReadStream(sent).pipe(response);
      sendSlowly(sent, rate, response);
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(options.port ?? 0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    requests,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

// Ten chunks a second, `rate` bytes a second in all.
function sendSlowly(file, rate, response) {
  const stream = fs.createReadStream(file, { highWaterMark: Math.max(1, Math.floor(rate / 10)) });
  let timer = null;
  stream.on('data', (chunk) => {
    stream.pause();
    response.write(chunk);
    timer = setTimeout(() => stream.resume(), 100);
  });
  stream.on('end', () => response.end());
  response.on('close', () => {
    clearTimeout(timer);
    stream.destroy();
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [site, port] = process.argv.slice(2);
  if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
    console.error('site-server: usage: site-server.mjs SITE_FOLDER [PORT] (a folder with index.html)');
    process.exit(2);
  }
  const served = await serveSite(site, { port: Number(port ?? 8080), cache: 'no-cache' });
  console.error(`site-server: serving ${path.resolve(site)} at ${served.url} (Ctrl-C stops it)`);
}
