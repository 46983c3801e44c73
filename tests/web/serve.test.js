// The page's server as a browser and a prober meet it over HTTP: each file with its type,
// compressed as asked, validators answered with 304, nothing outside the site's folder.
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { test, before, after } = require('node:test');
const { serve } = require('../../web/serve.js');

let folder;
let server;
let port;
const wasm = Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, ...Array(4000).fill(7)]);
const script = Buffer.from('console.log("the page");\n'.repeat(200));

before(async () => {
  const parent = fs.mkdtempSync(path.join(os.tmpdir(), 'velmo-serve-'));
  folder = path.join(parent, 'site');
  fs.mkdirSync(path.join(folder, 'icons'), { recursive: true });
  fs.writeFileSync(path.join(folder, 'index.html'), '<!doctype html><title>page</title>\n');
  fs.writeFileSync(path.join(folder, 'page.js'), script);
  fs.writeFileSync(path.join(folder, 'velmorantix.wasm'), wasm);
  fs.writeFileSync(path.join(folder, 'manifest.webmanifest'), JSON.stringify({ name: 'VELMORANTIX', icons: Array(20).fill({ src: 'icons/velmorantix-32.png' }) }));
  fs.writeFileSync(path.join(folder, 'icons/velmorantix-32.png'), Buffer.from([0x89, 0x50, 0x4e, 0x47]));
  fs.writeFileSync(path.join(parent, 'secret.txt'), 'outside the site\n');
  server = await serve(folder, 0);
  port = server.address().port;
});
after(() => {
  server.close();
  fs.rmSync(path.dirname(folder), { recursive: true, force: true });
});

// One request as sent (the path not normalised), its answer with the body decoded.
function get(target, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: target, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        const raw = Buffer.concat(chunks);
        const encoding = res.headers['content-encoding'];
        const body = encoding === 'br' ? zlib.brotliDecompressSync(raw)
          : encoding === 'gzip' ? zlib.gunzipSync(raw) : raw;
        resolve({ status: res.statusCode, headers: res.headers, raw, body });
      });
    });
    req.on('error', reject);
    req.end();
  });
}

test('each file has its type, and is compressed as the browser asks', async () => {
  const cases = [
    // path, Accept-Encoding, type, encoding sent, the file
    ['/', 'gzip, deflate, br', 'text/html; charset=utf-8', 'br', 'index.html'],
    ['/page.js?v=1234', 'gzip, deflate, br', 'text/javascript; charset=utf-8', 'br', 'page.js'],
    ['/page.js', 'gzip', 'text/javascript; charset=utf-8', 'gzip', 'page.js'],
    ['/page.js', 'br;q=0, gzip', 'text/javascript; charset=utf-8', 'gzip', 'page.js'],
    ['/page.js', '', 'text/javascript; charset=utf-8', undefined, 'page.js'],
    ['/page.js', 'identity', 'text/javascript; charset=utf-8', undefined, 'page.js'],
    ['/velmorantix.wasm', 'gzip, br', 'application/wasm', 'br', 'velmorantix.wasm'],
    ['/manifest.webmanifest', 'gzip', 'application/manifest+json; charset=utf-8', 'gzip', 'manifest.webmanifest'],
    // A picture is compressed already.
    ['/icons/velmorantix-32.png', 'gzip, br', 'image/png', undefined, 'icons/velmorantix-32.png'],
  ];
  for (const [target, accept, type, encoding, file] of cases) {
    const res = await get(target, accept ? { 'Accept-Encoding': accept } : {});
    const what = `${target} with "${accept}"`;
    assert.equal(res.status, 200, what);
    assert.equal(res.headers['content-type'], type, what);
    assert.equal(res.headers['content-encoding'], encoding, what);
    assert.deepEqual(res.body, fs.readFileSync(path.join(folder, file)), what);
    assert.equal(Number(res.headers['content-length']), res.raw.length, what);
    if (encoding) assert.ok(res.raw.length < res.body.length, `${what} is smaller`);
    assert.ok(res.headers.etag && res.headers['last-modified'], `${what} has validators`);
  }
});

test('the browser\'s copy is confirmed with 304 while it is the file, and replaced once it is not', async () => {
  const first = await get('/page.js', { 'Accept-Encoding': 'br' });
  const { etag } = first.headers;
  const modified = first.headers['last-modified'];
  const cases = [
    // validators sent, the status
    [{ 'If-None-Match': etag }, 304],
    [{ 'If-None-Match': `W/${etag}` }, 304],
    [{ 'If-None-Match': `"other", ${etag}` }, 304],
    [{ 'If-None-Match': '"other"' }, 200],
    [{ 'If-Modified-Since': modified }, 304],
    [{ 'If-Modified-Since': new Date(Date.parse(modified) - 3600e3).toUTCString() }, 200],
    [{ 'If-Modified-Since': 'not a date' }, 200],
    // The tag wins over the date.
    [{ 'If-None-Match': '"other"', 'If-Modified-Since': modified }, 200],
  ];
  for (const [validators, status] of cases) {
    const res = await get('/page.js', { 'Accept-Encoding': 'br', ...validators });
    assert.equal(res.status, status, JSON.stringify(validators));
    if (status === 304) assert.equal(res.raw.length, 0);
  }
  // The gzip body is another body: its tag is another.
  assert.notEqual((await get('/page.js', { 'Accept-Encoding': 'gzip' })).headers.etag, etag);
  // A changed file is sent whole to a browser holding the old one.
  fs.appendFileSync(path.join(folder, 'page.js'), '// changed\n');
  const again = await get('/page.js', { 'Accept-Encoding': 'br', 'If-None-Match': etag });
  assert.equal(again.status, 200);
  assert.match(again.body.toString(), /\/\/ changed\n$/);
});

test('nothing outside the site\'s folder is served, and only GET and HEAD', async () => {
  const cases = [
    // path, method, status
    ['/../secret.txt', 'GET', 404],
    ['/%2e%2e/secret.txt', 'GET', 404],
    ['/..%2fsecret.txt', 'GET', 404],
    ['/icons/..%2f..%2fsecret.txt', 'GET', 404],
    ['/page.js%00.png', 'GET', 404],
    ['/%E0%A4%A', 'GET', 400],
    ['/no-such-file.js', 'GET', 404],
    ['/icons', 'GET', 404],
    ['/page.js', 'POST', 405],
    ['/page.js', 'HEAD', 200],
  ];
  for (const [target, method, status] of cases) {
    const res = await get(target, {}, method);
    assert.equal(res.status, status, `${method} ${target}`);
    assert.doesNotMatch(res.body.toString(), /outside the site/, target);
    if (method === 'HEAD') assert.equal(res.raw.length, 0);
  }
});
