// ravmel-page.js -- the page around the game: the canvas and its layout
// (whole-number or fitted), full screen, the touch controls, message boxes,
// screenshots, Web Audio and the SoundFont synthesizer, the saves in
// IndexedDB with their download and upload, the page's texts in Korean or
// English, the service worker that keeps it offline, and the screen after
// the game ends. The module (ravmel.js) calls the Module.ravmel* functions
// below; the C++ side of each is in src/platform/web/.
'use strict';

var Module = (function () {
  const WIDTH = 640, HEIGHT = 480;
  const HOME = '/home/web_user';                 // the module's $HOME
  const SAVE_DIR = HOME + '/.local/share/ravmel'; // where the game puts its saves
  const TRACE_FILE = '/tmp/ravmel.trace';
  const SOUNDFONT = 'TimGM6mb.sf2';
  const SLOT_BYTES = 4207;

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const screen2d = canvas.getContext('2d', { alpha: false });
  const params = new URLSearchParams(location.search);
  const hooks = window.ravmelTestHooks || {};   // tests set these before the page loads

  const REPLAY_FILE = '/tmp/ravmel.keys';
  const STATE_FILE = '/tmp/ravmel.state';

  // ?trace writes the event trace, ?final-state the game state at the end
  // (both read by the tests); ?replay=URL plays a recording of keys (made
  // with --record, in a window or headless) back instead of the keyboard.
  const args = ['--data', '/data'];
  if (params.has('trace')) args.push('--trace', TRACE_FILE);
  if (params.has('final-state')) args.push('--final-state', STATE_FILE);
  if (params.get('replay')) args.push('--replay', REPLAY_FILE);
  // ?fast beside ?replay= plays the recording on the headless build's
  // virtual clock, as fast as the browser allows (a whole playthrough in a
  // test): the same run as headless, byte for byte.
  const fast = !!params.get('replay') && params.has('fast');
  // ?speech says every text aloud; ?colour-filter=protan|deutan|tritan|contrast.
  if (params.has('speech')) args.push('--speech');
  if (params.get('colour-filter')) args.push('--colour-filter', params.get('colour-filter'));

  function $(id) { return document.getElementById(id); }
  function say(text) { $('status').textContent = text; }
  // The music's download has a line of its own, so that it never hides another message.
  function sayMusic(text) { $('music-status').textContent = text; }

  // ------------------------------------------------------------ texts

  // The page speaks the game's language, Korean, and English to a browser
  // that asks for another language.
  const TEXTS = {
    ko: {
      loading: '게임을 불러오는 중...', ended: '게임이 끝났습니다.', again: '다시 하기', ok: '확인',
      fullscreen: '전체 화면', pictureWhole: '화면: 정수배', pictureFit: '화면: 가득 채우기',
      download: '저장 파일 받기', upload: '저장 파일 올리기',
      slot1: '데이타 1에', slot2: '데이타 2에', slot3: '데이타 3에', slot4: '데이타 4에',
      commands: '명령', options: 'F9 설정', screen: '게임 화면', pad: '방향', menu: '메뉴', picture: '화면 크기',
      uploadSlot: '올린 저장 파일이 들어갈 슬롯',
      keys: '화살표와 Home/End/PgUp/PgDn으로 걷고, Space는 명령 메뉴, F1..F8은 명령, Esc는 메뉴에서 ' +
            '나가기, F10은 끝내기입니다. Alt+Enter: 전체 화면, F12: 화면 사진, Tab을 누르고 있으면 네 배 ' +
            '빠르게. 소리는 첫 키나 클릭, 터치와 함께 시작합니다. 저장은 이 브라우저에 남고, "저장 파일 받기"로 ' +
            '받은 사본은 데스크톱 게임도 읽습니다.',
      touchHelp: '터치: 왼쪽 패드로 걷고(대각선도), Enter는 선택, Esc는 취소, Space는 명령 메뉴, ' +
                 '"명령"은 F1..F8 명령과 F9 설정입니다. 버튼을 누르고 있으면 키를 누르고 있는 것과 같습니다.',
      storageKept: '저장: 브라우저가 영구 저장을 허락했습니다. 공간이 모자라도 지우지 않습니다.',
      storageMayGo: '저장: 브라우저가 영구 저장을 허락하지 않았습니다. 공간이 모자라거나 오래 ' +
                    '방문하지 않으면 지울 수 있으니 "저장 파일 받기"로 사본을 받아 두십시오.',
      storageUnknown: '저장: 이 브라우저는 영구 저장을 지원하지 않습니다. "저장 파일 받기"로 사본을 받아 두십시오.',
      storageNotAsked: '저장: 처음 저장할 때 브라우저에 영구 저장을 요청합니다.',
      noSaves: '저장된 게임이 없습니다.',
      slotFile: (name, slot) => name + ' (데이타 ' + slot + ')',
      backupFile: (name, slot) => name + ' (데이타 ' + slot + '의 이전 저장)',
      notASave: (name, bytes) => name + '은(는) 저장 파일이 아닙니다: ' + bytes + '바이트 (' + SLOT_BYTES + '바이트여야 함)',
      uploaded: (name, slot) => name + '을(를) 데이타 ' + slot + '에 넣었습니다. 타이틀의 "이어서 하기"로 불러오십시오.',
      screenshot: (name) => '화면 사진 ' + name,
      noRecording: (e) => '녹화 파일을 받을 수 없습니다: ' + e,
      savesUnread: '이 브라우저에 남은 저장을 읽을 수 없습니다',
      savesUnkept: '저장을 이 브라우저에 남길 수 없습니다',
      musicLoading: (percent) => '음악을 받는 중 ' + percent + '%',
      musicFailed: (e) => '음악을 받지 못했습니다 (' + e + '). 다음 키를 누르면 다시 받습니다.',
      notLoaded: (e) => '게임을 불러오지 못했습니다: ' + e + '. 페이지를 다시 열어 주십시오.',
    },
    en: {
      loading: 'Loading the game...', ended: 'The game has ended.', again: 'Play again', ok: 'OK',
      fullscreen: 'Full screen', pictureWhole: 'Picture: whole numbers', pictureFit: 'Picture: fill',
      download: 'Download saves', upload: 'Upload a save',
      slot1: 'into slot 1', slot2: 'into slot 2', slot3: 'into slot 3', slot4: 'into slot 4',
      commands: 'F1-F9', options: 'F9 options', screen: 'the game\'s screen', pad: 'directions', menu: 'menu', picture: 'picture size',
      uploadSlot: 'the slot an uploaded save goes to',
      keys: 'Arrows and Home/End/PgUp/PgDn walk, Space opens the command menu, F1..F8 run the commands, ' +
            'Esc leaves a menu, F10 quits. Alt+Enter: full screen, F12: screenshot, hold Tab: four times ' +
            'faster. Sound starts with the first key, click or tap. Saves stay in this browser; "Download saves" ' +
            'keeps copies that the desktop game reads too.',
      touchHelp: 'Touch: the pad on the left walks (the diagonals too), Enter chooses, Esc goes back, Space ' +
                 'opens the command menu, "F1-F9" has the eight commands and the options page. A button held ' +
                 'is a key held.',
      storageKept: 'Saves: the browser granted persistent storage; it keeps them even when space runs short.',
      storageMayGo: 'Saves: the browser did not grant persistent storage; it may clear them when space runs ' +
                    'short or after a long time without a visit, so keep copies with "Download saves".',
      storageUnknown: 'Saves: this browser offers no persistent storage; keep copies with "Download saves".',
      storageNotAsked: 'Saves: the page asks the browser to keep them for good at the first save.',
      noSaves: 'No saves yet.',
      slotFile: (name, slot) => name + ' (slot ' + slot + ')',
      backupFile: (name, slot) => name + ' (slot ' + slot + ', the save before)',
      notASave: (name, bytes) => name + ' is not a save: ' + bytes + ' bytes, not ' + SLOT_BYTES,
      uploaded: (name, slot) => name + ' is in slot ' + slot + ': load it from the title\'s "이어서 하기"',
      screenshot: (name) => 'Screenshot ' + name,
      noRecording: (e) => 'cannot fetch the recording: ' + e,
      savesUnread: 'cannot read the saves kept in this browser',
      savesUnkept: 'cannot keep the saves in this browser',
      musicLoading: (percent) => 'Loading the music ' + percent + '%',
      musicFailed: (e) => 'The music could not be loaded (' + e + '); the next key tries again.',
      notLoaded: (e) => 'The game could not be loaded: ' + e + '. Open the page again.',
    },
  };
  const LANGUAGE = (navigator.languages && navigator.languages[0] || navigator.language || 'ko')
    .toLowerCase().startsWith('ko') ? 'ko' : 'en';
  const TEXT = TEXTS[LANGUAGE];

  function putTexts() {
    document.documentElement.lang = LANGUAGE;
    for (const e of document.querySelectorAll('[data-text]')) e.textContent = TEXT[e.dataset.text];
    for (const e of document.querySelectorAll('[data-label]')) e.setAttribute('aria-label', TEXT[e.dataset.label]);
  }

  // Settings of the page (not the game's), kept per page path like the saves.
  const PAGE_PATH = location.pathname.replace(/[^/]*$/, '');
  function pageSetting(name, value) {
    const key = 'ravmel ' + PAGE_PATH + ' ' + name;
    try {
      if (value === undefined) return localStorage.getItem(key);
      localStorage.setItem(key, value);
    } catch (e) {
      // storage refused (a private window): the default each time
    }
    return null;
  }

  // ------------------------------------------------------------ picture

  let image = null; // ImageData over the module's RGBA copy of the screen

  function showRows(heap, at, first, end) {
    // Memory growth gives the module a new buffer; the view follows it.
    if (!image || image.data.buffer !== heap.buffer || image.data.byteOffset !== at)
      image = new ImageData(new Uint8ClampedArray(heap.buffer, at, WIDTH * HEIGHT * 4), WIDTH, HEIGHT);
    screen2d.putImageData(image, 0, 0, 0, first, WIDTH, end - first);
    viewChanged();
  }

  // The picture as large as the stage allows, centred (by the stage's flex
  // box). `whole` (the default): the largest whole number of device pixels
  // per game pixel, sharp; smaller than 640x480 only where nothing larger
  // fits. `fit`: the 4:3 picture fills the stage: the game's pixels are
  // first blown up by the whole number just above the size wanted, without
  // smoothing (the #view canvas), then brought down to that size by the
  // browser's smooth scaling. Every game pixel stays the same size and sharp
  // inside, only its edges are shaded over less than a device pixel; scaling
  // by nearest neighbour alone to a size that is not a whole multiple would
  // make every third or fourth row and column of pixels wider than the others,
  // which shows in the one-pixel strokes of the letters.
  const view = $('view');
  const view2d = view.getContext('2d', { alpha: false });
  let picture = pageSetting('picture') === 'fit' ? 'fit' : 'whole';
  let viewDirty = false;

  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const w = stage.clientWidth * ratio, h = stage.clientHeight * ratio;
    const fit = Math.min(w / WIDTH, h / HEIGHT);
    document.body.classList.toggle('fit', picture === 'fit');
    view.hidden = picture !== 'fit';
    if (picture === 'fit') {
      const times = Math.max(1, Math.ceil(fit));
      if (view.width !== WIDTH * times) {
        view.width = WIDTH * times;
        view.height = HEIGHT * times;
      }
      const width = Math.floor(WIDTH * fit), height = Math.floor(HEIGHT * fit);
      view.style.width = (width / ratio) + 'px';
      view.style.height = (height / ratio) + 'px';
      drawView();
    }
    const scale = fit >= 1 ? Math.floor(fit) : fit;
    canvas.style.width = (WIDTH * scale / ratio) + 'px';
    canvas.style.height = (HEIGHT * scale / ratio) + 'px';
  }

  function drawView() {
    viewDirty = false;
    if (picture !== 'fit') return;
    view2d.imageSmoothingEnabled = false;
    view2d.drawImage(canvas, 0, 0, view.width, view.height);
  }

  // The enlargement follows the game's picture once a refresh of the browser.
  function viewChanged() {
    if (picture !== 'fit' || viewDirty) return;
    viewDirty = true;
    requestAnimationFrame(drawView);
  }

  function choosePicture(value) {
    picture = value === 'fit' ? 'fit' : 'whole';
    pageSetting('picture', picture);
    $('picture').value = picture;
    layout();
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(function () {});
  }

  function stamp() {
    const d = new Date();
    const two = function (n) { return String(n).padStart(2, '0'); };
    return d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
           two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds());
  }

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  // F12: the visible screen in the live palette, as the window's PNG.
  function screenshot(heap, at) {
    const shot = document.createElement('canvas');
    shot.width = WIDTH;
    shot.height = HEIGHT;
    const pixels = new Uint8ClampedArray(heap.slice(at, at + WIDTH * HEIGHT * 4).buffer);
    shot.getContext('2d').putImageData(new ImageData(pixels, WIDTH, HEIGHT), 0, 0);
    const name = 'ravmel-' + stamp() + '.png';
    shot.toBlob(function (blob) { download(blob, name); say(TEXT.screenshot(name)); }, 'image/png');
  }

  // ------------------------------------------------------------ messages

  let dialogOpen = false;
  const messages = []; // every box shown, for the tests

  // A modal box with one OK button; the game waits until it is closed.
  function messageBox(caption, text) {
    messages.push({ caption: caption, text: text });
    console.warn('ravmel: ' + caption + ': ' + text);
    return new Promise(function (resolve) {
      const box = $('message');
      $('message-caption').textContent = caption;
      $('message-text').textContent = text;
      dialogOpen = true;
      box.addEventListener('close', function () {
        dialogOpen = false;
        canvas.focus();
        resolve();
      }, { once: true });
      box.showModal();
      $('message-ok').focus();
    });
  }

  // ------------------------------------------------------------ sound

  // Effects: one AudioBuffer a slot; playing a slot cuts its last sound off.
  // The speech comfort (?speech): the browser's speech synthesis, and each
  // text in a live region as well, which a screen reader reads.
  const speech = {
    region: null,
    ready: function () {
      if (!this.region) {
        this.region = document.createElement('div');
        this.region.id = 'speech';
        this.region.className = 'speech';
        this.region.setAttribute('aria-live', 'assertive');
        this.region.setAttribute('role', 'status');
        document.body.appendChild(this.region);
      }
      return typeof speechSynthesis !== 'undefined';
    },
    say: function (text, interrupt) {
      if (this.region) {
        if (interrupt) this.region.textContent = '';
        const line = document.createElement('p');
        line.textContent = text;
        this.region.appendChild(line);
        while (this.region.childNodes.length > 8) this.region.removeChild(this.region.firstChild);
      }
      if (typeof speechSynthesis === 'undefined') return;
      if (interrupt) speechSynthesis.cancel();
      const utterance = new SpeechSynthesisUtterance(text);
      utterance.lang = 'ko-KR';
      speechSynthesis.speak(utterance);
    },
  };

  const audio = {
    context: null, effects: null, music: null, slots: [], sources: [], played: 0,

    open: function (musicVolume, effectVolume) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return false;
      if (!this.context) {
        this.context = new Context();
        this.effects = this.context.createGain();
        this.music = this.context.createGain();
        this.effects.connect(this.context.destination);
        this.music.connect(this.context.destination);
      }
      this.effects.gain.value = effectVolume / 100;
      this.music.gain.value = musicVolume / 100;
      return true;
    },
    // The options page changed them: what plays now follows at once.
    setVolumes: function (musicVolume, effectVolume) {
      if (!this.context) return;
      this.effects.gain.value = effectVolume / 100;
      this.music.gain.value = musicVolume / 100;
    },
    running: function () { return this.context && this.context.state === 'running'; },
    allocate: function (count) {
      this.stopAll();
      this.slots = new Array(count).fill(null);
      this.sources = new Array(count).fill(null);
    },
    load: function (slot, channels, rate, heap, at, frames) {
      if (!this.context || slot < 0 || slot >= this.slots.length || frames < 1) return false;
      let buffer;
      try {
        buffer = this.context.createBuffer(channels, frames, rate);
      } catch (e) {
        return false; // a rate or a length the browser will not take
      }
      const samples = heap.subarray(at >> 2, (at >> 2) + frames * channels);
      for (let c = 0; c < channels; ++c) {
        const out = buffer.getChannelData(c);
        for (let i = 0; i < frames; ++i) out[i] = samples[i * channels + c];
      }
      this.slots[slot] = buffer;
      return true;
    },
    play: function (slot) {
      const buffer = this.slots[slot];
      if (!buffer) return false;
      this.stop(slot);
      ++this.played;
      // Before the first key or click the browser keeps audio stopped: the
      // effect is played to silence rather than kept for later.
      if (!this.running()) return true;
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      source.connect(this.effects);
      source.onended = function () { if (audio.sources[slot] === source) audio.sources[slot] = null; };
      source.start();
      this.sources[slot] = source;
      return true;
    },
    stop: function (slot) {
      const source = this.sources[slot];
      this.sources[slot] = null;
      if (source) try { source.stop(); } catch (e) { /* already ended */ }
    },
    stopAll: function () {
      for (let i = 0; i < this.sources.length; ++i) this.stop(i);
    },
  };

  // Music: standard MIDI through FluidSynth (js-synthesizer) in an audio
  // worklet, with the desktop's SoundFont. Its scripts and the SoundFont are
  // fetched at the first key or click; a piece asked for before then starts
  // when they are in.
  const music = {
    synth: null, loading: null, wanted: null, queue: Promise.resolve(), failed: '',

    available: function () {
      return !!(audio.context && audio.context.audioWorklet && window.fetch);
    },
    play: function (bytes, plays) {
      this.wanted = { bytes: bytes, plays: plays };
      this.then(function (synth) { return music.start(synth); });
    },
    stop: function () {
      this.wanted = null;
      this.then(function (synth) { return synth.stopPlayer(); });
    },
    // Operations on the synthesizer one after another, in the order asked.
    then: function (operation) {
      if (!this.synth) return;
      const synth = this.synth;
      this.queue = this.queue.then(function () { return operation(synth); })
        .catch(function (e) { console.warn('ravmel: music: ' + e); });
    },
    start: async function (synth) {
      const piece = this.wanted;
      synth.stopPlayer();
      await synth.resetPlayer();
      if (!piece) return;
      await synth.addSMFDataToPlayer(piece.bytes.slice().buffer);
      synth.setPlayerLoop(piece.plays);
      await synth.playPlayer();
    },
    playing: function () {
      return this.synth ? this.synth.isPlayerPlaying() : Promise.resolve(false);
    },
    // The synthesizer's scripts, then the SoundFont, its download's progress
    // on the status line. A failure is told there and the next key or tap
    // tries again from the step that failed.
    steps: { scripts: false, worklet: false, synth: null },
    load: function () {
      if (this.loading || this.synth || !this.available()) return this.loading;
      const context = audio.context, steps = this.steps;
      this.loading = (async function () {
        if (!steps.scripts) {
          await loadScript('js-synthesizer.min.js');
          steps.scripts = true;
        }
        if (!steps.worklet) {
          await context.audioWorklet.addModule('libfluidsynth.js');
          await context.audioWorklet.addModule('js-synthesizer.worklet.min.js');
          steps.worklet = true;
        }
        if (!steps.synth) {
          const synth = new JSSynth.AudioWorkletNodeSynthesizer();
          synth.init(context.sampleRate);
          synth.createAudioNode(context).connect(audio.music);
          steps.synth = synth;
        }
        const soundFont = await fetchWithProgress(SOUNDFONT, function (percent) {
          music.progress = percent;
          sayMusic(TEXT.musicLoading(percent));
        });
        await steps.synth.loadSFont(soundFont);
        sayMusic('');
        music.failed = '';
        music.synth = steps.synth;
        if (music.wanted) music.then(function (s) { return music.start(s); });
      })().catch(function (e) {
        music.failed = String(e);
        ++music.failures;
        music.loading = null;
        sayMusic(TEXT.musicFailed(e.message || e));
        console.warn('ravmel: no music: ' + e);
      });
      return this.loading;
    },
    progress: 0, failures: 0,
  };

  // The whole body of a file, telling its progress (whole per cent) as it comes.
  async function fetchWithProgress(url, told) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status);
    const length = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !length) return response.arrayBuffer();
    const reader = response.body.getReader(), bytes = new Uint8Array(length);
    let got = 0, lastTold = -1;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (got + value.length > length) throw new Error(url + ': longer than it said');
      bytes.set(value, got);
      got += value.length;
      const percent = Math.floor(got * 100 / length);
      if (percent !== lastTold) told(lastTold = percent);
    }
    if (got !== length) throw new Error(url + ': cut off at ' + got + ' of ' + length + ' bytes');
    return bytes.buffer;
  }

  function loadScript(src) {
    return new Promise(function (resolve, reject) {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = function () { reject(new Error('cannot load ' + src)); };
      document.head.appendChild(script);
    });
  }

  // Browsers let a page make sound only after the player did something.
  function startAudio() {
    if (!audio.context) return;
    if (audio.context.state !== 'running') audio.context.resume().catch(function () {});
    music.load();
  }

  // ------------------------------------------------------------ saves

  // The home directory (saves and settings) is kept in IndexedDB; it is read
  // before the game starts and written back after every save. Each page
  // path has its own store, so two games on one host never share slots.
  // Pages before that kept one store for the whole host, named after the
  // home directory: a path whose own store is still empty starts from a
  // copy of it, which stays where it is.
  const STORE = 'ravmel ' + PAGE_PATH;
  const SHARED_STORE = HOME;

  const saves = {
    syncing: false, again: false, lastError: '', syncs: 0, store: STORE, copiedShared: false,
    persistence: 'not asked', // then 'granted', 'refused' or 'unsupported'

    mount: function () {
      const FS = Module.FS, IDBFS = FS.filesystems.IDBFS, open = IDBFS.getDB;
      IDBFS.getDB = function (name, callback) { return open(name === HOME ? saves.store : name, callback); };
      FS.mount(IDBFS, {}, HOME);
      Module.addRunDependency('ravmel-saves');
      const done = function () {
        try { FS.mkdirTree(SAVE_DIR); } catch (e) { /* there already */ }
        Module.removeRunDependency('ravmel-saves');
      };
      FS.syncfs(true, function (error) {
        if (error) saves.failed(TEXT.savesUnread, error);
        if (error || FS.readdir(HOME).length > 2) return done();
        saves.copyShared(done);
      });
      this.lookAtPersistence();
    },
    // The host's one store of earlier pages, read into this path's own.
    copyShared: function (done) {
      const FS = Module.FS;
      const read = function () {
        saves.store = SHARED_STORE;
        FS.syncfs(true, function (error) {
          saves.store = STORE;
          if (error || FS.readdir(HOME).length <= 2) return done();
          saves.copiedShared = true;
          saves.sync();
          done();
        });
      };
      // A browser that can list its stores is spared an empty one of that name.
      if (!indexedDB.databases) return read();
      indexedDB.databases().then(function (list) {
        if (list.some(function (d) { return d.name === SHARED_STORE; })) read();
        else done();
      }, read);
    },
    sync: function () {
      if (this.syncing) {
        this.again = true;
        return;
      }
      this.syncing = true;
      Module.FS.syncfs(false, function (error) {
        saves.syncing = false;
        ++saves.syncs;
        if (error) saves.failed(TEXT.savesUnkept, error);
        if (saves.again) {
          saves.again = false;
          saves.sync();
        }
      });
      if (this.names().length) this.askPersistence();
    },
    failed: function (what, error) {
      this.lastError = what + ' (' + error + ')';
      say(this.lastError);
      console.warn('ravmel: ' + this.lastError);
    },
    // Whether the browser keeps the saves for good, in the help; asked for
    // when the first save is made (browsers weigh a request made then).
    lookAtPersistence: function () {
      if (!navigator.storage || !navigator.storage.persisted) {
        this.tellPersistence('unsupported');
        return;
      }
      navigator.storage.persisted().then(function (kept) {
        if (saves.persistence === 'not asked') saves.tellPersistence(kept ? 'granted' : 'not asked');
      }, function () {});
    },
    askPersistence: function () {
      if (this.persistence !== 'not asked') return;
      if (!navigator.storage || !navigator.storage.persist) {
        this.tellPersistence('unsupported');
        return;
      }
      this.persistence = 'asking';
      navigator.storage.persist().then(function (granted) {
        saves.tellPersistence(granted ? 'granted' : 'refused');
      }, function () { saves.tellPersistence('refused'); });
    },
    tellPersistence: function (answer) {
      this.persistence = answer;
      $('storage').textContent = { granted: TEXT.storageKept, refused: TEXT.storageMayGo,
                                   unsupported: TEXT.storageUnknown, 'not asked': TEXT.storageNotAsked }[answer];
    },
    names: function () {
      let names = [];
      try { names = Module.FS.readdir(SAVE_DIR); } catch (e) { return []; }
      return names.filter(function (n) { return /^save\.00[0-3](\.bak)?$/.test(n); }).sort();
    },
    read: function (name) { return Module.FS.readFile(SAVE_DIR + '/' + name); },
    // An uploaded save goes into its slot as a save made in the game would:
    // what the slot held before becomes its backup.
    put: function (slot, bytes) {
      const FS = Module.FS;
      const path = SAVE_DIR + '/save.00' + slot;
      FS.mkdirTree(SAVE_DIR);
      try { FS.writeFile(path + '.bak', FS.readFile(path)); } catch (e) { /* the slot was empty */ }
      FS.writeFile(path, bytes);
      this.sync();
    },
  };

  function listSaves() {
    const panel = $('saves');
    panel.textContent = '';
    const names = saves.names();
    if (!names.length) panel.textContent = TEXT.noSaves;
    names.forEach(function (name) {
      const link = document.createElement('a');
      const slot = Number(name.charAt(7)) + 1;
      link.href = URL.createObjectURL(new Blob([saves.read(name)]));
      link.download = name;
      link.textContent = name.endsWith('.bak') ? TEXT.backupFile(name, slot) : TEXT.slotFile(name, slot);
      panel.appendChild(link);
    });
    panel.hidden = false;
  }

  function uploadSave(file) {
    if (!file) return;
    const named = /save\.00([0-3])$/.exec(file.name);
    if (named) $('upload-slot').value = named[1];
    const slot = Number($('upload-slot').value);
    file.arrayBuffer().then(function (buffer) {
      if (buffer.byteLength !== SLOT_BYTES) {
        say(TEXT.notASave(file.name, buffer.byteLength));
        return;
      }
      saves.put(slot, new Uint8Array(buffer));
      say(TEXT.uploaded(file.name, slot + 1));
    });
  }

  // ------------------------------------------------------------ touch

  // On a touch screen the page draws the keys: a pad of eight directions
  // (the diagonals are Home, PgUp, End and PgDn, as on the keypad) and
  // Enter, Esc, Space and the eight field commands (and F9, the options
  // page). A button held is a key
  // held (the game repeats it as it repeats a held key); a thumb sliding over
  // the pad changes the direction without lifting. They are hidden where
  // there is no touch screen, and while a game controller is in use.
  const PAD_KEYS = [205, 209, 208, 207, 203, 199, 200, 201]; // east, then clockwise (screen y down)
  const touch = {
    shown: false, padKey: 0, padPointer: null, held: new Map(), // pointer id -> key code

    key: function (code, down) {
      if (Module._ravmelTouchKey) Module._ravmelTouchKey(code, down ? 1 : 0);
    },
    able: function () {
      return navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches;
    },
    padInUse: function () {
      const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
      return pads.some(function (p) { return p && p.connected; });
    },
    update: function () {
      this.show(this.able() && !this.padInUse());
    },
    show: function (on) {
      if (on === this.shown) return;
      this.shown = on;
      $('touch').hidden = !on;
      $('touch-help').hidden = !on;
      document.body.classList.toggle('touching', on);
      if (!on) this.releaseAll();
      layout();
    },
    releaseAll: function () {
      for (const code of this.held.values()) this.key(code, false);
      this.held.clear();
      this.setPad(0);
      for (const b of document.querySelectorAll('#touch .held')) b.classList.remove('held');
    },
    // The direction of a point of the pad: none in its middle, else one of eight sectors.
    padKeyAt: function (x, y) {
      const r = $('pad').getBoundingClientRect();
      const dx = x - (r.left + r.width / 2), dy = y - (r.top + r.height / 2);
      if (Math.hypot(dx, dy) < r.width * 0.15) return 0;
      const sector = Math.round(Math.atan2(dy, dx) / (Math.PI / 4));
      return PAD_KEYS[(sector + 8) % 8];
    },
    setPad: function (code) {
      if (code === this.padKey) return;
      if (this.padKey) this.key(this.padKey, false);
      this.padKey = code;
      if (code) this.key(code, true);
      if (code) $('pad').dataset.direction = code;
      else delete $('pad').dataset.direction;
    },
    wire: function () {
      const pad = $('pad');
      pad.addEventListener('pointerdown', function (e) {
        e.preventDefault();
        pad.setPointerCapture(e.pointerId);
        touch.padPointer = e.pointerId;
        touch.setPad(touch.padKeyAt(e.clientX, e.clientY));
      });
      pad.addEventListener('pointermove', function (e) {
        if (e.pointerId === touch.padPointer) touch.setPad(touch.padKeyAt(e.clientX, e.clientY));
      });
      const padUp = function (e) {
        if (e.pointerId !== touch.padPointer) return;
        touch.padPointer = null;
        touch.setPad(0);
      };
      for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) pad.addEventListener(type, padUp);
      for (const button of document.querySelectorAll('#touch button.key')) {
        const code = Number(button.dataset.key);
        button.addEventListener('pointerdown', function (e) {
          e.preventDefault();
          button.setPointerCapture(e.pointerId);
          touch.held.set(e.pointerId, code);
          button.classList.add('held');
          touch.key(code, true);
        });
        const up = function (e) {
          if (touch.held.get(e.pointerId) !== code) return;
          touch.held.delete(e.pointerId);
          button.classList.remove('held');
          touch.key(code, false);
          if (button.parentElement.id === 'commands') $('commands').hidden = true;
        };
        for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(type, up);
      }
      $('commands-open').addEventListener('pointerdown', function (e) {
        e.preventDefault();
        $('commands').hidden = !$('commands').hidden;
      });
      // No menu, selection or zoom from a long press or a double tap.
      $('touch').addEventListener('contextmenu', function (e) { e.preventDefault(); });
      canvas.addEventListener('contextmenu', function (e) { if (touch.shown) e.preventDefault(); });
      window.addEventListener('pointerdown', function (e) { if (e.pointerType === 'touch') touch.update(); }, true);
      window.addEventListener('gamepadconnected', function () { touch.update(); });
      window.addEventListener('gamepaddisconnected', function () { touch.update(); });
      window.addEventListener('blur', function () { touch.releaseAll(); });
      this.update();
    },
  };

  // The screen stays awake while the game plays (where the browser allows it).
  const awake = {
    lock: null, wanted: false,
    keep: function () {
      this.wanted = true;
      if (this.lock || !navigator.wakeLock || document.visibilityState !== 'visible') return;
      navigator.wakeLock.request('screen').then(function (lock) {
        awake.lock = lock;
        lock.addEventListener('release', function () { awake.lock = null; });
        if (!awake.wanted) lock.release();
      }, function () { /* refused: a low battery, a policy */ });
    },
    leave: function () {
      this.wanted = false;
      if (this.lock) this.lock.release();
    },
  };

  // ------------------------------------------------------------ offline

  // The service worker keeps the site's files, so that a second visit starts
  // without the network; browsers allow one only over https or on localhost.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('ravmel-sw.js').catch(function (e) {
      console.warn('ravmel: no offline copy: ' + e);
    });
  }

  // ------------------------------------------------------------ the module

  // The module comes gzipped (a third of its size, whatever the host
  // compresses) and is unpacked as it streams in; where the browser cannot
  // unpack, or the host already did and handed over something else, the
  // plain ravmel.wasm beside it.
  async function fetchModule(imports) {
    if (window.DecompressionStream) {
      try {
        const response = await fetch('ravmel.wasm.gz');
        if (!response.ok) throw new Error('ravmel.wasm.gz: ' + response.status);
        const body = response.body.pipeThrough(new DecompressionStream('gzip'));
        return await WebAssembly.instantiateStreaming(
          new Response(body, { headers: { 'Content-Type': 'application/wasm' } }), imports);
      } catch (e) {
        console.warn('ravmel: the packed module did not load (' + e + '), the plain one instead');
      }
    }
    const response = await fetch('ravmel.wasm');
    if (!response.ok) throw new Error('ravmel.wasm: ' + response.status);
    try {
      return await WebAssembly.instantiateStreaming(response.clone(), imports);
    } catch (e) {
      // a host that names .wasm files otherwise: compiled from a copy
      return WebAssembly.instantiate(await response.arrayBuffer(), imports);
    }
  }

  // ------------------------------------------------------------ the page

  function fetchReplay() {
    const url = params.get('replay');
    if (!url) return;
    Module.addRunDependency('ravmel-replay');
    fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status);
      return response.arrayBuffer();
    }).then(function (buffer) {
      Module.FS.writeFile(REPLAY_FILE, new Uint8Array(buffer));
    }).catch(function (e) {
      say(TEXT.noRecording(e));
    }).finally(function () {
      Module.removeRunDependency('ravmel-replay');
    });
  }

  function wirePage() {
    putTexts();
    $('picture').value = picture;
    layout();
    window.addEventListener('resize', layout);
    document.addEventListener('fullscreenchange', layout);
    $('fullscreen').addEventListener('click', function () { toggleFullScreen(); canvas.focus(); });
    $('picture').addEventListener('change', function (e) { choosePicture(e.target.value); canvas.focus(); });
    $('download').addEventListener('click', listSaves);
    $('upload').addEventListener('change', function (e) { uploadSave(e.target.files[0]); e.target.value = ''; });
    $('again').addEventListener('click', function () { location.reload(); });
    $('bar-toggle').addEventListener('click', function () {
      document.body.classList.toggle('bar-open');
      layout();
    });
    window.addEventListener('keydown', startAudio, true);
    window.addEventListener('pointerdown', startAudio, true);
    canvas.addEventListener('pointerdown', function () { canvas.focus(); });
    view.addEventListener('pointerdown', function () { canvas.focus(); });
    document.addEventListener('visibilitychange', function () { if (awake.wanted) awake.keep(); });
    touch.wire();
  }

  const frameWork = []; // the game's work in each refresh, ms

  wirePage();

  return {
    arguments: args,
    canvas: canvas,
    ravmelFast: fast,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // The loader's own progress ("Downloading data... (12/34)"), in the page's words.
    setStatus: function (text) {
      if (!text) return;
      const part = /\((\d+)\/(\d+)\)/.exec(text);
      $('loading').textContent = TEXT.loading + (part && Number(part[2]) ? ' ' +
        Math.floor(Number(part[1]) * 100 / Number(part[2])) + '%' : '');
    },
    onAbort: function (what) {
      const cover = $('loading');
      cover.hidden = false;
      cover.textContent = TEXT.notLoaded(what);
    },
    instantiateWasm: function (imports, done) {
      fetchModule(imports).then(function (result) { done(result.instance, result.module); }, function (e) {
        Module.onAbort(String(e));
      });
      return {};
    },
    preRun: [function () { saves.mount(); fetchReplay(); }],
    onRuntimeInitialized: function () {
      if (hooks.beforeGame) hooks.beforeGame(Module.FS, SAVE_DIR);
      // The pack is the game's, not the player's: read only, as an installed
      // one is, so the game keeps its saves in the home directory.
      Module.FS.chmod('/data', 0o555);
    },
    ravmelCanvasReady: function () {
      $('loading').hidden = true;
      canvas.focus();
      awake.keep();
      keepOffline();
      return 1;
    },
    ravmelShowRows: showRows,
    ravmelToggleFullScreen: toggleFullScreen,
    ravmelPageTakesKeys: function () { return dialogOpen; },
    ravmelScreenshot: screenshot,
    ravmelMessageBox: messageBox,
    ravmelMessages: messages,
    ravmelAudio: audio,
    ravmelSpeech: speech,
    ravmelMusic: music,
    ravmelSaves: saves,
    ravmelTouch: touch,
    ravmelAwake: awake,
    ravmelSaveDirectory: SAVE_DIR,
    ravmelTraceFile: TRACE_FILE,
    ravmelStateFile: STATE_FILE,
    ravmelFrameWork: frameWork,
    ravmelNoteWork: function (ms) {
      frameWork.push(ms);
      if (frameWork.length > 20000) frameWork.splice(0, 10000);
    },
    ravmelEnded: function () {
      awake.leave();
      touch.show(false);
      $('ended').hidden = false;
      $('again').focus();
    },
  };
})();
