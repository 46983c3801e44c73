// A small static server for the page's folder, for playing and for the browser tests: GET and
// HEAD of files inside the folder only, with the types a browser needs, compressed (brotli or
// gzip, as the browser asks) and with validators, so that a visit after the first one is
// answered "304 Not Modified" and transfers next to nothing.
//   node web/serve.js FOLDER PORT
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8', '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
};
// Pictures are compressed already.
const compressible = new Set(['.html', '.js', '.css', '.wasm', '.txt', '.webmanifest', '.json']);

const encoders = {
  br: (data) => zlib.brotliCompressSync(data, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length },
  }),
  gzip: (data) => zlib.gzipSync(data, { level: 9 }),
};

// The encoding to send for an Accept-Encoding header: brotli first, then gzip, else none.
function chooseEncoding(accept) {
  const offered = new Map();
  for (const part of String(accept || '').split(',')) {
    const [name, ...options] = part.trim().toLowerCase().split(';');
    const q = options.map((o) => o.trim()).find((o) => o.startsWith('q='));
    offered.set(name, q ? Number(q.slice(2)) : 1);
  }
  const allowed = (name) => (offered.has(name) ? offered.get(name) > 0 : (offered.get('*') || 0) > 0);
  return ['br', 'gzip'].find(allowed) || 'identity';
}

// Whether the browser's copy (its validators) is the file as it is now.
function unchanged(req, etag, mtime) {
  const match = req.headers['if-none-match'];
  if (match !== undefined) {
    const bare = (tag) => tag.trim().replace(/^W\//, '');
    return match.trim() === '*' || match.split(',').some((tag) => bare(tag) === bare(etag));
  }
  const since = Date.parse(req.headers['if-modified-since'] || '');
  return !Number.isNaN(since) && Math.floor(mtime / 1000) * 1000 <= since;
}

function serve(folder, port, host = '127.0.0.1') {
  const root = path.resolve(folder);
  // The compressed bodies of each file's last version, by file and encoding.
  const compressed = new Map();
  const encoded = (file, version, encoding, data) => {
    const key = `${file}\0${encoding}`;
    const kept = compressed.get(key);
    if (kept && kept.version === version) return kept.body;
    const body = encoders[encoding](data);
    compressed.set(key, { version, body });
    return body;
  };
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(root, '.' + name);
    if (name.includes('\0') || (file !== root && !file.startsWith(root + path.sep))) {
      res.writeHead(404).end();
      return;
    }
    fs.stat(file, (statError, stat) => {
      if (statError || !stat.isFile()) {
        res.writeHead(404).end();
        return;
      }
      const ext = path.extname(file);
      const version = `${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}`;
      const encoding = compressible.has(ext) ? chooseEncoding(req.headers['accept-encoding']) : 'identity';
      // One tag per file version and encoding: the bodies differ, so must the tags.
      const etag = `"${version}${encoding === 'identity' ? '' : `-${encoding}`}"`;
      const headers = {
        'Content-Type': types[ext] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: etag,
        'Last-Modified': new Date(stat.mtimeMs).toUTCString(),
        'X-Content-Type-Options': 'nosniff',
      };
      if (compressible.has(ext)) headers.Vary = 'Accept-Encoding';
      if (unchanged(req, etag, stat.mtimeMs)) {
        res.writeHead(304, headers).end();
        return;
      }
      fs.readFile(file, (readError, data) => {
        if (readError) {
          res.writeHead(404).end();
          return;
        }
        const body = encoding === 'identity' ? data : encoded(file, version, encoding, data);
        if (encoding !== 'identity') headers['Content-Encoding'] = encoding;
        headers['Content-Length'] = body.length;
        res.writeHead(200, headers);
        res.end(req.method === 'HEAD' ? undefined : body);
      });
    });
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

module.exports = { serve, chooseEncoding };

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  serve(folder, Number(port || 8000)).then(() => {});
}
