// The page as a visitor meets it over the network: the first visit fetches it compressed, a
// second one transfers next to nothing, after one visit it loads and plays with the network
// off, a new build replaces the kept one whole at the next visit, and a phone can install it.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { test } = require('node:test');
const { openBrowser, root, site } = require('./browser.js');
const { pageUrl, playGame, gameLines, readProgramFile } = require('./page_helpers.js');

const kSecondVisitBytes = 20 * 1024;

// A copy of the built site, which a test may rebuild; removed by `use`'s end with its browser.
async function withCopyOfSite(use) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velmo-site-'));
  fs.cpSync(site, folder, { recursive: true });
  const browser = await openBrowser({ folder });
  try {
    return await use(browser, folder);
  } finally {
    await browser.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// A visit: the page opened (or reloaded) until its program shows a picture and the service
// worker keeps its build. Gives what the page's network events say it took (encodedDataLength)
// and what the server wrote.
async function visit(browser, page, url = browser.base) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  let received = 0;
  cdp.on('Network.loadingFinished', (event) => { received += event.encodedDataLength; });
  const sentBefore = browser.bytesSent();
  await page.goto(url);
  await page.waitForFunction(() => velmoPage.error || (velmoPage.pictures > 0 && velmoPage.offline === 'kept'));
  assert.equal(await page.evaluate(() => velmoPage.error), null);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await cdp.detach();
  return { received, sent: browser.bytesSent() - sentBefore };
}

const buildOf = (page) => page.evaluate(() => document.querySelector('meta[name="velmo-build"]').content);

test('the first visit is compressed and a second one transfers almost nothing', { timeout: 180000 }, async () => {
  await withCopyOfSite(async (browser) => {
    const page = await browser.context.newPage();
    const first = await visit(browser, page);
    const second = await visit(browser, page);
    console.log(`first visit ${first.sent} bytes sent, ${first.received} received; ` +
      `second visit ${second.sent} sent, ${second.received} received`);
    const wasm = fs.statSync(path.join(site, 'velmorantix.wasm')).size;
    assert.ok(first.sent < wasm * 0.6, `the first visit is compressed: ${first.sent} bytes for a ${wasm}-byte program`);
    assert.ok(first.received > 0 && first.received < wasm * 0.6, `the page took ${first.received} bytes`);
    assert.ok(second.sent < kSecondVisitBytes, `the second visit: ${second.sent} bytes sent`);
    assert.ok(second.received < kSecondVisitBytes, `the second visit: ${second.received} bytes received`);
  });
});

test('after one visit the game loads and plays with the network off', { timeout: 180000 }, async () => {
  await withCopyOfSite(async (browser) => {
    const page = await browser.context.newPage();
    await visit(browser, page);
    browser.stopServer();
    await browser.context.setOffline(true);
    await page.goto(pageUrl(browser.base, { trace: 1 }));
    await page.waitForFunction(() => velmoPage.error || velmoPage.pictures > 0);
    assert.equal(await page.evaluate(() => velmoPage.error), null);
    await page.keyboard.type('3');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => velmoPage.pass > 0);
    await playGame(page, (key) => page.keyboard.type(key));
    assert.equal(gameLines(await readProgramFile(page, '/trace.txt')).length, 1, 'a game was played offline');
  });
});

test('a new build replaces the kept one whole at the next visit, and offline after it', { timeout: 180000 }, async () => {
  await withCopyOfSite(async (browser, folder) => {
    const page = await browser.context.newPage();
    await visit(browser, page);
    const old = await buildOf(page);
    // The rebuild: a file's content changed, and the folder stamped again as scripts/web.sh does.
    fs.appendFileSync(path.join(folder, 'page.js'), '\nwindow.velmoNewBuild = true;\n');
    fs.appendFileSync(path.join(folder, 'page.css'), '\nbody { --velmo-new-build: 1; }\n');
    execFileSync('node', [path.join(root, 'web/make-offline.js'), folder], { stdio: 'ignore' });
    const now = fs.readFileSync(path.join(folder, 'index.html'), 'utf8').match(/name="velmo-build" content="(\w+)"/)[1];
    assert.notEqual(now, old);

    const whole = async () => {
      assert.equal(await buildOf(page), now);
      assert.equal(await page.evaluate(() => window.velmoNewBuild), true, 'the new page.js');
      assert.equal(await page.evaluate(() => getComputedStyle(document.body).getPropertyValue('--velmo-new-build').trim()), '1',
        'the new page.css');
      const files = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name)
        .filter((name) => name.startsWith(location.origin)));
      for (const file of files) assert.match(file, new RegExp(`\\?v=${now}$`), `${file} is of the new build`);
    };
    await visit(browser, page);
    await whole();
    // The new worker has kept the new build, in one cache, and deleted the old one.
    const kept = () => page.evaluate(() => caches.keys().then((keys) => keys.join()));
    while (await kept() !== `velmorantix-${now}`) await page.waitForTimeout(50);
    browser.stopServer();
    await browser.context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => velmoPage.error || velmoPage.pictures > 0);
    await whole();
  });
});

test('the manifest is valid and the page installable', { timeout: 180000 }, async () => {
  await withCopyOfSite(async (browser) => {
    const page = await browser.context.newPage();
    await visit(browser, page);
    const cdp = await page.context().newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.display, 'standalone');
    assert.equal(parsed.orientation, 'landscape');
    assert.ok(parsed.icons.some((icon) => icon.sizes === '256x256'));
    // The icons are the game's, as the native build makes them.
    for (const icon of parsed.icons) {
      const response = await page.request.get(new URL(icon.src, browser.base).href);
      assert.equal(response.headers()['content-type'], 'image/png', icon.src);
    }
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
  });
});
