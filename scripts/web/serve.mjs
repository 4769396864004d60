// A static server for the page, on 127.0.0.1 unless another address is asked for, with the
// content types the browser wants (.wasm as application/wasm, the icon as SVG), gzip for
// browsers that take it (not for those that weigh it 0), and validators (ETag,
// Last-Modified) so that a visit with the files in its cache downloads nothing again. The
// files named by their content's hash never change, and are cached for good; index.html is
// asked after on every visit. Serves the files of one folder and nothing outside it, and
// closes a connection whose request has not come whole within 10 s.
//
//   node scripts/web/serve.mjs <folder> [port] [address]
//     port 0: any free one; it prints the address it listens on (127.0.0.1 by default)

import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, realpath, stat } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
const compressed = new Set(['.html', '.js', '.wasm', '.svg', '.webmanifest']);
const contentNamed = /\.[0-9a-f]{16}\.(js|wasm)$/;

// A file as last read, with its tag and gzipped body, read again when it changes.
const files = new Map();
async function load(file) {
  const { mtimeMs, size } = await stat(file);
  const known = files.get(file);
  if (known && known.mtimeMs === mtimeMs && known.size === size) return known;
  const body = await readFile(file);
  const tag = createHash('sha256').update(body).digest('base64url').slice(0, 22);
  const entry = { mtimeMs, size, body, tag, modified: new Date(Math.floor(mtimeMs / 1000) * 1000), gzipped: null };
  if (compressed.has(extname(file))) entry.gzipped = gzipSync(body, { level: 9 });
  files.set(file, entry);
  return entry;
}

// Whether the browser's copy is still the file: If-None-Match decides when sent.
function fresh(request, etag, modified) {
  const match = request.headers['if-none-match'];
  if (match !== undefined)
    return match.split(',').some((t) => { t = t.trim().replace(/^W\//, ''); return t === etag || t === '*'; });
  const since = Date.parse(request.headers['if-modified-since'] || '');
  return !Number.isNaN(since) && modified.getTime() <= since;
}

// Whether the browser takes gzip: named, or as *, with a weight above 0 (q=0 refuses it).
export function takesGzip(accepted = '') {
  const weights = new Map();
  for (const part of accepted.split(',')) {
    const [name, ...parameters] = part.split(';').map((t) => t.trim().toLowerCase());
    if (!name) continue;
    const q = parameters.find((t) => /^q\s*=/.test(t));
    weights.set(name, q ? Number(q.replace(/^q\s*=\s*/, '')) || 0 : 1);
  }
  const weight = weights.has('gzip') ? weights.get('gzip') : weights.has('x-gzip') ? weights.get('x-gzip') : weights.get('*');
  return weight > 0;
}

// A request whose headers or body have not all come within this time is answered 408 and
// its connection closed, so that half-sent requests cannot hold the server's connections.
export const requestTime = 10000;

// Resolves to the server once it listens; its address is server.address().
export async function serve(folder, port = 0, host = '127.0.0.1') {
  const root = await realpath(resolve(folder));
  // The time limits are looked at every second, not every 30 s as by default.
  const limits = { requestTimeout: requestTime, headersTimeout: requestTime, connectionsCheckingInterval: 1000 };
  const server = createServer(limits, async (request, response) => {
    const fail = (status) => {
      response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...(status === 405 ? { Allow: 'GET, HEAD' } : {}) });
      response.end(status === 404 ? 'Not found\n' : 'Not allowed\n');
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') return fail(405);
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      return fail(404);
    }
    if (path.endsWith('/')) path += 'index.html';
    const type = types[extname(path)];
    if (!type || path.includes('\0')) return fail(404);
    let entry;
    try {
      // Through links too, the file must lie inside the folder.
      const file = await realpath(join(root, path));
      if (!file.startsWith(root + sep)) return fail(404);
      entry = await load(file);
    } catch {
      return fail(404);
    }
    const gzip = entry.gzipped && takesGzip(request.headers['accept-encoding']);
    // Each encoding its own tag: caches keep the two bodies apart.
    const etag = `"${entry.tag}${gzip ? '-gzip' : ''}"`;
    const headers = {
      'Content-Type': type,
      ETag: etag,
      'Last-Modified': entry.modified.toUTCString(),
      'Cache-Control': contentNamed.test(path) ? 'public, max-age=31536000, immutable' : 'no-cache',
      ...(entry.gzipped ? { Vary: 'Accept-Encoding' } : {}),
    };
    if (fresh(request, etag, entry.modified)) {
      response.writeHead(304, headers);
      return response.end();
    }
    const body = gzip ? entry.gzipped : entry.body;
    response.writeHead(200, { ...headers, ...(gzip ? { 'Content-Encoding': 'gzip' } : {}), 'Content-Length': body.length });
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  await new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, host, done);
  });
  return server;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port = '8000', host = '127.0.0.1'] = process.argv.slice(2);
  if (!folder) {
    console.error('Usage: node serve.mjs <folder> [port] [address]');
    process.exit(2);
  }
  const server = await serve(folder, Number(port), host);
  const { address, port: listening } = server.address();
  const shown = address.includes(':') ? `[${address}]` : address;
  console.log(`Serving ${folder} at http://${shown}:${listening}/ (Ctrl-C ends)`);
}
