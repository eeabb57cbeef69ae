// The page as a player meets it, in headless Chromium: it opens, shows the
// picture, plays the countdown without the sound running dry, continues
// on a key tap, a gamepad button and a tap on the picture, keeps the
// files the program leaves, takes a dropped folder, and records a session
// that native cont-replay replays to the same end.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { CREDITS, demoFolder, FOLDER_FILES, launch, openPage, readIn, run, runToEnd, serve, start, tool, waitMachine } from './harness.mjs';
import { readPng, writePng } from './png.mjs';

let browser;
let server;
let demo;
before(async () => {
  browser = await launch();
  server = await serve();
  demo = demoFolder();
});
after(async () => {
  await browser?.close();
  await server?.close();
  demo?.remove();
});

// The folder's three files dropped on the page as a player drops them,
// and the page ready to run in it.
async function dropFolder(page, dir) {
  const files = Object.fromEntries(FOLDER_FILES.map((name) => [name, [...readIn(dir, name)]]));
  const transfer = await page.evaluateHandle((given) => {
    const dropped = new DataTransfer();
    for (const [name, bytes] of Object.entries(given)) dropped.items.add(new File([new Uint8Array(bytes)], name));
    return dropped;
  }, files);
  await page.dispatchEvent('#screen', 'drop', { dataTransfer: transfer });
  await page.waitForFunction(() => window.contPage.folder.key !== 'demo' && window.contPage.state === 'ready');
}

const demoCredits = () => readIn(demo.dir, 'ZUNKO.CFG')[CREDITS];

// Enter at 2.5 s of machine time, and the run to its end.
async function continueWithEnter(page) {
  await waitMachine(page, 2500);
  await page.keyboard.press('Enter');
  return runToEnd(page);
}

test('the page opens without an error, shows the picture and plays a whole countdown without running dry', async () => {
  const { context, page, errors } = await openPage(browser, server);
  await start(page);
  await page.waitForFunction(() => window.contPage.firstPictureMs >= 0 || window.contPage.machineMs() > 1000);
  await waitMachine(page, 1500);
  // The picture is on the canvas: not black.
  const lit = await page.evaluate(() => {
    const canvas = document.getElementById('picture');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let count = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] || data[i + 1] || data[i + 2]) ++count;
    return count;
  });
  assert.ok(lit > 32000, `only ${lit} of 64000 pixels lit`);
  const result = await runToEnd(page);
  assert.equal(result.code, 100);
  assert.equal(result.credits, demoCredits());
  const sound = await page.evaluate(() => window.contPage.soundReport());
  assert.equal(sound.rate, 16393);
  assert.ok(sound.started);
  // About the 21 s of the countdown, all of it played.
  assert.ok(sound.played > 19 * 16393, `only ${sound.played} samples played`);
  assert.equal(sound.underruns, 0, `${sound.missed} samples missed`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a click while the page still loads starts the program once it is ready', async () => {
  const context = await browser.newContext({ viewport: { width: 1000, height: 860 } });
  const page = await context.newPage();
  // The core arrives late, so the click surely comes first.
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/cont.wasm', async (route) => { await held; await route.continue(); });
  await page.goto(server.url);
  await page.click('#screen');
  assert.equal(await page.evaluate(() => window.contPage.state), 'loading');
  const releasedAt = await page.evaluate(() => performance.now());
  release();
  await waitMachine(page, 500);
  // Timed from the click, not from when the page got to it.
  const gestureMs = await page.evaluate(() => window.contPage.gestureMs);
  assert.ok(gestureMs >= 0 && gestureMs < releasedAt, `gesture at ${gestureMs} ms, the core let go at ${releasedAt} ms`);
  await context.close();
});

test('an Enter tap continues, the credit stays spent over a reload, and the recording replays natively', async () => {
  const { context, page, errors } = await openPage(browser, server);
  await start(page);
  await waitMachine(page, 3000);
  // Press and release in one instant, as a fast key or a tool sends them.
  await page.evaluate(() => {
    for (const type of ['keydown', 'keyup']) dispatchEvent(new KeyboardEvent(type, { code: 'Enter', key: 'Enter' }));
  });
  const result = await runToEnd(page);
  assert.equal(result.code, 10);
  assert.equal(result.credits, demoCredits() - 1);
  const kept = Buffer.from(await page.evaluate(() => window.contPage.kept('ZUNKO.CFG')));
  assert.equal(kept[CREDITS], demoCredits() - 1);

  // The download buttons give what the program left.
  const [cfg] = await Promise.all([page.waitForEvent('download'), page.click('#get-cfg')]);
  const [top] = await Promise.all([page.waitForEvent('download'), page.click('#get-top')]);
  const [recording] = await Promise.all([page.waitForEvent('download'), page.click('#record')]);
  assert.equal(cfg.suggestedFilename(), 'ZUNKO.CFG');
  const replayDir = demoFolder();
  try {
    await recording.saveAs(join(replayDir.dir, 'cont-session.txt'));
    const replayed = run(tool('cont-replay'), ['--script', 'cont-session.txt', '--', '-RUN'], replayDir.dir);
    assert.equal(replayed.status, 10, replayed.stdout + replayed.stderr);
    assert.deepEqual(readIn(replayDir.dir, 'ZUNKO.CFG'), kept);
    const topPath = join(replayDir.dir, 'page.top');
    await top.saveAs(topPath);
    assert.deepEqual(readIn(replayDir.dir, 'ZUNKO.TOP'), readIn(replayDir.dir, 'page.top'));
    const cfgPath = join(replayDir.dir, 'page.cfg');
    await cfg.saveAs(cfgPath);
    assert.deepEqual(readIn(replayDir.dir, 'page.cfg'), kept);
  } finally {
    replayDir.remove();
  }

  await page.reload();
  await page.waitForFunction(() => window.contPage.state === 'ready');
  const reloaded = Buffer.from(await page.evaluate(() => [...window.contPage.folder.files['ZUNKO.CFG']]));
  assert.deepEqual(reloaded, kept);
  assert.deepEqual(errors, []);
  await context.close();
});

// A pad stands in for the Gamepad API until `window.padButtons` changes.
function stubPad() {
  window.padButtons = 0;
  const pad = () => ({
    id: 'stub pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 16 }, (_, i) => ({ pressed: (window.padButtons >> i & 1) === 1, value: 0 })),
  });
  navigator.getGamepads = () => [pad(), null, null, null];
}

const continues = [
  ['a gamepad button', stubPad, async (page) => {
    await page.evaluate(() => { window.padButtons = 1; });
    await page.waitForTimeout(100);
    await page.evaluate(() => { window.padButtons = 0; });
  }],
  ['a tap on the picture', null, (page) => page.click('#picture')],
];
for (const [name, beforeLoad, press] of continues) {
  test(`${name} continues`, async () => {
    const { context, page, errors } = await openPage(browser, server, beforeLoad);
    await start(page);
    await waitMachine(page, 3000);
    await press(page);
    const result = await runToEnd(page);
    assert.equal(result.code, 10);
    assert.equal(result.credits, demoCredits() - 1);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('a dropped folder runs with its own picture', async () => {
  const folder = demoFolder();
  try {
    // Stripes of four colours for the picture, packed into the bank.
    const stripes = [[200, 40, 40], [40, 200, 40], [40, 40, 200], [220, 220, 60]];
    const rgb = Buffer.alloc(320 * 200 * 3);
    for (let i = 0; i < 320 * 200; ++i) Buffer.from(stripes[Math.floor((i % 320) / 80)]).copy(rgb, i * 3);
    writeFileSync(join(folder.dir, 'stripes.png'), writePng(320, 200, rgb));
    // The bank again with every other entry as it was.
    const exported = run(tool('banktool'), ['export', 'zunko.-0', 'parts'], folder.dir);
    assert.equal(exported.status, 0, exported.stderr);
    const packed = run(tool('banktool'), ['pack', 'zunko.-0', 'CONT3.PCX=stripes.png', 'ZUNKO1.JFT=parts/zunko1',
      'CONTDIG.ICO=parts/contdig', 'CONTINUE.4MD=parts/continue.mod'], folder.dir);
    assert.equal(packed.status, 0, packed.stderr);
    const shot = run(tool('cont-replay'), ['--shot', '3:native.png', '--time-limit', '4', '--', '-RUN'], folder.dir);
    assert.equal(shot.status, 124, shot.stderr);
    const native = readPng(readIn(folder.dir, 'native.png'));

    const { context, page, errors } = await openPage(browser, server);
    await dropFolder(page, folder.dir);
    await page.evaluate(() => window.contPage.prepare('', [3000]));
    await start(page);
    await page.waitForFunction(() => window.contPage.shots[3000], null, { timeout: 30000 });
    const canvas = await page.evaluate(() => [...window.contPage.shots[3000].data]);
    // The stripes, and exactly what cont-replay shows of this folder.
    const [r, g, b] = canvas.slice(4 * (10 * 320 + 10), 4 * (10 * 320 + 10) + 3);
    assert.ok(r > 150 && g < 80 && b < 80, `the top left is ${r},${g},${b}, not the red stripe`);
    assert.ok(Buffer.from(canvas).equals(native.data), 'the canvas differs from cont-replay --shot');
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    folder.remove();
  }
});

test('a folder the program aborts on shows the abort line as cont prints it', async () => {
  const folder = demoFolder();
  try {
    // A bank of the picture alone: the frame set is missing.
    const exported = run(tool('banktool'), ['export', 'zunko.-0', 'parts'], folder.dir);
    assert.equal(exported.status, 0, exported.stderr);
    const packed = run(tool('banktool'), ['pack', 'zunko.-0', 'CONT3.PCX=parts/cont3.png'], folder.dir);
    assert.equal(packed.status, 0, packed.stderr);
    const native = run(tool('cont-replay'), ['--text', 'screen.txt', '--', '-RUN'], folder.dir);
    assert.equal(native.status, 255, native.stderr);
    const printed = readIn(folder.dir, 'screen.txt').toString().split('\n').filter((line) => line).join('\n');
    assert.match(printed, /^\s*Aborted: \(255\) File not found in bank: ZUNKO1\.JFT$/);

    const { context, page, errors } = await openPage(browser, server);
    await dropFolder(page, folder.dir);
    await start(page);
    const result = await runToEnd(page);
    assert.equal(result.code, 255);
    assert.equal(result.text, `${printed}\n`);
    assert.equal(await page.textContent('#abort'), `${printed}\n`);
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    folder.remove();
  }
});

test('run again after the end runs once more with the credit already spent', async () => {
  const { context, page, errors } = await openPage(browser, server);
  for (const left of [demoCredits() - 1, demoCredits() - 2]) {
    await (left === demoCredits() - 1 ? start(page) : page.click('#again'));
    const result = await continueWithEnter(page);
    assert.equal(result.code, 10);
    assert.equal(result.credits, left);
    assert.match(await page.textContent('#outcome'), new RegExp(`exit code 10: .*Credits left: ${left}\\.`));
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('a picked folder keeps its own files apart from the built-in demo\'s', async () => {
  const folder = demoFolder();
  try {
    const { context, page, errors } = await openPage(browser, server);
    // The demo once, so that its saved files differ from the folder's own.
    await start(page);
    assert.equal((await continueWithEnter(page)).credits, demoCredits() - 1);

    const pickers = [
      ['#pick-files', FOLDER_FILES.map((name) => join(folder.dir, name))],
      ['#pick-folder', folder.dir],
    ];
    for (const [picker, chosen] of pickers) {
      await page.setInputFiles(picker, chosen);
      await page.waitForFunction(() => window.contPage.folder.key !== 'demo' && window.contPage.state === 'ready');
      const cfg = await page.evaluate(() => [...window.contPage.folder.files['ZUNKO.CFG']]);
      assert.deepEqual(Buffer.from(cfg), readIn(folder.dir, 'ZUNKO.CFG'), `${picker} gave another ZUNKO.CFG`);
      await page.click('#demo');
      await page.waitForFunction(() => window.contPage.folder.key === 'demo' && window.contPage.state === 'ready');
    }
    const demoCfg = await page.evaluate(() => [...window.contPage.folder.files['ZUNKO.CFG']]);
    assert.equal(demoCfg[CREDITS], demoCredits() - 1);
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    folder.remove();
  }
});

test('F12 saves the screen as a PNG and the sharp choice shows whole pixel blocks', async () => {
  const { context, page, errors } = await openPage(browser, server);
  await start(page);
  await waitMachine(page, 1500);
  // The canvas read in the same task as the key, before another frame.
  const [download, shown] = await Promise.all([page.waitForEvent('download'), page.evaluate(() => {
    dispatchEvent(new KeyboardEvent('keydown', { code: 'F12', key: 'F12' }));
    const canvas = document.getElementById('picture');
    return [...canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data];
  })]);
  assert.equal(download.suggestedFilename(), 'cont-0001.png');
  const png = readPng(readFileSync(await download.path()));
  assert.equal(`${png.width}x${png.height}`, '320x200');
  assert.ok(png.data.equals(Buffer.from(shown)), 'the PNG is not the screen');

  // The place is 960x720 at this size: smooth fills it, sharp takes 3x3
  // blocks, as cont --sharp does in a window of that size.
  const size = () => page.evaluate(() => {
    const { width, height } = document.getElementById('picture').getBoundingClientRect();
    return `${width}x${height}`;
  });
  assert.equal(await size(), '960x720');
  await page.check('#sharp');
  assert.equal(await size(), '960x600');
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('picture')).imageRendering), 'pixelated');
  await page.keyboard.press('Escape');
  await runToEnd(page);
  assert.deepEqual(errors, []);
  await context.close();
});
