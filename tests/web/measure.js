// The page's figures for the README: its files' size gzipped, the bytes the server sends on the
// first and the second visit, the time from the start of the page's loading to its first
// picture (also over a phone's slow link), and the pace of the main loop with all reels turning.
//   node tests/web/measure.js      (after scripts/web.sh build)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { openBrowser, site } = require('./browser.js');

function transferSize() {
  let total = 0;
  for (const entry of fs.readdirSync(site, { withFileTypes: true })) {
    if (entry.isFile()) total += zlib.gzipSync(fs.readFileSync(path.join(site, entry.name)), { level: 9 }).length;
  }
  return total;
}

// A first visit over a phone's slow 4G link (1.6 Mbit/s down, 750 kbit/s up, 150 ms each way),
// in a browser of its own so that nothing is cached: from the page's start to its first picture.
async function throttledFirstPicture() {
  const fresh = await openBrowser();
  try {
    const page = await fresh.context.newPage();
    const cdp = await fresh.context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8,
    });
    await page.goto(fresh.base);
    await page.waitForFunction(() => velmoPage.firstPictureAt !== null, null, { timeout: 120000 });
    return await page.evaluate(() => velmoPage.firstPictureAt);
  } finally {
    await fresh.close();
  }
}

(async () => {
  console.log(`transfer size, gzipped: ${(transferSize() / 1024).toFixed(0)} KiB`);
  const browser = await openBrowser();
  try {
    const page = await browser.context.newPage();
    for (const visit of ['first', 'second']) {
      const before = browser.bytesSent();
      await page.goto(browser.base);
      await page.waitForFunction(() => velmoPage.pictures > 0 && velmoPage.offline === 'kept');
      console.log(`${visit} visit: ${((browser.bytesSent() - before) / 1024).toFixed(1)} KiB from the server`);
    }
    const firsts = [];
    for (let i = 0; i < 5; ++i) {
      await page.goto(browser.base);
      await page.waitForFunction(() => velmoPage.firstPictureAt !== null);
      firsts.push(await page.evaluate(() => velmoPage.firstPictureAt));
    }
    firsts.sort((a, b) => a - b);
    console.log(`first picture after the page's start: ${firsts.map((t) => t.toFixed(0)).join(', ')} ms`);
    console.log(`first picture on a phone's slow link: ${(await throttledFirstPicture()).toFixed(0)} ms`);
    await page.keyboard.type('3');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => velmoPage.pass > 0);
    await page.keyboard.type('0');  // the lever: all three reels turn until stopped
    await page.waitForTimeout(500);
    const [p0, t0] = await page.evaluate(() => [velmoPage.pass, performance.now()]);
    await page.waitForTimeout(3000);
    const [p1, t1] = await page.evaluate(() => [velmoPage.pass, performance.now()]);
    console.log(`pace with the reels turning: ${((p1 - p0) / ((t1 - t0) / 1000)).toFixed(1)} passes a second`);
  } finally {
    await browser.close();
  }
})();
