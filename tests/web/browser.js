// The browser tests' harness: the page's folder served on localhost, and Debian's Chromium (the
// one found on PATH, or CHROMIUM=...) started headless with a fresh profile of its own.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const { serve } = require('../../web/serve.js');

const root = path.resolve(__dirname, '../..');
const site = process.env.VELMO_SITE || path.join(root, 'build/web/site');

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch (e) {
        // Not here.
      }
    }
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set CHROMIUM)');
}

// Starts the server (on `folder`, the built site unless told) and the browser; `close()` ends
// both and removes the profile. `bytesSent()` counts what the server has written so far, and
// `stopServer()` takes the network away from the page. `profile` is the browser's own folder.
async function openBrowser({ folder = site } = {}) {
  const server = await serve(folder, 0);
  const sockets = new Set();
  let closedBytes = 0;
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => { closedBytes += socket.bytesWritten; sockets.delete(socket); });
  });
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velmo-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const launch = () => chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args, viewport: { width: 1400, height: 1000 },
  });
  const browser = {
    context: await launch(),
    base,
    profile,
    bytesSent: () => [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, closedBytes),
    stopServer() {
      server.close();
      server.closeAllConnections();
    },
    // The browser closed as a player closes it, and started again on the same profile.
    async reopen() {
      await browser.context.close();
      browser.context = await launch();
    },
    async close() {
      await browser.context.close();
      browser.stopServer();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
  return browser;
}

module.exports = { openBrowser, root, site };
