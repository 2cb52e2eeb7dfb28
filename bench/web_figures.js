#!/usr/bin/env node
// web_figures.js -- the page's figures, in Debian's Chromium headless:
// what it downloads before the first key and with the SoundFont, how long
// from the page's load to the title on a first visit and on a second one
// (from the offline copy), the module's size, and the game's work in each
// refresh while walking the town.
//
// Usage: web_figures.js SITE NODE_MODULES [RUNS]
// Prints "name value" lines: first_key_bytes, first_key_files (what the
// server sent until the title stood and the offline copy was complete,
// before any key), soundfont_bytes, soundfont_files (everything once the
// music played: the synthesizer and the SoundFont joined), title_ms (the
// median of RUNS loads into a fresh browser profile, default 5),
// cached_title_ms (the median of RUNS loads of the same page again, its files
// from the offline copy), cached_bytes (what the server sent for those),
// module_bytes (ravmel.wasm), module_gz_bytes (ravmel.wasm.gz, as fetched), walk_frames, walk_work_median_ms, _p95_ms,
// _p99_ms, _max_ms,
// walk_frames_over_2ms, walk_work_top (the ten longest); the same for
// control_ (a page doing only a fixed piece of work at every refresh, as
// long as the game's median, timed the same way: what the machine and the
// browser alone give); and, where /proc shows them, walk_thread_cpu_ms and
// walk_thread_wait_ms, control_thread_: the processor time of the page's
// thread during the walk, and its time runnable but waiting for a processor;
// walk_memory_mib, the module's memory after the walk.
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
  const titleMs = await titleTime(page, url);
  if (!(await page.evaluate(() => crossOriginIsolated))) throw new Error('the page is not cross-origin isolated');
  return { context, page, titleMs };
}

async function titleTime(page, url) {
  await page.goto(url + 'index.html?trace');
  await page.waitForFunction(() => {
    try {
      return / fade in\n/.test(Module.FS.readFile(Module.ravmelTraceFile, { encoding: 'utf8' }));
    } catch (e) {
      return false;
    }
  }, null, { polling: 5, timeout: 60000 });
  return page.evaluate(() => performance.now());
}

// Until the service worker controls the page and its cache holds the build.
async function offlineCopyDone(page) {
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!(registration && registration.active && registration.active.state === 'activated' &&
              navigator.serviceWorker.controller);
  }, null, { polling: 50, timeout: 60000 });
}

// The files the server sent, as logged ("PATH BYTES" lines), and their bytes.
function sent(log) {
  const sizes = new Map();
  for (const line of fs.readFileSync(log, 'utf8').split('\n').filter(Boolean)) {
    const [name, size] = line.split(' ');
    sizes.set(name, (sizes.get(name) || 0) + Number(size));
  }
  let bytes = 0;
  for (const size of sizes.values()) bytes += size;
  return { sizes, bytes };
}

// The main threads of the browser's renderers (a renderer's main thread has
// its process's id): processor time and time waiting on a run queue, ns,
// from /proc's schedstat. Empty where there is no /proc.
function descendants(root) {
  const children = new Map();
  let names = [];
  try {
    names = fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n));
  } catch (e) {
    return [];
  }
  for (const name of names) {
    try {
      const stat = fs.readFileSync('/proc/' + name + '/stat', 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch (e) {
      // gone meanwhile
    }
  }
  const found = [], stack = [root];
  while (stack.length) for (const child of children.get(stack.pop()) || []) {
    stack.push(child);
    found.push(child);
  }
  return found;
}

function rendererThreads() {
  const threads = new Map();
  for (const pid of descendants(process.pid)) {
    try {
      if (!fs.readFileSync('/proc/' + pid + '/cmdline', 'latin1').includes('--type=renderer')) continue;
      const [cpu, wait] = fs.readFileSync('/proc/' + pid + '/task/' + pid + '/schedstat', 'utf8').split(' ');
      threads.set(pid, { cpu: Number(cpu), wait: Number(wait) });
    } catch (e) {
      // gone meanwhile
    }
  }
  return threads;
}

// The page's thread between two readings: the renderer that ran the most.
function threadTimes(before, after) {
  let best = null;
  for (const [pid, now] of after) {
    const then = before.get(pid) || { cpu: 0, wait: 0 };
    const times = { cpu: (now.cpu - then.cpu) / 1e6, wait: (now.wait - then.wait) / 1e6 };
    if (!best || times.cpu > best.cpu) best = times;
  }
  return best;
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
  const before = rendererThreads();
  for (let round = 0; round < 4; ++round) {
    for (const key of ['ArrowUp', 'ArrowDown']) {
      await page.keyboard.down(key);
      await page.waitForTimeout(1500);
      await page.keyboard.up(key);
    }
  }
  const work = await page.evaluate((start) => Module.ravmelFrameWork.slice(start), from);
  const memory = await page.evaluate(() => Module.HEAPU8.length);
  return { work, thread: threadTimes(before, rendererThreads()), memory };
}

// The control: a page of the same size with a 640x480 canvas that at every
// 60 Hz boundary (a timer, as the game's) does a fixed piece of work, a
// loop of arithmetic calibrated to last `workMs`, and hands 16 rows to the
// canvas; the same count of refreshes as the walk, each timed as the
// game's is. Its long refreshes are not the work's: they are time the
// thread did not run.
async function controlWork(browser, url, frames, workMs) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1100 } });
  const page = await context.newPage();
  await page.goto(url + 'test/control.html');
  const before = rendererThreads();
  const work = await page.evaluate(async ([frames, workMs]) => {
    const canvas = document.getElementById('screen');
    const screen2d = canvas.getContext('2d', { alpha: false });
    const pixels = new Uint32Array(640 * 480);
    const image = new ImageData(new Uint8ClampedArray(pixels.buffer), 640, 480);
    let sink = 0;
    const spin = (n) => {
      let x = sink;
      for (let i = 0; i < n; ++i) x = (Math.imul(x, 1103515245) + 12345) | 0;
      sink = x;
    };
    const band = (k) => {
      const row = (k * 16) % 480;
      pixels.fill(0xFF000000 | (k & 0xFFFFFF), row * 640, (row + 16) * 640);
      screen2d.putImageData(image, 0, 0, 0, row, 640, 16);
    };
    // Iterations per ms and the band's cost: the quickest of several timings.
    let perMs = 0, bandMs = Infinity;
    for (let i = 0; i < 9; ++i) {
      const t0 = performance.now();
      spin(2e6);
      const t1 = performance.now();
      band(i);
      perMs = Math.max(perMs, 2e6 / (t1 - t0));
      bandMs = Math.min(bandMs, performance.now() - t1);
    }
    const iterations = Math.round(perMs * Math.max(0, workMs - bandMs));
    const frameMs = 1000 / 60, start = performance.now(), times = [];
    for (let k = 1; times.length < frames; ++k) {
      await new Promise((wake) => setTimeout(wake, Math.max(0, start + k * frameMs - performance.now())));
      const t0 = performance.now();
      spin(iterations);
      band(k);
      times.push(performance.now() - t0);
    }
    return times;
  }, [frames, workMs]);
  const thread = threadTimes(before, rendererThreads());
  await context.close();
  return { work, thread };
}

function printFigures(prefix, { work, thread }) {
  console.log(prefix + '_frames ' + work.length);
  console.log(prefix + '_work_median_ms ' + median(work).toFixed(3));
  console.log(prefix + '_work_p95_ms ' + quantile(work, 0.95).toFixed(3));
  console.log(prefix + '_work_p99_ms ' + quantile(work, 0.99).toFixed(3));
  console.log(prefix + '_work_max_ms ' + Math.max(...work).toFixed(3));
  console.log(prefix + '_frames_over_2ms ' + work.filter((w) => w > 2).length);
  console.log(prefix + '_frames_over_2ms_at ' + work.map((w, i) => (w > 2 ? i : -1)).filter((i) => i >= 0).join(','));
  console.log(prefix + '_work_top ' + [...work].sort((a, b) => b - a).slice(0, 10).map((w) => w.toFixed(1)).join(','));
  if (thread) {
    console.log(prefix + '_thread_cpu_ms ' + thread.cpu.toFixed(0));
    console.log(prefix + '_thread_wait_ms ' + thread.wait.toFixed(0));
  }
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
  // Served cross-origin isolated, so that performance.now() is not in steps
  // of 0.1 ms; the control page beside the site.
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'ravmel-web-'));
  const log = path.join(scratch, 'sent.log');
  fs.writeFileSync(path.join(scratch, 'control.html'),
                   '<!DOCTYPE html><canvas id="screen" width="640" height="480"></canvas>\n');
  const server = await h.serve(path.resolve(site), scratch, log, true);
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
    // The first visit before any key: the title stands and the offline copy is made.
    await offlineCopyDone(last.page);
    const firstKey = sent(log);
    // Second visits of the same page: its files from the offline copy.
    fs.writeFileSync(log, '');
    const cached = [];
    for (let run = 0; run < runs; ++run) cached.push(await titleTime(last.page, server.url));
    const cachedBytes = sent(log).bytes;
    fs.writeFileSync(log, '');
    const walk = await walkWork(last.page);
    await last.page.waitForFunction(() => Module.ravmelMusic.synth || Module.ravmelMusic.failed, null,
                                    { timeout: 30000 });
    await last.page.waitForFunction(() => !!Module.ravmelMusic.synth, null, { timeout: 30000 });
    const all = sent(log);
    for (const [name, size] of firstKey.sizes) console.log('file ' + name + ' ' + size);
    for (const [name, size] of all.sizes) console.log('at_first_key ' + name + ' ' + size);
    console.log('first_key_bytes ' + firstKey.bytes);
    console.log('first_key_files ' + firstKey.sizes.size);
    console.log('soundfont_bytes ' + (firstKey.bytes + all.bytes));
    console.log('soundfont_files ' + (firstKey.sizes.size + all.sizes.size));
    console.log('title_ms ' + median(titles).toFixed(0));
    console.log('title_ms_all ' + titles.map((t) => t.toFixed(0)).join(','));
    console.log('cached_title_ms ' + median(cached).toFixed(0));
    console.log('cached_title_ms_all ' + cached.map((t) => t.toFixed(0)).join(','));
    console.log('cached_bytes ' + cachedBytes);
    console.log('module_bytes ' + fs.statSync(path.join(site, 'ravmel.wasm')).size);
    console.log('module_gz_bytes ' + fs.statSync(path.join(site, 'ravmel.wasm.gz')).size);
    printFigures('walk', walk);
    console.log('walk_memory_mib ' + (walk.memory / 1048576).toFixed(0));
    await last.context.close();
    printFigures('control', await controlWork(browser, server.url, walk.work.length, median(walk.work)));
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  return 0;
}

main().then((code) => process.exit(code), (e) => {
  console.error(e);
  process.exit(1);
});
