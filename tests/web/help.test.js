// The help holds the game: while it is open the game waits, the keys pressed behind it never
// reach it, and closed it plays on. On a phone the help is the page's own: it names the touch
// buttons in text a phone reads, page by page ("1/4" … "4/4"), and its last page says it closes.
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { test, before, after } = require('node:test');
const { openBrowser, root } = require('./browser.js');
const {
  withFreshPage, switchOn, playGame, readProgramFile, gameLines, canvasBecomes, passesGo,
} = require('./page_helpers.js');

const windowPicture = (name) => fs.readFileSync(path.join(root, 'tests/window/expected', `${name}.png`));

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser.close(); });

// The game's keys and the page's pause, pressed while the help is open.
const gameKeys = ['0', '1', '2', '3', '$', '!', '/', 'Enter', 'p'];

async function state(page) {
  return page.evaluate(() => ({ pass: velmoPage.pass, ended: velmoPage.ended.length, paused: velmoPage.paused }));
}

test('the canvas\'s help holds the game; keys pressed behind it never reach it; closed, it plays on', async () => {
  await withFreshPage(browser, async (page) => {
    await switchOn(page, browser.base);
    await playGame(page, (key) => page.keyboard.type(key));
    await page.keyboard.press('F1');
    await page.waitForFunction(() => velmoPage.waitingIdle(), null, { polling: 20 });
    const held = await state(page);
    const trace = await readProgramFile(page, '/trace.txt');
    for (const key of gameKeys) await page.keyboard.press(key);
    // The next page shows once every key before it has been taken.
    await page.keyboard.press('F1');
    assert.equal((await canvasBecomes(page, windowPicture('help-messages-1'))).count, 0, 'the help\'s next page');
    assert.deepEqual(await state(page), held, 'the game has not moved');
    assert.equal(await readProgramFile(page, '/trace.txt'), trace, 'nothing traced');

    await page.keyboard.press('Escape');
    await passesGo(page, 5);
    assert.equal(gameLines(await readProgramFile(page, '/trace.txt')).length, 1, 'no lever pulled behind the help');
    await playGame(page, (key) => page.keyboard.type(key));
    const games = gameLines(await readProgramFile(page, '/trace.txt'));
    assert.equal(games.length, 2);
    assert.equal(games[1].medals, games[0].medals - 3 + games[1].total);
  });
});

// A phone in portrait: 390×844 CSS pixels at three device pixels each, with touch.
async function asPhone(page) {
  const cdp = await page.context().newCDPSession(page);
  await page.setViewportSize({ width: 390, height: 844 });
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
}

// The open help's page: its counter, text, smallest text size and whether it fits across.
async function helpPage(page) {
  return page.evaluate(() => {
    const panel = document.getElementById('touch-help');
    const texts = [...panel.querySelectorAll('*')].filter((e) => e.offsetParent && [...e.childNodes]
      .some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim()));
    return {
      counter: panel.querySelector('.page').textContent,
      text: panel.innerText,
      smallest: Math.min(...texts.map((e) => parseFloat(getComputedStyle(e).fontSize))),
      fitsAcross: panel.scrollWidth <= panel.clientWidth,
      next: !panel.querySelector('.next').hidden,
    };
  });
}

test('on a phone the help names the touch buttons in readable text, page by page, and holds the game', async () => {
  await withFreshPage(browser, async (page) => {
    await asPhone(page);
    await switchOn(page, browser.base);
    await page.dispatchEvent('body', 'touchstart');
    await playGame(page, (key) => page.click(`#touch button[data-key="${key}"]`));
    await page.click('#touch button[data-action="help"]');
    assert.ok(await page.isVisible('#touch-help'));
    await page.waitForFunction(() => velmoPage.helpOpen && velmoPage.waitingIdle(), null, { polling: 20 });
    const held = await state(page);
    const trace = await readProgramFile(page, '/trace.txt');

    const first = await helpPage(page);
    for (const button of ['Lever', 'Stop 1, Stop 2, Stop 3', 'Demo', 'Weight', 'Quit', 'Enter', 'Help']) {
      assert.ok(first.text.includes(button), `the buttons page names ${button}`);
    }
    assert.doesNotMatch(first.text, /\bF1\b|\bEsc\b|\bF10\b/, 'no keyboard keys on a touch screen');
    const pages = Number(first.counter.split('/')[1]);
    assert.ok(pages >= 3, first.counter);
    const seen = [first];
    for (const key of gameKeys) await page.keyboard.press(key);
    for (let n = 2; n <= pages; ++n) {
      await page.click('#touch-help .next');
      seen.push(await helpPage(page));
    }
    seen.forEach((shown, i) => {
      assert.equal(shown.counter, `${i + 1}/${pages}`);
      assert.ok(shown.smallest >= 12, `page ${shown.counter}: text of ${shown.smallest} CSS px`);
      assert.ok(shown.fitsAcross, `page ${shown.counter} fits the phone's width`);
      assert.equal(shown.next, i + 1 < pages, `page ${shown.counter}: a next page button while there is one`);
    });
    assert.match(seen[pages - 1].text, /last page.*closes/i);
    const messages = seen.slice(1).map((shown) => shown.text).join('\n');
    assert.ok(messages.includes('コイン枚数') && messages.includes('Coins'), 'the game\'s messages with their English');
    assert.deepEqual(await state(page), held, 'the game has not moved');
    assert.equal(await readProgramFile(page, '/trace.txt'), trace, 'nothing traced');

    // Help on the last page closes it (F1 is the Help button's key), and the game plays on.
    await page.keyboard.press('F1');
    assert.equal(await page.isVisible('#touch-help'), false);
    await page.waitForFunction(() => !velmoPage.helpOpen);
    await passesGo(page, 5);
    assert.equal(gameLines(await readProgramFile(page, '/trace.txt')).length, 1, 'no lever pulled behind the help');
    await playGame(page, (key) => page.click(`#touch button[data-key="${key}"]`));
    assert.equal(gameLines(await readProgramFile(page, '/trace.txt')).length, 2);
    // Close puts it away from any page.
    await page.click('#touch button[data-action="help"]');
    await page.click('#touch-help .close');
    assert.equal(await page.isVisible('#touch-help'), false);
    assert.equal(await page.evaluate(() => velmoPage.helpOpen), false);
  });
});
