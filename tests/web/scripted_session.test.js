// A scripted session in the page plays as the headless program plays it: the same trace, the
// same record files, and the same screen at a given pass, pixel for pixel.
'use strict';
const assert = require('node:assert/strict');
const { test, before, after } = require('node:test');
const { openBrowser } = require('./browser.js');
const { runHeadless } = require('./headless.js');
const { withFreshPage, pageUrl, scriptUrl, sessionEnds, readProgramFile, savedRecord, canvasDiffersFrom } =
  require('./page_helpers.js');

// The demonstration plays on by itself for a few hundred games, bonuses and their log included;
// then the quit key saves.
const demoSession = ['line 2', 'key 5 $', 'key 8000 /'].join('\n') + '\n';
const clock = '09:15:02.50';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser.close(); });

test('a scripted session gives the headless trace and record files', async () => {
  const want = runHeadless(demoSession, clock);
  assert.ok(want.files['VELMO1.DAT'].length > 0, 'the session logs bonuses');
  await withFreshPage(browser, async (page) => {
    await page.goto(pageUrl(browser.base, { script: scriptUrl(demoSession), clock, trace: 1, unpaced: 1 }));
    assert.deepEqual(await sessionEnds(page), ['quitKey']);
    assert.equal(await readProgramFile(page, '/trace.txt'), want.trace);
    const record = await savedRecord(page);
    for (const name of ['VELCOIN.DAT', 'VELMO1.DAT']) {
      assert.ok(record[name], `${name} is saved`);
      assert.equal(record[name].toString('latin1'), want.files[name].toString('latin1'), name);
    }
    // A run set up by the page's address keeps its record apart from the player's.
    assert.equal(await page.evaluate(() => velmoPage.database), 'velmorantix-set-up');
    assert.deepEqual(await page.evaluate(async () => RecordStore.load(await RecordStore.open())), {});
  });
});

// Passes with all reels turning, one stopped, after a payout, and the English screen.
for (const [name, script, passes, english = false] of [
  ['spinning reels', 'line 3\nkey 5 0\n', 30],
  ['the left reel stopped', 'line 3\nkey 5 0\nkey 40 1\n', 55],
  ['after a big bonus in the demonstration', 'line 2\nkey 5 $\n', 790],
  ['in English, reels spinning', 'line 3\nkey 5 0\n', 30, true],
]) {
  test(`the canvas at a pass is the headless screenshot: ${name}`, async () => {
    const want = runHeadless(script, clock,
      ['--max-passes', String(passes), ...(english ? ['--english'] : [])]);
    await withFreshPage(browser, async (page) => {
      const settings = { script: scriptUrl(script), clock, maxPasses: passes, unpaced: 1 };
      if (english) settings.english = 1;
      await page.goto(pageUrl(browser.base, settings));
      assert.deepEqual(await sessionEnds(page), ['passLimit']);
      assert.equal(await canvasDiffersFrom(page, want.screenshot), 0);
    });
  });
}
