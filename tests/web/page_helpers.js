// What the tests do in the page: start it with settings, wait for a session's end and read the
// program's files, the saved record and the canvas.
'use strict';

function pageUrl(base, settings = {}) {
  const params = new URLSearchParams();
  for (const [name, value] of Object.entries(settings)) params.set(name, String(value));
  const query = params.toString();
  return query ? `${base}?${query}` : base;
}

function scriptUrl(script) {
  return `data:text/plain;base64,${Buffer.from(script).toString('base64')}`;
}

// A new page of the browser with no saved record, as a first run has it; closed by `use`'s end.
async function withFreshPage(browser, use) {
  const page = await browser.context.newPage();
  try {
    await page.goto(`${browser.base}page.css`);
    await page.evaluate(() => Promise.all(['velmorantix', 'velmorantix-set-up'].map(
      (name) => new Promise((resolve, reject) => {
        const req = indexedDB.deleteDatabase(name);
        req.onsuccess = resolve;
        req.onerror = () => reject(req.error);
      }))));
    return await use(page);
  } finally {
    await page.close();
  }
}

// Waits until the page has seen `count` session ends (or an error) and returns them.
async function sessionEnds(page, count = 1, timeout = 120000) {
  await page.waitForFunction((n) => velmoPage.error || velmoPage.ended.length >= n, count,
    { timeout, polling: 50 });
  const { ended, error } = await page.evaluate(() => ({ ended: velmoPage.ended, error: velmoPage.error }));
  if (error) throw new Error(error);
  return ended;
}

async function readProgramFile(page, file) {
  return page.evaluate((f) => velmoPage.module.FS.readFile(f, { encoding: 'utf8' }), file);
}

// The page's record as IndexedDB holds it once every save has completed: name to bytes.
async function savedRecord(page) {
  const files = await page.evaluate(async () => {
    await velmoPage.saving;
    const db = await RecordStore.open(velmoPage.database);
    const record = await RecordStore.load(db);
    db.close();
    const out = {};
    for (const [name, bytes] of Object.entries(record)) out[name] = Array.from(bytes);
    return out;
  });
  const record = {};
  for (const [name, bytes] of Object.entries(files)) record[name] = Buffer.from(bytes);
  return record;
}

// The game's picture (the canvas shows it scaled) against a PNG (bytes), compared in the page: how many differ, and the
// box around them ({ count: -1 } when the sizes differ).
async function canvasDifference(page, png) {
  return page.evaluate(async (base64) => {
    const picture = new Image();
    picture.src = `data:image/png;base64,${base64}`;
    await picture.decode();
    const other = document.createElement('canvas');
    other.width = picture.width;
    other.height = picture.height;
    const ctx = other.getContext('2d');
    ctx.drawImage(picture, 0, 0);
    const screen = velmoPage.picture;
    if (picture.width !== screen.width || picture.height !== screen.height) return { count: -1 };
    const want = ctx.getImageData(0, 0, other.width, other.height).data;
    const got = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    const box = { count: 0, top: Infinity, bottom: -1, left: Infinity, right: -1 };
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] === got[i] && want[i + 1] === got[i + 1] && want[i + 2] === got[i + 2]) continue;
      const x = (i / 4) % screen.width;
      const y = Math.floor(i / 4 / screen.width);
      box.count += 1;
      box.top = Math.min(box.top, y);
      box.bottom = Math.max(box.bottom, y);
      box.left = Math.min(box.left, x);
      box.right = Math.max(box.right, x);
    }
    return box;
  }, png.toString('base64'));
}

// The count of pixels that differ.
async function canvasDiffersFrom(page, png) {
  return (await canvasDifference(page, png)).count;
}

// Waits (up to `timeout` ms) until `accept` takes the canvas's difference from the PNG, and
// gives the last difference seen.
async function canvasBecomes(page, png, accept = (d) => d.count === 0, timeout = 5000) {
  const until = Date.now() + timeout;
  let difference;
  do {
    difference = await canvasDifference(page, png);
    if (accept(difference)) return difference;
    await page.evaluate(() => new Promise(requestAnimationFrame));
  } while (Date.now() < until);
  return difference;
}

// Waits until the main loop has read its key for a later pass than now, `passes` on.
async function passesGo(page, passes) {
  const from = await page.evaluate(() => velmoPage.pass);
  await page.waitForFunction((n) => velmoPage.pass >= n, from + passes, { timeout: 30000, polling: 20 });
}

// The program's saved record as its file system has it: a save replaces the file by a new one,
// so its node changes at every save (null before the first).
async function recordNode(page) {
  return page.evaluate(() => {
    try {
      return velmoPage.module.FS.stat('/velmorantix/VELCOIN.DAT').ino;
    } catch (e) {
      return null;
    }
  });
}

// One game: the lever, then the three stops, each after the reels have turned a while, and the
// save that follows its payout, however many passes the payout takes; `press` gives one key.
async function playGame(page, press) {
  const before = await recordNode(page);
  await press('0');
  for (const stop of ['1', '2', '3']) {
    await passesGo(page, 12);
    await press(stop);
  }
  await page.waitForFunction((node) => {
    try {
      return velmoPage.module.FS.stat('/velmorantix/VELCOIN.DAT').ino !== node;
    } catch (e) {
      return false;
    }
  }, before, { timeout: 30000, polling: 20 });
}

// The player's machine switched on with a trace (type 3 answered at the menu).
async function switchOn(page, base) {
  await page.goto(pageUrl(base, { trace: 1 }));
  await page.waitForFunction(() => velmoPage.pictures > 0);
  await page.keyboard.type('3');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => velmoPage.pass > 0);
}

function medalsOf(record) {
  return Number(record['VELCOIN.DAT'].toString('latin1').trim().split(/\s+/)[0]);
}

function gameLines(trace) {
  return trace.split('\n').filter((line) => line.includes('"game"')).map((line) => JSON.parse(line));
}

module.exports = {
  passesGo, playGame, switchOn, medalsOf, gameLines,
  withFreshPage, pageUrl, scriptUrl, sessionEnds, readProgramFile, savedRecord, canvasDifference,
  canvasDiffersFrom, canvasBecomes,
};
