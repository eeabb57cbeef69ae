// The canvas holds what native cont-replay shows: given the same input
// script, the page's canvas at machine times 3 s and 6 s equals
// cont-replay --shot pixel for pixel, and the run ends the same way.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { demoFolder, launch, openPage, readIn, run, runToEnd, serve, start, tool } from './harness.mjs';
import { readPng } from './png.mjs';

// Keys that change nothing on the screen, a stick the program does not
// have, then Space held over a tick to continue during the fourth digit.
const SCRIPT = `# the same input for both
1.5 key down 1e
1.6 key up 1e
2.25 key down e048
2.5 key up e048
6.5 key down 39
6.6 key up 39
`;

test('the canvas at 3 s and 6 s equals cont-replay --shot', async () => {
  const folder = demoFolder();
  const browser = await launch();
  const server = await serve();
  try {
    writeFileSync(join(folder.dir, 'input.txt'), SCRIPT);
    const native = run(tool('cont-replay'), ['--script', 'input.txt', '--shot', '3:at3.png', '--shot', '6:at6.png',
      '--', '-RUN'], folder.dir);
    assert.equal(native.status, 10, native.stderr);

    const { page, errors } = await openPage(browser, server);
    await page.evaluate((script) => window.contPage.prepare(script, [3000, 6000]), SCRIPT);
    await start(page);
    const result = await runToEnd(page);
    assert.equal(result.code, 10);
    for (const [ms, file] of [[3000, 'at3.png'], [6000, 'at6.png']]) {
      const expected = readPng(readIn(folder.dir, file));
      const shot = await page.evaluate((t) => {
        const { width, height, data } = window.contPage.shots[t];
        return { width, height, data: [...data] };
      }, ms);
      assert.equal(`${shot.width}x${shot.height}`, `${expected.width}x${expected.height}`);
      const differing = expected.data.reduce((count, v, i) => count + (v !== shot.data[i] ? 1 : 0), 0);
      assert.equal(differing, 0, `${differing} bytes of the canvas at ${ms} ms differ from cont-replay's`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await server.close();
    folder.remove();
  }
});
