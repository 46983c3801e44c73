// Takes the README's picture of the page: a scripted demonstration stopped after a big
// bonus's payout, with the touch buttons shown as a touch screen has them.
//   node tests/web/page_screenshot.js docs/web-page.png      (after scripts/web.sh build)
'use strict';
const path = require('path');
const { openBrowser } = require('./browser.js');
const { withFreshPage, pageUrl, scriptUrl, sessionEnds } = require('./page_helpers.js');

(async () => {
  const out = path.resolve(process.argv[2] || 'web-page.png');
  const browser = await openBrowser();
  try {
    await withFreshPage(browser, async (page) => {
      await page.setViewportSize({ width: 1000, height: 760 });
      await page.goto(pageUrl(browser.base,
        { script: scriptUrl('line 2\nkey 5 $\n'), clock: '09:15:02.50', maxPasses: 790, unpaced: 1 }));
      await sessionEnds(page);
      await page.click('#intro-close');  // the picture is of the game, not the introduction
      await page.dispatchEvent('body', 'touchstart');
      await page.evaluate(() => window.dispatchEvent(new Event('resize')));
      await page.evaluate(() => { document.getElementById('status').textContent = ''; });
      await page.screenshot({ path: out });
    });
  } finally {
    await browser.close();
  }
})();
