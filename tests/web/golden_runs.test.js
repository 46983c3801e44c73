// The golden runs of the headless program (tests/golden/runs) played in the page: from the same
// saved record, with the same script and clock, each gives the kept trace, VELCOIN.DAT and
// VELMO1.DAT byte for byte, and ends as the program did.
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { test, before, after } = require('node:test');
const { openBrowser, root } = require('./browser.js');
const { pageUrl, scriptUrl, sessionEnds, readProgramFile, savedRecord } = require('./page_helpers.js');

const runsFolder = path.join(root, 'tests/golden/runs');
const kRecordFiles = ['VELCOIN.DAT', 'VELMO1.DAT'];

// The headless runs and what they need: their script, clock, pass limit and first record.
function headlessRuns() {
  return fs.readdirSync(runsFolder).sort().flatMap((name) => {
    const folder = path.join(runsFolder, name);
    const args = fs.readFileSync(path.join(folder, 'args'), 'utf8').trim().split(/\s+/);
    if (args[0] !== '--headless') return [];
    const option = (flag) => (args.includes(flag) ? args[args.indexOf(flag) + 1] : undefined);
    const read = (file) => (fs.existsSync(file) ? fs.readFileSync(file) : null);
    return [{
      name,
      script: fs.readFileSync(path.join(folder, 'script'), 'utf8'),
      clock: option('--clock'),
      maxPasses: option('--max-passes'),
      english: args.includes('--english'),
      record: read(path.join(folder, 'VELCOIN.DAT')),
      expected: {
        trace: fs.readFileSync(path.join(folder, 'expected/trace.jsonl'), 'utf8'),
        status: Number(fs.readFileSync(path.join(folder, 'expected/status'), 'utf8')),
        files: Object.fromEntries(kRecordFiles.map((f) => [f, read(path.join(folder, 'expected', f))])),
      },
    }];
  });
}

// Opens the page's origin with the set-up record holding `record` as VELCOIN.DAT (none: empty).
async function setUpRecord(page, base, record) {
  await page.goto(`${base}page.css`);
  await page.addScriptTag({ url: `${base}record-store.js` });
  await page.evaluate(async (bytes) => {
    await new Promise((resolve, reject) => {
      const req = indexedDB.deleteDatabase(RecordStore.kSetUp);
      req.onsuccess = resolve;
      req.onerror = () => reject(req.error);
    });
    const db = await RecordStore.open(RecordStore.kSetUp);
    if (bytes) await RecordStore.save(db, { 'VELCOIN.DAT': new Uint8Array(bytes) });
    db.close();
  }, record ? Array.from(record) : null);
}

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser.close(); });

const runs = headlessRuns();
test('the golden runs are there', () => assert.ok(runs.length >= 10, `${runs.length} runs`));

for (const run of runs) {
  test(`golden run ${run.name} plays the same in the page`, async () => {
    const page = await browser.context.newPage();
    try {
      await setUpRecord(page, browser.base, run.record);
      const settings = { script: scriptUrl(run.script), clock: run.clock, trace: 1, unpaced: 1 };
      if (run.maxPasses) settings.maxPasses = run.maxPasses;
      if (run.english) settings.english = 1;
      await page.goto(pageUrl(browser.base, settings));
      const [end] = await sessionEnds(page);
      assert.equal(end === 'fault' ? 1 : 0, run.expected.status, `ended by ${end}`);
      assert.equal(await readProgramFile(page, '/trace.txt'), run.expected.trace);
      const record = await savedRecord(page);
      for (const name of kRecordFiles) {
        const want = run.expected.files[name];
        assert.equal(record[name] ? record[name].toString('latin1') : null,
          want ? want.toString('latin1') : null, name);
      }
    } finally {
      await page.close();
    }
  });
}
