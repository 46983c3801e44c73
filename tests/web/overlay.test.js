// The player's layer on the page is the window's: the help on F1 page by page and away, the
// pause's notice and the record's at the end, compared pixel for pixel with the window's own
// pictures of them under Xvfb (tests/window/expected), and the short notices at the foot.
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { test, before, after } = require('node:test');
const { openBrowser, root } = require('./browser.js');
const { withFreshPage, pageUrl, scriptUrl, sessionEnds, canvasBecomes } = require('./page_helpers.js');

const windowPicture = (name) => fs.readFileSync(path.join(root, 'tests/window/expected', `${name}.png`));
// The window's pictures were taken with the menu waiting at this time of day.
const atTheMenu = { script: scriptUrl('# no answer: the menu waits\n'), clock: '12:00:00.00' };

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser.close(); });

async function shows(page, name) {
  const d = await canvasBecomes(page, windowPicture(name));
  if (d.count) await page.locator('#screen').screenshot({ path: `/tmp/velmo-page-${name}.png` });
  assert.equal(d.count, 0, `the page shows ${name}: ${JSON.stringify(d)}`);
}

test('F1 shows the help page by page as the window does, and F1 or Esc takes it away', async () => {
  await withFreshPage(browser, async (page) => {
    await page.goto(pageUrl(browser.base, atTheMenu));
    await shows(page, 'menu');
    await page.keyboard.press('F1');
    // The keys are the window's but for where a screenshot goes (the page downloads it) and the
    // window's language key, which the page has not: the right halves of the keys page's 21st
    // and 22nd lines.
    const keys = await canvasBecomes(page, windowPicture('help-keys'),
      (d) => d.count > 0 && d.top >= 4 + 20 * 16 && d.bottom < 4 + 22 * 16 && d.left >= 42 * 8);
    assert.ok(keys.count > 0 && keys.top >= 324 && keys.bottom < 356, JSON.stringify(keys));
    await page.keyboard.press('F1');
    await shows(page, 'help-messages-1');
    await page.keyboard.press('F1');
    await shows(page, 'help-messages-2');
    await page.keyboard.press('F1');
    await shows(page, 'menu');
    await page.keyboard.press('F1');
    await page.keyboard.press('Escape');
    await shows(page, 'menu');
    await page.keyboard.press('F1');
    await page.keyboard.press('F1');
    await shows(page, 'help-messages-1');
    // A screenshot is of the game's picture, without the help over it.
    await page.evaluate(() => {
      velmoPage.saveScreenshot = (rgba) => { velmoPage.shot = rgba; };
    });
    await page.keyboard.press('F12');
    await page.waitForFunction(() => velmoPage.shot);
    const differ = await page.evaluate(async (base64) => {
      const picture = new Image();
      picture.src = `data:image/png;base64,${base64}`;
      await picture.decode();
      const canvas = document.createElement('canvas');
      canvas.width = 640;
      canvas.height = 400;
      const ctx = canvas.getContext('2d');
      ctx.drawImage(picture, 0, 0);
      const want = ctx.getImageData(0, 0, 640, 400).data;
      let count = 0;
      for (let i = 0; i < want.length; i += 4) {
        if (want[i] !== velmoPage.shot[i] || want[i + 1] !== velmoPage.shot[i + 1] ||
            want[i + 2] !== velmoPage.shot[i + 2]) count += 1;
      }
      return count;
    }, windowPicture('menu').toString('base64'));
    assert.equal(differ, 0);
  });
});

// A game controller in the standard layout plays as the window's: its buttons are the game's
// keys, and Back asks before it quits.
test('a game controller\'s buttons type the game\'s keys; Back asks first', async () => {
  await withFreshPage(browser, async (page) => {
    await page.addInitScript(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false }));
      window.fakePad = buttons;
      navigator.getGamepads = () => [{ index: 0, mapping: 'standard', buttons }];
    });
    await page.goto(pageUrl(browser.base, atTheMenu));
    await shows(page, 'menu');
    // The page polls the controllers once one is connected.
    await page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
    const press = async (button) => {
      for (const down of [true, false]) {
        await page.evaluate(([b, d]) => { window.fakePad[b].pressed = d; }, [button, down]);
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      }
    };
    // B is the right stop, the game's 3: the program asked for.
    await press(1);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => velmoPage.pass > 0);
    await page.waitForFunction(() => velmoPage.pass > 5);
    const before = Buffer.from((await page.evaluate(
      () => velmoPage.picture.toDataURL('image/png'))).split(',')[1], 'base64');
    await press(8);
    const asked = await canvasBecomes(page, before, (d) => d.count > 0 && d.top >= 400 - 24);
    assert.ok(asked.top >= 400 - 24, JSON.stringify(asked));
    assert.deepEqual(await page.evaluate(() => velmoPage.ended), []);
    await press(8);
    assert.deepEqual(await sessionEnds(page), ['quitKey']);
  });
});

test('the pause shows the window\'s notice; the sound and volume notices show and go', async () => {
  await withFreshPage(browser, async (page) => {
    await page.goto(pageUrl(browser.base, { ...atTheMenu, volume: 30 }));
    await shows(page, 'menu');
    // A one-line notice in a band at the foot of the picture, for a few seconds.
    const band = 400 - 16 - 8;
    for (const key of ['F10', 'F8', 'F10']) {
      await page.keyboard.press(key);
      const notice = await canvasBecomes(page, windowPicture('menu'), (d) => d.count > 0);
      assert.ok(notice.top >= band, `${key}: ${JSON.stringify(notice)}`);
    }
    await shows(page, 'menu');
    await page.keyboard.press('p');
    await shows(page, 'menu-paused');
    // Paused, the menu takes no key.
    await page.keyboard.type('3');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Pause');
    await shows(page, 'menu');
    assert.equal(await page.evaluate(() => velmoPage.pass), 0);
  });
});

test('after the quit key the page says the record is saved, where the window does', async () => {
  await withFreshPage(browser, async (page) => {
    await page.goto(pageUrl(browser.base, { script: scriptUrl('line 3\nkey 3 /\n'), clock: '12:00:00.00' }));
    assert.deepEqual(await sessionEnds(page), ['quitKey']);
    // The same screen and notice; its second line says how the page goes on.
    const secondLine = 400 - 40 + 5 + 16;
    const saved = await canvasBecomes(page, windowPicture('record-saved'), (d) => d.count > 0 && d.top >= secondLine);
    assert.ok(saved.count > 0 && saved.top >= secondLine && saved.bottom < secondLine + 16, JSON.stringify(saved));
  });
});
