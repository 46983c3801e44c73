// The page's CPU while it waits and while it plays: the renderer's (and the GPU process's) share
// of one core at the menu (before a key and with the sound started), waiting for the lever,
// paused, and with the three reels turning, read from /proc over a stretch of each. The renderer is the page's own Chromium, found by its profile folder.
//   node tests/web/measure_cpu.js [SECONDS]      (after scripts/web.sh build)
'use strict';
const fs = require('fs');
const { openBrowser } = require('./browser.js');

const seconds = Number(process.argv[2] || 10);
const ticksPerSecond = 100;  // the kernel's USER_HZ

function processes() {
  const all = [];
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      // Chromium's children write their arguments over their command line as one string.
      const cmdline = fs.readFileSync(`/proc/${name}/cmdline`, 'utf8').replace(/\0/g, ' ');
      all.push({ cpu: Number(fields[11]) + Number(fields[12]), cmdline });
    } catch (e) {
      // Gone meanwhile.
    }
  }
  return all;
}

// The CPU ticks so far of the browser's renderers and its GPU process: the processes that name
// the browser's profile folder, by their type.
function chromiumTicks(profile) {
  const ticks = { renderer: 0, gpu: 0 };
  for (const p of processes()) {
    if (!p.cmdline.includes(`--user-data-dir=${profile}`)) continue;
    if (p.cmdline.includes('--type=renderer')) ticks.renderer += p.cpu;
    if (p.cmdline.includes('--type=gpu-process')) ticks.gpu += p.cpu;
  }
  return ticks;
}

async function measure(browser, page, what) {
  const before = chromiumTicks(browser.profile);
  const frames0 = await page.evaluate(() => velmoPage.pictures);
  await page.waitForTimeout(seconds * 1000);
  const after = chromiumTicks(browser.profile);
  const pictures = (await page.evaluate(() => velmoPage.pictures)) - frames0;
  const share = (k) => (((after[k] - before[k]) / ticksPerSecond / seconds) * 100).toFixed(1);
  console.log(`${what}: renderer ${share('renderer')}% of a core, GPU process ${share('gpu')}%, ` +
    `${(pictures / seconds).toFixed(1)} pictures a second`);
}

(async () => {
  const browser = await openBrowser();
  try {
    const page = await browser.context.newPage();
    await page.goto(browser.base);
    await page.waitForFunction(() => velmoPage.pictures > 0);
    await page.waitForTimeout(1000);
    await measure(browser, page, 'menu, before any key');
    await page.keyboard.type('3');  // the sound starts with the first key
    await page.waitForTimeout(500);
    await measure(browser, page, 'menu, sound started');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => velmoPage.pass > 0);
    await page.waitForTimeout(500);
    await measure(browser, page, 'waiting for the lever');
    await page.keyboard.press('p');
    await page.waitForFunction(() => velmoPage.paused);
    await page.waitForTimeout(500);
    await measure(browser, page, 'paused');
    await page.keyboard.press('p');
    await page.keyboard.type('0');  // the lever: all three reels turn until stopped
    await page.waitForTimeout(500);
    await measure(browser, page, 'reels turning');
  } finally {
    await browser.close();
  }
})();
