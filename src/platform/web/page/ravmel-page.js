// ravmel-page.js -- the page around the game: the canvas and its layout, full
// screen, message boxes, screenshots, Web Audio and the SoundFont synthesizer,
// the saves in IndexedDB with their download and upload, and the screen
// after the game ends. The module (ravmel.js) calls the Module.ravmel*
// functions below; the C++ side of each is in src/platform/web/.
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

  // ------------------------------------------------------------ picture

  let image = null; // ImageData over the module's RGBA copy of the screen

  function showRows(heap, at, first, end) {
    // Memory growth gives the module a new buffer; the view follows it.
    if (!image || image.data.buffer !== heap.buffer || image.data.byteOffset !== at)
      image = new ImageData(new Uint8ClampedArray(heap.buffer, at, WIDTH * HEIGHT * 4), WIDTH, HEIGHT);
    screen2d.putImageData(image, 0, 0, 0, first, WIDTH, end - first);
  }

  // The largest whole number of device pixels per game pixel that fits, the
  // picture centred (by the stage's flex box); smaller than 640x480 only
  // where nothing larger fits.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const w = stage.clientWidth * ratio, h = stage.clientHeight * ratio;
    const fit = Math.min(w / WIDTH, h / HEIGHT);
    const scale = fit >= 1 ? Math.floor(fit) : fit;
    canvas.style.width = (WIDTH * scale / ratio) + 'px';
    canvas.style.height = (HEIGHT * scale / ratio) + 'px';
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
    shot.toBlob(function (blob) { download(blob, name); say('Screenshot ' + name); }, 'image/png');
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
    load: function () {
      if (this.loading || !this.available()) return this.loading;
      const context = audio.context;
      this.loading = (async function () {
        await loadScript('js-synthesizer.min.js');
        await context.audioWorklet.addModule('libfluidsynth.js');
        await context.audioWorklet.addModule('js-synthesizer.worklet.min.js');
        const synth = new JSSynth.AudioWorkletNodeSynthesizer();
        synth.init(context.sampleRate);
        synth.createAudioNode(context).connect(audio.music);
        const response = await fetch(SOUNDFONT);
        if (!response.ok) throw new Error(SOUNDFONT + ': ' + response.status);
        await synth.loadSFont(await response.arrayBuffer());
        music.synth = synth;
        if (music.wanted) music.then(function (s) { return music.start(s); });
      })().catch(function (e) {
        music.failed = String(e);
        console.warn('ravmel: no music: ' + e);
      });
      return this.loading;
    },
  };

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
  // before the game starts and written back after every save.
  const saves = {
    syncing: false, again: false, lastError: '', syncs: 0,

    mount: function () {
      const FS = Module.FS;
      FS.mount(FS.filesystems.IDBFS, {}, HOME);
      Module.addRunDependency('ravmel-saves');
      FS.syncfs(true, function (error) {
        if (error) saves.failed('cannot read the saves kept in this browser', error);
        try { FS.mkdirTree(SAVE_DIR); } catch (e) { /* there already */ }
        Module.removeRunDependency('ravmel-saves');
      });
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
        if (error) saves.failed('cannot keep the saves in this browser', error);
        if (saves.again) {
          saves.again = false;
          saves.sync();
        }
      });
    },
    failed: function (what, error) {
      this.lastError = what + ' (' + error + ')';
      say(this.lastError);
      console.warn('ravmel: ' + this.lastError);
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
    if (!names.length) panel.textContent = 'No saves yet.';
    names.forEach(function (name) {
      const link = document.createElement('a');
      const slot = Number(name.charAt(7)) + 1;
      link.href = URL.createObjectURL(new Blob([saves.read(name)]));
      link.download = name;
      link.textContent = name + (name.endsWith('.bak') ? ' (slot ' + slot + ', the save before)' : ' (slot ' + slot + ')');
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
        say(file.name + ' is not a save: ' + buffer.byteLength + ' bytes, not ' + SLOT_BYTES);
        return;
      }
      saves.put(slot, new Uint8Array(buffer));
      say(file.name + ' is in slot ' + (slot + 1) + ': load it from the title\'s "이어서 하기"');
    });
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
      say('cannot fetch the recording: ' + e);
    }).finally(function () {
      Module.removeRunDependency('ravmel-replay');
    });
  }

  function wirePage() {
    layout();
    window.addEventListener('resize', layout);
    document.addEventListener('fullscreenchange', layout);
    $('fullscreen').addEventListener('click', function () { toggleFullScreen(); canvas.focus(); });
    $('download').addEventListener('click', listSaves);
    $('upload').addEventListener('change', function (e) { uploadSave(e.target.files[0]); e.target.value = ''; });
    $('again').addEventListener('click', function () { location.reload(); });
    window.addEventListener('keydown', startAudio, true);
    window.addEventListener('pointerdown', startAudio, true);
    canvas.addEventListener('pointerdown', function () { canvas.focus(); });
  }

  const frameWork = []; // the game's work in each refresh, ms

  wirePage();

  return {
    arguments: args,
    canvas: canvas,
    ravmelFast: fast,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { if (text) $('loading').textContent = text; },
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
      return 1;
    },
    ravmelShowRows: showRows,
    ravmelToggleFullScreen: toggleFullScreen,
    ravmelPageTakesKeys: function () { return dialogOpen; },
    ravmelScreenshot: screenshot,
    ravmelMessageBox: messageBox,
    ravmelMessages: messages,
    ravmelAudio: audio,
    ravmelMusic: music,
    ravmelSaves: saves,
    ravmelSaveDirectory: SAVE_DIR,
    ravmelTraceFile: TRACE_FILE,
    ravmelStateFile: STATE_FILE,
    ravmelFrameWork: frameWork,
    ravmelNoteWork: function (ms) {
      frameWork.push(ms);
      if (frameWork.length > 20000) frameWork.splice(0, 10000);
    },
    ravmelEnded: function () {
      $('ended').hidden = false;
      $('again').focus();
    },
  };
})();
