// Quiet when nothing moves: at the menu and paused the game is not woken, the page asks the
// browser for no animation frames and draws nothing, until a key; with the reels turning it draws
// each pass, still without animation frames of its own. Each stretch runs from the game's idle
// wait to a checkpoint in the page, so a slow machine only makes the stretch emptier, never
// fuller. A controller connected is polled at every frame: the count of frames sees it.
'use strict';
const assert = require('node:assert/strict');
const { test, before, after } = require('node:test');
const { openBrowser } = require('./browser.js');
const { withFreshPage, pageUrl, readProgramFile, passesGo } = require('./page_helpers.js');

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser.close(); });

// The animation frames the page's code asks for, counted as their callbacks run.
async function countFrames(page) {
  await page.addInitScript(() => {
    const request = window.requestAnimationFrame.bind(window);
    window.velmoFrames = 0;
    window.requestAnimationFrame = (callback) => request((time) => {
      window.velmoFrames += 1;
      callback(time);
    });
  });
}

// What has run in the page so far: frames, pictures drawn, the game's idle waits, and the main
// thread's busy time (Chromium's TaskDuration, seconds).
async function checkpoint(page, cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const seen = await page.evaluate(() => ({
    frames: window.velmoFrames, pictures: velmoPage.pictures, idleWaits: velmoPage.idleWaits,
    idle: velmoPage.waitingIdle(), pass: velmoPage.pass,
  }));
  return { ...seen, busy: metrics.find((m) => m.name === 'TaskDuration').value, at: Date.now() };
}

// A second of the page's own timer from a checkpoint to the next; what ran between them.
async function stretch(page, cdp) {
  const from = await checkpoint(page, cdp);
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 1000)));
  const to = await checkpoint(page, cdp);
  return { from, to, busyShare: (to.busy - from.busy) / ((to.at - from.at) / 1000) };
}

// Once the game waits, nothing runs: no frame, no picture, no wake of the game, and the main
// thread all but idle (the bound is generous; the measured figure is far under it).
async function staysQuiet(page, cdp, where) {
  await page.waitForFunction(() => velmoPage.waitingIdle(), null, { polling: 20 });
  const { from, to, busyShare } = await stretch(page, cdp);
  assert.ok(from.idle && to.idle, `${where}: the game waits`);
  assert.equal(to.frames - from.frames, 0, `${where}: no animation frame`);
  assert.equal(to.pictures - from.pictures, 0, `${where}: nothing drawn`);
  assert.equal(to.idleWaits - from.idleWaits, 0, `${where}: the game not woken`);
  assert.equal(to.pass, from.pass, `${where}: the game stands`);
  assert.ok(busyShare < 0.05, `${where}: the page's main thread busy ${(busyShare * 100).toFixed(1)}% of the time`);
}

test('at the menu and paused the page runs nothing until a key; the reels turning, it draws', async () => {
  await withFreshPage(browser, async (page) => {
    await countFrames(page);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.goto(pageUrl(browser.base, { trace: 1 }));
    await page.waitForFunction(() => velmoPage.pictures > 0);
    await staysQuiet(page, cdp, 'at the menu before a key');
    // The first key starts the sound and shows the answer at the prompt.
    await page.keyboard.type('3');
    await staysQuiet(page, cdp, 'at the menu');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => velmoPage.pass > 0);

    await page.keyboard.press('p');
    await page.waitForFunction(() => velmoPage.paused);
    await staysQuiet(page, cdp, 'paused');
    const trace = await readProgramFile(page, '/trace.txt');
    await page.keyboard.press('p');
    await page.keyboard.type('0');
    await passesGo(page, 5);
    // The reels turning are drawn as they turn, the game woken by its pace alone.
    const turning = await stretch(page, cdp);
    assert.ok(turning.to.pictures - turning.from.pictures > 5, JSON.stringify(turning));
    assert.equal(turning.to.frames - turning.from.frames, 0, JSON.stringify(turning));
    assert.ok(turning.to.pass > turning.from.pass);
    assert.ok((await readProgramFile(page, '/trace.txt')).startsWith(trace), 'the game played on from the pause');
  });
});

// A controller is polled at every frame once one is connected, and not before.
test('game controllers are polled only once one is connected', async () => {
  await withFreshPage(browser, async (page) => {
    await countFrames(page);
    await page.addInitScript(() => {
      window.padsAsked = 0;
      navigator.getGamepads = () => {
        window.padsAsked += 1;
        return window.padConnected ? [{ index: 0, mapping: 'standard', buttons: [] }] : [null];
      };
    });
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.goto(browser.base);
    await page.waitForFunction(() => velmoPage.pictures > 0);
    await staysQuiet(page, cdp, 'no controller');
    assert.equal(await page.evaluate(() => window.padsAsked), 0);
    await page.evaluate(() => {
      window.padConnected = true;
      window.dispatchEvent(new Event('gamepadconnected'));
    });
    await page.waitForFunction(() => window.padsAsked > 3 && window.velmoFrames > 3);
    // Gone, it is seen gone at the next poll, and polled no longer.
    const asked = await page.evaluate(() => {
      window.padConnected = false;
      return window.padsAsked;
    });
    await page.waitForFunction((n) => window.padsAsked > n, asked);
    await staysQuiet(page, cdp, 'the controller gone');
  });
});
