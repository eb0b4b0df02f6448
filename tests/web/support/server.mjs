// A static file server for the built site, on 127.0.0.1 and a port the system picks. It serves
// each file with the type a browser needs (application/wasm for streaming compilation) and
// never lets a cache keep it, and it can withhold a file or send one slowly, so tests can see
// the page fail to load it or show its progress.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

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

export function typeOf(file) {
  return types[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
}

// options.missing: file names answered with 404; options.slow: {name: bytes a second}.
export async function serveSite(root, options = {}) {
  const missing = new Set(options.missing ?? []);
  const slow = options.slow ?? {};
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
      response.writeHead(200, {
        'Content-Type': typeOf(file),
        'Content-Length': stat.size,
        'Cache-Control': 'no-store',
      });
      if (request.method === 'HEAD') return response.end();
      const rate = slow[path.basename(file)];
      if (!rate) return fs.createReadStream(file).pipe(response);
      sendSlowly(file, rate, response);
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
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
