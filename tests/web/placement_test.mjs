// The picture's place on the page follows the desktop program's rule for
// its window, smooth and sharp (the same cases its own tests hold it to).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { placePicture } from '../../web/page/placement.js';

test('the picture is placed at 4:3 as the desktop program places it', () => {
  const cases = [
    // smooth: the largest 4:3 place, centred
    [960, 720, 320, 200, false, [0, 0, 960, 720]],
    [1920, 1080, 320, 200, false, [240, 0, 1440, 1080]],
    [960, 1000, 640, 400, false, [0, 140, 960, 720]],
    // sharp: whole blocks, the largest within 10% of 4:3, else the truest
    [1600, 1200, 320, 200, true, [0, 0, 1600, 1200]],    // 5x6 exactly
    [1920, 1080, 320, 200, true, [320, 40, 1280, 1000]], // 4x5, 4% off
    [960, 720, 320, 200, true, [0, 60, 960, 600]],       // 3x3
    [1280, 960, 320, 200, true, [160, 80, 960, 800]],    // 3x4, 11% off
    [1920, 1080, 640, 400, true, [320, 140, 1280, 800]], // 2x2
    // smaller than the picture: brought down smoothly
    [300, 200, 320, 200, true, [17, 0, 266, 200]],
    [0, 200, 320, 200, false, [0, 0, 0, 0]],
  ];
  for (const [placeW, placeH, sourceW, sourceH, whole, want] of cases) {
    const { x, y, w, h } = placePicture(placeW, placeH, sourceW, sourceH, whole);
    assert.deepEqual([x, y, w, h], want, `${placeW}x${placeH}, ${sourceW}x${sourceH}, ${whole ? 'sharp' : 'smooth'}`);
  }
});
