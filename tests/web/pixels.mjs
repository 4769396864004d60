// What the page's checks measure in a picture.

import { decodePng } from './png.mjs';

// Pixels that differ from the reference by more than 2 % of full scale in a channel, and
// the mean difference over all channels, in levels of 255.
export function compare(reference, rgbaBottomUp) {
  const { width, height, rgb } = reference;
  let differing = 0, total = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const r = 3 * (y * width + x), p = 4 * ((height - 1 - y) * width + x);
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(rgb[r + c] - rgbaBottomUp[p + c]);
        worst = Math.max(worst, d);
        total += d;
      }
      if (worst > 0.02 * 255) ++differing;
    }
  }
  return { differing, meanLevels: total / (3 * width * height) };
}

// A screenshot: how many pixels are a ball's (clearly coloured, where the box is grey and
// the background white), and the picture itself.
export function coloured(png) {
  const { width, height, rgb } = decodePng(png);
  let count = 0;
  for (let k = 0; k < rgb.length; k += 3)
    if (Math.max(rgb[k], rgb[k + 1], rgb[k + 2]) - Math.min(rgb[k], rgb[k + 1], rgb[k + 2]) > 40) ++count;
  return { coloured: count, width, height, picture: Buffer.from(rgb) };
}

// The hard edges of a picture drawn without smoothing: neighbours side by side that differ
// by more than `jump` levels in a channel. A picture drawn at half the size and stretched
// has its edges either softened (its steps halved) or in 2-by-2 blocks (every step between
// an odd column and the even one after it): `within` counts the steps inside the blocks a
// stretched picture would have, between an even column and the odd one after it.
export function hardEdges(png, jump = 120) {
  const { width, height, rgb } = decodePng(png);
  let steps = 0, within = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x + 1 < width; ++x) {
      const a = 3 * (y * width + x), b = a + 3;
      let worst = 0;
      for (let c = 0; c < 3; ++c) worst = Math.max(worst, Math.abs(rgb[a + c] - rgb[b + c]));
      if (worst > jump) {
        ++steps;
        if (x % 2 === 0) ++within;
      }
    }
  }
  return { width, height, steps, within };
}

// Whether a screenshot is all one colour: an empty box.
export function blank(png) {
  const { rgb } = decodePng(png);
  for (let k = 3; k < rgb.length; ++k) if (rgb[k] !== rgb[k % 3]) return false;
  return true;
}
