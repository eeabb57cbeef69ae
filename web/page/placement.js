// Where the picture goes on the screen, by the same rule as the desktop
// program's window: centred, at 4:3 as a monitor of its day showed it,
// smoothly scaled to the largest place that fits or, sharp, every picture
// pixel a block of whole screen pixels with black borders around it.
// Sizes are in device pixels, so a sharp block is whole on the glass.

// A block may be this much off the 4:3 shape before a smaller block of a
// truer shape is preferred.
const SHAPE_TOLERANCE = 0.1;

function centred(placeW, placeH, w, h) {
  return { x: Math.trunc((placeW - w) / 2), y: Math.trunc((placeH - h) / 2), w, h };
}

// The largest 4:3 place.
function smooth(placeW, placeH) {
  let w = placeW;
  let h = placeH;
  if (w * 3 > h * 4) w = Math.trunc(h * 4 / 3);
  else h = Math.trunc(w * 3 / 4);
  return centred(placeW, placeH, w, h);
}

// Within the tolerance the largest block wins; outside it the truest
// shape, the largest of equally true ones.
function better(a, b) {
  const aWithin = a.error <= SHAPE_TOLERANCE;
  const bWithin = b.error <= SHAPE_TOLERANCE;
  if (aWithin !== bWithin) return aWithin;
  if (aWithin || a.error === b.error) return a.across * a.down > b.across * b.down;
  return a.error < b.error;
}

// { x, y, w, h } of a `sourceW` x `sourceH` picture in a place of
// `placeW` x `placeH`; `whole` for sharp blocks. A place smaller than the
// picture can only show it brought down, smoothly.
export function placePicture(placeW, placeH, sourceW, sourceH, whole) {
  if (placeW <= 0 || placeH <= 0 || sourceW <= 0 || sourceH <= 0) return { x: 0, y: 0, w: 0, h: 0 };
  if (!whole) return smooth(placeW, placeH);
  // 4:3 whatever the picture's own size: the 320x200 picture and the
  // 640x400 text screen both filled the monitor.
  const downPerAcross = (3 * sourceW) / (4 * sourceH);
  let best = null;
  for (let down = 1; sourceH * down <= placeH; ++down) {
    for (let across = 1; sourceW * across <= placeW; ++across) {
      const candidate = { across, down, error: Math.abs(down / across / downPerAcross - 1) };
      if (!best || better(candidate, best)) best = candidate;
    }
  }
  if (!best) return smooth(placeW, placeH);
  return centred(placeW, placeH, sourceW * best.across, sourceH * best.down);
}
