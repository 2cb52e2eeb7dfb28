#!/usr/bin/env node
// web_figures.js -- the page's figures, in Debian's Chromium headless:
// what it downloads (all but the SoundFont), how long from the page's load
// to the title, and the game's work in each refresh while walking the town.
//
// Usage: web_figures.js SITE NODE_MODULES [RUNS]
// Prints "name value" lines: download_bytes, download_files, title_ms (the
// median of RUNS loads into a fresh browser profile, default 5),
// walk_frames, walk_work_median_ms, _p95_ms, _p99_ms, _max_ms,
// walk_frames_over_2ms, walk_work_top (the ten longest).
'use strict';

const fs = require('fs');
const os = require('os');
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
// saves are in and the logo starts to fade in.
async function loadOnce(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1100 } });
  const page = await h.openPage(context);
  await page.goto(url + 'index.html?trace');
  await page.waitForFunction(() => {
    try {
      return / fade in\n/.test(Module.FS.readFile(Module.ravmelTraceFile, { encoding: 'utf8' }));
    } catch (e) {
      return false;
    }
  }, null, { polling: 5, timeout: 60000 });
  const titleMs = await page.evaluate(() => performance.now());
  return { context, page, titleMs };
}

// The title, a new game and the opening's page by keys, then the town
// walked up and down: the game's work in each refresh meanwhile.
async function walkWork(page) {
  await h.pressUntilSeen(page, 'Space', 57);
  await h.waitEvents(page, /^key 57 up$/, 1, 20000);
  await h.pressUntilSeen(page, 'Enter', 28);
  await h.waitEvents(page, /^key 28 up$/, 1, 30000);
  await h.pressUntilSeen(page, 'Space', 57);
  await h.waitEvents(page, /^music start t\.mid$/, 1, 20000);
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
  // Every byte the server sent, the synthesizer's too once the first key
  // asked for it (its worklet's fetches are not the page's to see).
  const log = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'ravmel-web-')), 'sent.log');
  const server = await h.serve(path.resolve(site), null, log);
  const browser = await h.launch(path.resolve(nodeModules));
  try {
    const titles = [];
    let last = null;
    for (let run = 0; run < runs; ++run) {
      if (last) await last.context.close();
      fs.writeFileSync(log, '');
      last = await loadOnce(browser, server.url);
      titles.push(last.titleMs);
    }
    const work = await walkWork(last.page);
    await last.page.waitForFunction(() => Module.ravmelMusic.synth || Module.ravmelMusic.failed, null,
                                    { timeout: 30000 });
    const sizes = new Map();
    for (const line of fs.readFileSync(log, 'utf8').split('\n').filter(Boolean)) {
      const [name, size] = line.split(' ');
      sizes.set(name, Number(size));
    }
    let bytes = 0, files = 0;
    for (const [name, size] of sizes) {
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
    console.log('walk_work_p99_ms ' + quantile(work, 0.99).toFixed(3));
    console.log('walk_work_max_ms ' + Math.max(...work).toFixed(3));
    console.log('walk_frames_over_2ms ' + work.filter((w) => w > 2).length);
    console.log('walk_frames_over_2ms_at ' + work.map((w, i) => (w > 2 ? i : -1)).filter((i) => i >= 0).join(','));
    console.log('walk_work_top ' + [...work].sort((a, b) => b - a).slice(0, 10).map((w) => w.toFixed(1)).join(','));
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
