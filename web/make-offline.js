// Stamps a built page's folder with its build: a hash of its files goes into the service
// worker (its cache's name and the files it keeps) and into index.html (the version each file
// is asked for with, and a meta line the page reads), so that every build is fetched and kept
// whole. Run again on the same folder it gives the same stamp.
//   node web/make-offline.js SITE
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const kWorker = 'service-worker.js';
// The files that name others: the page, and the manifest with its icons.
const kNaming = ['index.html', 'manifest.webmanifest'];
// A file's name where one of them names it: an attribute, or a manifest's "src".
const kNamed = /((?:src|href)="|"src": ")([^"?]+)(?:\?v=[0-9a-f]*)?"/g;

function listFiles(folder, under = '') {
  const files = [];
  for (const entry of fs.readdirSync(path.join(folder, under), { withFileTypes: true })) {
    const name = under ? `${under}/${entry.name}` : entry.name;
    if (entry.isDirectory()) files.push(...listFiles(folder, name));
    else if (entry.isFile()) files.push(name);
  }
  return files.sort();
}

// A naming file without a stamp: the files' versions and the build's meta line emptied.
function unstamped(text) {
  return text.replace(kNamed, '$1$2"').replace(/(<meta name="velmo-build" content=")[^"]*"/, '$1"');
}

function stamp(site) {
  const files = listFiles(site).filter((name) => name !== kWorker);
  const worker = path.join(site, kWorker);
  const texts = {};
  for (const name of kNaming.filter((n) => files.includes(n))) {
    texts[name] = unstamped(fs.readFileSync(path.join(site, name), 'utf8'));
  }
  const hash = crypto.createHash('sha256');
  for (const name of files) {
    const bytes = name in texts ? Buffer.from(texts[name]) : fs.readFileSync(path.join(site, name));
    hash.update(`${name}\0${bytes.length}\0`).update(bytes);
  }
  const id = hash.digest('hex').slice(0, 16);
  const known = new Set(files);
  for (const [name, text] of Object.entries(texts)) {
    const stamped = text
      .replace(kNamed, (all, before, named) => (known.has(named) ? `${before}${named}?v=${id}"` : all))
      .replace(/(<meta name="velmo-build" content=")"/, `$1${id}"`);
    fs.writeFileSync(path.join(site, name), stamped);
  }
  const code = fs.readFileSync(worker, 'utf8');
  const line = /^const kBuild = .*;.*$/m;
  if (!line.test(code)) throw new Error(`${worker} has no line "const kBuild = ...;" to fill in`);
  const build = JSON.stringify({ id, files });
  fs.writeFileSync(worker, code.replace(line, `const kBuild = ${build};  // made by web/make-offline.js`));
  return { id, files };
}

module.exports = { stamp };

if (require.main === module) {
  const site = process.argv[2];
  if (!site) {
    console.error('usage: node web/make-offline.js SITE');
    process.exit(2);
  }
  const { id, files } = stamp(site);
  console.error(`stamped ${site}: build ${id}, ${files.length} files`);
}
