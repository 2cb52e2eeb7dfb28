#!/usr/bin/env node
// web_figures.js -- the page's figures, in Debian's Chromium headless:
// what it downloads (all but the SoundFont), how long from the page's load
// to the title, and the game's work in each refresh while walking the town.
//
// Usage: web_figures.js SITE NODE_MODULES [RUNS]
// Prints "name value" lines: download_bytes, download_files, title_ms (the
// median of RUNS loads into a fresh browser profile, default 5),
// walk_frames, walk_work_median_ms, walk_work_p95_ms, walk_work_max_ms.
'use strict';

const path = require('path');
const h = require(path.join(__dirname, '..', 'tests', 'browser', 'harness'));

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

// From navigation to the title's first picture: the module, the pack and the
// saves are in and the logo starts to fade in. Every byte the page fetched
// is counted, the synthesizer's too once the first key asked for it.
async function loadOnce(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1100 } });
  const page = await h.openPage(context);
  const sizes = new Map();
  page.on('response', async (response) => {
    try {
      sizes.set(new URL(response.url()).pathname, (await response.body()).length);
    } catch (e) {
      // a response without a body (a redirect): nothing to count
    }
  });
  await page.goto(url + 'index.html?trace');
  await page.waitForFunction(() => {
    try {
      return / fade in\n/.test(Module.FS.readFile(Module.ravmelTraceFile, { encoding: 'utf8' }));
    } catch (e) {
      return false;
    }
  }, null, { polling: 5, timeout: 60000 });
  const titleMs = await page.evaluate(() => performance.now());
  return { context, page, sizes, titleMs };
}

async function walkWork(page) {
  await page.keyboard.press('Space');
  await h.waitEvents(page, /^key 57 up$/, 1, 20000);
  for (let i = 0; i < 20 && !h.events(await h.readTrace(page)).includes('key 28 down'); ++i) {
    await page.keyboard.press('Enter');
    await page.waitForTimeout(500);
  }
  await h.waitEvents(page, /^key 28 up$/, 1, 30000);
  for (let i = 0; i < 20 && !h.events(await h.readTrace(page)).includes('music start t.mid'); ++i) {
    await page.keyboard.press('Space');
    await page.waitForTimeout(1000);
  }
  await page.waitForTimeout(2500); // the town's fade in
  const from = await page.evaluate(() => Module.ravmelFrameWork.length);
  for (let round = 0; round < 4; ++round) {
    for (const key of ['ArrowUp', 'ArrowDown']) {
      await page.keyboard.down(key);
      await page.waitForTimeout(1500);
      await page.keyboard.up(key);
    }
  }
  return page.evaluate((start) => Module.ravmelFrameWork.slice(start), from);
}

async function main() {
  const [site, nodeModules, runsText] = process.argv.slice(2);
  if (!nodeModules) {
    console.error('usage: web_figures.js SITE NODE_MODULES [RUNS]');
    return 2;
  }
  const runs = Number(runsText || 5);
  const server = await h.serve(path.resolve(site));
  const browser = await h.launch(path.resolve(nodeModules));
  try {
    const titles = [];
    let last = null;
    for (let run = 0; run < runs; ++run) {
      if (last) await last.context.close();
      last = await loadOnce(browser, server.url);
      titles.push(last.titleMs);
    }
    const work = await walkWork(last.page);
    await last.page.waitForFunction(() => Module.ravmelMusic.synth || Module.ravmelMusic.failed, null,
                                    { timeout: 30000 });
    let bytes = 0, files = 0;
    for (const [name, size] of last.sizes) {
      if (name.endsWith('.sf2')) continue;
      bytes += size;
      ++files;
      console.log('file ' + name + ' ' + size);
    }
    console.log('download_bytes ' + bytes);
    console.log('download_files ' + files);
    console.log('title_ms ' + median(titles).toFixed(0));
    console.log('title_ms_all ' + titles.map((t) => t.toFixed(0)).join(','));
    console.log('walk_frames ' + work.length);
    console.log('walk_work_median_ms ' + median(work).toFixed(3));
    console.log('walk_work_p95_ms ' + quantile(work, 0.95).toFixed(3));
    console.log('walk_work_max_ms ' + Math.max(...work).toFixed(3));
    await last.context.close();
  } finally {
    await browser.close();
    server.stop();
  }
  return 0;
}

main().then((code) => process.exit(code), (e) => {
  console.error(e);
  process.exit(1);
});
