// The page around the core: loads the core and the game folder, starts the
// program at the player's first click or key (browsers allow sound only
// after one), passes the keyboard, the gamepad and taps on, and says at the
// end how the program ended. It also answers the page's tests through
// window.contPage.
import { demoFolder, droppedFolder, pickedFolder, SETTINGS, SCORES } from './folder.js';
import { forget, keep, loadKept } from './storage.js';
import { Sound } from './sound.js';
import { placePicture as placeOnScreen } from './placement.js';

const $ = (id) => document.getElementById(id);
const canvas = $('picture');
const context = canvas.getContext('2d', { willReadFrequently: true });
const screen = $('screen');

const FOLDER = '/game';
const RECORDING = '/tmp/cont-session.txt';
const FONT = '/usr/share/consolefonts/Lat15-VGA16.psf.gz';
const CREDITS_AT = 29;

const MEANINGS = {
  10: 'the player continued; one credit was taken off',
  100: 'the countdown ran out (or the continue came during the last digit, or no credits were left)',
  255: 'emergency exit, or the program could not run in this folder (see the lines above)',
  203: 'out of memory',
};

const page = {
  state: 'loading',   // loading, ready, running, ended, failed
  folder: null,       // { name, key, files }: the folder as the next run gets it
  result: null,       // after a run: { code, meaning, credits, text, seconds }
  recording: null,    // the last run's session, as text
  testInput: null,    // { script, shots } for the next run, from the tests
  shots: {},          // machine ms -> { width, height, data (RGBA) }
  sound: null,
  firstPictureMs: -1, // page clock at the first picture of the last run
  gestureMs: -1,      // page clock at the gesture that started it
  log: [],            // what the program wrote to its standard output and error
};
window.contPage = page;

let wasm = null;      // the compiled core, instantiated afresh for every run
let core = null;      // the running instance
let font = null;
let screenshots = 0;
const heldBeforeStart = new Set();  // keys down at the start, whose release is not the program's

// A call into the core while it runs. Not through ccall: the core is
// paused in a sleep whenever the page's handlers run, and this
// emscripten's ccall takes any call made then for the paused run's own
// and hands it the run's completion.
function keyToCore(code, down) {
  const size = core.lengthBytesUTF8(code) + 1;
  const name = core._malloc(size);
  core.stringToUTF8(code, name, size);
  const known = core._cont_web_key(name, down ? 1 : 0);
  core._free(name);
  return known;
}

function say(text) {
  $('prompt').textContent = text;
  $('prompt').hidden = !text;
}

// ---- the picture ---------------------------------------------------------

let image = null;
function showPicture(rgb, width, height) {
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
    image = null;
    placePicture();
  }
  if (!image) image = context.createImageData(width, height);
  const out = image.data;
  for (let i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
    out[j] = rgb[i];
    out[j + 1] = rgb[i + 1];
    out[j + 2] = rgb[i + 2];
    out[j + 3] = 255;
  }
  context.putImageData(image, 0, 0);
}

function takeShot(ms) {
  const shot = context.getImageData(0, 0, canvas.width, canvas.height);
  page.shots[ms] = { width: shot.width, height: shot.height, data: shot.data };
}

// The picture's place on the screen, in device pixels as the desktop
// program's window places it (placement.js); smooth blends, sharp shows
// whole blocks.
function placePicture() {
  const sharp = $('sharp').checked;
  screen.classList.toggle('sharp', sharp);
  const ratio = window.devicePixelRatio || 1;
  const place = screen.getBoundingClientRect();
  const { w, h } = placeOnScreen(Math.floor(place.width * ratio), Math.floor(place.height * ratio),
    canvas.width, canvas.height, sharp);
  canvas.style.width = `${w / ratio}px`;
  canvas.style.height = `${h / ratio}px`;
}

// ---- the pad ---------------------------------------------------------------

function firstPad() {
  return [...(navigator.getGamepads ? navigator.getGamepads() : [])].find((pad) => pad && pad.connected) || null;
}

// Stick 0..100 each way, buttons 1-4 as bits 0-3; -1 without a pad.
function readPad() {
  const pad = firstPad();
  if (!pad) return -1;
  const axis = (value) => Math.max(0, Math.min(100, Math.round(((value || 0) + 1) * 50)));
  let buttons = 0;
  for (let i = 0; i < 4; ++i) if (pad.buttons[i] && pad.buttons[i].pressed) buttons |= 1 << i;
  return axis(pad.axes[0]) | axis(pad.axes[1]) << 8 | buttons << 16;
}

// ---- files -----------------------------------------------------------------

function findFile(name) {
  const found = core.FS.readdir(FOLDER).find((entry) => entry.toUpperCase() === name.toUpperCase());
  return found ? core.FS.readFile(`${FOLDER}/${found}`) : null;
}

function download(bytes, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// The folder's files as the next run finds them: as the program left
// them last time, where it has run in this folder before.
async function useFolder(source) {
  page.source = source;
  const kept = await loadKept(source.key);
  page.folder = { ...source, files: { ...source.files, ...(kept || {}) } };
  showFolder(!!kept);
}

function showFolder(kept) {
  $('folder-name').textContent = page.folder.name + (kept ? ' (with its saved ZUNKO.CFG and ZUNKO.TOP)' : '');
  $('get-cfg').disabled = !page.folder.files[SETTINGS];
  $('get-top').disabled = !page.folder.files[SCORES];
}

async function changeFolder(loading) {
  if (page.state === 'running' || page.state === 'loading') return;
  try {
    const folder = await loading;
    await useFolder(folder);
    $('end').hidden = true;
    ready();
  } catch (error) {
    say(`That folder could not be read: ${error.message}`);
  }
}

// ---- a run -----------------------------------------------------------------

// A click or key while the page still loads starts the program as soon
// as it can; the gesture's time is kept for the time to the first picture.
let startWhenLoaded = false;
let gestureAt = -1;

function gesture() {
  if (gestureAt < 0) gestureAt = performance.now();
  if (page.state === 'loading') startWhenLoaded = true;
  else run();
}

function ready() {
  page.state = 'ready';
  if (startWhenLoaded) {
    startWhenLoaded = false;
    run();
    return;
  }
  say('Click here or press a key to start (the browser plays sound only after a click or a key).');
}

async function start() {
  page.state = 'running';
  page.gestureMs = gestureAt >= 0 ? gestureAt : performance.now();
  gestureAt = -1;
  page.result = null;
  page.shots = {};
  page.log = [];
  say('');
  $('end').hidden = true;
  const folder = page.folder;
  const settings = folder.files[SETTINGS];
  // The card's rate as the settings choose it (byte 0: 2 is 16393 Hz, 3 is
  // 8196 Hz); the context opens at the card's own rate either way.
  const rate = settings && settings[0] === 3 ? 8196 : 16393;
  if (page.sound) page.sound.close();
  const sound = new Sound();
  page.sound = sound;
  const soundReady = sound.open(rate).catch((error) => page.log.push(`no sound: ${error.message}`));

  core = await createCont({
    page: { showPicture, takeShot, readPad, playSamples: (samples, r) => sound.play(samples, r) },
    print: (line) => page.log.push(line),
    printErr: (line) => page.log.push(line),
    instantiateWasm: (imports, done) => {
      WebAssembly.instantiate(wasm, imports).then((instance) => done(instance, wasm));
      return {};
    },
  });
  const fs = core.FS;
  fs.mkdir(FOLDER);
  for (const [name, bytes] of Object.entries(folder.files)) fs.writeFile(`${FOLDER}/${name}`, bytes);
  if (font) {
    fs.mkdirTree(FONT.slice(0, FONT.lastIndexOf('/')));
    fs.writeFile(FONT, font);
  }
  if (page.testInput) {
    const error = core.ccall('cont_web_script', 'string', ['string'], [page.testInput.script || '']);
    if (error) throw new Error(`script: ${error}`);
    for (const ms of page.testInput.shots || []) core.ccall('cont_web_shot', null, ['number'], [ms]);
    page.testInput = null;
  }
  const pad = firstPad() ? 1 : 0;
  const code = await core.ccall('cont_web_run', 'number', ['string', 'string', 'number', 'string'],
    [FOLDER, '-RUN', pad, RECORDING], { async: true });
  sound.end();
  await soundReady;
  await finish(code);
}

async function finish(code) {
  const text = core.ccall('cont_web_text', 'string', [], []);
  page.firstPictureMs = core.ccall('cont_web_first_picture_ms', 'number', [], []);
  const seconds = core.ccall('cont_web_end_seconds', 'number', [], []);
  page.recording = core.FS.analyzePath(RECORDING).exists ? core.FS.readFile(RECORDING, { encoding: 'utf8' }) : null;
  const left = {};
  for (const name of [SETTINGS, SCORES]) {
    const bytes = findFile(name);
    if (bytes) left[name] = bytes;
  }
  // What the program left is what the next run finds, also after a reload.
  if (Object.keys(left).length) {
    await keep(page.folder.key, left);
    page.folder.files = { ...page.folder.files, ...left };
    showFolder(true);
  }
  const settings = left[SETTINGS] || page.folder.files[SETTINGS];
  const credits = settings && settings.length > CREDITS_AT ? settings[CREDITS_AT] : null;
  page.result = { code, meaning: MEANINGS[code] || 'an unexpected end', credits, text, seconds };
  $('outcome').textContent = `The program ended with exit code ${code}: ${page.result.meaning}. `
    + (credits === null ? 'No settings file, so no credits.' : `Credits left: ${credits}.`);
  const lines = text + page.log.map((line) => `${line}\n`).join('');
  $('abort').textContent = lines;
  $('abort').hidden = !lines;
  $('end').hidden = false;
  $('record').disabled = !page.recording;
  page.state = 'ended';
}

function failed(error) {
  page.state = 'failed';
  say(`The program could not start: ${error.message}`);
}

function run() {
  start().catch(failed);
}

// ---- input -----------------------------------------------------------------

function screenshot() {
  canvas.toBlob((blob) => {
    screenshots += 1;
    download(blob, `cont-${String(screenshots).padStart(4, '0')}.png`, 'image/png');
  }, 'image/png');
}

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else screen.requestFullscreen().catch(() => {});
}

function key(event, down) {
  // The page's own keys, which never reach the program: F11 and Alt+Enter
  // full screen, F12 a screenshot.
  if (event.code === 'F11' || (event.code === 'Enter' && event.altKey)) {
    if (down && !event.repeat) toggleFullScreen();
    event.preventDefault();
    return;
  }
  if (event.code === 'F12') {
    if (down && !event.repeat) screenshot();
    event.preventDefault();
    return;
  }
  if ((page.state === 'ready' || page.state === 'loading') && down) {
    heldBeforeStart.add(event.code);
    event.preventDefault();
    gesture();
    return;
  }
  if (page.state !== 'running') return;
  if (!down && heldBeforeStart.delete(event.code)) return;
  if (keyToCore(event.code, down)) event.preventDefault();
}

addEventListener('keydown', (event) => key(event, true));
addEventListener('keyup', (event) => key(event, false));
// Keys held when the page loses the keyboard are let go, so none sticks.
addEventListener('blur', () => {
  if (page.state !== 'running') return;
  for (const code of pressed) keyToCore(code, false);
  pressed.clear();
});
const pressed = new Set();
addEventListener('keydown', (event) => { if (page.state === 'running') pressed.add(event.code); });
addEventListener('keyup', (event) => pressed.delete(event.code));

// A tap or click on the picture is Enter, which continues in every folder,
// so a phone without keys can continue too.
let tapping = false;
screen.addEventListener('pointerdown', (event) => {
  if (event.target.closest('button')) return;
  if (page.state === 'ready' || page.state === 'loading') {
    event.preventDefault();
    gesture();
    return;
  }
  if (page.state !== 'running' || tapping) return;
  tapping = true;
  keyToCore('Enter', true);
});
const tapEnd = () => {
  if (!tapping) return;
  tapping = false;
  if (page.state === 'running') keyToCore('Enter', false);
};
addEventListener('pointerup', tapEnd);
addEventListener('pointercancel', tapEnd);

// A folder dropped anywhere on the page.
addEventListener('dragover', (event) => {
  event.preventDefault();
  screen.classList.add('drop');
});
addEventListener('dragleave', () => screen.classList.remove('drop'));
addEventListener('drop', (event) => {
  event.preventDefault();
  screen.classList.remove('drop');
  changeFolder(droppedFolder(event.dataTransfer));
});

$('pick-folder').addEventListener('change', (event) => changeFolder(pickedFolder(event.target.files)));
$('pick-files').addEventListener('change', (event) => changeFolder(pickedFolder(event.target.files)));
$('demo').addEventListener('click', () => changeFolder(demoFolder()));
$('forget').addEventListener('click', async () => {
  if (page.state === 'running' || !page.folder) return;
  await forget(page.folder.key);
  await changeFolder(Promise.resolve(page.source));
});
$('again').addEventListener('click', () => { if (page.state === 'ended') gesture(); });
$('fullscreen').addEventListener('click', toggleFullScreen);
$('shot').addEventListener('click', screenshot);
$('sharp').addEventListener('change', placePicture);
addEventListener('resize', placePicture);
document.addEventListener('fullscreenchange', placePicture);
$('record').addEventListener('click', () => download(page.recording, 'cont-session.txt', 'text/plain'));
$('get-cfg').addEventListener('click', () => download(page.folder.files[SETTINGS], SETTINGS, 'application/octet-stream'));
$('get-top').addEventListener('click', () => download(page.folder.files[SCORES], SCORES, 'application/octet-stream'));

// ---- for the tests ---------------------------------------------------------

// The next run takes its input from a cont-replay script, and keeps the
// canvas at the given machine times (milliseconds).
page.prepare = (script, shots) => { page.testInput = { script, shots }; };
page.kept = (name) => loadKept(page.folder.key).then((files) => (files && files[name] ? [...files[name]] : null));
page.machineMs = () => (core && page.state === 'running' ? core._cont_web_machine_ms() : -1);
page.soundReport = () => (page.sound ? page.sound.report() : Promise.resolve(null));

// ---- loading ---------------------------------------------------------------

async function compileCore() {
  const answer = fetch('cont.wasm');
  try {
    return await WebAssembly.compileStreaming(answer);
  } catch {
    // A server that does not call it application/wasm.
    return WebAssembly.compile(await (await fetch('cont.wasm')).arrayBuffer());
  }
}

async function load() {
  const fontAnswer = fetch('font.psf.gz').then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null);
  const [compiled, demo, fontBytes] = await Promise.all([compileCore(), demoFolder(), fontAnswer]);
  wasm = compiled;
  font = fontBytes ? new Uint8Array(fontBytes) : null;
  await useFolder(demo);
  context.fillStyle = '#000';
  context.fillRect(0, 0, canvas.width, canvas.height);
  placePicture();
  ready();
}

load().catch(failed);
