// The page's frame rate in headless Chromium, paced (at the display's rate, as a visitor's
// browser draws it) and unpaced (as fast as the browser draws), at one and two device
// pixels a CSS pixel, with balls of radius 1 and 100 beside the usual 25 to tell the
// vertices' work (the same at any radius) from the fragments' (the pixels covered), the
// processor time each of Chromium's processes spent a frame (the GPU process draws, with
// SwiftShader's threads), the time a frame's drawing alone takes (drawn and read back, at
// radius 1, 25 and 100 and at two device pixels a CSS pixel), and its download size.
// Figures only: nothing here passes or fails.
//
//   node bench/web/frame_rate.mjs [seconds]   (after scripts/web.sh has built build/web)

import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchChromium, openPage, root, servePage, unpaced } from '../../tests/web/browser.mjs';

const seconds = Number(process.argv[2] || 10);
const site = await servePage();

// The processor time, in ms, that the browser's processes have used so far, by kind
// (--type=gpu-process, renderer...; the browser's own process has none), from /proc.
function processorTime(browserPid) {
  const parents = new Map(), times = new Map();
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const kind = (readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([a-z-]+)/) || [null, 'browser'])[1];
      parents.set(pid, fields[1]);
      times.set(pid, { kind, ms: (Number(fields[11]) + Number(fields[12])) * 10 }); // utime + stime, in 1/100 s
    } catch {
      // gone meanwhile
    }
  }
  const byKind = {};
  for (const [pid, { kind, ms }] of times) {
    let up = pid;
    while (up && up !== String(browserPid) && parents.has(up)) up = parents.get(up);
    if (up === String(browserPid)) byKind[kind] = (byKind[kind] || 0) + ms;
  }
  return byKind;
}

// Unpaced, the page's clock of 60 steps a second would hold what it draws to 60 frames a
// second: its frames are told they come 1/60 s apart, so that each one steps and draws, as
// often as the browser asks. The watch below reads the frames' real times.
const stepEveryFrame = (page) => page.evaluateOnNewDocument(() => {
  const ask = window.requestAnimationFrame.bind(window);
  let told = 0;
  window.requestAnimationFrame = (callback) => ask((now) => {
    window.realFrameTime = now;
    callback((told += 1000 / 60));
  });
});

// Watches the page for the given time: the frames it drew, the gaps between them, and the
// time each frame's own work took in the page (the simulation, and the WebGL calls
// handed to the browser's GPU process).
async function measure(args, { radius = 25, dpr = 1 } = {}) {
  const browser = await launchChromium(args);
  try {
    const page = await openPage(browser, site.url, args === unpaced ? stepEveryFrame : async () => {});
    await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: dpr });
    if (radius !== 25) {
      await page.click('#radius', { clickCount: 3 });
      await page.keyboard.type(String(radius));
      await page.keyboard.press('Enter');
    }
    await page.evaluate(() => document.activeElement.blur());
    await page.waitForFunction(() => window.tavrelBalls.frames >= 60, { timeout: 120000 }); // warmed up
    const before = processorTime(browser.process().pid);
    const watched = await page.evaluate((ms) => new Promise((done) => {
      const draw = Module._drawNextFrame;
      let work = 0;
      Module._drawNextFrame = () => {
        const start = performance.now();
        draw();
        work += performance.now() - start;
      };
      const gaps = [];
      const first = window.tavrelBalls.frames, begin = performance.now();
      let seen = first, last = begin;
      const watch = (told) => {
        const now = window.realFrameTime === undefined ? told : window.realFrameTime;
        if (window.tavrelBalls.frames !== seen) {
          gaps.push(now - last);
          seen = window.tavrelBalls.frames;
          last = now;
        }
        if (now - begin < ms) requestAnimationFrame(watch);
        else done({ frames: seen - first, seconds: (now - begin) / 1000, gaps, work });
      };
      requestAnimationFrame(watch);
    }), seconds * 1000);
    const after = processorTime(browser.process().pid);
    const perFrame = {};
    for (const kind of ['gpu-process', 'renderer', 'browser'])
      perFrame[kind] = ((after[kind] || 0) - (before[kind] || 0)) / watched.frames;
    return { ...watched, perFrame };
  } finally {
    await browser.close();
  }
}

// The drawing alone, without the compositor or the display's pacing: the still frame drawn
// and one pixel read back, which waits for the GPU process to finish it, a hundred times
// in a row. Pages without a still frame (older builds) give nothing.
async function drawnAndReadBack(radius, dpr) {
  const browser = await launchChromium();
  try {
    const page = await openPage(browser, site.url);
    if (!(await page.evaluate(() => Boolean(Module._drawStillFrame)))) return null;
    await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: dpr });
    await page.waitForFunction((d) => {
      const c = document.getElementById('scene');
      return c.width === Math.round(c.clientWidth * d);
    }, { timeout: 120000 }, dpr);
    return await page.evaluate((r) => {
      document.getElementById('pause').click();
      const input = document.getElementById('radius');
      input.focus();
      input.value = String(r);
      input.dispatchEvent(new InputEvent('input', { bubbles: true }));
      input.blur();
      const gl = document.getElementById('scene').getContext('webgl');
      const pixel = new Uint8Array(4);
      const once = () => {
        Module._drawStillFrame();
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      };
      for (let k = 0; k < 10; ++k) once();
      const start = performance.now();
      for (let k = 0; k < 100; ++k) once();
      const c = document.getElementById('scene');
      return { ms: (performance.now() - start) / 100, radius: window.tavrelBalls.radius(), size: `${c.width} by ${c.height}` };
    }, radius);
  } finally {
    await browser.close();
  }
}

function report(name, { frames, seconds: s, gaps, work, perFrame }) {
  gaps.sort((a, b) => a - b);
  const over = gaps.filter((g) => g > 25).length;
  console.log(`${name}: ${(frames / s).toFixed(1)} frames/s over ${s.toFixed(1)} s; frame gaps ` +
    `median ${gaps[gaps.length >> 1].toFixed(1)} ms, 99th percentile ${gaps[Math.floor(gaps.length * 0.99)].toFixed(1)} ms, ` +
    `longest ${gaps[gaps.length - 1].toFixed(1)} ms, ${over} over 25 ms; the page's own work ${(work / frames).toFixed(2)} ms a frame; ` +
    `processor time a frame: GPU process ${perFrame['gpu-process'].toFixed(1)} ms, renderer ${perFrame.renderer.toFixed(1)} ms, ` +
    `browser ${perFrame.browser.toFixed(1)} ms`);
}

try {
  report('page, paced', await measure([]));
  // Unpaced, the page runs ahead of SwiftShader in bursts of frames and then waits seconds
  // for it to catch up: the rate is the figure, the gaps say little.
  report('page, unpaced', await measure(unpaced));
  report('page, paced, radius 1', await measure([], { radius: 1 }));
  report('page, paced, radius 100', await measure([], { radius: 100 }));
  report('page, unpaced, radius 1', await measure(unpaced, { radius: 1 }));
  report('page, unpaced, radius 100', await measure(unpaced, { radius: 100 }));
  report('page, paced, 2 device pixels a CSS pixel (1600 by 1200)', await measure([], { dpr: 2 }));
  report('page, unpaced, 2 device pixels a CSS pixel (1600 by 1200)', await measure(unpaced, { dpr: 2 }));
  for (const [radius, dpr] of [[1, 1], [25, 1], [100, 1], [25, 2]]) {
    const drawn = await drawnAndReadBack(radius, dpr);
    if (drawn) {
      console.log(`page, a frame drawn and read back at radius ${drawn.radius}, ${drawn.size}: ${drawn.ms.toFixed(2)} ms`);
    }
  }
} finally {
  site.server.close();
}

const folder = process.env.TAVREL_WEB_DIR || join(root, 'build/web');
let plain = 0, gzipped = 0;
for (const name of readdirSync(folder).filter((n) => n !== 'tavrel-balls.svg').sort()) {
  const body = readFileSync(join(folder, name));
  plain += body.length;
  gzipped += gzipSync(body, { level: 9 }).length;
  console.log(`download: ${name} ${body.length} bytes (${gzipSync(body, { level: 9 }).length} gzipped)`);
}
console.log(`download: ${plain} bytes in all, ${gzipped} gzipped`);
