// The page as visitors see it on their screens: the picture at whole device pixels where two or
// more fit and sharply scaled where not, one canvas pixel to one device pixel, the controls
// beside it where that gives it more room, never over it; and for everyone: the screen's words
// in live regions of the accessibility tree, the toggles' state, and the focus that leaves the
// game its keys.
'use strict';
const assert = require('node:assert/strict');
const { test, before, after } = require('node:test');
const { openBrowser } = require('./browser.js');
const { withFreshPage, pageUrl } = require('./page_helpers.js');

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser.close(); });

// The page on a device of that size, pixel density and pointer, before it is opened.
async function asDevice(page, { width, height, scale, touch }) {
  await page.setViewportSize({ width, height });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: touch });
  if (touch) await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  return cdp;
}

// The introduction put away, as after a first visit.
async function openRead(page, settings = {}) {
  await page.goto(`${browser.base}page.css`);
  await page.evaluate(() => localStorage.setItem('velmorantix-intro-seen', '1'));
  await page.goto(pageUrl(browser.base, settings));
  await page.waitForFunction(() => velmoPage.pictures > 0);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

// The canvas's backing and box, and the boxes of the buttons shown.
function geometry(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    const buttons = [...document.querySelectorAll('button')].filter((b) => b.getClientRects().length > 0)
      .map((b) => {
        const r = b.getBoundingClientRect();
        return { name: b.id || b.textContent, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
      });
    return {
      dpr: devicePixelRatio, backing: [canvas.width, canvas.height], touch: document.body.classList.contains('touch'),
      box: { left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width, height: box.height },
      side: velmoPage.layout.side, buttons, viewport: [innerWidth, innerHeight],
    };
  });
}

// Whether every canvas pixel is the game's pixel under it at `factor` device pixels each.
function wholeMultipleShown(page, factor) {
  return page.evaluate((k) => {
    const canvas = document.getElementById('screen');
    const got = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const want = velmoPage.picture.getContext('2d').getImageData(0, 0, 640, 400).data;
    let wrong = 0;
    for (let y = 0; y < canvas.height; ++y) {
      for (let x = 0; x < canvas.width; ++x) {
        const g = (Math.floor(y / k) * 640 + Math.floor(x / k)) * 4;
        const d = (y * canvas.width + x) * 4;
        if (got[d] !== want[g] || got[d + 1] !== want[g + 1] || got[d + 2] !== want[g + 2]) wrong += 1;
      }
    }
    return wrong;
  }, factor);
}

// A checkerboard of the game's pixels drawn: the share of the canvas's pixels that are pure black
// or white. Pixel for pixel at an uneven factor it is all of them (strokes 1 or 2 pixels wide);
// smoothed all over, hardly any; sharply scaled, the insides of the game's pixels are pure and
// only the seams blended.
function pureShareOfCheckerboard(page) {
  return page.evaluate(() => {
    const rgba = new Uint8Array(640 * 400 * 4);
    for (let i = 0; i < 640 * 400; ++i) {
      const white = ((i % 640) + Math.floor(i / 640)) % 2 === 0 ? 255 : 0;
      rgba.set([white, white, white, 255], i * 4);
    }
    velmoPage.showPicture(rgba);
    const canvas = document.getElementById('screen');
    const got = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let pure = 0;
    for (let d = 0; d < got.length; d += 4) if (got[d] === 0 || got[d] === 255) pure += 1;
    return pure / (got.length / 4);
  });
}

const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;

test('the picture is at whole device pixels or sharply scaled, and no button lies over it', async () => {
  for (const device of [
    // A laptop: 2x needs 800 pixels of height; with the controls beside it the picture fills 768.
    { name: 'desktop 1366x768', width: 1366, height: 768, scale: 1, touch: false, whole: null, backing: [1228, 768], side: true },
    { name: 'desktop 1920x1080', width: 1920, height: 1080, scale: 1, touch: false, whole: 2, backing: [1280, 800], side: false },
    // A phone upright: its 1170 device pixels across take the picture at 1.83.
    { name: 'phone 390x844', width: 390, height: 844, scale: 3, touch: true, whole: null, backing: [1170, 731], side: false },
    { name: 'phone sideways 844x390', width: 844, height: 390, scale: 3, touch: true, whole: 2, backing: [1280, 800], side: true },
  ]) {
    await withFreshPage(browser, async (page) => {
      const cdp = await asDevice(page, device);
      await openRead(page);
      const g = await geometry(page);
      assert.equal(g.dpr, device.scale, device.name);
      assert.equal(g.touch, device.touch, `${device.name}: the touch buttons`);
      assert.deepEqual(g.backing, device.backing, `${device.name}: the picture's device pixels`);
      assert.equal(g.side, device.side, `${device.name}: the controls beside the picture`);
      // One canvas pixel to one device pixel, each on one of the screen's pixels (to Chromium's
      // layout unit, 1/64 CSS pixel, which it snaps to device pixels when it paints).
      for (const [what, css, want] of [['width', g.box.width, g.backing[0]], ['height', g.box.height, g.backing[1]],
        ['left', g.box.left, Math.round(g.box.left * g.dpr)], ['top', g.box.top, Math.round(g.box.top * g.dpr)]]) {
        assert.ok(Math.abs(css * g.dpr - want) <= g.dpr / 64, `${device.name}: ${what} ${css} CSS px at ${g.dpr}`);
      }
      assert.ok(g.box.right <= g.viewport[0] + 0.01 && g.box.bottom <= g.viewport[1] + 0.01, `${device.name}: in the page`);
      assert.ok(g.buttons.length >= (device.touch ? 13 : 5), `${device.name}: ${g.buttons.length} buttons`);
      for (const button of g.buttons) {
        assert.ok(!overlap(button, g.box), `${device.name}: ${button.name} over the picture`);
        assert.ok(button.right <= g.viewport[0] + 0.5 && button.bottom <= g.viewport[1] + 0.5,
          `${device.name}: ${button.name} out of the page`);
      }
      if (device.whole) {
        assert.equal(await wholeMultipleShown(page, device.whole), 0, `${device.name}: pixel for pixel at ${device.whole}`);
      } else {
        const pure = await pureShareOfCheckerboard(page);
        assert.ok(pure > 0.15 && pure < 0.9, `${device.name}: ${(pure * 100).toFixed(1)}% pure pixels`);
      }
      await cdp.detach();
    });
  }
});

// The nodes of the accessibility tree's live regions: their texts, region by region.
async function liveTexts(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const live = (node) => (node.properties || []).some((p) => p.name === 'live' && p.value.value === 'polite');
  const texts = [];
  for (const node of nodes) {
    if (!node.role || node.role.value !== 'StaticText' || !node.name) continue;
    for (let up = byId.get(node.parentId); up; up = byId.get(up.parentId)) {
      if (live(up)) {
        texts.push(node.name.value);
        break;
      }
    }
  }
  return texts;
}

async function liveTextBecomes(page, accept, what) {
  let texts = [];
  for (let tries = 0; tries < 100; ++tries) {
    texts = await liveTexts(page);
    if (texts.some(accept)) return texts;
    await page.waitForTimeout(100);
  }
  assert.fail(`${what}: the live regions hold ${JSON.stringify(texts)}`);
}

test('the live regions hold the menu, the medal count as it moves, and the messages, in the language chosen', async () => {
  for (const { english, menu, counter, weight } of [
    { english: 1, menu: /^3---normal program$/, counter: (n) => `Coins: ${n}. Paid: 0.`, weight: /^Reel weight \d+$/ },
    { english: 0, menu: /^３−−−ノーマルプログラム台$/, counter: (n) => `コイン枚数 ${n}枚、払い出し 0枚`, weight: /^リールウエイト \d+$/ },
  ]) {
    await withFreshPage(browser, async (page) => {
      await openRead(page, { english });
      await liveTextBecomes(page, (t) => menu.test(t), 'the menu');
      await page.keyboard.type('3');
      await page.keyboard.press('Enter');
      await liveTextBecomes(page, (t) => t === counter(100), 'a fresh record\'s medals');
      assert.equal((await liveTexts(page)).some((t) => menu.test(t)), false, 'the menu gone with the cabinet');
      await page.keyboard.type('!');
      await liveTextBecomes(page, (t) => weight.test(t), 'the reel weight\'s message');
      // The lever puts three medals in and blanks the message rows.
      await page.keyboard.type('0');
      const texts = await liveTextBecomes(page, (t) => t === counter(97), 'the medals after the bet');
      assert.equal(texts.some((t) => weight.test(t)), false, `the message blanked: ${JSON.stringify(texts)}`);
    });
  }
});

test('the toggles say whether they are on', async () => {
  await withFreshPage(browser, async (page) => {
    await openRead(page);
    const pressed = () => page.evaluate(() => Object.fromEntries(['fullscreen', 'aspect', 'mute', 'english'].map(
      (id) => [id, document.getElementById(id).getAttribute('aria-pressed')])));
    assert.deepEqual(await pressed(), { fullscreen: 'false', aspect: 'false', mute: 'false', english: 'false' });
    await page.click('#aspect');
    await page.keyboard.press('F10');
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.getElementById('fullscreen').getAttribute('aria-pressed') === 'true');
    assert.deepEqual(await pressed(), { fullscreen: 'true', aspect: 'true', mute: 'true', english: 'false' });
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.getElementById('fullscreen').getAttribute('aria-pressed') === 'false');
    await page.click('#mute');
    await page.click('#aspect');
    assert.deepEqual(await pressed(), { fullscreen: 'false', aspect: 'false', mute: 'false', english: 'false' });
  });
});

test('Tab reaches the buttons and leaves them; after a click the game still has its keys', async () => {
  await withFreshPage(browser, async (page) => {
    await openRead(page, { english: 1 });
    const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
    const reached = [];
    for (let tab = 0; tab < 12; ++tab) {
      await page.keyboard.press('Tab');
      reached.push(await focused());
    }
    for (const id of ['fullscreen', 'aspect', 'mute', 'english', 'help']) assert.ok(reached.includes(id), `${id}: ${reached}`);
    assert.ok(reached.includes('BODY'), `the focus leaves the buttons: ${reached}`);

    // A button reached by Tab takes Enter; Esc gives the game its keys back.
    while (await focused() !== 'aspect') await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    assert.equal(await page.getAttribute('#aspect', 'aria-pressed'), 'true');
    await page.keyboard.press('Escape');
    assert.equal(await focused(), 'BODY');

    // Clicked, a button gives the focus back: the menu's answer and Enter reach the game.
    await page.click('#aspect');
    assert.equal(await focused(), 'BODY');
    await page.keyboard.type('3');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => velmoPage.pass > 0);
    assert.equal(await page.getAttribute('#aspect', 'aria-pressed'), 'false', 'Enter went to the game, not the button');
    await page.keyboard.type('0');
    await liveTextBecomes(page, (t) => t === 'Coins: 97. Paid: 0.', 'the lever after a click');
  });
});
