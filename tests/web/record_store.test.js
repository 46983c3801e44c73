// The record in IndexedDB: a save replaces both files together, and a save that fails leaves the
// record before it whole.
'use strict';
const assert = require('node:assert/strict');
const { test, before, after } = require('node:test');
const { openBrowser } = require('./browser.js');
const { withFreshPage } = require('./page_helpers.js');

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser.close(); });

// Runs `steps` in a page of the page's origin with the record store loaded, on an empty record.
async function inStore(steps) {
  return withFreshPage(browser, async (page) => {
    await page.addScriptTag({ url: `${browser.base}record-store.js` });
    return page.evaluate(steps);
  });
}

test('a save replaces both files together', async () => {
  const result = await inStore(async () => {
    const bytes = (text) => new TextEncoder().encode(text);
    const text = (files) => Object.fromEntries(
      Object.entries(files).map(([name, b]) => [name, new TextDecoder().decode(b)]));
    const db = await RecordStore.open();
    const empty = await RecordStore.load(db);
    await RecordStore.save(db, { 'VELCOIN.DAT': bytes(' 100 \r\n'), 'VELMO1.DAT': bytes('') });
    await RecordStore.save(db, { 'VELCOIN.DAT': bytes(' 97 \r\n'), 'VELMO1.DAT': bytes('  12 777\r\n') });
    return { empty, last: text(await RecordStore.load(db)) };
  });
  assert.deepEqual(result.empty, {});
  assert.deepEqual(result.last, { 'VELCOIN.DAT': ' 97 \r\n', 'VELMO1.DAT': '  12 777\r\n' });
});

test('a save that fails leaves the record before it whole', async () => {
  const result = await inStore(async () => {
    const bytes = (text) => new TextEncoder().encode(text);
    const db = await RecordStore.open();
    await RecordStore.save(db, { 'VELCOIN.DAT': bytes(' 100 \r\n'), 'VELMO1.DAT': bytes('') });
    let failed = false;
    try {
      // A bonus log that cannot be stored: the transaction fails before anything is written.
      await RecordStore.save(db, { 'VELCOIN.DAT': bytes(' 5 \r\n'), 'VELMO1.DAT': () => {} });
    } catch (e) {
      failed = true;
    }
    const files = await RecordStore.load(db);
    return { failed, coins: new TextDecoder().decode(files['VELCOIN.DAT']), names: Object.keys(files).sort() };
  });
  assert.equal(result.failed, true);
  assert.equal(result.coins, ' 100 \r\n');
  assert.deepEqual(result.names, ['VELCOIN.DAT', 'VELMO1.DAT']);
});

// A browser whose storage is full throws from put: the save is refused with the reason the page
// shows, and the record before it stays.
test('a put that throws QuotaExceededError is refused with its reason', async () => {
  const result = await inStore(async () => {
    const bytes = (text) => new TextEncoder().encode(text);
    const db = await RecordStore.open();
    await RecordStore.save(db, { 'VELCOIN.DAT': bytes(' 100 \r\n'), 'VELMO1.DAT': bytes('') });
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = () => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
    let problem = null;
    try {
      await RecordStore.save(db, { 'VELCOIN.DAT': bytes(' 5 \r\n'), 'VELMO1.DAT': bytes('') });
    } catch (e) {
      problem = RecordStore.problemOf(e);
    }
    IDBObjectStore.prototype.put = put;
    const files = await RecordStore.load(db);
    return { problem, coins: new TextDecoder().decode(files['VELCOIN.DAT']) };
  });
  assert.deepEqual(result.problem,
    { kind: 'full', reason: "the browser's storage for this page is full (QuotaExceededError)" });
  assert.equal(result.coins, ' 100 \r\n');
});
