// What the address asks for: a setting the page cannot use is ignored with a notice that says
// what it takes and what the game uses, and the player's game plays on; a set-up script that
// cannot be played says why, with the script's line and what is wrong with it as the headless
// program says it, and a key then switches the machine on without it.
'use strict';
const assert = require('node:assert/strict');
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { test, before, after } = require('node:test');
const { openBrowser } = require('./browser.js');
const { withFreshPage, pageUrl, scriptUrl } = require('./page_helpers.js');

const program = process.env.VELMO_BIN || path.join(__dirname, '../../build/velmorantix');

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser.close(); });

// The menu answered: the machine plays, after the sessions `ended` before.
async function playsOn(page, ended = []) {
  await page.keyboard.type('3');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => velmoPage.pass > 0);
  assert.deepEqual(await page.evaluate(() => velmoPage.ended), ended);
}

const ignoredSettings = [
  [{ volume: 'loud' }, 'volume=loud ignored: volume must be a whole number from 0 to 100; using 50.'],
  [{ volume: '101' }, 'volume=101 ignored: volume must be a whole number from 0 to 100; using 50.'],
  [{ volume: '' }, 'volume= ignored: volume must be a whole number from 0 to 100; using 50.'],
  [{ english: 'yes' }, 'english=yes ignored: english must be 1 or 0.'],
  [{ aspect: 'on' }, 'aspect=on ignored: aspect must be 1 or 0.'],
  [{ volume: 'loud', english: '2' },
    'english=2 ignored: english must be 1 or 0. volume=loud ignored: volume must be a whole number from 0 to 100; using 50.'],
];

for (const [settings, notice] of ignoredSettings) {
  test(`a bad setting in the address is ignored with a notice: ${new URLSearchParams(settings)}`, async () => {
    await withFreshPage(browser, async (page) => {
      await page.goto(pageUrl(browser.base, settings));
      await page.waitForFunction(() => velmoPage.pictures > 0 && velmoPage.ignored.length > 0);
      await page.waitForFunction((n) => velmoPage.ignored.length >= n, notice.split('ignored').length - 1);
      assert.ok(await page.isVisible('#ignored'));
      assert.equal(await page.textContent('#ignored'), notice);
      assert.equal(await page.isVisible('#message'), false, 'nothing refused');
      await playsOn(page);
      assert.equal(await page.isVisible('#ignored'), false, 'the first key puts the notice away');
    });
  });
}

test('good settings in the address give no notice', async () => {
  await withFreshPage(browser, async (page) => {
    await page.goto(pageUrl(browser.base, { volume: 30, english: 0, aspect: 1 }));
    await page.waitForFunction(() => velmoPage.pictures > 0);
    assert.deepEqual(await page.evaluate(() => velmoPage.ignored), []);
    assert.equal(await page.isVisible('#ignored'), false);
    await playsOn(page);
  });
});

// What the headless program says of a script (its error output, without the program's name
// and the script's path).
function headlessSays(script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmo-bad-script-'));
  try {
    const file = path.join(dir, 'script.txt');
    fs.writeFileSync(file, script);
    const run = spawnSync(program, ['--headless', '--script', file, '--data-dir', path.join(dir, 'data')],
      { encoding: 'utf8' });
    assert.notEqual(run.status, 0);
    return run.stderr.trim().replace(`velmorantix: ${file}: `, '');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const badScripts = [
  ['an unknown line', 'line 3\nbogus 5\n'],
  ['a key without its pass', 'line 3\nkey x 0\n'],
];

for (const [what, script] of badScripts) {
  test(`a set-up script with ${what} says its line and why, and a key plays without it`, async () => {
    const reason = headlessSays(script);
    assert.match(reason, /^script line 2: /);
    await withFreshPage(browser, async (page) => {
      await page.goto(pageUrl(browser.base, { script: scriptUrl(script), clock: '12:00:00.00' }));
      await page.waitForFunction(() => velmoPage.ended.length > 0);
      assert.deepEqual(await page.evaluate(() => velmoPage.ended), ['cannotStart']);
      assert.equal(await page.textContent('#message'), `The set-up cannot be played. ${reason}`);
      assert.match(await page.textContent('#status'), /Press a key to switch the machine on without it/);
      await page.keyboard.type(' ');
      await page.waitForFunction(() => velmoPage.pictures > 0);
      assert.equal(await page.isVisible('#message'), false, 'switched on, the page says nothing more');
      await playsOn(page, ['cannotStart']);
    });
  });
}

test('a set-up script the page cannot fetch says so with the server\'s answer', async () => {
  await withFreshPage(browser, async (page) => {
    await page.goto(pageUrl(browser.base, { script: `${browser.base}no-such-script.txt` }));
    await page.waitForFunction(() => velmoPage.error);
    assert.match(await page.textContent('#message'),
      /^The set-up script http:\/\/\S+\/no-such-script\.txt cannot be read: the server answers 404/);
  });
});
