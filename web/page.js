// The page around the game: it holds the machine's lock for this browser, reads the record from
// IndexedDB into the program's data folder, starts the program, and then serves it: the frames it
// waits for, the canvas, the beeper's audio, the keys and touch buttons, and the record kept.
//
// URL parameters, for a scripted check or a set-up: script=URL (a script as the headless run
// takes it), clock=HH:MM:SS.hh, maxPasses=N, trace=1 (the trace into the page's file system),
// unpaced=1 (full speed), volume=0..100, aspect=1 (the monitor's 4:3), english=1 or 0 (the
// game's texts in English, as the window's --english, or in Japanese; without it, as the
// English button last left them). A run set up with any of
// the first four keeps a record of its own, apart from the player's, so that no link can play
// the player's medals away. A setting the page cannot use (volume=loud) is ignored with a notice
// and the game plays on; a set-up it cannot use is refused with its reason.
'use strict';

(() => {
  const kFolder = '/velmorantix';
  const kRecordFiles = ['VELCOIN.DAT', 'VELMO1.DAT'];
  const params = new URLSearchParams(location.search);
  const setUp = ['script', 'clock', 'maxPasses', 'unpaced'].some((name) => params.has(name));
  const kDatabase = setUp ? RecordStore.kSetUp : RecordStore.kPlayer;
  const kLock = `${kDatabase}-machine`;
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  // The game's picture pixel for pixel; the canvas shows it scaled, in device pixels.
  const picture = document.createElement('canvas');
  picture.width = 640;
  picture.height = 400;
  const pictureContext = picture.getContext('2d', { alpha: false });
  const image = pictureContext.createImageData(640, 400);
  const message = document.getElementById('message');
  const status = document.getElementById('status');
  // The build this page is (stamped by scripts/web.sh): every file is asked for with it, so that
  // a page is one build whole, from the service worker's cache or the network.
  const kBuild = document.querySelector('meta[name="velmo-build"]').content;
  const versioned = (name) => (kBuild ? `${name}?v=${kBuild}` : name);

  const page = {
    loadedAt: performance.now(),
    firstPictureAt: null,
    pictures: 0,
    pass: 0,          // the last pass whose key the main loop read
    paused: false,    // the game held by the pause (the player's, or a hidden page's after its save)
    ended: [],        // the ends of the sessions so far
    saves: 0,         // records saved to IndexedDB
    lostSaves: 0,     // records the browser refused to store
    saveProblem: null, // why the last save was not stored: { kind, reason }, null once one is
    noStore: null,    // why the browser gives the page no storage at all: { kind, reason }
    saving: Promise.resolve(),
    error: null,
    aspect: false,
    stop: false,
    inputs: [],       // what the player typed and asked for, in order: { text } or { action }
    audio: null,
    db: null,
    database: kDatabase,
    kept: {},
    messages: [],     // what the program wrote to its error output
  };
  window.velmoPage = page;

  const turns = new MessageChannel();
  let turnWaiting = null;
  turns.port1.onmessage = () => { const w = turnWaiting; turnWaiting = null; if (w) w(); };
  page.nextTurn = (wakeUp) => { turnWaiting = wakeUp; turns.port2.postMessage(0); };
  // The game's waits: the pace's short sleeps between its steps, and its idle waits when it
  // stands (at a prompt, paused, behind the help, at its last screen). Neither asks for
  // animation frames: the game is woken by a timer at its moment (an idle wait has one only when
  // its picture changes by itself) or by the page's next event for it, after that event's
  // handler. The browser draws only when the canvas has changed.
  let waker = null;
  let waitTimer = null;
  let waitIsIdle = false;
  page.idleWaits = 0;
  page.wait = (wakeUp, milliseconds, idle) => {
    waker = wakeUp;
    waitIsIdle = idle;
    if (idle) {
      page.idleWaits += 1;
      restAudioSoon();
    }
    // A moment beyond a timer's reach is no moment.
    if (milliseconds >= 0 && milliseconds < 2 ** 31 - 1) waitTimer = setTimeout(wakeGame, milliseconds);
  };
  page.waitingIdle = () => waker !== null && waitIsIdle;
  function wakeGame() {
    const wakeUp = waker;
    if (!wakeUp) return;
    waker = null;
    clearTimeout(waitTimer);
    queueMicrotask(wakeUp);
  }
  document.addEventListener('visibilitychange', wakeGame);

  page.picture = picture;
  // The rows of the picture that changed, from `top`; the whole picture is put (a part of it
  // costs Chromium more).
  page.showPicture = (rows, top) => {
    image.data.set(rows, top * 640 * 4);
    pictureContext.putImageData(image, 0, 0);
    present();
    page.pictures += 1;
    // The machine switched on after a set-up it could not play: what it said is over.
    if (lastEnd === 'cannotStart') {
      lastEnd = null;
      message.hidden = true;
      showStatus();
    }
    if (page.firstPictureAt === null) {
      page.firstPictureAt = performance.now();
      sayLoading('');
    }
  };

  // The screen in words for screen readers, in the language of the game's texts: the counters,
  // at most once a second while they move (a payout counts medal by medal), and the rows of text,
  // each said when it changes.
  const counters = document.getElementById('words-counters');
  const rows = document.getElementById('words-rows');
  let countersDue = null;
  let countersText = '';
  page.words = { counters: '', rows: [] };
  page.screenWords = (lines) => {
    const [medals, paid, ...texts] = lines.split('\n');
    countersText = medals === '' ? '' : page.english
      ? `Coins: ${medals}. Paid: ${paid}.`
      : `コイン枚数 ${medals}枚、払い出し ${paid}枚`;
    if (countersDue === null) {
      countersDue = setTimeout(() => {
        countersDue = null;
        if (counters.textContent !== countersText) counters.textContent = countersText;
        page.words.counters = countersText;
      }, page.words.counters === '' ? 0 : 1000);
    }
    while (rows.children.length > texts.length) rows.lastChild.remove();
    texts.forEach((text, i) => {
      const row = rows.children[i] || rows.appendChild(document.createElement('p'));
      if (row.textContent !== text) row.textContent = text;
    });
    page.words.rows = texts;
  };

  // The player's settings kept in the browser: the English texts, and whether the introduction
  // has been read. A browser without the storage asks again on the next visit.
  const remembered = {
    get(name) {
      try { return localStorage.getItem(`velmorantix-${name}`); } catch (e) { return null; }
    },
    set(name, value) {
      try { localStorage.setItem(`velmorantix-${name}`, value); } catch (e) { /* not kept */ }
    },
  };
  // The address's own settings; one the page cannot use is ignored, and a line over the top of
  // the screen says so until the first key.
  page.ignored = [];
  const ignoredLine = document.createElement('p');
  ignoredLine.id = 'ignored';
  ignoredLine.setAttribute('role', 'status');
  ignoredLine.hidden = true;
  canvas.parentElement.appendChild(ignoredLine);
  page.settingIgnored = (text) => {
    page.ignored.push(text);
    ignoredLine.textContent = page.ignored.map((line) => `${line}.`).join(' ');
    ignoredLine.hidden = false;
  };
  function switchParameter(name) {
    if (!params.has(name)) return null;
    const value = params.get(name);
    if (value === '1' || value === '0') return value === '1';
    page.settingIgnored(`${name}=${value} ignored: ${name} must be 1 or 0`);
    return null;
  }
  const englishGiven = switchParameter('english');
  page.english = englishGiven !== null ? englishGiven : remembered.get('english') === '1';
  page.aspect = switchParameter('aspect') === true;
  const englishButton = document.getElementById('english');
  englishButton.setAttribute('aria-pressed', String(page.english));
  document.getElementById('words').lang = page.english ? 'en' : 'ja';
  // The language is the machine's from its switching on: the page starts again in the other one
  // (the record of every game paid is kept, as at any reload).
  englishButton.addEventListener('click', () => {
    remembered.set('english', page.english ? '0' : '1');
    const url = new URL(location.href);
    url.searchParams.delete('english');
    if (remembered.get('english') === null) url.searchParams.set('english', page.english ? '0' : '1');
    location.replace(url.href);
  });

  // The introduction on the first visit, until the first key or the Close button.
  const intro = document.getElementById('intro');
  intro.hidden = remembered.get('intro-seen') === '1';
  function introSeen() {
    if (intro.hidden) return;
    intro.hidden = true;
    remembered.set('intro-seen', '1');
  }
  document.getElementById('intro-close').addEventListener('click', introSeen);

  // The loading line: the program's download, then its start, until its first picture.
  const loading = document.getElementById('loading');
  page.loading = '';
  function sayLoading(text) {
    page.loading = text;
    loading.textContent = text;
    loading.hidden = text === '';
  }

  // Where the picture goes, in device pixels: the largest whole multiple of its pixels where
  // two or more fit; where not, as large as fits at its shape, scaled sharply. The controls go
  // below it, or beside it where that leaves it more.
  const stage = canvas.parentElement;
  const sharp = document.createElement('canvas');
  function roomFor(shapeH, dpr) {
    const w = Math.floor(stage.clientWidth * dpr);
    const h = Math.floor(stage.clientHeight * dpr);
    const whole = Math.floor(Math.min(w / 640, h / shapeH));
    if (whole >= 2) return { width: 640 * whole, height: shapeH * whole, gain: whole };
    // As the window fits it: the full width, or the full height, at the picture's shape.
    if (w * shapeH <= h * 640) return { width: w, height: Math.floor(w * shapeH / 640), gain: w / 640 };
    return { width: Math.floor(h * 640 / shapeH), height: h, gain: h / shapeH };
  }
  function layout() {
    const dpr = window.devicePixelRatio || 1;
    const shapeH = page.aspect ? 480 : 400;
    const body = document.body;
    body.classList.remove('beside', 'fitted');
    const below = roomFor(shapeH, dpr);
    body.classList.add('beside');
    const beside = roomFor(shapeH, dpr);
    const side = beside.gain > below.gain * 1.001;
    body.classList.toggle('beside', side);
    const room = side ? beside : below;
    if (side) {
      body.style.setProperty('--stage-width', `${room.width / dpr}px`);
      body.classList.add('fitted');
    }
    page.layout = { side, width: room.width, height: room.height, dpr };
    // At whole device pixels of the screen, so that the canvas's pixels are the screen's.
    const at = stage.getBoundingClientRect();
    const place = (origin, size, inner) => (Math.round(origin * dpr) +
      Math.max(0, Math.floor((Math.floor(size * dpr) - inner) / 2))) / dpr - origin;
    if (canvas.width !== room.width || canvas.height !== room.height) {
      canvas.width = Math.max(room.width, 1);
      canvas.height = Math.max(room.height, 1);
    }
    Object.assign(canvas.style, {
      left: `${place(at.left, stage.clientWidth, room.width)}px`,
      top: `${place(at.top, stage.clientHeight, room.height)}px`,
      width: `${room.width / dpr}px`,
      height: `${room.height / dpr}px`,
    });
    present();
  }
  // The picture into the canvas: pixel for pixel to whole multiples, and where the canvas is no
  // whole multiple, from the next whole multiple up smoothed down to it, so that only the seams
  // between the picture's pixels are blended (the window's sharp scaling).
  function present() {
    const { width, height } = canvas;
    const across = Math.max(1, Math.ceil(width / 640));
    const down = Math.max(1, Math.ceil(height / 400));
    context.imageSmoothingEnabled = false;
    if (width === 640 * across && height === 400 * down) {
      context.drawImage(picture, 0, 0, width, height);
      return;
    }
    if (sharp.width !== 640 * across || sharp.height !== 400 * down) {
      sharp.width = 640 * across;
      sharp.height = 400 * down;
    }
    const sharpContext = sharp.getContext('2d', { alpha: false });
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(picture, 0, 0, sharp.width, sharp.height);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'low';
    context.drawImage(sharp, 0, 0, width, height);
  }
  window.addEventListener('resize', layout);
  // The stage changes size with the page around it too (the introduction closed, the touch buttons).
  // (At the next frame: the layout itself changes the stage's size.)
  if (window.ResizeObserver) new ResizeObserver(() => requestAnimationFrame(layout)).observe(stage);
  document.addEventListener('fullscreenchange', layout);
  document.addEventListener('fullscreenchange', () => {
    document.getElementById('fullscreen').setAttribute('aria-pressed', String(!!document.fullscreenElement));
  });
  document.addEventListener('fullscreenchange', () => {
    page.inputs.push({ action: document.fullscreenElement ? 'fullscreen-on' : 'fullscreen-off' });
  });

  // Sound: started by the player's first key or touch, as browsers require.
  async function startAudio() {
    if (page.audio || !window.AudioContext) return;
    const ctx = new AudioContext({ latencyHint: 'playback' });
    page.audio = { ctx, rate: 0, send: null, kind: 'worklet' };
    try {
      await ctx.audioWorklet.addModule(page.workletUrl || versioned('beeper-worklet.js'));
      const node = new AudioWorkletNode(ctx, 'velmo-beeper', { outputChannelCount: [1] });
      node.connect(ctx.destination);
      page.audio.send = (block) => node.port.postMessage(block, [block.buffer]);
    } catch (e) {
      // No AudioWorklet: the same queue played on the page's thread.
      const queue = new window.BeeperQueue(ctx.sampleRate);
      const node = ctx.createScriptProcessor(1024, 0, 1);
      node.onaudioprocess = (event) => queue.fill(event.outputBuffer.getChannelData(0));
      node.connect(ctx.destination);
      page.audio.send = (block) => queue.push(block);
      page.audio.kind = 'script processor';
    }
    await ctx.resume();
    page.audio.rate = ctx.sampleRate;
  }
  page.audioRate = () => (page.audio ? page.audio.rate : 0);
  page.muted = () => page.mutedState;
  page.mutedState = false;
  page.samplesPlayed = 0;
  page.soundedSamples = 0;  // of them, those not silent
  page.playSamples = (samples) => {
    if (!page.audio || !page.audio.send) return;
    if (page.audio.ctx.state === 'suspended') page.audio.ctx.resume();
    const block = new Int16Array(samples);
    page.samplesPlayed += block.length;
    for (const sample of block) if (sample !== 0) page.soundedSamples += 1;
    page.audio.send(block);
  };
  // While the game waits with nothing to play, the audio rests once its queue (a quarter of a
  // second at most) has played out, and takes up again with the next samples.
  const kAudioRestMs = 500;
  let audioRest = null;
  function restAudioSoon() {
    clearTimeout(audioRest);
    audioRest = setTimeout(() => {
      if (page.waitingIdle() && page.audio && page.audio.rate && page.audio.ctx.state === 'running') {
        page.audio.ctx.suspend();
      }
    }, kAudioRestMs);
  }
  function toggleMute() {
    page.mutedState = !page.mutedState;
    document.getElementById('mute').setAttribute('aria-pressed', String(page.mutedState));
  }

  // Keys as in the window: the characters typed; Enter, Backspace and the keypad's digits from
  // the key itself; the player's own keys on function keys the game never reads (F1 help, F7 and
  // F8 volume, F10 sound, F11 fullscreen, F12 screenshot) and P or Pause for the pause. What
  // they do on the picture (the help, the notices, the pause) the program does, as the window.
  // The program takes them in the order they came: the next typed text, or the next action, when
  // that is what comes next.
  const next = (kind) => (page.inputs.length && page.inputs[0][kind] !== undefined ? page.inputs.shift()[kind] : null);
  page.takeInput = () => next('text');
  page.takeAction = () => next('action');
  page.stopRequested = () => page.stop;
  function type(text) {
    startAudio();
    introSeen();
    ignoredLine.hidden = true;
    // The game waits behind the page's help, and no typed key reaches it.
    if (page.helpOpen) return;
    page.inputs.push({ text });
    wakeGame();
  }
  function act(action) {
    page.inputs.push({ action });
    startAudio();
    introSeen();
    wakeGame();
  }
  const actionKeys = { F1: 'help', Escape: 'escape', F7: 'volume-down', F8: 'volume-up',
    F12: 'screenshot', Pause: 'pause', p: 'pause', P: 'pause' };
  window.addEventListener('keydown', (event) => {
    if (page.refused || buttonTakes(event)) return;
    const enter = event.key === 'Enter';
    const plain = !event.ctrlKey && !event.metaKey && !event.altKey;
    if (event.key === 'F11' || (event.altKey && enter)) toggleFullscreen();
    else if (event.key === 'F10') { toggleMute(); act('sound'); }
    else if (event.key === 'F1' && plain) help();
    else if (event.key === 'Escape' && plain && page.helpOpen) touchHelp.close();
    else if (actionKeys[event.key] && plain) act(actionKeys[event.key]);
    else if (enter) type('\r');
    else if (event.key === 'Backspace') type('\b');
    else if (/^Numpad[0-9]$/.test(event.code) && !/^[0-9]$/.test(event.key)) type(event.code.slice(6));
    else if ([...event.key].length === 1 && !event.ctrlKey && !event.metaKey) type(event.key);
    else return;
    event.preventDefault();
  });
  for (const button of document.querySelectorAll('#touch button')) {
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      if (button.dataset.action === 'help') help();
      else if (button.dataset.action) act(button.dataset.action);
      else type(button.dataset.key);
    });
  }
  // Keyboard focus: Tab reaches the page's buttons and goes on past them. A button reached so
  // takes Enter and Space, and Esc gives the focus back; every other key is the game's. A button
  // clicked or touched gives the focus back at once, so that the game's keys, Enter and Space
  // too, go on reaching the game.
  function buttonTakes(event) {
    const focused = document.activeElement;
    if (!focused || focused.tagName !== 'BUTTON') return false;
    if (event.key === 'Escape') {
      focused.blur();
      return false;
    }
    return event.key === 'Enter' || event.key === ' ';
  }
  document.addEventListener('click', (event) => {
    const button = event.target instanceof Element ? event.target.closest('button') : null;
    if (button && event.detail > 0) button.blur();
  });
  // A touch button reached with the keyboard does on Enter or Space what a touch does.
  for (const button of document.querySelectorAll('#touch button')) {
    button.addEventListener('click', (event) => {
      if (event.detail > 0) return;
      if (button.dataset.action === 'help') help();
      else if (button.dataset.action) act(button.dataset.action);
      else type(button.dataset.key);
    });
  }
  window.addEventListener('touchstart', () => document.body.classList.add('touch'), { once: true });
  if (matchMedia('(pointer: coarse)').matches) document.body.classList.add('touch');

  // The help: on a touch screen the page's own, over the whole page in text a phone reads, that
  // names the touch buttons; elsewhere the window's, drawn over the picture by the program (F1).
  function help() {
    if (document.body.classList.contains('touch') || page.helpOpen) touchHelp.next();
    else act('help');
  }

  // The touch screen's help, page by page: the buttons, then every message of the game with its
  // English. The game waits while it is open, and no typed key reaches it.
  const kMessagesAPage = 9;
  const touchHelp = (() => {
    const panel = document.createElement('section');
    panel.id = 'touch-help';
    panel.hidden = true;
    panel.tabIndex = -1;
    panel.setAttribute('role', 'dialog');
    panel.setAttribute('aria-modal', 'true');
    panel.setAttribute('aria-labelledby', 'touch-help-title');
    panel.innerHTML = '<header><h2 id="touch-help-title"></h2><span class="page"></span>' +
      '<button class="next">Next page</button><button class="close">Close</button></header>' +
      '<div class="body"></div><p class="foot"></p>';
    document.body.appendChild(panel);
    const at = (selector) => panel.querySelector(selector);
    let pages = [];
    let shown = -1;

    const element = (tag, text, className) => {
      const made = document.createElement(tag);
      if (text !== undefined) made.textContent = text;
      if (className) made.className = className;
      return made;
    };
    const list = (entries) => {
      const dl = element('dl');
      for (const [term, description] of entries) dl.append(element('dt', term), element('dd', description));
      return dl;
    };
    function buttonsPage() {
      const body = document.createDocumentFragment();
      body.append(element('p', 'At the start the machine asks for its program: Stop 1, Stop 2 or Stop 3 ' +
        'types 1 (forced consecutive bonuses), 2 (consecutive bonuses left to luck) or 3 (a normal ' +
        'machine), and Enter sends it.'));
      body.append(list([
        ['Lever', 'bets three medals and starts the reels'],
        ['Stop 1, Stop 2, Stop 3', 'stop the left, centre and right reel, in that order'],
        ['Demo', 'the automatic demonstration on or off'],
        ['Weight', 'the next reel weight (slower reels), 0 to 49; 6 on a first run, then the record keeps it'],
        ['Quit', 'saves your medals and bonus counts and ends the game'],
        ['Enter', 'sends the program\'s number at the start'],
        ['Help', 'this help, page by page; the game waits while it is open'],
        ['Fullscreen, 4:3, Sound, English', 'the picture on the whole screen, at the monitor\'s shape; ' +
          'the sound off or on; the screen\'s texts in English or Japanese'],
      ]));
      return { title: 'The buttons', body };
    }
    function messagePages() {
      if (!page.module) return [];
      const lines = page.module.UTF8ToString(page.module._velmo_help_messages()).split('\n').filter((l) => l);
      const made = [];
      // As many on each page as the pages share evenly.
      const perPage = Math.ceil(lines.length / Math.ceil(lines.length / kMessagesAPage));
      for (let first = 0; first < lines.length; first += perPage) {
        const dl = element('dl', undefined, 'messages');
        for (const line of lines.slice(first, first + perPage)) {
          const [where, japanese, english] = line.split('\t');
          const term = element('dt');
          const said = element('span', japanese);
          said.lang = 'ja';
          term.append(said, ' ', element('span', where, 'where'));
          dl.append(term, element('dd', english));
        }
        made.push({ title: 'The game\'s messages in English', body: dl });
      }
      return made;
    }
    function show(index) {
      shown = index;
      const last = index === pages.length - 1;
      const { title, body } = pages[index];
      at('h2').textContent = title;
      at('.page').textContent = `${index + 1}/${pages.length}`;
      at('.body').replaceChildren(body.cloneNode(true));
      at('.next').hidden = last;
      at('.foot').textContent = last
        ? 'The last page: Help or Close closes the help, and the game goes on.'
        : 'Help or Next page: the next page. Close: back to the game.';
      panel.scrollTop = 0;
    }
    function setOpen(open) {
      panel.hidden = !open;
      page.helpOpen = open;
      wakeGame();
    }
    const touchHelpOf = {
      next() {
        if (shown < 0) {
          pages = [buttonsPage(), ...messagePages()];
          setOpen(true);
          show(0);
          panel.focus({ preventScroll: true });
        } else if (shown + 1 < pages.length) {
          show(shown + 1);
        } else {
          touchHelpOf.close();
        }
      },
      close() {
        if (shown < 0) return;
        shown = -1;
        setOpen(false);
      },
    };
    at('.next').addEventListener('click', () => touchHelpOf.next());
    at('.close').addEventListener('click', () => touchHelpOf.close());
    return touchHelpOf;
  })();
  page.helpOpen = false;

  // Game controllers in the standard layout, as the window has them: A the lever, X Y B the
  // stops, Start the demonstration, the left shoulder the reel weight, Back quit, which asks
  // first: only a second press within three seconds types it.
  const padKeys = { 0: '0', 2: '1', 3: '2', 1: '3', 9: '$', 4: '!' };
  const kBack = 8;
  const kQuitConfirmMs = 3000;
  const padsDown = new Map();
  let quitAskedAt = null;
  // They are polled at every frame only while one is connected: a page without one asks for no
  // frames.
  let polling = false;
  function pollPads() {
    const pads = (navigator.getGamepads ? [...navigator.getGamepads()] : []).filter((pad) => pad);
    polling = pads.length > 0;
    for (const pad of pads) {
      if (pad.mapping !== 'standard') continue;
      const before = padsDown.get(pad.index) || [];
      const now = pad.buttons.map((b) => b.pressed);
      now.forEach((down, button) => {
        if (!down || before[button] || page.refused) return;
        if (padKeys[button] !== undefined) type(padKeys[button]);
        if (button !== kBack) return;
        if (quitAskedAt !== null && performance.now() - quitAskedAt <= kQuitConfirmMs) {
          quitAskedAt = null;
          type('/');
        } else {
          quitAskedAt = performance.now();
          act('quit-asked');
        }
      });
      padsDown.set(pad.index, now);
    }
    if (polling) requestAnimationFrame(pollPads);
  }
  window.addEventListener('gamepadconnected', () => {
    if (!polling) requestAnimationFrame(pollPads);
    polling = true;
  });

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.body.requestFullscreen().catch(() => {});
  }
  // The game's picture without the help or a notice, as the program hands it over.
  page.screenshots = 0;
  page.saveScreenshot = (rgba) => {
    const shot = document.createElement('canvas');
    shot.width = 640;
    shot.height = 400;
    shot.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), 640, 400), 0, 0);
    page.screenshots += 1;
    shot.toBlob((blob) => {
      const d = new Date();
      const two = (n) => String(n).padStart(2, '0');
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = `velmorantix-${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}` +
        `-${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}.png`;
      link.click();
      URL.revokeObjectURL(link.href);
    });
  };
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  document.getElementById('help').addEventListener('click', help);
  document.getElementById('mute').addEventListener('click', () => { startAudio(); toggleMute(); });
  const aspectButton = document.getElementById('aspect');
  aspectButton.setAttribute('aria-pressed', String(page.aspect));
  aspectButton.addEventListener('click', () => {
    page.aspect = !page.aspect;
    aspectButton.setAttribute('aria-pressed', String(page.aspect));
    layout();
  });
  canvas.addEventListener('pointerdown', startAudio);

  // The program saves the record after every game paid, so a page ended without a turn for the
  // game (a reload, a closed tab, a crash) keeps every game but the one in play. A hidden page
  // (another tab, another app) may be ended without notice: the program saves the record at the
  // main loop's next key read and pauses the game until the page is shown again (it asks
  // document.hidden itself). A page being unloaded is the window's close button: the game saves
  // at its next key read and ends, when the browser gives it that turn (a page kept in the
  // browser's page cache); back from the cache, the machine is switched on again.
  window.addEventListener('pagehide', () => { page.stop = true; wakeGame(); });
  window.addEventListener('pageshow', (event) => {
    if (event.persisted) page.stop = false;
    wakeGame();
  });

  // The record: the files as the game last wrote them (it saves after every game, at the quit and
  // when the page is hidden), stored whole whenever one has changed. A store that fails leaves
  // the record before it; the page and the program's notice say so, and the game plays on.
  function readRecordFiles() {
    const files = {};
    for (const name of kRecordFiles) {
      try {
        files[name] = page.module.FS.readFile(`${kFolder}/${name}`);
      } catch (e) {
        // Not written yet.
      }
    }
    return files;
  }
  function same(a, b) {
    if (!a || !b || a.length !== b.length) return a === b;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }
  // The files' node, size and time as the program's file system has them: a save replaces the
  // record by a new file and appends whole lines to the log, so the files are read and compared
  // only when one of these has moved, not at every frame.
  let recordLook = null;
  function lookOfRecord() {
    return kRecordFiles.map((name) => {
      try {
        const { ino, size, mtime } = page.module.FS.stat(`${kFolder}/${name}`);
        return `${ino}:${size}:${mtime.getTime()}`;
      } catch (e) {
        return '';
      }
    }).join(' ');
  }
  page.keepRecord = () => {
    const look = lookOfRecord();
    if (look === recordLook) return;
    recordLook = look;
    const files = readRecordFiles();
    if (kRecordFiles.every((name) => same(files[name], page.kept[name]))) return;
    page.kept = files;
    if (!page.db) return;
    page.saving = page.saving
      .then(() => RecordStore.save(page.db, files))
      .then(() => { page.saves += 1; page.saveProblem = null; })
      .catch((e) => { page.lostSaves += 1; page.saveProblem = RecordStore.problemOf(e); })
      .finally(() => { showStatus(); wakeGame(); });
  };
  // For the program: what keeps the record from being stored, or null.
  page.recordProblem = () => {
    const problem = page.noStore || page.saveProblem;
    return problem ? `${page.lostSaves}\t${problem.kind}\t${problem.reason}` : null;
  };

  // The status bar: how the last session ended, and plainly when the record is not kept.
  const endTexts = {
    quitKey: ['Saved.', 'Press a key to switch the machine on again.'],
    coinOut: ['Out of medals.', 'Press a key to switch the machine on again.'],
    fault: ['The machine stopped with a fault.', 'Press a key to switch it on again.'],
    noAnswer: ['', ''],
    passLimit: ['The scripted run has ended.', ''],
    badOptions: ['The address\'s set-up cannot be used.', ''],
    cannotStart: ['The set-up cannot be played.', 'Press a key to switch the machine on without it.'],
  };
  let lastEnd = null;
  function showStatus() {
    const [said, next] = lastEnd ? endTexts[lastEnd] || [lastEnd, ''] : ['', ''];
    let problem = '';
    if (page.noStore) problem = `Nothing will be kept: ${page.noStore.reason}.`;
    else if (page.saveProblem) {
      problem = `Not saved: ${page.saveProblem.reason}. The game plays on; the record is the one ` +
        'saved before.';
    }
    const parts = problem ? [said === 'Saved.' ? '' : said, problem, next] : [said, next];
    status.textContent = parts.filter((part) => part).join(' ');
    status.classList.toggle('problem', problem !== '');
  }
  page.sessionEnded = (how) => {
    page.ended.push(how);
    page.pass = 0;
    lastEnd = how;
    showStatus();
    // The set-up could not be used: the program said why (the option, or the script's line and
    // what is wrong with it).
    if (how === 'badOptions' || how === 'cannotStart') {
      const why = page.messages.map((line) => line.replace(/^velmorantix: (\/script\.txt: )?/, ''))
        .filter((line) => !line.startsWith('Try \'velmorantix --help\''));
      showMessage(`${endTexts[how][0]} ${why.join(' ')}`);
    }
  };

  function showMessage(text) {
    message.textContent = text;
    message.hidden = false;
  }

  async function programArguments() {
    const args = ['--data-dir', kFolder];
    const files = {};
    if (params.has('script')) {
      const address = params.get('script');
      const response = await fetch(address).catch((e) => {
        throw new Error(`The set-up script ${address} cannot be read: ${e.message}`);
      });
      if (!response.ok) {
        throw new Error(`The set-up script ${address} cannot be read: the server answers ` +
          `${response.status} ${response.statusText}`.trim());
      }
      files['/script.txt'] = new Uint8Array(await response.arrayBuffer());
      args.push('--script', '/script.txt');
    }
    if (params.has('clock')) args.push('--clock', params.get('clock'));
    if (params.has('maxPasses')) args.push('--max-passes', params.get('maxPasses'));
    if (params.has('volume')) args.push('--volume', params.get('volume'));
    if (page.english) args.push('--english');
    if (params.get('trace') === '1') args.push('--trace', '/trace.txt');
    if (params.get('unpaced') === '1') args.push('--unpaced');
    return { args, files };
  }

  // The program's WebAssembly, compiled as it downloads, with the loading line counting it.
  async function instantiate(imports) {
    const response = await fetch(versioned('velmorantix.wasm'));
    if (!response.ok) throw new Error(`velmorantix.wasm cannot be loaded (${response.status})`);
    if (!response.body || !window.TransformStream || !WebAssembly.instantiateStreaming) {
      return WebAssembly.instantiate(await response.arrayBuffer(), imports);
    }
    let received = 0;
    const counted = response.body.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        received += chunk.length;
        sayLoading(`Loading the machine's program: ${Math.round(received / 1024)} KB`);
        controller.enqueue(chunk);
      },
    }));
    const wasm = new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
    const result = await WebAssembly.instantiateStreaming(wasm, imports);
    sayLoading('Starting the machine…');
    return result;
  }

  async function start() {
    sayLoading('Loading the machine\'s program…');
    // Without storage the game is played all the same, and the page says nothing will be kept.
    let saved = {};
    try {
      page.db = await RecordStore.open(kDatabase);
      saved = await RecordStore.load(page.db);
    } catch (e) {
      page.db = null;
      page.noStore = RecordStore.problemOf(e, true);
      showStatus();
    }
    const { args, files } = await programArguments();
    // The beeper's worklet is fetched now with the rest of this build, not at the first key
    // (when a newer build may be what the server has).
    try {
      const worklet = await fetch(versioned('beeper-worklet.js'));
      if (worklet.ok) page.workletUrl = URL.createObjectURL(await worklet.blob());
    } catch (e) {
      // Fetched again when the sound starts.
    }
    const module = await new Promise((resolve, reject) => {
      window.Module = {
        velmoPage: page,
        noInitialRun: true,
        print: (text) => console.log(text),
        printErr: (text) => { page.messages.push(text); console.warn(text); },
        onRuntimeInitialized() { resolve(window.Module); },
        locateFile: (name, folder) => folder + versioned(name),
        instantiateWasm: (imports, done) => {
          instantiate(imports).then(({ instance, module: compiled }) => done(instance, compiled), reject);
          return {};
        },
        onAbort: (what) => reject(new Error(`the program stopped: ${what}`)),
      };
      const script = document.createElement('script');
      script.src = versioned('velmorantix.js');
      script.onerror = () => reject(new Error('velmorantix.js cannot be loaded'));
      document.body.appendChild(script);
    });
    page.module = module;
    module.FS.mkdir(kFolder);
    for (const [name, bytes] of Object.entries(saved)) module.FS.writeFile(`${kFolder}/${name}`, bytes);
    for (const [path, bytes] of Object.entries(files)) module.FS.writeFile(path, bytes);
    page.kept = readRecordFiles();
    layout();
    module.callMain(args);
    keepOffline();
  }

  // The service worker keeps this build for the visits without a network. It is registered once
  // the page has its files, so that its copies come from the browser's cache, not the network.
  page.offline = 'none';
  function keepOffline() {
    if (!kBuild || !navigator.serviceWorker) return;
    navigator.serviceWorker.register('service-worker.js').then(
      () => navigator.serviceWorker.ready.then(() => { page.offline = 'kept'; }),
      (e) => { page.offline = `not kept: ${e.message}`; });
  }

  // One machine per browser: a second tab waits for nothing and says where the game is.
  function run() {
    if (!navigator.locks) {
      start().catch(fail);
      return;
    }
    navigator.locks.request(kLock, { ifAvailable: true }, (lock) => {
      if (!lock) {
        page.refused = true;
        showMessage('VELMORANTIX is open in another tab of this browser. Play it there, or close it and reload this page.');
        return undefined;
      }
      start().catch(fail);
      return new Promise(() => {});  // held as long as the page lives
    });
  }
  function fail(error) {
    page.error = String(error && error.message ? error.message : error);
    sayLoading('');
    showMessage(page.error);
  }
  layout();
  // Opened from a file, the page cannot load its program: browsers do not run WebAssembly
  // fetched from files. It says how to serve it instead.
  if (location.protocol === 'file:') {
    fail('VELMORANTIX has to be served by a web server: a browser does not run its program ' +
      'from a file. Serve this folder (./scripts/web.sh, or any static server, for example ' +
      '"python3 -m http.server" in it) and open its address, http://localhost:8000/.');
  } else {
    run();
  }
})();
