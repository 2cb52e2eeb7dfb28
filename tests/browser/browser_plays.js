#!/usr/bin/env node
// browser_plays.js -- the web build in a real browser (Debian's Chromium,
// headless): it draws what the headless build draws, keys reach it by their
// position, saves outlive a reload, and failures say what the desktop says.
//
// Usage: browser_plays.js SITE NODE_MODULES HEADLESS DATA SCRATCH
// The same key scripts run headless first; their recordings are replayed in
// the page, so both runs see the same keys at the same polls. Skipped (77)
// when the site is not built or no Chromium is installed. RAVMEL_BROWSER_ONLY=WORD
// runs only the cases whose names hold WORD.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const h = require('./harness');

const SKIP = 77;
const NEW_GAME = 'key Space\nkey Enter\nwait 500\nkey Space\nwait 2500\n';
const SAVE_SLOT_1 = 'key F8\nkey Down 2\nkey Enter\nkey Enter\nwait 500\n';
const CONTINUE_SLOT_1 = 'key Space\nkey Down\nkey Enter\nkey Enter\nwait 500\n';
// The message window under the field view, and the frame around both.
const MESSAGE_WINDOW = [24, 336, 616, 440];

const cases = [];
function test(name, run) { cases.push({ name, run }); }

function replayUrl(site, run, extra) {
  return site + 'index.html?trace&replay=/test/' + path.basename(run) + '/keys.rec' + (extra || '');
}

function messageboxes(trace) {
  return h.events(trace).filter((e) => e.startsWith('messagebox '));
}

test('the first town, reached by the recorded keys, is the headless picture', async (env) => {
  // The command menu over the town: the game waits there, nothing moves.
  const run = h.headlessRun(env.headless, env.data, env.scratch, 'town', NEW_GAME + 'key Space\nwait 300\nshot town.png\n');
  const page = await h.openPage(env.context);
  await page.goto(replayUrl(env.url, run));
  await h.waitEnded(page, 120000);
  const trace = h.events(await h.readTrace(page));
  const want = h.events(fs.readFileSync(path.join(run, 'headless.trace'), 'utf8'));
  if (trace.join('\n') !== want.join('\n'))
    throw new Error('the page\'s events differ from the headless run\'s:\n' + trace.join('\n'));
  const got = await h.canvasRgb(page), shot = h.readPng(path.join(run, 'town.png'));
  const wrong = h.differingPixels(got, shot.rgb);
  if (wrong) {
    h.writePng(path.join(run, 'page.png'), 640, 480, got);
    throw new Error(wrong + ' pixels differ from the headless picture (page.png beside town.png in ' + run + ')');
  }
  await page.close();
});

test('the whole playthrough, replayed on the fast clock, ends in the headless build\'s 4207 bytes', async (env) => {
  const keys = fs.readFileSync(path.join(env.source, 'tests', 'playthrough', 'playthrough.keys'), 'utf8');
  const run = h.headlessRun(env.headless, env.data, env.scratch, 'playthrough', keys, null,
                            ['--final-state', 'final.bin']);
  const want = fs.readFileSync(path.join(run, 'final.bin'));
  const page = await h.openPage(env.context);
  const started = Date.now();
  await page.goto(replayUrl(env.url, run, '&fast&final-state'));
  await h.waitEnded(page, 40 * 60000);
  const seconds = (Date.now() - started) / 1000;
  const state = Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile(Module.ravmelStateFile))));
  if (!state.equals(want)) {
    fs.writeFileSync(path.join(run, 'page-final.bin'), state);
    throw new Error('the page ended in other bytes than the headless build (page-final.bin beside final.bin in ' + run + ')');
  }
  // On the same clock the two runs are one: every event at the same millisecond.
  const trace = await h.readTrace(page), headlessTrace = fs.readFileSync(path.join(run, 'headless.trace'), 'utf8');
  if (trace !== headlessTrace) {
    fs.writeFileSync(path.join(run, 'page.trace'), trace);
    throw new Error('the page\'s trace differs from the headless one (page.trace beside headless.trace in ' + run + ')');
  }
  const last = Number(trace.trim().split('\n').pop().split(' ')[0]);
  env.note('the playthrough: ' + (last / 60000).toFixed(1) + ' game minutes in ' + seconds.toFixed(1) + ' s in the page');
  await page.close();
});

test('a missing data file shows the desktop\'s message box', async (env) => {
  const run = h.headlessRun(env.headless, env.data, env.scratch, 'missing', 'wait 3000\n',
                            (data) => fs.rmSync(path.join(data, 'o.mid')));
  const want = messageboxes(fs.readFileSync(path.join(run, 'headless.trace'), 'utf8'));
  if (!want.length) throw new Error('the headless run showed no message box');
  const page = await h.openPage(env.context, (FS) => FS.unlink('/data/o.mid'));
  await page.goto(env.url + 'index.html?trace');
  await page.waitForSelector('#message[open]', { timeout: 30000 });
  const shown = await page.evaluate(() => Module.ravmelMessages.map((m) => 'messagebox ' + m.caption + ' | ' + m.text));
  if (shown[0] !== want[0]) throw new Error('the page said "' + shown[0] + '", the desktop "' + want[0] + '"');
  // The game waits for the box like the desktop's, and goes on after OK.
  const before = h.events(await h.readTrace(page)).filter((e) => e === 'fade in').length;
  await page.click('#message-ok');
  await h.waitEvents(page, /^fade in$/, before + 1, 20000);
  await page.close();
});

test('a save that cannot be written says so in the game, as on the desktop', async (env) => {
  // A folder where the save goes stops the write (a folder is never replaced).
  const run = h.headlessRun(env.headless, env.data, env.scratch, 'failed-save',
                            NEW_GAME + SAVE_SLOT_1 + 'shot failed.png\n',
                            (data) => fs.mkdirSync(path.join(data, 'save.000')));
  if (!fs.statSync(path.join(run, 'data', 'save.000')).isDirectory()) throw new Error('the headless save did not fail');
  const page = await h.openPage(env.context, (FS, saves) => FS.mkdir(saves + '/save.000'));
  await page.goto(replayUrl(env.url, run));
  await h.waitEnded(page, 120000);
  const shot = h.readPng(path.join(run, 'failed.png'));
  const blank = Buffer.alloc(shot.rgb.length);
  if (!h.differingPixels(shot.rgb, blank, MESSAGE_WINDOW)) throw new Error('the headless message window is empty');
  const got = await h.canvasRgb(page);
  const wrong = h.differingPixels(got, shot.rgb, MESSAGE_WINDOW);
  if (wrong) {
    h.writePng(path.join(run, 'page.png'), 640, 480, got);
    throw new Error(wrong + ' pixels of the message window differ from the headless picture (page.png in ' + run + ')');
  }
  // Every file left in the saves' folder (the folder save.000 is the test's own).
  const saved = await page.evaluate(() => {
    const dir = '/home/web_user/.local/share/ravmel';
    return Module.FS.readdir(dir).filter((n) => !Module.FS.isDir(Module.FS.stat(dir + '/' + n).mode));
  });
  if (saved.length) throw new Error('the failed save left ' + saved.join(', '));
  await page.close();
});

test('a save outlives a reload of the page and loads back whole', async (env) => {
  const saving = h.headlessRun(env.headless, env.data, env.scratch, 'save', NEW_GAME + SAVE_SLOT_1);
  const saved = fs.readFileSync(path.join(saving, 'data', 'save.000'));
  const loading = h.headlessRun(env.headless, env.data, env.scratch, 'continue', CONTINUE_SLOT_1,
                                (data) => fs.writeFileSync(path.join(data, 'save.000'), saved));
  const context = await env.browser.newContext({ locale: 'en-US' }); // IndexedDB of its own, kept across reloads
  const page = await h.openPage(context);
  await page.goto(replayUrl(env.url, saving));
  await h.waitEnded(page, 120000);
  await h.waitFor('the saves to be kept', () => page.evaluate(() => Module.ravmelSaves.syncs > 0 && !Module.ravmelSaves.syncing), 10000);
  const inPage = Buffer.from(await page.evaluate(() => Array.from(Module.ravmelSaves.read('save.000'))));
  if (!inPage.equals(saved)) throw new Error('the page saved other bytes than the headless game');
  // The first save asked the browser to keep the saves for good, and the help says its answer.
  const kept = await h.waitFor('the answer on persistent storage', () => page.evaluate(() =>
    /granted|refused/.test(Module.ravmelSaves.persistence) && document.getElementById('storage').textContent), 10000);
  if (!/^Saves: the browser (granted|did not grant)/.test(kept)) throw new Error('the help says: ' + kept);
  // Another game on the same host (another path) has slots of its own.
  const other = await context.newPage();
  await other.goto(env.url + 'again/index.html');
  await other.waitForSelector('#loading[hidden]', { state: 'attached', timeout: 30000 });
  const otherSaves = await other.evaluate(() => Module.ravmelSaves.names());
  if (otherSaves.length) throw new Error('the page at another path sees the saves ' + otherSaves.join(', '));
  await other.close();
  await page.goto(replayUrl(env.url, loading, '&final-state'));
  await h.waitEnded(page, 120000);
  const state = Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile(Module.ravmelStateFile))));
  if (!state.equals(saved)) throw new Error('the loaded game\'s state differs from the saved file');
  // The same file comes out of "download saves", and goes back in by "upload a save".
  await page.click('#download');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#saves a[download="save.000"]')]);
  const downloaded = fs.readFileSync(await download.path());
  if (!downloaded.equals(saved)) throw new Error('the downloaded save differs from the saved file');
  await page.setInputFiles('#upload', { name: 'save.002', mimeType: 'application/octet-stream', buffer: saved });
  await h.waitFor('the upload', () => page.evaluate(() => Module.ravmelSaves.names().includes('save.002')), 5000);
  const uploaded = Buffer.from(await page.evaluate(() => Array.from(Module.ravmelSaves.read('save.002'))));
  if (!uploaded.equals(saved)) throw new Error('the uploaded save was not kept as it was');
  await page.setInputFiles('#upload', { name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('hello') });
  await h.waitFor('the refusal', () => page.evaluate(() => /not a save/.test(document.getElementById('status').textContent)), 5000);
  await context.close();
});

test('keys reach the game by position, the page keeps its own, F10 leaves "play again"', async (env) => {
  const page = await h.openPage(env.context);
  await page.goto(env.url + 'index.html?trace');
  // Each key is pressed until the game has seen it: a tap while nothing
  // polls (a fade, a pause) is dropped, as on the desktop.
  await h.waitEvents(page, /^fade in$/, 1, 30000);
  await h.pressUntilSeen(page, 'Space', 57);         // the logo
  await h.waitEvents(page, /^key 57 up$/, 1, 20000); // the title's menu polls
  await h.pressUntilSeen(page, 'Enter', 28);         // "새로운 게임 시작"
  await h.waitEvents(page, /^key 28 up$/, 1, 30000); // the opening text is written out
  await h.pressUntilSeen(page, 'Space', 57);
  await h.waitEvents(page, /^music start t\.mid$/, 1, 20000);
  await h.waitPresentAfter(page, [/^music start t\.mid$/, /^fade in$/], 20000); // the field, faded in
  // Walking: the arrows and the keypad's 2 are the same keys as on the desktop.
  await page.keyboard.down('ArrowUp');
  await h.waitEvents(page, /^key 200 down$/, 1, 5000);
  await page.keyboard.up('ArrowUp');
  await page.keyboard.press('Numpad2');
  await h.waitEvents(page, /^key 80 down$/, 1, 5000);
  // F9 opens the options page over the game, as in the window; Esc closes it.
  await h.pressUntilSeen(page, 'F9', 67);
  await h.waitEvents(page, /^options open$/, 1, 10000);
  await page.keyboard.press('ArrowDown');
  await h.waitEvents(page, /^key 208 down$/, 1, 5000);
  await h.pressUntilSeen(page, 'Escape', 1);
  await h.waitEvents(page, /^options close$/, 1, 10000);
  const audio = await page.evaluate(async () => ({
    state: Module.ravmelAudio.context.state, effects: Module.ravmelAudio.played,
    music: await Module.ravmelMusic.playing(), failed: Module.ravmelMusic.failed,
  }));
  if (audio.state !== 'running' || !audio.effects || !audio.music)
    throw new Error('no sound after the first key: ' + JSON.stringify(audio));
  // F12 and Tab are the page's: a screenshot, the turbo; the game never sees them.
  const [shot] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('F12')]);
  if (!/^ravmel-\d{8}-\d{6}\.png$/.test(shot.suggestedFilename())) throw new Error('screenshot named ' + shot.suggestedFilename());
  const png = h.readPng(await shot.path());
  if (png.width !== 640 || png.height !== 480) throw new Error('the screenshot is ' + png.width + 'x' + png.height);
  // While Tab is held the game's clock runs four times as fast: two taps of
  // Up a real second apart are four game seconds apart.
  const upAt = async () => Number((await h.readTrace(page)).trim().split('\n').filter((l) => / key 200 down$/.test(l)).pop().split(' ')[0]);
  await page.keyboard.down('Tab');
  const before = await upAt();
  await h.pressUntilSeen(page, 'ArrowUp', 200);
  const first = await upAt();
  await page.waitForTimeout(1000);
  await h.pressUntilSeen(page, 'ArrowUp', 200);
  const second = await upAt();
  await page.keyboard.up('Tab');
  if (first === before || second - first < 3000) throw new Error('with Tab held a real second was ' + (second - first) + ' game ms');
  if (h.events(await h.readTrace(page)).some((e) => /^key (88|15) /.test(e))) throw new Error('the game saw F12 or Tab');
  await page.keyboard.press('F10');
  await h.waitEnded(page, 10000);
  await page.close();
});

test('a game pad\'s buttons and sticks are the desktop\'s keys', async (env) => {
  const page = await h.openPage(env.context);
  // A pad of the Gamepad API's standard mapping that the test moves.
  await page.addInitScript(() => {
    window.testPad = { buttons: new Array(17).fill(0), axes: [0, 0, 0, 0] };
    navigator.getGamepads = () => [{
      id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: performance.now(),
      axes: testPad.axes.slice(),
      buttons: testPad.buttons.map((v) => ({ pressed: v > 0.5, touched: v > 0, value: v })),
    }];
  });
  await page.goto(env.url + 'index.html?trace');
  await h.waitEvents(page, /^fade in$/, 1, 30000);
  await h.pressUntilSeen(page, 'Space', 57);
  await h.waitEvents(page, /^key 57 up$/, 1, 20000); // the title's menu polls
  const cases = [
    ['the d-pad down', (pad, on) => { pad.buttons[13] = on ? 1 : 0; }, 208],
    ['the left stick up', (pad, on) => { pad.axes[1] = on ? -0.9 : 0; }, 200],
    ['the right stick up and left', (pad, on) => { pad.axes[2] = pad.axes[3] = on ? -0.9 : 0; }, 199],
    ['Y', (pad, on) => { pad.buttons[3] = on ? 1 : 0; }, 59],
    ['A', (pad, on) => { pad.buttons[0] = on ? 1 : 0; }, 28], // last: it starts a new game
  ];
  for (const [what, move, code] of cases) {
    await page.evaluate(`(${move})(testPad, true)`);
    await h.waitEvents(page, new RegExp('^key ' + code + ' down$'), 1, 5000)
      .catch(() => { throw new Error(what + ' did not reach the game as key ' + code); });
    await page.evaluate(`(${move})(testPad, false)`);
    if (code !== 28) await h.waitEvents(page, new RegExp('^key ' + code + ' up$'), 1, 5000);
  }
  await page.close();
});

test('saves kept by earlier pages in the host\'s one store are copied into the page path\'s own', async (env) => {
  const bytes = Array.from(fs.readFileSync(path.join(env.data, 'install.dta')));
  const page = await h.openPage(env.context);
  await page.goto(env.url + 'ravmel.png'); // the site's origin, the game not started
  // The store as earlier pages left it: the home directory's files by path.
  await page.evaluate((bytes) => new Promise((done, failed) => {
    const open = indexedDB.open('/home/web_user', 21);
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    open.onerror = () => failed(open.error);
    open.onsuccess = () => {
      const store = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const when = new Date(), home = '/home/web_user';
      for (const dir of ['/.local', '/.local/share', '/.local/share/ravmel'])
        store.put({ timestamp: when, mode: 0o40777 }, home + dir);
      store.put({ timestamp: when, mode: 0o100666, contents: new Uint8Array(bytes) }, home + '/.local/share/ravmel/save.001');
      store.transaction.oncomplete = () => { open.result.close(); done(); };
    };
  }), bytes);
  await page.goto(env.url + 'index.html');
  await page.waitForSelector('#loading[hidden]', { state: 'attached', timeout: 30000 });
  const copied = await page.evaluate(() => Module.ravmelSaves.names().includes('save.001') &&
                                           Array.from(Module.ravmelSaves.read('save.001')));
  if (!copied || !Buffer.from(copied).equals(Buffer.from(bytes))) throw new Error('the earlier save was not copied whole');
  // Kept in the path's own store: there after a reload, and the old store is left as it was.
  await h.waitFor('the copy kept', () => page.evaluate(() => Module.ravmelSaves.syncs > 0 && !Module.ravmelSaves.syncing), 10000);
  await page.reload();
  await page.waitForSelector('#loading[hidden]', { state: 'attached', timeout: 30000 });
  const after = await page.evaluate(async () => ({
    copiedAgain: Module.ravmelSaves.copiedShared, names: Module.ravmelSaves.names(),
    stores: (await indexedDB.databases()).map((d) => d.name),
  }));
  if (after.copiedAgain || !after.names.includes('save.001') || !after.stores.includes('/home/web_user'))
    throw new Error('after a reload: ' + JSON.stringify(after));
  await page.close();
});

// A phone-sized touch screen, as Chromium emulates one, in Korean.
const PHONE = { viewport: { width: 393, height: 851 }, deviceScaleFactor: 2.75, isMobile: true, hasTouch: true,
                locale: 'ko-KR' };

test('on a touch screen the title leads to the first town by taps alone, in Korean', async (env) => {
  const context = await env.browser.newContext(PHONE);
  try {
    const page = await h.openPage(context);
    await page.goto(env.url + 'index.html?trace');
    await h.waitEvents(page, /^fade in$/, 1, 30000);
    const shown = await page.evaluate(() => ({ lang: document.documentElement.lang, touch: !document.getElementById('touch').hidden,
                                               again: document.getElementById('again').textContent }));
    if (shown.lang !== 'ko' || !shown.touch || shown.again !== '다시 하기') throw new Error('the phone\'s page: ' + JSON.stringify(shown));
    await h.tapUntilSeen(page, '#actions [data-key="57"]', 57); // the logo
    await h.waitEvents(page, /^key 57 up$/, 1, 20000);
    await h.tapUntilSeen(page, '#actions [data-key="28"]', 28); // "새로운 게임 시작"
    await h.waitEvents(page, /^key 28 up$/, 1, 30000);
    await h.tapUntilSeen(page, '#actions [data-key="57"]', 57); // the opening text
    await h.waitEvents(page, /^music start t\.mid$/, 1, 20000);
    await h.waitPresentAfter(page, [/^music start t\.mid$/, /^fade in$/], 20000); // the field, faded in
    // A thumb held on the pad's upper part is Up held; sliding it to the
    // upper right turns it into PgUp without lifting.
    const pad = await page.locator('#pad').boundingBox();
    const cdp = await context.newCDPSession(page);
    const at = (dx, dy) => [{ x: pad.x + pad.width * (0.5 + dx), y: pad.y + pad.height * (0.5 + dy) }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0, -0.35) });
    await h.waitEvents(page, /^key 200 down$/, 1, 5000);
    await page.waitForTimeout(600);
    if (h.events(await h.readTrace(page)).includes('key 200 up')) throw new Error('Up was let go while the thumb stayed');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(0.3, -0.3) });
    await h.waitEvents(page, /^key 201 down$/, 1, 5000);
    await h.waitEvents(page, /^key 200 up$/, 1, 5000);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await h.waitEvents(page, /^key 201 up$/, 1, 5000);
    // The picture on the phone, upright and turned, for docs/.
    await page.screenshot({ path: path.join(env.scratch, 'phone-portrait.png') });
    await page.evaluate(() => { document.getElementById('picture').value = 'fit'; document.getElementById('picture').dispatchEvent(new Event('change')); });
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(env.scratch, 'phone-portrait-fit.png') });
    await page.evaluate(() => { document.getElementById('picture').value = 'whole'; document.getElementById('picture').dispatchEvent(new Event('change')); });
    await page.setViewportSize({ width: 851, height: 393 });
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(env.scratch, 'phone-landscape.png') });
    // A controller in use hides the touch controls; put away, they come back.
    const withPad = (connected) => page.evaluate((connected) => {
      navigator.getGamepads = () => (connected ? [{ id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                                                       buttons: [], axes: [] }] : []);
      window.dispatchEvent(new Event(connected ? 'gamepadconnected' : 'gamepaddisconnected'));
      return document.getElementById('touch').hidden;
    }, connected);
    if (!(await withPad(true)) || (await withPad(false))) throw new Error('the touch controls did not give way to a controller');
    const selectable = await page.evaluate(() => getComputedStyle(document.getElementById('screen')).touchAction);
    if (selectable !== 'none') throw new Error('a touch on the picture may zoom: touch-action ' + selectable);
  } finally {
    await context.close();
  }
});

test('after one visit the page starts offline and reaches the title', async (env) => {
  const page = await h.openPage(env.context);
  await page.goto(env.url + 'index.html?trace');
  await h.waitEvents(page, /^fade in$/, 1, 30000);
  await h.waitFor('the offline copy', () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!(registration && registration.active && registration.active.state === 'activated');
  }), 30000);
  await env.context.setOffline(true);
  await page.reload();
  await h.waitEvents(page, /^fade in$/, 1, 30000);
  const fromWorker = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter((r) => /ravmel\.(wasm\.gz|data|js)$/.test(r.name)).map((r) => r.workerStart > 0));
  if (fromWorker.length < 3 || fromWorker.includes(false)) throw new Error('not every file came from the offline copy: ' + fromWorker);
  if (page.log.some((l) => /packed module did not load/.test(l))) throw new Error('the packed module was refused');
  await env.context.setOffline(false);
  await page.close();
});

test('a new build on the host replaces the offline copy whole, once the old build\'s page is closed', async (env) => {
  // A copy of the site of its own under /update/, to build anew.
  const site = path.join(env.scratch, 'update');
  fs.rmSync(site, { recursive: true, force: true });
  fs.cpSync(env.site, site, { recursive: true });
  const worker = fs.readFileSync(path.join(site, 'ravmel-sw.js'), 'utf8');
  const start = JSON.parse(/const START = (\[.*\]);/.exec(worker)[1]);
  const rebuild = (css) => {
    fs.appendFileSync(path.join(site, 'ravmel.css'), css);
    childProcess.execFileSync('python3', [path.join(env.source, 'src', 'platform', 'web', 'make_offline.py'), site,
      path.join(env.source, 'src', 'platform', 'web', 'page', 'ravmel-sw.js'), path.join(site, 'ravmel-sw.js'),
      '--gzip', 'ravmel.wasm', ...start]);
  };
  rebuild('/* build one */\n');
  const url = env.url + 'update/index.html?trace';
  const caches = (page) => page.evaluate(async () => (await caches.keys()).filter((k) => k.includes('/update/')));
  const active = (page) => h.waitFor('the offline copy', () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!(registration && registration.active && registration.active.state === 'activated' && !registration.installing &&
              !registration.waiting);
  }), 30000);
  let page = await h.openPage(env.context);
  await page.goto(url);
  await h.waitEvents(page, /^fade in$/, 1, 30000);
  await active(page);
  const first = await caches(page);
  rebuild('/* build two */\n');
  await page.close();
  // The next visit finds the new build: its worker installs and waits while the page of
  // the old build is open, and takes over once that is closed.
  page = await h.openPage(env.context);
  await page.goto(url);
  await h.waitEvents(page, /^fade in$/, 1, 30000);
  await h.waitFor('the new build\'s worker waiting', async () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    return !!(registration.waiting && registration.waiting.state === 'installed');
  }), 30000);
  if ((await page.evaluate(async () => (await fetch('ravmel.css')).text())).includes('build two'))
    throw new Error('the open page of the old build got a file of the new one');
  await page.close();
  const outside = await h.openPage(env.context); // a page of the host outside the game's folder
  await outside.goto(env.url + 'ravmel.css');
  await h.waitFor('the new build\'s worker active', () => outside.evaluate(async (scope) => {
    const registration = await navigator.serviceWorker.getRegistration(scope);
    return !!(registration && !registration.waiting && registration.active.state === 'activated');
  }, env.url + 'update/'), 30000);
  await outside.close();
  page = await h.openPage(env.context);
  await page.goto(url);
  await h.waitEvents(page, /^fade in$/, 1, 30000);
  const css = await page.evaluate(async () => (await fetch('ravmel.css')).text());
  const now = await caches(page);
  if (!css.includes('build two') || now.length !== 1 || first.includes(now[0]))
    throw new Error('after the new build: caches ' + JSON.stringify({ first, now }) + ', build two ' + css.includes('build two'));
  await page.close();
});

test('the SoundFont\'s download shows its progress; a failed one is told and tried again at the next key', async (env) => {
  const context = await env.browser.newContext({ locale: 'en-US', serviceWorkers: 'block' });
  try {
    let refused = 0;
    await context.route('**/TimGM6mb.sf2', (route) => (refused++ ? route.continue() : route.abort('connectionreset')));
    const page = await h.openPage(context);
    await page.goto(env.url + 'index.html?trace');
    await h.waitEvents(page, /^fade in$/, 1, 30000);
    await page.keyboard.press('Shift');
    await h.waitFor('the failure told', () => page.evaluate(() => Module.ravmelMusic.failures === 1 &&
      /could not be loaded.*the next key tries again/.test(document.getElementById('music-status').textContent)), 20000);
    await page.keyboard.press('Shift');
    await h.waitFor('the music', () => page.evaluate(() => !!Module.ravmelMusic.synth), 30000);
    const progress = await page.evaluate(() => Module.ravmelMusic.progress);
    if (progress !== 100 || refused !== 2) throw new Error('progress ' + progress + ' %, ' + refused + ' downloads');
  } finally {
    await context.close();
  }
});

test('fit fills the space with the 4:3 picture, whole-number enlarged and smoothed', async (env) => {
  const page = await h.openPage(env.context);
  await page.setViewportSize({ width: 1500, height: 1150 });
  await page.goto(env.url + 'index.html');
  await page.waitForSelector('#loading[hidden]', { state: 'attached', timeout: 30000 });
  await page.selectOption('#picture', 'fit');
  const box = await page.evaluate(() => {
    const v = document.getElementById('view'), r = v.getBoundingClientRect();
    const stage = document.getElementById('stage').getBoundingClientRect();
    return { w: r.width, h: r.height, stageW: stage.width, stageH: stage.height, backing: v.width,
             rendering: getComputedStyle(v).imageRendering, hidden: v.hidden };
  });
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  const fills = Math.abs(box.w - box.stageW) <= 1 || Math.abs(box.h - box.stageH) <= 1;
  if (box.hidden || !fills || Math.abs(box.w * 3 - box.h * 4) > 4 || box.backing % 640 ||
      box.backing < box.w * ratio || box.rendering !== 'auto')
    throw new Error('the fitted picture is ' + JSON.stringify(box));
  // The choice is the page's setting: it holds after a reload.
  await page.reload();
  await page.waitForSelector('#loading[hidden]', { state: 'attached', timeout: 30000 });
  if (await page.evaluate(() => document.getElementById('view').hidden)) throw new Error('fit was forgotten');
  await page.close();
});

test('the picture is scaled by whole numbers, sharp, and centred', async (env) => {
  const page = await h.openPage(env.context);
  await page.setViewportSize({ width: 1500, height: 1150 });
  await page.goto(env.url + 'index.html');
  await page.waitForSelector('#loading[hidden]', { state: 'attached', timeout: 30000 });
  const box = await page.evaluate(() => {
    const c = document.getElementById('screen'), r = c.getBoundingClientRect();
    const stage = document.getElementById('stage').getBoundingClientRect();
    return { w: r.width, h: r.height, left: r.left - stage.left, right: stage.right - r.right,
             top: r.top - stage.top, bottom: stage.bottom - r.bottom, rendering: getComputedStyle(c).imageRendering };
  });
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  const scale = box.w * ratio / 640;
  if (scale !== Math.floor(scale) || box.h * 4 !== box.w * 3) throw new Error('the picture is ' + JSON.stringify(box));
  if (Math.abs(box.left - box.right) > 1 || Math.abs(box.top - box.bottom) > 1) throw new Error('not centred: ' + JSON.stringify(box));
  if (box.rendering !== 'pixelated') throw new Error('image-rendering is ' + box.rendering);
  await page.close();
});

test('with ?speech every text goes to the live region and the speech synthesis, in Korean', async (env) => {
  const page = await h.openPage(env.context);
  // The browser's voices are the machine's: a stand-in keeps what is said.
  await page.addInitScript(() => {
    window.spoken = [];
    window.speechSynthesis.speak = (u) => window.spoken.push(u.lang + ' ' + u.text);
    window.speechSynthesis.cancel = () => window.spoken.push('cancel');
  });
  // The title, reached by the logo's keys as a player reaches it.
  const run = h.headlessRun(env.headless, env.data, env.scratch, 'speech', 'key Enter\nwait 9000\n');
  await page.goto(replayUrl(env.url, run, '&speech'));
  await h.waitEnded(page, 120000);
  const region = await page.evaluate(() => {
    const r = document.getElementById('speech');
    return r && { live: r.getAttribute('aria-live'), text: r.textContent };
  });
  if (!region || region.live !== 'assertive' || !region.text.includes('새로운 게임 시작, 1/2'))
    throw new Error('the live region holds ' + JSON.stringify(region));
  const said = await page.evaluate(() => window.spoken);
  if (!said.includes('ko-KR 새로운 게임 시작, 1/2')) throw new Error('said: ' + said.join(' | '));
  await page.close();
});

// One case in a fresh context; its report lines, the outcome first.
async function runCase(c, env) {
  const context = await env.browser.newContext({ viewport: { width: 1400, height: 1100 }, acceptDownloads: true,
                                                 locale: 'en-US' });
  const pages = [];
  context.on('page', (p) => pages.push(p));
  const started = Date.now();
  const lines = [];
  try {
    await c.run({ ...env, context });
    lines.push('ok - ' + c.name + ' (' + ((Date.now() - started) / 1000).toFixed(1) + ' s)');
  } catch (e) {
    lines.push('not ok - ' + c.name + '\n  ' + String(e.stack || e).split('\n').join('\n  '));
    for (const p of pages) {
      for (const line of p.log || []) lines.push('  | ' + line);
      if (p.lastTrace) lines.push('  | the trace: ' + h.events(p.lastTrace).join(', '));
    }
  }
  await context.close();
  return lines;
}

async function main() {
  const [site, nodeModules, headless, data, scratch] = process.argv.slice(2).map((a) => path.resolve(a));
  if (!scratch) {
    console.error('usage: browser_plays.js SITE NODE_MODULES HEADLESS DATA SCRATCH');
    return 2;
  }
  if (!fs.existsSync(path.join(site, 'index.html')) || !fs.existsSync(path.join(nodeModules, 'playwright-core'))) {
    console.log('skipped: no web build (./dev web builds it)');
    return SKIP;
  }
  if (!h.findChromium()) {
    console.log('skipped: no Chromium (set RAVMEL_CHROMIUM, or install Debian\'s chromium)');
    return SKIP;
  }
  fs.rmSync(scratch, { recursive: true, force: true });
  fs.mkdirSync(scratch, { recursive: true });
  // The site a second time under /again/: another game on the same host.
  const server = await h.serve(site, [scratch, 'again=' + site, 'update=' + path.join(scratch, 'update')]);
  let results = [];
  const notes = []; // figures the cases measured, printed with the results
  try {
    const browser = await h.launch(nodeModules);
    try {
      const only = process.env.RAVMEL_BROWSER_ONLY;
      // The cases play in real time, each in a context of its own, so they
      // run side by side: the test takes as long as its longest case.
      const chosen = cases.filter((c) => !only || c.name.includes(only));
      const env = { url: server.url, browser, headless, data, scratch, site, source: path.resolve(__dirname, '..', '..'),
                    note: (line) => notes.push(line) };
      results = await Promise.all(chosen.map((c) => runCase(c, env)));
    } finally {
      await browser.close();
    }
  } finally {
    server.stop();
  }
  for (const lines of results) console.log(lines.join('\n'));
  for (const line of notes) console.log('# ' + line);
  const failed = results.filter((lines) => lines[0].startsWith('not ok')).length;
  const passed = results.length - failed;
  console.log(passed + ' passed, ' + failed + ' failed');
  return failed ? 1 : 0;
}

main().then((code) => process.exit(code), (e) => {
  console.error(e);
  process.exit(1);
});
