// What the page's tests share: the built page served by a plain static
// server, Debian's Chromium driven headless through playwright-core, the
// native tools run in scratch game folders, and the page's own answers
// (window.contPage) waited for.
import { spawnSync } from 'node:child_process';
import { accessSync, constants, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serveFolder } from './page_server.mjs';

const ROOT = resolve(fileURLToPath(new URL('../..', import.meta.url)));
// The page as `make web` builds it, and the native build of the same tree.
export const WEB_DIR = resolve(process.env.CONT_WEB_DIR || join(ROOT, 'build/web'));
export const NATIVE_DIR = resolve(process.env.CONT_NATIVE_DIR || join(ROOT, 'build'));

// Debian's Chromium: CHROMIUM names it, else the first on PATH. Never a
// browser of playwright's own.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    const candidate = join(folder, 'chromium');
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not here
    }
  }
  throw new Error('no chromium on PATH (scripts/install-deps installs Debian\'s), nor in CHROMIUM');
}

export function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
  });
}

export const serve = () => serveFolder(WEB_DIR);

// A page in a context of its own (its own storage), with what it logs as
// errors collected. `beforeLoad` runs in the page before its scripts.
export async function openPage(browser, server, beforeLoad) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 860 }, acceptDownloads: true });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(error.message));
  if (beforeLoad) await page.addInitScript(beforeLoad);
  await page.goto(server.url);
  await waitState(page, 'ready');
  return { context, page, errors };
}

export function waitState(page, state, timeout = 20000) {
  return page.waitForFunction((wanted) => window.contPage && window.contPage.state === wanted, state, { timeout });
}

// The player's gesture that starts the program, and the program's end.
export const start = (page) => page.click('#screen');

export async function runToEnd(page, timeout = 60000) {
  await page.waitForFunction(() => ['ended', 'failed'].includes(window.contPage.state), null, { timeout });
  return page.evaluate(() => window.contPage.result);
}

// Waits for the program's machine time to pass `ms`.
export function waitMachine(page, ms) {
  return page.waitForFunction((t) => window.contPage.machineMs() >= t, ms, { timeout: 30000, polling: 20 });
}

// ---- native --------------------------------------------------------------

export function tool(name) {
  return join(NATIVE_DIR, name === 'cont-replay' ? 'host' : 'tools', name);
}

export function run(command, args, cwd) {
  const done = spawnSync(command, args, { cwd, encoding: 'utf8' });
  if (done.error) throw done.error;
  return done;
}

// A fresh demo folder made by the native make-demo; removed by `remove`.
export function demoFolder() {
  const dir = mkdtempSync(join(tmpdir(), 'cont-web-test-'));
  const made = run(tool('make-demo'), [dir]);
  if (made.status !== 0) throw new Error(`make-demo: ${made.stderr}`);
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

export const readIn = (dir, name) => readFileSync(join(dir, name));

// The files of a game folder, as make-demo names them.
export const FOLDER_FILES = ['zunko.-0', 'ZUNKO.CFG', 'ZUNKO.TOP'];

// The CFG byte with the credits.
export const CREDITS = 29;
