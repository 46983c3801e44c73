// The record kept however the page ends: every game whose payout has ended is stored, so a
// reload, a closed tab or browser, a page left for another and a crashed renderer lose only the
// game in play. A store the browser refuses is said plainly and the game plays on; a browser with no
// storage plays all the same and says nothing will be kept.
'use strict';
const assert = require('node:assert/strict');
const { test, before, after } = require('node:test');
const { openBrowser } = require('./browser.js');
const {
  withFreshPage, readProgramFile, savedRecord, playGame, switchOn, gameLines, sessionEnds,
} = require('./page_helpers.js');

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser.close(); });

const medalsIn = (text) => Number(text.trim().split(/\s+/)[0]);

// Ways a page ends without a turn for its game: each leaves `page` and gives the page to reopen.
const endings = {
  'a reload': async (page) => { await page.reload(); return page; },
  'the tab closed': async (page) => { await page.close(); return browser.context.newPage(); },
  'another page opened in the tab': async (page) => {
    await page.goto(`${browser.base}page.css`);
    return page;
  },
  'the browser closed': async () => {
    await browser.reopen();
    return browser.context.newPage();
  },
  'a crashed renderer': async (page) => {
    const crashed = new Promise((resolve) => page.once('crash', resolve));
    const cdp = await page.context().newCDPSession(page);
    cdp.send('Page.crash').catch(() => {});
    await crashed;
    await page.close();
    return browser.context.newPage();
  },
};

for (const [ending, end] of Object.entries(endings)) {
  test(`after ${ending} the medals of every game paid are kept`, async () => {
    await withFreshPage(browser, async (page) => {
      await switchOn(page, browser.base);
      for (let game = 0; game < 3; ++game) await playGame(page, (key) => page.keyboard.type(key));
      // Each game's save writes out the trace so far: it has the three games.
      const games = gameLines(await readProgramFile(page, '/trace.txt'));
      assert.equal(games.length, 3);
      const kept = await readProgramFile(page, '/velmorantix/VELCOIN.DAT');
      assert.equal(medalsIn(kept), games[2].medals, 'the program saved the third game');
      // The stores asked for so far have completed.
      await page.evaluate(() => velmoPage.saving);

      const again = await end(page);
      try {
        await again.goto(browser.base);
        await again.waitForFunction(() => velmoPage.pictures > 0);
        assert.equal(await readProgramFile(again, '/velmorantix/VELCOIN.DAT'), kept);
      } finally {
        if (again !== page) await again.close();
      }
    });
  });
}

// QuotaExceededError from every put: the record before stays, the page says nothing was saved
// and why, in the game's own words on the canvas too, and the game plays on.
test('a save the browser refuses is said plainly and the game plays on', async () => {
  await withFreshPage(browser, async (page) => {
    await page.addInitScript(() => {
      IDBObjectStore.prototype.put = function put() {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    await switchOn(page, browser.base);
    const before = await page.screenshot();
    await playGame(page, (key) => page.keyboard.type(key));
    await page.waitForFunction(() => velmoPage.lostSaves > 0);
    const status = await page.textContent('#status');
    assert.match(status, /^Not saved: the browser's storage for this page is full \(QuotaExceededError\)\. The game plays on/);
    assert.doesNotMatch(status, /Saved/);
    // The notice over the picture: its foot is dimmed under the game's words for a full disk.
    assert.notDeepEqual(await page.screenshot(), before);

    // Played on: another game, and the quit ends the session without saying it saved.
    await playGame(page, (key) => page.keyboard.type(key));
    assert.deepEqual(await page.evaluate(() => velmoPage.ended), []);
    await page.keyboard.type('/');
    assert.deepEqual(await sessionEnds(page), ['quitKey']);
    await page.waitForFunction(() => velmoPage.lostSaves >= 3);
    const ended = await page.textContent('#status');
    assert.match(ended, /^Not saved: the browser's storage/);
    assert.match(ended, /Press a key to switch the machine on again\.$/);
    assert.deepEqual(await savedRecord(page), {}, 'nothing was stored');
    assert.equal(gameLines(await readProgramFile(page, '/trace.txt')).length, 2);
  });
});

// Without IndexedDB the game plays all the same, and the page says nothing will be kept.
test('without IndexedDB the game plays and the page says nothing will be kept', async () => {
  await withFreshPage(browser, async (page) => {
    await page.addInitScript(() => { delete window.indexedDB; });
    await switchOn(page, browser.base);
    assert.match(await page.textContent('#status'),
      /^Nothing will be kept: this browser gives the page no storage \(IndexedDB is not available\)\.$/);
    await playGame(page, (key) => page.keyboard.type(key));
    await page.keyboard.type('/');
    assert.deepEqual(await sessionEnds(page), ['quitKey']);
    assert.match(await page.textContent('#status'), /Nothing will be kept/);
    assert.equal(await page.evaluate(() => velmoPage.error), null);
    const games = gameLines(await readProgramFile(page, '/trace.txt'));
    assert.equal(games.length, 1);
    assert.equal(medalsIn(await readProgramFile(page, '/velmorantix/VELCOIN.DAT')), games[0].medals);
  });
});

