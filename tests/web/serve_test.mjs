// The page's files as the build names them, and the server scripts/web.sh --serve runs:
// what a browser's cache and a slow link get from it.
//
//   node --test tests/web/serve_test.mjs   (after scripts/web.sh has built build/web)

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync } from 'node:fs';
import { request } from 'node:http';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { gunzipSync } from 'node:zlib';
import { connect } from 'node:net';
import { requestTime, serve, takesGzip } from '../../scripts/web/serve.mjs';
import { webDir } from './browser.mjs';

const hashOf = (body) => createHash('sha256').update(body).digest('hex').slice(0, 16);

test('the script and the program are named by their content, and index.html names the script', () => {
  const names = readdirSync(webDir).sort();
  const script = names.find((n) => /^tavrel-balls\.[0-9a-f]{16}\.js$/.test(n)), program = names.find((n) => n.endsWith('.wasm'));
  assert.deepEqual(names, ['index.html', script, program, 'service-worker.js', 'tavrel-balls-card.png', 'tavrel-balls.svg',
    'tavrel-balls.webmanifest'].sort(), 'no other build\'s files');
  const worker = readFileSync(join(webDir, 'service-worker.js'), 'utf8');
  assert.ok(worker.includes(`'${script}'`) && worker.includes(`'${program}'`) && !/'tavrel-balls\.(js|wasm)'/.test(worker),
    'the offline worker keeps this build\'s files, by their names');
  const scriptBody = readFileSync(join(webDir, script));
  const programBody = readFileSync(join(webDir, program));
  assert.equal(script, `tavrel-balls.${hashOf(scriptBody)}.js`);
  assert.equal(program, `tavrel-balls.${hashOf(programBody)}.wasm`);
  const text = scriptBody.toString();
  assert.ok(!text.includes('tavrel-balls.wasm'), 'the script names no unhashed program');
  assert.ok(text.split(program).length - 1 >= 2, 'the loader and the page\'s script both name the program');
  const index = readFileSync(join(webDir, 'index.html'), 'utf8');
  assert.ok(index.includes(`'${script}'`) && !index.includes('tavrel-balls.js'));
  assert.ok(index.includes(`href="${script}"`) && index.includes(`href="${program}"`) && !index.includes('tavrel-balls.wasm'),
    'index.html preloads both by their names');
});

describe('the server', () => {
  let server, port;
  before(async () => {
    server = await serve(webDir);
    port = server.address().port;
  });
  after(() => server.close());

  const get = (path, headers = {}, host = '127.0.0.1', at = port) => new Promise((done, failed) => {
    request({ host, port: at, path, headers }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', failed).end();
  });

  test('listens on the loopback address unless asked for another', async () => {
    assert.equal(server.address().address, '127.0.0.1');
    const other = await serve(webDir, 0, '127.0.0.2');
    try {
      assert.equal(other.address().address, '127.0.0.2');
      assert.equal((await get('/', {}, '127.0.0.2', other.address().port)).status, 200);
    } finally {
      other.close();
    }
  });

  test('sends each file with its type, gzipped when the browser takes it', async () => {
    const names = readdirSync(webDir);
    for (const [name, type] of [['index.html', 'text/html; charset=utf-8'], [names.find((n) => /^tavrel-balls\.[0-9a-f]{16}\.js$/.test(n)), 'text/javascript; charset=utf-8'],
      [names.find((n) => n.endsWith('.wasm')), 'application/wasm'], ['tavrel-balls.svg', 'image/svg+xml']]) {
      const file = readFileSync(join(webDir, name));
      const plain = await get(`/${name}`);
      assert.equal(plain.headers['content-type'], type, name);
      assert.equal(plain.headers['content-encoding'], undefined, name);
      assert.ok(plain.body.equals(file), name);
      const packed = await get(`/${name}`, { 'Accept-Encoding': 'gzip, deflate, br' });
      assert.equal(packed.headers['content-encoding'], 'gzip', name);
      assert.equal(packed.headers.vary, 'Accept-Encoding', name);
      assert.ok(gunzipSync(packed.body).equals(file), name);
      assert.ok(packed.body.length < file.length, `${name} smaller gzipped`);
      assert.notEqual(packed.headers.etag, plain.headers.etag, `${name}: each encoding its own tag`);
    }
  });

  test('takes a browser\'s refusal of gzip, and names the methods it allows', async () => {
    for (const [accepted, gzip] of [['gzip;q=0, identity', false], ['GZIP; q=0.0', false], ['*;q=0', false],
      ['gzip;q=0.5', true], ['*', true], ['identity, *;q=0.1', true], ['br, gzip;q=0, *', false], ['x-gzip', true],
      ['identity', false], ['', false], ['gzip ; q=1', true]]) {
      assert.equal(takesGzip(accepted), gzip, accepted);
      const got = await get('/', accepted ? { 'Accept-Encoding': accepted } : {});
      assert.equal(got.headers['content-encoding'], gzip ? 'gzip' : undefined, `over the wire: ${accepted}`);
    }
    for (const method of ['POST', 'PUT', 'DELETE']) {
      const answer = await new Promise((done, failed) => {
        request({ host: '127.0.0.1', port, path: '/', method }, (r) => { r.resume(); done(r); }).on('error', failed).end();
      });
      assert.deepEqual([answer.statusCode, answer.headers.allow], [405, 'GET, HEAD'], method);
    }
  });

  test('closes connections whose request does not come whole within 10 s', async () => {
    // Twenty half-sent requests, on loopback: each is cut off after the time, none before.
    const opened = Date.now();
    const closedAfter = await Promise.all(Array.from({ length: 20 }, () => new Promise((done, failed) => {
      const socket = connect(port, '127.0.0.1', () => socket.write('GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n'));
      socket.on('error', failed);
      socket.resume();
      socket.on('close', () => done(Date.now() - opened));
      setTimeout(() => { socket.destroy(); done(Infinity); }, requestTime + 5000);
    })));
    assert.equal(requestTime, 10000);
    assert.ok(closedAfter.every((ms) => ms >= requestTime - 500 && ms <= requestTime + 3000), `closed after ${closedAfter} ms`);
    assert.equal((await get('/')).status, 200, 'and serves the next visitor');
  });

  test('answers a cached copy that is still the file with 304 and no body', async () => {
    const first = await get('/');
    assert.equal(first.status, 200);
    assert.match(first.headers.etag, /^"[^"]+"$/);
    assert.ok(!Number.isNaN(Date.parse(first.headers['last-modified'])));
    assert.equal(first.headers['cache-control'], 'no-cache', 'index.html asked after on every visit');
    for (const headers of [{ 'If-None-Match': first.headers.etag }, { 'If-Modified-Since': first.headers['last-modified'] },
      { 'If-None-Match': `"other", ${first.headers.etag}` }]) {
      const again = await get('/', headers);
      assert.equal(again.status, 304, JSON.stringify(headers));
      assert.equal(again.body.length, 0);
    }
    assert.equal((await get('/', { 'If-None-Match': '"other"', 'If-Modified-Since': first.headers['last-modified'] })).status, 200,
      'a tag that does not match decides');
    assert.equal((await get('/', { 'If-Modified-Since': 'Thu, 01 Jan 1970 00:00:00 GMT' })).status, 200);
    const program = readdirSync(webDir).find((n) => n.endsWith('.wasm'));
    assert.match((await get(`/${program}`)).headers['cache-control'], /immutable/, 'a file named by its content never changes');
  });

  test('serves nothing outside its folder, and no other kind of file', async () => {
    for (const path of ['/../README.md', '/%2e%2e/CMakeLists.txt', '/missing.js', '/index.html%00.js', '/%E0%A4%A']) {
      assert.equal((await get(path)).status, 404, path);
    }
  });
});
