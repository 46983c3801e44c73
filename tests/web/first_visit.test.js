// The first visit explains itself: what the machine is and what to press, before any key and
// outside the canvas; a loading line while the program comes; the English switch and the Help
// button on every device, the choice kept for the next visit; and a page opened from a file
// says how to serve it.
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { test, before, after } = require('node:test');
const { openBrowser, root, site } = require('./browser.js');
const { runHeadless } = require('./headless.js');
const { pageUrl, scriptUrl, sessionEnds, canvasDiffersFrom, canvasBecomes } = require('./page_helpers.js');

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser.close(); });

const clock = '09:15:02.50';
const spinning = 'line 3\nkey 5 0\n';

// A page that notes every loading line it shows.
async function noteLoading(page) {
  await page.addInitScript(() => {
    window.velmoLoadingSeen = [];
    document.addEventListener('DOMContentLoaded', () => {
      const line = document.getElementById('loading');
      new MutationObserver(() => { if (!line.hidden) window.velmoLoadingSeen.push(line.textContent); })
        .observe(line, { childList: true, characterData: true, subtree: true, attributes: true });
    });
  });
}

test('the first visit says what the machine is and what to press, and the first key puts it away', async () => {
  const page = await browser.context.newPage();
  await noteLoading(page);
  await page.goto(browser.base);
  await page.waitForFunction(() => velmoPage.error || velmoPage.pictures > 0);
  assert.ok(await page.isVisible('#intro'), 'the introduction shows before any key');
  const intro = await page.textContent('#intro');
  for (const said of [/slot machine/, /press 1 .*2 .*or 3 .*Enter/s, /Stop 1, Stop 2 or Stop 3 button/,
    /F1 or the Help button/, /English/]) {
    assert.match(intro.replace(/\s+/g, ' '), said);
  }
  // While the program came and started, the page said so; with its picture the line went.
  const seen = await page.evaluate(() => window.velmoLoadingSeen);
  assert.ok(seen.some((line) => /^Loading the machine's program: \d+ KB$/.test(line)), JSON.stringify(seen));
  assert.ok(seen.includes('Starting the machine…'), JSON.stringify(seen));
  assert.equal(await page.isVisible('#loading'), false);

  await page.keyboard.type('3');
  assert.equal(await page.isVisible('#intro'), false, 'the first key puts it away');
  await page.reload();
  await page.waitForFunction(() => velmoPage.pictures > 0);
  assert.equal(await page.isVisible('#intro'), false, 'read once, it stays away');
  await page.close();
});

test('the English button switches the screen\'s texts, on every device, and is remembered', async () => {
  const page = await browser.context.newPage();
  const scripted = pageUrl(browser.base, { script: scriptUrl(spinning), clock, maxPasses: 30, unpaced: 1 });
  const shows = async (english) => {
    await page.goto(scripted);
    assert.deepEqual(await sessionEnds(page), ['passLimit']);
    const want = runHeadless(spinning, clock, ['--max-passes', '30', ...(english ? ['--english'] : [])]);
    assert.equal(await canvasDiffersFrom(page, want.screenshot), 0, english ? 'in English' : 'in Japanese');
    assert.equal(await page.getAttribute('#english', 'aria-pressed'), String(english));
  };
  await shows(false);
  // On a touch screen too.
  await page.dispatchEvent('body', 'touchstart');
  await Promise.all([page.waitForNavigation(), page.click('#english')]);
  await shows(true);
  await browser.reopen();
  const again = await browser.context.newPage();
  await again.goto(scripted);
  assert.deepEqual(await sessionEnds(again), ['passLimit']);
  assert.equal(await again.getAttribute('#english', 'aria-pressed'), 'true', 'kept with the browser closed');
  await again.close();
});

test('the Help button shows the help on the desktop as F1 does', async () => {
  const page = await browser.context.newPage();
  await page.goto(pageUrl(browser.base,
    { script: scriptUrl('# no answer: the menu waits\n'), clock: '12:00:00.00', english: 0 }));
  await page.waitForFunction(() => velmoPage.pictures > 0);
  assert.ok(await page.isVisible('#help'));
  await page.click('#help');
  await page.click('#help');
  const picture = fs.readFileSync(path.join(root, 'tests/window/expected/help-messages-1.png'));
  assert.equal((await canvasBecomes(page, picture)).count, 0, 'the help\'s first page of messages');
  await page.close();
});

test('opened from a file, the page says how to serve it', async () => {
  const page = await browser.context.newPage();
  await page.goto(pathToFileURL(path.join(site, 'index.html')).href);
  await page.waitForFunction(() => velmoPage.error);
  assert.ok(await page.isVisible('#message'));
  assert.match(await page.textContent('#message'), /has to be served by a web server.*scripts\/web\.sh/s);
  await page.close();
});
