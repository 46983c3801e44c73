// The headless program as the page's tests compare with it: the same script and clock, a fresh
// data folder, and its trace, record files and screenshot read back.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { root } = require('./browser.js');

const program = process.env.VELMO_BIN || path.join(root, 'build/velmorantix');

// Runs `script` (text) headless with `--clock clock` and the extra options; returns what it wrote.
function runHeadless(script, clock, extra = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmo-headless-'));
  try {
    fs.writeFileSync(path.join(dir, 'script.txt'), script);
    const data = path.join(dir, 'data');
    execFileSync(program, ['--headless', '--script', path.join(dir, 'script.txt'), '--clock', clock,
      '--data-dir', data, '--trace', path.join(dir, 'trace.txt'),
      '--screenshot', path.join(dir, 'shot.png'), ...extra], { stdio: ['ignore', 'ignore', 'pipe'] });
    const read = (file) => (fs.existsSync(file) ? fs.readFileSync(file) : null);
    return {
      trace: fs.readFileSync(path.join(dir, 'trace.txt'), 'utf8'),
      files: { 'VELCOIN.DAT': read(path.join(data, 'VELCOIN.DAT')), 'VELMO1.DAT': read(path.join(data, 'VELMO1.DAT')) },
      screenshot: fs.readFileSync(path.join(dir, 'shot.png')),
    };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

module.exports = { runHeadless };
