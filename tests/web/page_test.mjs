// SPDX-License-Identifier: GPL-2.0-or-later
// The web page in the system's headless Chromium: the canvas against the
// headless build's PNG of the same key script, drive C across a reload,
// upload and download, the question on leaving, and an idle page that stays
// idle.
//
//   node tests/web/page_test.mjs PAGE_FOLDER HEADLESS_BINARY [WORDS]
//
// With WORDS, only the tests whose names hold them run.
// Ends with the line "N passed, N failed"; the exit status is 1 on any
// failure.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const [pageFolder, headlessBinary, only] = process.argv.slice(2);
if (!pageFolder || !headlessBinary) {
  console.error('usage: node page_test.mjs PAGE_FOLDER HEADLESS_BINARY');
  process.exit(2);
}
// Key scripts are served beside the page, as ?keys=NAME wants them.
const servedFolders = [pageFolder, path.join(here, 'scripts'), path.join(here, '..', '..', 'docs')];
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zadiriz-page-'));

// ---- The headless build ---------------------------------------------------
function scriptPath(name) {
  for (const folder of servedFolders.slice(1)) {
    const candidate = path.join(folder, name);
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no key script ' + name);
}

// Runs the headless program on the scripts in turn over one drive folder
// and gives the last run's PNG and tone log. With `fileLimitKb` no file
// may grow beyond that: a save is a full disk.
function headlessRun(scripts, drive = fs.mkdtempSync(path.join(scratch, 'drive-')),
                     fileLimitKb = null) {
  const out = fs.mkdtempSync(path.join(scratch, 'out-'));
  for (const script of scripts) {
    const run = [headlessBinary, '--keys', scriptPath(script), '--drive', 'C=' + drive,
      '--dump-png', path.join(out, 'screen.png'), '--tone-log', path.join(out, 'tones.txt'),
      '--dump-text', path.join(out, 'screen.txt')];
    if (fileLimitKb === null) execFileSync(run[0], run.slice(1));
    else execFileSync('bash', ['-c', `ulimit -f ${fileLimitKb}; exec "$@"`, 'bash', ...run]);
  }
  const toneLog = fs.existsSync(path.join(out, 'tones.txt'))
    ? fs.readFileSync(path.join(out, 'tones.txt'), 'utf8') : '';
  return { png: decodePng(fs.readFileSync(path.join(out, 'screen.png'))), drive, toneLog,
           text: fs.readFileSync(path.join(out, 'screen.txt'), 'utf8') };
}

// Indexed 8-bit PNG files, as the program writes them.
function decodePng(bytes) {
  let at = 8;
  let width = 0, height = 0, palette = [];
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3) throw new Error('not an 8-bit indexed PNG');
    } else if (type === 'PLTE') {
      for (let i = 0; i + 2 < body.length; i += 3)
        palette.push((body[i] << 16) | (body[i + 1] << 8) | body[i + 2]);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const indices = new Uint8Array(width * height);
  const previous = new Uint8Array(width);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
    const row = raw.subarray(y * (width + 1) + 1, (y + 1) * (width + 1));
    const line = new Uint8Array(width);
    for (let x = 0; x < width; ++x) {
      const a = x > 0 ? line[x - 1] : 0;
      const b = previous[x];
      const c = x > 0 ? previous[x - 1] : 0;
      let predictor = 0;
      if (filter === 1) predictor = a;
      else if (filter === 2) predictor = b;
      else if (filter === 3) predictor = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (row[x] + predictor) & 255;
    }
    indices.set(line, y * width);
    previous.set(line);
  }
  return { width, height, rgb: Array.from(indices, (index) => palette[index]) };
}

// The PNG chunk check (CRC-32); zlib.crc32 came only with Node 20.15, and
// Debian 12's Node is 18.
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// An 8-bit RGB PNG of `width` by `height` whose pixels `colour(x, y)`
// gives as 0xRRGGBB.
function rgbPng(width, height, colour) {
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 2;
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const at = y * (width * 3 + 1) + 1 + x * 3;
      const rgb = colour(x, y);
      rows[at] = rgb >> 16;
      rows[at + 1] = (rgb >> 8) & 255;
      rows[at + 2] = rgb & 255;
    }
  }
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

// Drops files on the page as a person drags them from a file manager.
async function dropFiles(page, files) {
  await page.evaluate((files) => {
    const transfer = new DataTransfer();
    for (const { name, bytes } of files) transfer.items.add(new File([new Uint8Array(bytes)], name));
    document.getElementById('stage').dispatchEvent(
      new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files.map(({ name, bytes }) => ({ name, bytes: Array.from(bytes) })));
}

// ---- The page ---------------------------------------------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1) ||
    'index.html';
  for (const folder of servedFolders) {
    const file = path.join(folder, path.basename(name));
    if (path.basename(name) === name && fs.existsSync(file)) {
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      });
      response.end(fs.readFileSync(file));
      return;
    }
  }
  response.writeHead(404);
  response.end();
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = 'http://127.0.0.1:' + server.address().port + '/';

// The system's own Chromium, found on the path; as root it cannot sandbox.
function systemChromium() {
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(folder, 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // Not in this folder.
    }
  }
  throw new Error('no chromium on the path (Debian: apt-get install chromium)');
}
const browser = await chromium.launch({
  executablePath: systemChromium(),
  args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
});

// A canvas of 1280 by 960: whole factors across, a smoothed fraction down.
const viewport = { width: 1280, height: 1100 };

async function openPage(context, query = '') {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  await page.goto(origin + query);
  await untilReady(page);
  return page;
}

async function untilReady(page) {
  await page.waitForFunction(
    () => document.getElementById('screen').dataset.state === 'ready', null,
    { timeout: 120000 });
}

// Presses keys as a person would; names as Playwright gives them.
async function press(page, keys) {
  for (const key of keys) await page.keyboard.press(key);
  await untilReady(page);
}

// The first pixel whose centre on the canvas is not the colour the
// headless build's PNG has there, or null.
async function canvasDifference(page, expected) {
  return page.evaluate(({ width, height, rgb }) => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const cx = Math.floor((x + 0.5) * canvas.width / width);
        const cy = Math.floor((y + 0.5) * canvas.height / height);
        const at = (cy * canvas.width + cx) * 4;
        const shown = (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
        if (shown !== rgb[y * width + x]) {
          const hex = (v) => v.toString(16).padStart(6, '0');
          return `first pixel that differs: x=${x} y=${y}, shown ${hex(shown)}, ` +
            `expected ${hex(rgb[y * width + x])} (canvas ${canvas.width}x${canvas.height})`;
        }
      }
    }
    return null;
  }, expected);
}

function check(condition, what) {
  if (!condition) throw new Error(what);
}

// The headless PNG shows blinking text and the text cursor as on, so the
// canvas is looked at again until a blink shows them on too.
async function expectCanvas(page, expected, what) {
  let difference = null;
  for (let attempt = 0; attempt < 10; ++attempt) {
    difference = await canvasDifference(page, expected);
    if (difference === null) return;
    await page.waitForTimeout(60);
  }
  check(false, what + ': ' + difference);
}

async function download(page, button) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return { name: file.suggestedFilename(), bytes: fs.readFileSync(await file.path()) };
}

// Keys of save.keys, pressed one by one.
const saveKeys = ['Space', 'Enter', 'n', 'Enter', 'Enter', 'Escape', 'F10', '3', 'Enter',
  ...Array(30).fill('ArrowRight'), ...Array(20).fill('ArrowDown'), 'Enter', 'y', 'Enter',
  'F2', 'y', 'Enter', 'K', 'E', 'P', 'T', 'Enter', 'n'];

// The same drawing saved under another name; with `goOn` the program is
// restarted after the save, for another one.
function saveKeysAs(name, goOn = false) {
  return [...saveKeys.slice(0, saveKeys.indexOf('F2')), 'F2', 'y', 'Enter', ...name, 'Enter',
    ...(goOn ? ['y', 'Enter'] : ['n'])];
}
function saveAgainAs(name) { return ['F2', 'y', 'Enter', ...name, 'Enter', 'n']; }

// The names of drive C's files in the browser's storage.
async function storedNames(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('/drive');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const keys = request.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => {
        request.result.close();
        resolve(keys.result.filter((key) => key.startsWith('/drive/')).map((key) => key.slice(7))
          .sort().join(' '));
      };
    };
  }));
}

// What the screen reader is offered: the 25 rows as text.
function screenText(page) {
  return page.evaluate(() => Array.from(document.getElementById('screen-text').children,
    (row) => row.textContent + '\n').join(''));
}

// tools/serve_page.py on the page's folder, and the address it prints.
async function servePage() {
  const script = path.join(here, '..', '..', 'tools', 'serve_page.py');
  const child = spawn('python3', [script, pageFolder, String(20000 + (process.pid % 20000))],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  const address = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(text);
      if (found) resolve(found[0]);
    });
    child.on('exit', () => reject(new Error('serve_page.py ended: ' + text)));
  });
  return { address, stop: () => child.kill() };
}

// What opening the page fetches (help.html only when asked for).
const pageFiles = ['index.html', 'page.js', 'drive.js', 'zadiriz.js', 'zadiriz.wasm', 'zadiriz.data'];
let compressedPageBytes = null;

function fetchServed(address, acceptEncoding) {
  return new Promise((resolve, reject) => {
    http.get(address, { headers: { 'Accept-Encoding': acceptEncoding } }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

// ---- The tests ----------------------------------------------------------------
const tests = {
  async 'a key script shows what the headless build shows, and asks for the same tones'() {
    for (const script of ['tour.keys', 'help.keys']) {
      const expected = headlessRun([script]);
      const context = await browser.newContext({ viewport });
      const page = await openPage(context, '?keys=' + script);
      await expectCanvas(page, expected.png, script);
      const tones = await page.evaluate(() => Module.page.tones.map(([f]) => f).join(' '));
      const logged = expected.toneLog.trim().split('\n').map((l) => l.split(' ')[0]).join(' ');
      check(tones === logged, `${script}: tones ${tones} where the headless build has ${logged}`);
      check(page.errors.length === 0, page.errors.join('; '));
      await context.close();
    }
  },

  async 'the picture lies on whole device pixels and stays sharp at any size'() {
    const expected = headlessRun(['tour.keys']);
    // Narrow pages, where the buttons and the key help take more room, and
    // ratios where a CSS pixel is not a device pixel.
    const sizes = [[640, 600, 2], [500, 900, 1], [360, 640, 3], [1000, 700, 1.25], [360, 640, 1]];
    for (const [width, height, ratio] of sizes) {
      const context = await browser.newContext({ viewport: { width, height },
        deviceScaleFactor: ratio });
      const page = await openPage(context, '?keys=tour.keys');
      const what = `${width}x${height} at ratio ${ratio}`;
      const placed = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const box = canvas.getBoundingClientRect();
        const ratio = window.devicePixelRatio;
        const cut = Array.from(document.querySelectorAll('#bar button')).filter((button) =>
          button.getBoundingClientRect().right > document.documentElement.clientWidth);
        return { across: box.width * ratio - canvas.width, down: box.height * ratio - canvas.height,
                 left: box.left * ratio, top: box.top * ratio, cut: cut.map((b) => b.id),
                 shape: canvas.width * 3 - canvas.height * 4 };
      });
      // Layout keeps 1/64 of a CSS pixel: that much off is no resampling.
      const whole = (v) => Math.abs(v - Math.round(v)) <= ratio / 64;
      check(whole(placed.across) && whole(placed.down),
        `${what}: the canvas is resampled (${placed.across}, ${placed.down} device pixels off)`);
      check(whole(placed.left) && whole(placed.top),
        `${what}: the canvas starts between device pixels (${placed.left}, ${placed.top})`);
      check(Math.abs(placed.shape) <= 4, `${what}: the canvas is not 4:3`);
      check(placed.cut.length === 0, `${what}: the page cuts off ${placed.cut}`);
      await expectCanvas(page, expected.png, what);
      // A long message keeps the picture where it was.
      const before = await page.evaluate(() => document.getElementById('screen').width);
      await page.evaluate(() => Module.page.say('A long message. '.repeat(40)));
      await page.waitForTimeout(50);
      check(await page.evaluate(() => document.getElementById('screen').width) === before,
        `${what}: a long message resized the picture`);
      await context.close();
    }
  },

  async 'two tabs saving different names keep both pictures, and each sees the other\'s'() {
    const context = await browser.newContext({ viewport });
    const first = await openPage(context);
    const second = await openPage(context);
    await press(first, saveKeysAs('FIRST', true));
    await press(second, saveKeysAs('SECOND'));
    check(await storedNames(first) === 'FIRST.PIC SECOND.PIC',
      'after both saves the storage holds ' + await storedNames(first));
    // The first tab saves again, under a third name: nothing is lost.
    await press(first, saveAgainAs('THIRD'));
    check(await storedNames(first) === 'FIRST.PIC SECOND.PIC THIRD.PIC',
      'after a second save the storage holds ' + await storedNames(first));
    const seen = await second.evaluate(() => FS.readdir('/drive').filter((n) => n[0] !== '.').sort());
    check(seen.join(' ') === 'FIRST.PIC SECOND.PIC THIRD.PIC', 'the second tab sees ' + seen);
    await first.reload();
    await untilReady(first);
    const kept = await first.evaluate(() => FS.readdir('/drive').filter((n) => n[0] !== '.').sort());
    check(kept.join(' ') === 'FIRST.PIC SECOND.PIC THIRD.PIC', 'after a reload drive C holds ' + kept);
    await context.close();
  },

  async 'a storage too small for one picture is a full disk; the picture stays and downloads'() {
    const drive = fs.mkdtempSync(path.join(scratch, 'drive-'));
    const expectedFull = headlessRun(['save.keys'], drive, 8);
    const saved = headlessRun(['save.keys']);
    const context = await browser.newContext({ viewport });
    const page = await openPage(context);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: origin.slice(0, -1), quotaSize: 2000 });
    await press(page, saveKeys);
    await expectCanvas(page, expectedFull.png, 'after the save into a full storage');
    check(await storedNames(page) === '', 'the full storage holds ' + await storedNames(page));
    const said = await page.evaluate(() => document.getElementById('message').textContent);
    check(said.includes('full') && said.includes('Download picture'), 'the page says: ' + said);
    const picture = await download(page, '#download-picture');
    check(Buffer.compare(picture.bytes, fs.readFileSync(path.join(saved.drive, 'KEPT.PIC'))) === 0,
      'Download picture does not give the picture as F2 saves it');
    await context.close();
  },

  async 'refused storage: a plain note, saves are write protected and answered, Download works'() {
    const saved = headlessRun(['save.keys']);
    const context = await browser.newContext({ viewport });
    // As Chromium does when the person blocks site data.
    await context.addInitScript(() => {
      IDBFactory.prototype.open = () => {
        throw new DOMException('Access to the Indexed Database API is denied in this context.',
          'SecurityError');
      };
    });
    const page = await openPage(context);
    const note = await page.evaluate(() => document.getElementById('message').textContent);
    check(note.includes('Download picture') && !/Error|denied/.test(note), 'the note: ' + note);
    await press(page, saveKeys.slice(0, -2));
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('screen-text').textContent
      .includes('DISK WRITE PROTECTED!!'), null, { timeout: 10000 });
    await press(page, ['n']);
    check(await page.evaluate(() => document.getElementById('screen').dataset.state) === 'ready',
      'the program did not go on after the refused save');
    const picture = await download(page, '#download-picture');
    check(Buffer.compare(picture.bytes, fs.readFileSync(path.join(saved.drive, 'KEPT.PIC'))) === 0,
      'Download picture does not give the drawn picture');
    check(page.errors.length === 0, page.errors.join('; '));
    await context.close();
    // Another page holds the storage at an older version and never lets
    // go: the program starts all the same.
    const blocked = await browser.newContext({ viewport });
    const holder = await blocked.newPage();
    await holder.goto(origin + 'help.html');
    await holder.evaluate(() => new Promise((resolve) => {
      indexedDB.open('/drive', 1).onsuccess = (event) => { window.held = event.target.result; resolve(); };
    }));
    const held = await openPage(blocked);
    const heldNote = await held.evaluate(() => document.getElementById('message').textContent);
    check(heldNote.includes('Download picture'), 'with the storage held, the note: ' + heldNote);
    await blocked.close();
  },

  async 'the page says what it is, and keys reach the program only from the picture'() {
    const context = await browser.newContext({ viewport });
    const page = await openPage(context);
    const shown = await page.evaluate(() => ({
      heading: document.querySelector('h1').textContent,
      help: document.getElementById('help').textContent.replace(/\s+/g, ' '),
      link: document.querySelector('#help a[href]').getAttribute('href'),
      cover: !document.getElementById('cover').hidden,
      role: document.getElementById('screen').getAttribute('role'),
      name: document.getElementById('screen').getAttribute('aria-label'),
    }));
    check(shown.heading === 'ZADIRIZ', 'the heading is ' + shown.heading);
    for (const key of ['F2', 'Alt+H', 'F6', 'cursor keys', 'Ctrl+Z', 'F11', 'Tab'])
      check(shown.help.includes(key), 'the key help lacks ' + key);
    check((await page.request.get(origin + shown.link)).ok(), 'the help pages do not load');
    check(shown.cover && shown.role && shown.name, 'no cover, or the canvas has no role or name');
    // Keys the browser keeps are never taken from it, in the picture or out.
    await page.evaluate(() => {
      window.taken = [];
      window.addEventListener('keydown', (event) => {
        const modifier = ['Control', 'Shift', 'Alt', 'Meta'].includes(event.key);
        if (event.defaultPrevented && !modifier) window.taken.push(event.key);
      });
    });
    for (const key of ['Control+r', 'Control+f', 'Control+l', 'Control+p', 'Control+Equal',
      'Control+Minus', 'Control+0', 'F12']) await page.keyboard.press(key);
    check((await page.evaluate(() => window.taken)).length === 0,
      'the picture took ' + await page.evaluate(() => window.taken));
    // The first key takes the cover away, and the program has it.
    await press(page, ['Space']);
    check(await page.evaluate(() => document.getElementById('cover').hidden), 'the cover stays');
    const text = await screenText(page);
    check(text === headlessRun(['start.keys']).text,
      'the text offered to screen readers is not the screen:\n' + text);
    // Tab leaves the picture for the buttons; there Enter and Space press
    // them, and keys are the browser's.
    await page.evaluate(() => { window.taken = []; });
    await page.keyboard.press('Tab');
    check(await page.evaluate(() => document.activeElement.id) === 'upload',
      'Tab moved the focus to ' + await page.evaluate(() => document.activeElement.id));
    await page.focus('#mute');
    await page.keyboard.press('Enter');
    check(await page.evaluate(() => document.getElementById('mute').getAttribute('aria-pressed')) ===
      'true', 'Enter did not press the focused button');
    await page.keyboard.press('Space');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Control+r').catch(() => {});
    check((await page.evaluate(() => window.taken)).length === 0,
      'outside the picture the page took ' + await page.evaluate(() => window.taken));
    await context.close();
  },

  async 'typed keys draw and save; the drawing is kept across a reload and loads again'() {
    const expectedSave = headlessRun(['save.keys']);
    const expectedLoad = headlessRun(['load.keys'], expectedSave.drive);
    const context = await browser.newContext({ viewport });
    const page = await openPage(context);
    await press(page, saveKeys.slice(0, saveKeys.indexOf('F2')));
    // Drawn and not saved: leaving asks first, and staying keeps the page.
    const asked = [];
    page.on('dialog', (dialog) => { asked.push(dialog.type()); dialog.dismiss(); });
    await page.reload({ timeout: 3000 }).catch(() => {});
    check(asked.includes('beforeunload'), 'leaving with an unsaved drawing did not ask');
    check(await page.evaluate(() => document.getElementById('screen').dataset.state) === 'ready',
      'the page did not stay after the question was answered "stay"');
    await press(page, saveKeys.slice(saveKeys.indexOf('F2')));
    await expectCanvas(page, expectedSave.png, 'after the save');
    asked.length = 0;
    await page.reload();
    await untilReady(page);
    check(asked.length === 0, 'leaving a saved drawing asked');
    await page.goto(origin + '?keys=load.keys');
    await untilReady(page);
    await expectCanvas(page, expectedLoad.png, 'KEPT.PIC loaded after the reload');
    await context.close();
  },

  async 'an uploaded picture loads, downloads as it was, and its screen saves as PNG'() {
    const saved = headlessRun(['save.keys']);
    const kept = fs.readFileSync(path.join(saved.drive, 'KEPT.PIC'));
    const expectedLoad = headlessRun(['load.keys'], saved.drive);
    const context = await browser.newContext({ viewport });
    const page = await openPage(context);
    // In lower case: the program finds names in any case.
    await page.setInputFiles('#upload-file',
      { name: 'kept.pic', mimeType: 'application/octet-stream', buffer: kept });
    await page.waitForFunction(
      () => document.getElementById('message').textContent.startsWith('On drive C'));
    await press(page, ['Space', 'K', 'E', 'P', 'T', 'Enter', 'y', 'Enter', 'Enter', 'Escape']);
    await expectCanvas(page, expectedLoad.png, 'the uploaded picture');
    const picture = await download(page, '#download-picture');
    check(picture.name === 'KEPT.PIC', 'the picture downloads as ' + picture.name);
    check(Buffer.compare(picture.bytes, kept) === 0, 'the downloaded picture is not the uploaded one');
    const screen = await download(page, '#save-screen');
    check(screen.name === 'KEPT.PNG', 'the screen saves as ' + screen.name);
    // Compressed as the headless build's are (a few hundred bytes, not 64 KB).
    check(screen.bytes.length < 4096, `the screen PNG is ${screen.bytes.length} bytes`);
    const png = decodePng(screen.bytes);
    check(png.width === 320 && png.height === 200, `the screen PNG is ${png.width}x${png.height}`);
    const first = png.rgb.findIndex((colour, i) => colour !== expectedLoad.png.rgb[i]);
    check(first < 0, `the screen PNG differs first at x=${first % 320} y=${Math.floor(first / 320)}`);
    await context.close();
  },

  async 'a file that is not what its name says is refused as on the desktop'() {
    const drive = fs.mkdtempSync(path.join(scratch, 'drive-'));
    const notAPicture = Buffer.from('this is no picture\n');
    fs.writeFileSync(path.join(drive, 'KEPT.PIC'), notAPicture);
    const expected = headlessRun(['load.keys'], drive);
    const context = await browser.newContext({ viewport });
    const page = await openPage(context);
    await page.setInputFiles('#upload-file',
      { name: 'KEPT.PIC', mimeType: 'application/octet-stream', buffer: notAPicture });
    await page.waitForFunction(
      () => document.getElementById('message').textContent.startsWith('On drive C'));
    await press(page, ['Space', 'K', 'E', 'P', 'T', 'Enter', 'y', 'Enter', 'Enter', 'Escape']);
    await expectCanvas(page, expected.png, 'the refused picture');
    await context.close();
  },

  async 'a dropped PNG becomes a picture on drive C, as the converter makes it'() {
    const screen = path.join(scratch, 'screen.png');
    execFileSync(headlessBinary, ['--keys', scriptPath('tour.keys'), '--dump-png', screen]);
    const photo = path.join(scratch, 'sunset photo.png');
    fs.writeFileSync(photo, rgbPng(97, 61, (x, y) => ((x * 2) << 16) | ((y * 4) << 8) | 0x40));
    // A picture's PNG brings back what the picture held beyond the screen.
    const picture = path.join(scratch, 'kept.png');
    execFileSync(headlessBinary, ['--convert', path.join(headlessRun(['save.keys']).drive, 'KEPT.PIC'),
      picture]);
    const context = await browser.newContext({ viewport });
    const page = await openPage(context);
    await dropFiles(page, [{ name: 'screen.png', bytes: fs.readFileSync(screen) },
      { name: 'sunset photo.png', bytes: fs.readFileSync(photo) },
      { name: 'kept.png', bytes: fs.readFileSync(picture) }]);
    await page.waitForFunction(
      () => document.getElementById('message').textContent.startsWith('On drive C'));
    const said = await page.evaluate(() => document.getElementById('message').textContent);
    check(said.includes('SCREEN.PIC') && said.includes('SUNSETPH.PIC') && said.includes('convert'),
      'the page says: ' + said);
    for (const [from, name] of [[screen, 'SCREEN.PIC'], [photo, 'SUNSETPH.PIC'],
      [picture, 'KEPT.PIC']]) {
      const converted = path.join(scratch, name);
      execFileSync(headlessBinary, ['--convert', from, converted]);
      const dropped = Buffer.from(await page.evaluate((name) => Array.from(
        FS.readFile('/drive/' + name)), name));
      const expected = fs.readFileSync(converted);
      const first = dropped.findIndex((byte, i) => byte !== expected[i]);
      check(dropped.length === expected.length && first < 0,
        `${name} differs from the converter's first at byte ${first} of ${dropped.length}`);
    }
    check(await storedNames(page) === 'KEPT.PIC SCREEN.PIC SUNSETPH.PIC',
      'stored: ' + await storedNames(page));
    await context.close();
  },

  async 'tools/serve_page.py sends the page compressed, under 200 KB in all'() {
    const served = await servePage();
    try {
      const context = await browser.newContext({ viewport });
      const page = await context.newPage();
      const encodings = {};
      page.on('response', (response) => {
        encodings[path.basename(new URL(response.url()).pathname) || 'index.html'] =
          response.headers()['content-encoding'];
      });
      await page.goto(served.address);
      await untilReady(page);
      // Chromium asks for brotli even from http://127.0.0.1.
      for (const file of pageFiles)
        check(encodings[file] === 'br', `${file} came ${encodings[file] || 'uncompressed'}`);
      // What opening the page downloads: the bodies as they arrive.
      compressedPageBytes = await page.evaluate(() => [performance.getEntriesByType('navigation')[0],
        ...performance.getEntriesByType('resource')].reduce((sum, entry) =>
        sum + entry.encodedBodySize, 0));
      check(compressedPageBytes < 200 * 1024,
        `opening the page downloads ${(compressedPageBytes / 1024).toFixed(1)} KB compressed, ` +
        'not under 200 KB');
      await context.close();
      // Other browsers: gzip where brotli is not accepted, the file itself
      // where neither is; every coding gives back the file byte for byte.
      const decoders = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, none: (body) => body };
      for (const [accepted, expected] of [['gzip, deflate, br', 'br'], ['gzip', 'gzip'],
        ['br;q=0, gzip', 'gzip'], ['identity', 'none'], ['', 'none']]) {
        for (const file of pageFiles) {
          const answer = await fetchServed(served.address + (file === 'index.html' ? '' : file),
            accepted);
          const coding = answer.headers['content-encoding'] || 'none';
          check(coding === expected, `${file} for "${accepted}" came ${coding}, not ${expected}`);
          check(decoders[coding](answer.body).equals(fs.readFileSync(path.join(pageFolder, file))),
            `${file} for "${accepted}" is not the file once decoded`);
        }
      }
    } finally {
      served.stop();
    }
  },

  async 'the end of the program leaves the page saying so'() {
    const context = await browser.newContext({ viewport });
    const page = await context.newPage();
    await page.goto(origin + '?keys=exit.keys');
    await page.waitForFunction(
      () => document.getElementById('screen').dataset.state === 'ended', null, { timeout: 60000 });
    const shown = await page.evaluate(() => ({
      message: document.getElementById('message').textContent,
      disabled: document.getElementById('download-picture').disabled,
    }));
    check(shown.message.includes('ended') && shown.disabled,
      `after the end: "${shown.message}", download ${shown.disabled ? 'off' : 'still on'}`);
    await context.close();
  },

  async 'an idle page stays idle'() {
    const context = await browser.newContext({ viewport });
    const page = await openPage(context, '?keys=help.keys');
    // The help page: nothing blinks, so nothing wakes the program.
    const wakeups = () => page.evaluate(() => Module.page.wakeups);
    let before = await wakeups();
    await page.waitForTimeout(2000);
    check(await wakeups() === before, `the help page woke ${(await wakeups()) - before} times in 2 s`);
    // The title: its blinking line wakes it at the blink edges only.
    await page.goto(origin);
    await untilReady(page);
    before = await wakeups();
    await page.waitForTimeout(2000);
    const woken = (await wakeups()) - before;
    check(woken <= 10, `the blinking title woke ${woken} times in 2 s`);
    await context.close();
  },
};

let passed = 0;
let failed = 0;
for (const [name, test] of Object.entries(tests)) {
  if (only && !name.includes(only)) continue;
  try {
    await test();
    ++passed;
    console.log('ok      ' + name);
  } catch (error) {
    ++failed;
    console.log('FAILED  ' + name + '\n        ' + (error.stack || error).toString().split('\n')[0]);
  }
}

// Figures for the README: what a browser downloads to open the page from
// tools/serve_page.py (bodies as they arrive, compressed; checked above),
// and how soon it is ready to type (measured, not checked).
if (!only) {
  const served = await servePage();
  const context = await browser.newContext({ viewport });
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const page = await context.newPage();
    await page.goto(served.address + '?' + i);
    await untilReady(page);
    times.push(await page.evaluate(() => Module.page.readyMs));
    await page.close();
  }
  await context.close();
  served.stop();
  times.sort((a, b) => a - b);
  const size = compressedPageBytes === null ? '(not measured)' : (compressedPageBytes / 1024).toFixed(1);
  console.log(`measured: the page is ${size} KB compressed ` +
    `(brotli, all that opening it downloads from tools/serve_page.py), ready to type ` +
    `${Math.round(times[2])} ms after navigation (median of 5)`);
}

await browser.close();
server.close();
fs.rmSync(scratch, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
