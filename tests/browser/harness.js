// harness.js -- what the browser test and the web figures share: the site
// served on 127.0.0.1, Debian's Chromium driven headless by playwright-core,
// the game's event trace read from the page, headless reference runs, PNGs.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const SOURCE = path.resolve(__dirname, '..', '..');

// The browser: a setting first, else the first Chromium on PATH.
function findChromium() {
  const chosen = process.env.RAVMEL_CHROMIUM;
  if (chosen) return fs.existsSync(chosen) ? chosen : null;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const file = path.join(dir, name);
      if (dir && fs.existsSync(file)) return file;
    }
  }
  return null;
}

// Serves the site, and `also` (a directory, under /test/, or PREFIX=DIR, or a
// list of such) beside it, logging every file
// sent to `log` if given, cross-origin isolated if `isolated` (finer clocks);
// resolves with the address once the server listens.
function serve(site, also, log, isolated) {
  const args = [path.join(SOURCE, 'tools', 'serve_web.py'), site, '--port', '0'];
  for (const extra of [].concat(also || [])) args.push('--also', extra.includes('=') ? extra : 'test=' + extra);
  if (log) args.push('--log', log);
  if (isolated) args.push('--isolated');
  const server = childProcess.spawn('python3', args, { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(out);
      if (found) resolve({ url: found[0], stop: () => server.kill() });
    });
    server.on('exit', (code) => reject(new Error('the server ended (' + code + '): ' + out)));
  });
}

// Chromium without the background traffic a closed network refuses.
async function launch(nodeModules) {
  const { chromium } = require(path.join(nodeModules, 'playwright-core'));
  return chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

// A page that keeps its console for the report and may get test hooks
// (run by the page before the game starts, with the module's file system).
async function openPage(context, beforeGame) {
  const page = await context.newPage();
  page.log = [];
  page.on('console', (m) => page.log.push(m.type() + ': ' + m.text()));
  page.on('pageerror', (e) => page.log.push('page error: ' + e.message));
  if (beforeGame)
    await page.addInitScript('window.ravmelTestHooks = { beforeGame: ' + beforeGame.toString() + ' };');
  return page;
}

// The trace so far; the page keeps the last one read, for a failure's report.
async function readTrace(page) {
  page.lastTrace = await page.evaluate(() => {
    try {
      return Module.FS.readFile(Module.ravmelTraceFile, { encoding: 'utf8' });
    } catch (e) {
      return '';
    }
  });
  return page.lastTrace;
}

// The trace's events without the clock, presents left out.
function events(trace) {
  return trace.split('\n').map((l) => l.replace(/^\d+ /, '')).filter((l) => l && l !== 'present');
}

async function waitFor(what, test, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Waits until the trace holds `count` events matching `pattern`.
async function waitEvents(page, pattern, count, timeoutMs) {
  return waitFor(count + ' x ' + pattern, async () => {
    const seen = events(await readTrace(page)).filter((e) => pattern.test(e));
    return seen.length >= count ? seen : null;
  }, timeoutMs);
}

// Waits until the trace holds the events matching `patterns`, in that order,
// and then a presented frame: what the last of them began (a fade, say) is
// over and the game goes on.
async function waitPresentAfter(page, patterns, timeoutMs) {
  return waitFor('a frame after ' + patterns.join(', '), async () => {
    const lines = (await readTrace(page)).split('\n').map((l) => l.replace(/^\d+ /, ''));
    let next = -1;
    lines.forEach((l, i) => { if (patterns[0].test(l)) next = i; }); // the latest of the first
    if (next < 0) return false;
    ++next;
    for (const pattern of patterns.slice(1)) {
      while (next < lines.length && !pattern.test(lines[next])) ++next;
      if (next === lines.length) return false;
      ++next;
    }
    return lines.slice(next).includes('present');
  }, timeoutMs);
}

// Presses `key` until the trace shows one more press of `code` than before.
async function pressUntilSeen(page, key, code) {
  const down = new RegExp('^key ' + code + ' down$');
  const before = events(await readTrace(page)).filter((e) => down.test(e)).length;
  for (let tries = 0; tries < 20; ++tries) {
    await page.keyboard.press(key);
    try {
      return await waitEvents(page, down, before + 1, 1000);
    } catch (e) {
      // not seen yet: the game was not listening
    }
  }
  throw new Error('the game never saw ' + key);
}

// Taps the page's touch button `selector` (through the DevTools protocol's
// touch input) until the trace shows one more press of `code` than before.
async function tapUntilSeen(page, selector, code) {
  const down = new RegExp('^key ' + code + ' down$');
  const before = events(await readTrace(page)).filter((e) => down.test(e)).length;
  const box = await page.locator(selector).boundingBox();
  for (let tries = 0; tries < 20; ++tries) {
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    try {
      return await waitEvents(page, down, before + 1, 1000);
    } catch (e) {
      // not seen yet: the game was not listening
    }
  }
  throw new Error('the game never saw the tap on ' + selector);
}

async function waitEnded(page, timeoutMs) {
  await page.waitForSelector('#ended:not([hidden])', { timeout: timeoutMs });
}

// The canvas's pixels, RGB.
async function canvasRgb(page) {
  const rgba = await page.evaluate(() => {
    const c = document.getElementById('screen');
    return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
  });
  const rgb = Buffer.alloc(rgba.length / 4 * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  return rgb;
}

// An 8-bit RGB or RGBA PNG without interlace, as RGB: the game's
// screenshots, the page's.
function readPng(file) {
  const bytes = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, step = 3;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at), type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0)
        throw new Error(file + ': not 8-bit RGB');
      step = body[9] === 6 ? 4 : 3;
    }
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * step, rgb = Buffer.alloc(width * 3 * height);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const a = x >= step ? row[x - step] : 0, b = previous[x], c = x >= step ? previous[x - step] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[x] = v & 255;
    }
    for (let x = 0; x < width; ++x) row.copy(rgb, (y * width + x) * 3, x * step, x * step + 3);
    previous = row;
  }
  return { width, height, rgb };
}

// Writes RGB pixels as a PNG (for a look at what a failed comparison saw).
function writePng(file, width, height, rgb) {
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y) rgb.copy(rows, y * (width * 3 + 1) + 1, y * width * 3, (y + 1) * width * 3);
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    for (let k = 0; k < 8; ++k) n = n & 1 ? 0xEDB88320 ^ (n >>> 1) : n >>> 1;
    return n >>> 0;
  });
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'latin1');
    let crc = 0xFFFFFFFF;
    for (const byte of Buffer.concat([head.subarray(4), body])) crc = crcTable[(crc ^ byte) & 255] ^ (crc >>> 8);
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE((crc ^ 0xFFFFFFFF) >>> 0, 0);
    return Buffer.concat([head, body, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 2;
  fs.writeFileSync(file, Buffer.concat([Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
    chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]));
}

// Pixels that differ inside the rectangle [x0, x1) x [y0, y1) of two RGB images 640 wide.
function differingPixels(a, b, box) {
  const [x0, y0, x1, y1] = box || [0, 0, 640, 480];
  let wrong = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const i = (y * 640 + x) * 3;
      if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++wrong;
    }
  return wrong;
}

// A headless run of a key script on a copy of the pack; `prepare` may change
// the copy first. Writes the script's recording beside it, for the page to
// replay (`args` are more options of the run); returns the scratch folder of the run.
function headlessRun(headless, data, scratch, name, script, prepare, args) {
  const dir = path.join(scratch, name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  fs.cpSync(data, path.join(dir, 'data'), { recursive: true });
  for (const f of fs.readdirSync(path.join(dir, 'data')))
    if (/^save\.00\d/.test(f)) fs.rmSync(path.join(dir, 'data', f));
  if (prepare) prepare(path.join(dir, 'data'));
  fs.writeFileSync(path.join(dir, 'script.txt'), script);
  childProcess.execFileSync(headless, ['--script', 'script.txt', '--data', 'data', '--trace', 'headless.trace',
                                       '--record', 'keys.rec', ...(args || [])], { cwd: dir, stdio: 'ignore' });
  return dir;
}

module.exports = {
  waitPresentAfter,
  findChromium, serve, launch, openPage, readTrace, events, waitFor, waitEvents, pressUntilSeen, tapUntilSeen, waitEnded,
  canvasRgb, readPng, writePng, differingPixels, headlessRun,
};
