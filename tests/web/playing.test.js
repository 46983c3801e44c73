// The page played as a person plays it: real key events and the touch buttons drive games at
// the machine's pace, the quit key saves the record in IndexedDB, a reload keeps it, and a
// second tab of the page is refused while the first one plays.
'use strict';
const assert = require('node:assert/strict');
const { test, before, after } = require('node:test');
const { openBrowser } = require('./browser.js');
const {
  withFreshPage, pageUrl, sessionEnds, readProgramFile, savedRecord, passesGo, playGame, medalsOf, gameLines,
} = require('./page_helpers.js');

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser.close(); });

// A traced page, type 3 answered at the menu and one game played with typed keys.
async function switchOnAndPlayAGame(page) {
  await page.goto(pageUrl(browser.base, { trace: 1 }));
  await page.waitForFunction(() => velmoPage.pictures > 0);
  await page.keyboard.type('3');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => velmoPage.pass > 0);
  await playGame(page, (key) => page.keyboard.type(key));
}

test('key events and touch buttons play games; the quit key saves; a reload keeps the record', async () => {
  await withFreshPage(browser, async (page) => {
    await page.goto(pageUrl(browser.base, { trace: 1 }));
    await page.waitForFunction(() => velmoPage.pictures > 0);
    // Backspace takes the 2 back: the menu's answer is 3.
    await page.keyboard.type('2');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('3');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => velmoPage.pass > 0);
    await playGame(page, (key) => page.keyboard.type(key));
    await playGame(page, (key) => page.keyboard.press(`Numpad${key}`));
    // The touch buttons show on a touch screen, from its first touch.
    await page.dispatchEvent('body', 'touchstart');
    await playGame(page, (key) => page.click(`#touch button[data-key="${key}"]`));
    await page.keyboard.type('/');
    assert.deepEqual(await sessionEnds(page), ['quitKey']);
    // The first key started the sound: the beeper's samples went to the page's audio.
    const sound = await page.evaluate(() => ({ rate: velmoPage.audioRate(), sounded: velmoPage.soundedSamples }));
    assert.ok(sound.rate > 0, 'the audio runs');
    assert.ok(sound.sounded > 0, 'the beeper was heard');

    const trace = await readProgramFile(page, '/trace.txt');
    assert.equal(JSON.parse(trace.split('\n')[0]).machine_type, 3);
    const games = gameLines(trace);
    assert.equal(games.length, 3);
    // Each game bets three medals and is paid its total, from the 100 of a first run.
    let medals = 100;
    for (const game of games) {
      medals += game.total - 3;
      assert.equal(game.medals, medals);
    }
    const record = await savedRecord(page);
    assert.equal(medalsOf(record), games[2].medals);

    // Reloaded, the machine reads the same record back, and plays on from it.
    await page.reload();
    await page.waitForFunction(() => velmoPage.pictures > 0);
    const reread = await readProgramFile(page, '/velmorantix/VELCOIN.DAT');
    assert.equal(reread, record['VELCOIN.DAT'].toString('latin1'));
    await page.keyboard.type('3');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => velmoPage.pass > 0);
    await playGame(page, (key) => page.keyboard.type(key));
    await page.keyboard.type('/');
    assert.deepEqual(await sessionEnds(page), ['quitKey']);
    const after = gameLines(await readProgramFile(page, '/trace.txt'));
    assert.equal(after.length, 1);
    assert.equal(medalsOf(await savedRecord(page)), after[0].medals);
    assert.equal(after[0].medals, games[2].medals - 3 + after[0].total, 'played on from the record');
  });
});

test('a second tab of the page is refused while the first one plays', async () => {
  await withFreshPage(browser, async (first) => {
    await first.goto(browser.base);
    await first.waitForFunction(() => velmoPage.pictures > 0);
    const second = await browser.context.newPage();
    try {
      await second.goto(browser.base);
      await second.waitForFunction(() => velmoPage.refused === true);
      assert.match(await second.textContent('#message'), /open in another tab/);
      assert.equal(await second.evaluate(() => velmoPage.module), undefined);
      await second.keyboard.type('3');
      // The first tab still has its machine and its keys.
      await first.bringToFront();
      await first.keyboard.type('3');
      await first.keyboard.press('Enter');
      await first.waitForFunction(() => velmoPage.pass > 0);
    } finally {
      await second.close();
    }
  });
});

// Hidden (another tab, another app on a phone) the page may be closed without notice: the game
// saves the record as the quit key would and waits, paused. Shown again, it goes on with the
// same game; a reload after a hide keeps the medals saved, and a second tab is still refused.
test('a hidden page saves its game and pauses; shown again it plays on', async () => {
  await withFreshPage(browser, async (page) => {
    await switchOnAndPlayAGame(page);
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    // Hidden, the game pauses once it has saved; the save writes out the trace so far.
    const savedAfter = async (count) => {
      await page.waitForFunction(() => velmoPage.paused, null, { polling: 20 });
      const games = gameLines(await readProgramFile(page, '/trace.txt'));
      for (let tries = 0; medalsOf(await savedRecord(page)) !== games[games.length - 1].medals; ++tries) {
        assert.ok(tries < 100, 'the record is saved with the last game\'s medals');
        await page.waitForTimeout(50);
      }
      assert.equal(games.length, count);
      return games;
    };
    await setHidden(true);
    const first = await savedAfter(1);
    assert.equal(first.length, 1);
    // Paused where it saved, with the game still on.
    const pass = await page.evaluate(() => velmoPage.pass);
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => velmoPage.pass), pass);
    assert.deepEqual(await page.evaluate(() => velmoPage.ended), []);
    const second = await browser.context.newPage();
    try {
      await second.goto(browser.base);
      await second.waitForFunction(() => velmoPage.refused === true);
    } finally {
      await second.close();
    }

    await setHidden(false);
    await playGame(page, (key) => page.keyboard.type(key));
    await setHidden(true);
    const games = await savedAfter(2);
    assert.equal(games.length, 2, 'the same session plays on');
    assert.equal(games[1].medals, first[0].medals - 3 + games[1].total);
    assert.deepEqual(await page.evaluate(() => velmoPage.ended), []);

    // Reloaded without a quit, the machine has the medals saved at the hide.
    await page.reload();
    await page.waitForFunction(() => velmoPage.pictures > 0);
    const reread = await readProgramFile(page, '/velmorantix/VELCOIN.DAT');
    assert.equal(Number(reread.trim().split(/\s+/)[0]), games[1].medals);
  });
});

// A page being unloaded acts as the window's close button: the game saves at its next key read
// and ends. Back from the browser's page cache, the machine is switched on again.
test('a page being left saves and ends its game; back from the cache it is switched on again', async () => {
  await withFreshPage(browser, async (page) => {
    await switchOnAndPlayAGame(page);
    await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
    assert.deepEqual(await sessionEnds(page), ['quitKey']);
    const games = gameLines(await readProgramFile(page, '/trace.txt'));
    assert.equal(medalsOf(await savedRecord(page)), games[0].medals);
    await page.evaluate(() => {
      const shown = new Event('pageshow');
      Object.defineProperty(shown, 'persisted', { value: true });
      window.dispatchEvent(shown);
    });
    // The machine asks for its program again.
    await page.keyboard.type('3');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => velmoPage.pass > 0 && velmoPage.ended.length === 1);
  });
});

// Where there is no AudioWorklet, the beeper plays through a script processor on the page's thread.
test('without an AudioWorklet the beeper still sounds', async () => {
  await withFreshPage(browser, async (page) => {
    await page.addInitScript(() => { delete window.AudioWorkletNode; });
    await page.goto(browser.base);
    await page.waitForFunction(() => velmoPage.pictures > 0);
    await page.keyboard.type('3');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => velmoPage.pass > 0);
    await playGame(page, (key) => page.keyboard.type(key));
    const sound = await page.evaluate(() => ({ kind: velmoPage.audio.kind, sounded: velmoPage.soundedSamples }));
    assert.equal(sound.kind, 'script processor');
    assert.ok(sound.sounded > 0, 'the beeper was heard');
  });
});

// A setting the program cannot use is refused with its reason on the page, and nothing is played.
test('a bad setting in the address is refused with a clear message', async () => {
  await withFreshPage(browser, async (page) => {
    await page.goto(pageUrl(browser.base, { clock: '25:99', unpaced: 1 }));
    await page.waitForFunction(() => velmoPage.ended.length > 0);
    assert.deepEqual(await page.evaluate(() => velmoPage.ended), ['badOptions']);
    assert.match(await page.textContent('#message'), /--clock/);
  });
});

// The picture is scaled by whole multiples of its pixels where two or more fit, and sharply to
// the room where not, the controls beside it where that gives it more; the 4:3 button gives it
// the monitor's shape; fullscreen gives it the whole screen.
test('the picture is scaled sharply to the page, at its shape or 4:3, and fullscreen', async () => {
  await withFreshPage(browser, async (page) => {
    await page.evaluate(() => localStorage.setItem('velmorantix-intro-seen', '1'));
    await page.goto(browser.base);
    await page.waitForFunction(() => velmoPage.pictures > 0);
    const size = () => page.evaluate(() => {
      const { width, height } = document.getElementById('screen').getBoundingClientRect();
      return [Math.round(width), Math.round(height)];
    });
    for (const [width, height, want, want43] of [
      [1400, 1000, [1280, 800], [1280, 960]],
      [1000, 760, [1000, 625], [964, 723]],
      [2000, 1400, [1920, 1200], [1280, 960]],
      [400, 700, [400, 250], [400, 300]],
      // The controls beside the picture: it takes the page's height.
      [1366, 768, [1228, 768], [1024, 768]],
    ]) {
      await page.setViewportSize({ width, height });
      await page.evaluate(() => new Promise(requestAnimationFrame));
      assert.deepEqual(await size(), want, `${width}x${height}`);
      await page.click('#aspect');
      assert.deepEqual(await size(), want43, `${width}x${height} at 4:3`);
      await page.click('#aspect');
    }
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('screen')).imageRendering), 'pixelated');

    // Fullscreen by its button and off by F11: the page's controls leave the screen to the picture.
    await page.setViewportSize({ width: 1400, height: 1000 });
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === document.body);
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('controls')).display), 'none');
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement === null);
  });
});
