// The page's figures for the README: its files' size gzipped, the bytes the server sends on the
// first and the second visit, the time from the start of the page's loading to its first
// picture, and the pace of the main loop with all reels turning.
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
