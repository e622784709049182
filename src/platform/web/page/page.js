// SPDX-License-Identifier: GPL-2.0-or-later
// The page around the program: the canvas, the keyboard, the tones, drive C
// in the browser's storage and the buttons. The program is the WebAssembly
// module (zadiriz.js), which calls Module.page; the page calls back through
// the module's exported functions with the pointer handed to attach().
'use strict';

(function () {
  const DRIVE = '/drive';
  const STARTUP_KEYS = '/startup.keys';
  const UPLOAD_LIMIT_BYTES = 1 << 20;
  const TONE_VOLUME = 0.08;
  // Each end of a tone rises or falls over this long, so it does not click.
  const TONE_RAMP_SECONDS = 0.004;

  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const message = document.getElementById('message');
  const cover = document.getElementById('cover');
  const loading = document.getElementById('loading');
  const muteButton = document.getElementById('mute');
  const textRows = document.getElementById('screen-text');
  const context = canvas.getContext('2d', { alpha: false });
  // The frame at its own size, and at the largest whole factors that fit.
  const frameCanvas = document.createElement('canvas');
  const frameContext = frameCanvas.getContext('2d');
  const wholeCanvas = document.createElement('canvas');
  const wholeContext = wholeCanvas.getContext('2d');

  let backend = 0;
  let codeBuffer = 0;
  let keyBuffer = 0;
  let bufferSize = 0;
  let shown = false;
  // The tone last queued: its gain, where it ends and its fall.
  let lastTone = null;
  let waiting = null;
  let audio = null;
  let muted = false;
  const yieldChannel = new MessageChannel();
  let yieldResolve = null;
  yieldChannel.port1.onmessage = () => { if (yieldResolve) yieldResolve(); };

  function say(text) { message.textContent = text; }

  // ---- The screen ------------------------------------------------------
  // The canvas is 4:3 and lies on whole device pixels: its size is the
  // stage's, read in device pixels and rounded down, and its corner is put
  // on a device pixel, so the browser never resamples the picture again.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const box = stage.getBoundingClientRect();
    const roomWidth = Math.floor(box.width * ratio);
    const roomHeight = Math.floor(box.height * ratio);
    let width = roomWidth;
    let height = roomHeight;
    if (width * 3 > height * 4) width = Math.floor(height * 4 / 3);
    else height = Math.floor(width * 3 / 4);
    width = Math.max(width, 4);
    height = Math.max(height, 3);
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    const left = Math.round(box.left * ratio) + Math.floor((roomWidth - width) / 2);
    const top = Math.round(box.top * ratio) + Math.floor((roomHeight - height) / 2);
    canvas.style.width = width / ratio + 'px';
    canvas.style.height = height / ratio + 'px';
    canvas.style.left = (left - box.left * ratio) / ratio + 'px';
    canvas.style.top = (top - box.top * ratio) / ratio + 'px';
    paint();
  }

  // Sharp at any size: from twice the frame on, the largest whole factor
  // in each direction with no smoothing, then only the last fraction
  // smoothed, so every pixel of the picture shows the same size. Smaller
  // than that, a smoothed fraction would blend neighbouring colours over
  // most of each pixel: whole device pixels are drawn instead.
  function paint() {
    if (!shown) return;
    const sourceWidth = frameCanvas.width;
    const sourceHeight = frameCanvas.height;
    if (canvas.width < 2 * sourceWidth || canvas.height < 2 * sourceHeight) {
      context.imageSmoothingEnabled = false;
      context.drawImage(frameCanvas, 0, 0, canvas.width, canvas.height);
      return;
    }
    const across = Math.floor(canvas.width / sourceWidth);
    const down = Math.floor(canvas.height / sourceHeight);
    if (wholeCanvas.width !== sourceWidth * across) wholeCanvas.width = sourceWidth * across;
    if (wholeCanvas.height !== sourceHeight * down) wholeCanvas.height = sourceHeight * down;
    wholeContext.imageSmoothingEnabled = false;
    wholeContext.drawImage(frameCanvas, 0, 0, wholeCanvas.width, wholeCanvas.height);
    context.imageSmoothingEnabled =
      wholeCanvas.width !== canvas.width || wholeCanvas.height !== canvas.height;
    context.imageSmoothingQuality = 'low';
    context.drawImage(wholeCanvas, 0, 0, canvas.width, canvas.height);
  }

  new ResizeObserver(layout).observe(stage);
  window.addEventListener('resize', layout);

  // ---- Waiting -----------------------------------------------------------
  function finishWait() {
    const done = waiting;
    if (!done) return;
    waiting = null;
    if (done.timer !== null) clearTimeout(done.timer);
    canvas.dataset.state = 'busy';
    page.wakeups += 1;
    done.resolve();
  }

  // ---- Sound -------------------------------------------------------------
  // Browsers let a page sound only after the person has pressed a key.
  function startAudio() {
    cover.hidden = true;
    if (audio) return;
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    audio = new AudioContext();
    audio.resume().catch(() => {});
  }

  // ---- Keyboard ----------------------------------------------------------
  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.metaKey ? 8 : 0) | (event.getModifierState('AltGraph') ? 16 : 0);
  }

  // Keys reach the program only while the picture has the focus; what it
  // leaves (Tab, reload, find, print, zoom) the browser does as ever.
  canvas.addEventListener('keydown', (event) => {
    if (!backend || event.isComposing) return;
    startAudio();
    stringToUTF8(event.code, codeBuffer, bufferSize);
    stringToUTF8(event.key, keyBuffer, bufferSize);
    const result = Module._zadiriz_key_down(backend, modifiers(event));
    if (result === 0) return;
    event.preventDefault();
    if (result === 2 && !event.repeat) toggleFullScreen();
  });

  canvas.addEventListener('keyup', (event) => {
    if (!backend) return;
    stringToUTF8(event.code, codeBuffer, bufferSize);
    Module._zadiriz_key_up(backend);
  });

  // ---- Drive C -----------------------------------------------------------
  const drive = makeDriveStore(DRIVE);
  // Why a save did not reach the storage, in words that say what still works.
  function storageRefused(error) {
    return drive.isFull(error)
      ? "The browser's storage for this page is full, so drive C cannot take the file. " +
        'Download picture still saves the picture on your computer.'
      : 'The browser does not let this page keep files (its site data may be blocked), ' +
        'so drive C cannot take the file. Download picture still saves the picture on your computer.';
  }

  function syncDrive(path) {
    if (path !== DRIVE && !path.startsWith(DRIVE + '/')) return Promise.resolve();
    const saved = drive.save(path === DRIVE ? null : path.slice(DRIVE.length + 1));
    saved.catch((error) => say(storageRefused(error)));
    return saved;
  }

  function setUpDrive() {
    FS.mkdir(DRIVE);
    FS.mount(MEMFS, {}, DRIVE);
    addRunDependency('drive');
    drive.load()
      .catch(() => {
        say('This browser does not let the page keep files, so pictures cannot be saved on ' +
            'drive C here. Download picture saves the picture on your computer.');
      })
      .finally(() => removeRunDependency('drive'));
  }

  // ?keys=NAME: a key script from the page's own folder, typed first.
  function fetchScript() {
    const name = new URLSearchParams(location.search).get('keys');
    if (name === null) return;
    if (!/^[A-Za-z0-9][A-Za-z0-9._-]*$/.test(name)) {
      say('The key script must be named by a file of this folder: ' + name);
      return;
    }
    addRunDependency('keys');
    fetch(name)
      .then((response) => {
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        return response.arrayBuffer();
      })
      .then((bytes) => {
        FS.writeFile(STARTUP_KEYS, new Uint8Array(bytes));
        Module.arguments.push(STARTUP_KEYS);
      })
      .catch((error) => say('The key script ' + name + ' cannot be read (' + error.message + ')'))
      .finally(() => removeRunDependency('keys'));
  }

  // The program finds names in any case, so a file uploaded as house.pic
  // replaces HOUSE.PIC rather than standing beside it.
  const DOS_NAME = /^[^\s./\\*?]{1,8}\.(PIC|PTN|FNT|HLP)$/;

  // A PNG or JPEG becomes a picture through the program's own converter
  // (the fitting to the screen and the choice and mapping of colours); the
  // browser only decodes it to RGBA.
  const IMAGE = /\.(png|jpe?g)$/i;
  const IMAGE_LIMIT_BYTES = 64 << 20;
  const IMAGE_LIMIT_PIXELS = 40e6;

  // A DOS name after the image's own: its letters and digits, at most 8.
  function pictureName(fileName) {
    const base = fileName.replace(/\.[^.]*$/, '').toUpperCase().replace(/[^A-Z0-9_-]/g, '');
    return (base.slice(0, 8) || 'PICTURE') + '.PIC';
  }

  // What the browser's decoding leaves out of a PNG, as the converter reads
  // it: the pixel shape its pHYs chunk gives (width over height; 1 without
  // one or beyond belief), and the bytes a picture held beyond its screen
  // (the program's private zdUB chunk), if it has them.
  function pngExtras(bytes) {
    const extras = { aspect: 1, unshown: new Uint8Array(0) };
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    for (let at = 8; at + 12 <= bytes.length;) {
      const length = view.getUint32(at);
      const type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
      if (type === 'IDAT' || type === 'IEND' || at + 12 + length > bytes.length) break;
      if (type === 'pHYs' && length >= 9) {
        const across = view.getUint32(at + 8);
        const down = view.getUint32(at + 12);
        const aspect = across > 0 && down > 0 ? down / across : 1;
        extras.aspect = aspect >= 1 / 8 && aspect <= 8 ? aspect : 1;
      }
      if (type === 'zdUB') extras.unshown = bytes.slice(at + 8, at + 8 + length);
      at += 12 + length;
    }
    return extras;
  }

  async function convertImage(file) {
    if (file.size > IMAGE_LIMIT_BYTES) throw new Error('it is too large');
    const bytes = new Uint8Array(await file.arrayBuffer());
    const bitmap = await createImageBitmap(new Blob([bytes]),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const { width, height } = bitmap;
    if (width * height > IMAGE_LIMIT_PIXELS) throw new Error('it has too many pixels');
    const scratch = document.createElement('canvas');
    scratch.width = width;
    scratch.height = height;
    const scratchContext = scratch.getContext('2d');
    scratchContext.drawImage(bitmap, 0, 0);
    bitmap.close();
    const rgba = scratchContext.getImageData(0, 0, width, height).data;
    const extras = /\.png$/i.test(file.name) ? pngExtras(bytes)
      : { aspect: 1, unshown: new Uint8Array(0) };
    const input = Module._malloc(rgba.length + extras.unshown.length + 4);
    if (!input) throw new Error('there is not memory enough');
    HEAPU8.set(rgba, input);
    const unshownAt = input + rgba.length;
    HEAPU8.set(extras.unshown, unshownAt);
    const sizeAt = unshownAt + extras.unshown.length;
    const output = Module._zadiriz_convert_image(width, height, input, extras.aspect, unshownAt,
                                                 extras.unshown.length, sizeAt);
    const size = HEAPU8[sizeAt] | HEAPU8[sizeAt + 1] << 8 | HEAPU8[sizeAt + 2] << 16 |
      HEAPU8[sizeAt + 3] << 24;
    Module._free(input);
    if (!output) throw new Error('there is not memory enough');
    const result = { palette: HEAPU8[output], background: HEAPU8[output + 1],
                     bytes: HEAPU8.slice(output + 2, output + size) };
    Module._free(output);
    return result;
  }

  function writeOnDrive(name, bytes) {
    for (const entry of FS.readdir(DRIVE))
      if (entry.toUpperCase() === name && entry !== name) FS.unlink(DRIVE + '/' + entry);
    FS.writeFile(DRIVE + '/' + name, bytes);
  }

  // Upload and drop: picture, pattern, font and help files go onto drive C
  // as they are, PNG and JPEG images converted to pictures.
  async function upload(files) {
    if (!backend) {
      say('Wait until the program has started, then try again.');
      return;
    }
    const stored = [];
    for (const file of files) {
      if (IMAGE.test(file.name)) {
        try {
          const picture = await convertImage(file);
          const name = pictureName(file.name);
          writeOnDrive(name, picture.bytes);
          stored.push(`${name} (${file.name} converted by the program's converter, palette ` +
                      `${picture.palette}, background ${picture.background})`);
        } catch (error) {
          say(file.name + ' cannot be converted: ' + (error.message || error));
        }
        continue;
      }
      const name = file.name.toUpperCase();
      if (!DOS_NAME.test(name) || /[^\x21-\x7e]/.test(name)) {
        say(file.name + ' is not a .PIC, .PTN, .FNT or .HLP file with a name of at most 8 letters' +
            ', nor a PNG or JPEG image');
        continue;
      }
      if (file.size > UPLOAD_LIMIT_BYTES) {
        say(file.name + ' is too large for drive C');
        continue;
      }
      writeOnDrive(name, new Uint8Array(await file.arrayBuffer()));
      stored.push(name);
    }
    if (stored.length === 0) return;
    try {
      await drive.save(null);
      say('On drive C: ' + stored.join(', '));
    } catch (error) {
      say(stored.join(', ') + ' is on drive C only until the page is closed. ' +
          storageRefused(error));
    }
  }

  // A file dropped anywhere on the page is an upload.
  document.addEventListener('dragover', (event) => {
    if (event.dataTransfer && Array.from(event.dataTransfer.types).includes('Files')) {
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    }
  });
  document.addEventListener('drop', (event) => {
    if (!event.dataTransfer || event.dataTransfer.files.length === 0) return;
    event.preventDefault();
    upload(Array.from(event.dataTransfer.files));
  });

  // ---- Buttons -----------------------------------------------------------
  function offerFile(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  async function toggleFullScreen() {
    try {
      if (document.fullscreenElement) {
        await document.exitFullscreen();
        return;
      }
      await document.documentElement.requestFullscreen({ navigationUI: 'hide' });
      if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock();
    } catch (error) {
      say('Full screen is not available here (' + (error.message || error) + ')');
    }
  }

  const uploadInput = document.getElementById('upload-file');
  const buttons = {
    upload: () => uploadInput.click(),
    'download-picture': () => backend && Module._zadiriz_download_picture(backend),
    'save-screen': () => backend && Module._zadiriz_save_screen(backend),
    'full-screen': toggleFullScreen,
    mute: () => {
      muted = !muted;
      muteButton.setAttribute('aria-pressed', String(muted));
      muteButton.textContent = muted ? 'Sound on' : 'Mute';
    },
  };
  for (const [id, action] of Object.entries(buttons)) {
    const button = document.getElementById(id);
    // Buttons never take the keyboard from the program.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => { startAudio(); action(); });
  }
  for (const button of document.querySelectorAll('#kept button')) {
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      startAudio();
      if (backend) {
        Module._zadiriz_push_key(backend, Number(button.dataset.character),
                                 Number(button.dataset.code));
      }
    });
  }
  uploadInput.addEventListener('change', () => {
    upload(Array.from(uploadInput.files)).finally(() => { uploadInput.value = ''; });
  });
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock)
      navigator.keyboard.unlock();
  });

  window.addEventListener('beforeunload', (event) => {
    if (backend && Module._zadiriz_drawing_unsaved(backend)) {
      event.preventDefault();
      event.returnValue = '';
    }
  });

  // ---- What the program calls --------------------------------------------
  const page = {
    // Milliseconds from navigation to the first wait for the person.
    readyMs: null,
    // How often a wait of the program ended (keys, blinking, pauses).
    wakeups: 0,
    // Every tone the program asked for, as [frequency, seconds].
    tones: [],
    attach(pointer, code, key, size) {
      backend = pointer;
      codeBuffer = code;
      keyBuffer = key;
      bufferSize = size;
    },
    detach() { backend = 0; },
    show(rgba, width, height, borderRgb) {
      if (frameCanvas.width !== width) frameCanvas.width = width;
      if (frameCanvas.height !== height) frameCanvas.height = height;
      frameContext.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
      stage.style.background = '#' + borderRgb.toString(16).padStart(6, '0');
      shown = true;
      loading.hidden = true;
      paint();
    },
    wait(ms, wakeOnKey, ready) {
      if (ready) {
        if (page.readyMs === null) {
          page.readyMs = performance.now();
          if (message.textContent === 'Loading…') say('');
        }
        canvas.dataset.state = 'ready';
      }
      return new Promise((resolve) => {
        waiting = { resolve, wakeOnKey, timer: null };
        if (ms === 0) {
          yieldResolve = () => { yieldResolve = null; finishWait(); };
          yieldChannel.port2.postMessage(0);
        } else if (ms > 0) {
          waiting.timer = setTimeout(finishWait, ms);
        }
      });
    },
    wake() { if (waiting && waiting.wakeOnKey) finishWait(); },
    // The program hands a tone over while the one before it may still
    // sound: it is queued behind it and joins it at full level; only the
    // ends that meet silence rise or fall.
    tone(frequency, seconds) {
      if (page.tones.length < 10000) page.tones.push([frequency, seconds]);
      if (muted || !audio || audio.state !== 'running' || seconds <= 0) return;
      const ramp = Math.min(TONE_RAMP_SECONDS, seconds / 2);
      const now = audio.currentTime + 0.002;
      const queued = lastTone && lastTone.end > now;
      // Joined only where the one before has not begun to fall.
      const previous = queued && lastTone.end - lastTone.ramp > now ? lastTone : null;
      const start = queued ? lastTone.end : now;
      if (previous) {
        previous.gain.gain.cancelScheduledValues(previous.end - previous.ramp);
        previous.gain.gain.setValueAtTime(TONE_VOLUME, previous.end - previous.ramp);
      }
      const oscillator = new OscillatorNode(audio, { type: 'square', frequency });
      const gain = new GainNode(audio, { gain: previous ? TONE_VOLUME : 0 });
      if (!previous) {
        gain.gain.setValueAtTime(0, start);
        gain.gain.linearRampToValueAtTime(TONE_VOLUME, start + ramp);
      }
      gain.gain.setValueAtTime(TONE_VOLUME, start + seconds - ramp);
      gain.gain.linearRampToValueAtTime(0, start + seconds);
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start(start);
      oscillator.stop(start + seconds);
      lastTone = { gain, end: start + seconds, ramp };
    },
    // The screen's 25 rows as text, for screen readers: only the rows that
    // changed are replaced, so only they are read out.
    text(rows) {
      const lines = rows.split('\n').slice(0, 25);
      while (textRows.children.length < lines.length)
        textRows.appendChild(document.createElement('div'));
      lines.forEach((line, row) => {
        const element = textRows.children[row];
        if (element.textContent !== line) element.textContent = line;
      });
    },
    offerFile,
    say,
    syncDrive,
    storageFull: (error) => drive.isFull(error),
    refreshDrive: () => drive.refresh().catch(() => {}),
    ended() {
      backend = 0;
      canvas.dataset.state = 'ended';
      for (const id of ['download-picture', 'save-screen'])
        document.getElementById(id).disabled = true;
      say('The program has ended. Reload the page to start it again.');
    },
  };

  // The loading bar: the packed files report their bytes, the rest counts
  // as the steps left before the program starts.
  let stepsSeen = 0;
  function setStatus(text) {
    const bytes = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (bytes && Number(bytes[2]) > 0) loading.value = 0.2 + 0.7 * Number(bytes[1]) / Number(bytes[2]);
  }
  function monitorRunDependencies(left) {
    stepsSeen = Math.max(stepsSeen, left);
    if (stepsSeen > 0) loading.value = Math.max(loading.value, 1 - left / (stepsSeen + 1));
  }

  window.Module = {
    page,
    arguments: [],
    preRun: [setUpDrive, fetchScript],
    setStatus,
    monitorRunDependencies,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
  // Until the first click or key the picture is covered: browsers let a
  // page sound only after one. A key script starts at once.
  if (!new URLSearchParams(location.search).has('keys')) cover.hidden = false;
  cover.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    startAudio();
    canvas.focus();
  });
  // A touch screen with no keyboard cannot work the program.
  if (matchMedia('(any-pointer: coarse)').matches && !matchMedia('(any-pointer: fine)').matches)
    document.getElementById('touch-note').hidden = false;

  canvas.dataset.state = 'loading';
  canvas.focus();
  layout();
})();
