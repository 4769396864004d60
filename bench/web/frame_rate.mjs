// The page's frame rate in headless Chromium beside the limit, bench/web/lean.html (the same
// scene in plain WebGL and nothing else), each in a browser of its own in the same run:
// paced (at the display's rate, as a visitor's browser draws it) and unpaced (as fast as
// the browser draws), at one and two device pixels a CSS pixel; the page also with balls
// of radius 1 and 100 to tell the vertices' work (the same at any radius) from the
// fragments' (the pixels covered). A frame counts only when the browser's compositor has
// presented it with the page's new picture (its trace says so), not when the page asked for
// it: unpaced, the page runs ahead of SwiftShader and then waits for it. Also the processor
// time each of Chromium's processes spent a frame, where the browser's threads were allowed
// to run, the time a frame's drawing alone takes (drawn and read back) and the download.
// Figures only: nothing here passes or fails.
//
//   node bench/web/frame_rate.mjs [seconds] [runs]   (after scripts/web.sh has built build/web)
// Each measurement lasts the given seconds (10); the paced ones are repeated runs times (1).
// With TAVREL_HOLD_CORES naming bench/web/hold_cores.cpp's library (scripts/bench-web.sh
// builds it), the browser's threads are held on the cores this process may run on.

import { readFileSync, readdirSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve } from '../../scripts/web/serve.mjs';
import { launchChromium, openPage, root, servePage, unpaced } from '../../tests/web/browser.mjs';

const seconds = Number(process.argv[2] || 10);
const runs = Number(process.argv[3] || 1);
const site = await servePage();
const leanSite = await serve(join(root, 'bench/web'));
const leanUrl = `http://127.0.0.1:${leanSite.address().port}/lean.html`;
const given = readFileSync('/proc/self/status', 'utf8').match(/Cpus_allowed_list:\s*(\S+)/)[1];
const holding = process.env.TAVREL_HOLD_CORES;
const browserOptions = holding ? { env: { ...process.env, LD_PRELOAD: holding, TAVREL_HELD_CORES: given } } : {};

// A list such as "2-3,6" as a set of cores.
function cores(list) {
  const set = new Set();
  for (const part of list.split(',')) {
    const [first, last = first] = part.split('-').map(Number);
    for (let core = first; core <= last; ++core) set.add(core);
  }
  return set;
}

// The browser's processes (its own and all it started), each with its kind (--type=gpu-process,
// renderer...; the browser's own process has none).
function browserProcesses(browserPid) {
  const parents = new Map(), kinds = new Map();
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      parents.set(pid, stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      kinds.set(pid, (readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([a-z-]+)/) || [null, 'browser'])[1]);
    } catch {
      // gone meanwhile
    }
  }
  const ours = [];
  for (const pid of parents.keys()) {
    let up = pid;
    while (up && up !== String(browserPid) && parents.has(up)) up = parents.get(up);
    if (up === String(browserPid)) ours.push({ pid, kind: kinds.get(pid) });
  }
  return ours;
}

// The processor time, in ms, that the browser's processes have used so far, by kind.
function processorTime(browserPid) {
  const byKind = {};
  for (const { pid, kind } of browserProcesses(browserPid)) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      byKind[kind] = (byKind[kind] || 0) + (Number(fields[11]) + Number(fields[12])) * 10; // utime + stime, in 1/100 s
    } catch {
      // gone meanwhile
    }
  }
  return byKind;
}

// Where the browser's threads may run: how many there are, how many SwiftShader started for
// its drawing (named Thread<nn>), and how many of either may run beyond the given cores.
function placement(browserPid) {
  const allowed = cores(given);
  const found = { threads: 0, beyond: 0, drawing: 0, drawingBeyond: 0 };
  for (const { pid } of browserProcesses(browserPid)) {
    let tasks = [];
    try {
      tasks = readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    for (const task of tasks) {
      try {
        const status = readFileSync(`/proc/${pid}/task/${task}/status`, 'utf8');
        const outside = [...cores(status.match(/Cpus_allowed_list:\s*(\S+)/)[1])].some((c) => !allowed.has(c));
        const drawing = /^Name:\s*Thread<\d+>$/m.test(status);
        found.threads += 1;
        found.beyond += outside;
        found.drawing += drawing;
        found.drawingBeyond += drawing && outside;
      } catch {
        // ended meanwhile
      }
    }
  }
  return found;
}

// Unpaced, the page's clock of 60 steps a second would hold what it draws to 60 frames a
// second: its frames are told they come 1/60 s apart, so that each one steps and draws, as
// often as the browser asks. The lean page steps at every frame anyway.
const stepEveryFrame = (page) => page.evaluateOnNewDocument(() => {
  const ask = window.requestAnimationFrame.bind(window);
  let told = 0;
  window.requestAnimationFrame = (callback) => ask(() => callback((told += 1000 / 60)));
});

// The frames presented with a new picture, at the times (ms) each was presented. Drawn on
// the page's main thread: the renderer's compositor's frames with a commit from that
// thread among their stages, from its PipelineReporter events (a frame of the compositor's
// own shows the last picture again). Drawn in a worker, whose canvas sends its frames to
// the display compositor on its own (frame sinks of the page's own, numbered from 2^31):
// the display's frames drawn and swapped after a new frame from the canvas came. A worker's
// canvas whose frames are not found so (the numbering is the browser's) is a fault to say,
// not a rate of nothing.
function presented(traceEvents, inWorker) {
  const steps = traceEvents.filter((e) => e.name === 'Graphics.Pipeline' && e.ph === 'X' && e.args.chrome_graphics_pipeline);
  const fromCanvas = steps.filter((e) => e.args.chrome_graphics_pipeline.step === 'STEP_RECEIVE_COMPOSITOR_FRAME' &&
    e.args.chrome_graphics_pipeline.frame_sink_id.frame_sink_id >= 2 ** 31).map((e) => e.ts);
  if (fromCanvas.length > 0) {
    const swaps = steps.filter((e) => e.args.chrome_graphics_pipeline.step === 'STEP_DRAW_AND_SWAP').sort((a, b) => a.ts - b.ts);
    fromCanvas.sort((a, b) => a - b);
    const shown = [];
    let next = 0;
    for (const swap of swaps) {
      if (next < fromCanvas.length && fromCanvas[next] <= swap.ts) shown.push((swap.ts + swap.dur) / 1000);
      while (next < fromCanvas.length && fromCanvas[next] <= swap.ts) ++next;
    }
    return shown;
  }
  if (inWorker) throw new Error('no frames from the worker\'s canvas in the trace: its frame sinks are numbered otherwise now');
  const main = traceEvents.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain');
  const open = new Map(), shown = [];
  for (const e of traceEvents) {
    if (e.pid !== main.pid || !e.id2 || (e.ph !== 'b' && e.ph !== 'e')) continue;
    const key = `${e.tid} ${e.id2.local}`;
    if (e.name === 'PipelineReporter' && e.ph === 'b') open.set(key, { state: e.args.frame_reporter.state, commit: false });
    else if (e.name === 'Commit' && e.ph === 'b' && open.has(key)) open.get(key).commit = true;
    else if (e.name === 'PipelineReporter' && e.ph === 'e' && open.has(key)) {
      const frame = open.get(key);
      open.delete(key);
      if (/^STATE_PRESENTED/.test(frame.state) && frame.commit) shown.push(e.ts / 1000);
    }
  }
  shown.sort((a, b) => a - b);
  return shown;
}

// Opens the page (drawn by its worker, or on its main thread: kind 'main') or the lean page
// in a browser of its own and watches it for the given time: the frames it asked for,
// those presented, the gaps between presentations, and the time each frame's own work
// took where it is drawn (for the page: its module's frame, the simulation and the WebGL
// calls handed to the GPU process, in the worker or on the page).
async function measure(kind, args, { radius = 25, dpr = 1, size } = {}) {
  const browser = await launchChromium(args, browserOptions);
  try {
    const isPage = kind !== 'lean';
    const prepare = args === unpaced && isPage ? stepEveryFrame : async () => {};
    const page = isPage ? await openPage(browser, kind === 'main' ? `${site.url}?draw=main` : site.url, prepare) : await browser.newPage();
    await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: dpr });
    if (kind === 'lean') await page.goto(`${leanUrl}?width=${size.width}&height=${size.height}`);
    if (radius !== 25) {
      await page.click('#radius', { clickCount: 3 });
      await page.keyboard.type(String(radius));
      await page.keyboard.press('Enter');
    }
    await page.evaluate(() => document.activeElement && document.activeElement.blur());
    const count = isPage ? 'window.tavrelBalls.frames' : 'window.drawn';
    await page.waitForFunction(`${count} >= 60`, { timeout: 120000 }); // warmed up
    const where = placement(browser.process().pid);
    const before = processorTime(browser.process().pid);
    await page.tracing.start({ categories: ['-*', 'disabled-by-default-devtools.timeline.frame', 'graphics.pipeline'] });
    // The frame's work timed where it is done: in the scene's worker, or on the page.
    if (kind === 'page') {
      const drawnIn = await page.evaluate(() => window.tavrelBalls.where);
      if (drawnIn !== 'worker' || page.workers().length === 0)
        throw new Error(`the page draws its scene ${drawnIn === 'main' ? 'on its main thread' : 'nowhere'}, not in its worker`);
    }
    const drawer = kind === 'page' ? page.workers()[0] : page;
    await drawer.evaluate((lean) => {
      self.work = 0;
      const timed = (draw) => (...a) => {
        const start = performance.now();
        draw(...a);
        self.work += performance.now() - start;
      };
      if (lean) window.drawFrame = timed(window.drawFrame);
      else Module._drawNextFrame = timed(Module._drawNextFrame);
    }, !isPage);
    const watched = await page.evaluate((ms, isPage) => new Promise((done) => {
      const frames = () => (isPage ? window.tavrelBalls.frames : window.drawn);
      const first = frames(), begin = performance.now();
      const watch = () => {
        if (performance.now() - begin < ms) requestAnimationFrame(watch);
        else done({ asked: frames() - first, seconds: (performance.now() - begin) / 1000 });
      };
      requestAnimationFrame(watch);
    }), seconds * 1000, isPage);
    watched.work = await drawer.evaluate(() => self.work);
    const shown = presented(JSON.parse(Buffer.from(await page.tracing.stop()).toString()).traceEvents, kind === 'page');
    const after = processorTime(browser.process().pid);
    const gaps = shown.slice(1).map((t, k) => t - shown[k]);
    const perFrame = {};
    for (const k of ['gpu-process', 'renderer', 'browser']) perFrame[k] = ((after[k] || 0) - (before[k] || 0)) / shown.length;
    return { ...watched, frames: shown.length, gaps, perFrame, where };
  } finally {
    await browser.close();
  }
}

// The drawing alone, without the compositor or the display's pacing: the still frame drawn
// and one pixel read back, which waits for the GPU process to finish it, a hundred times
// in a row; the page's drawn on its main thread (?draw=main), the same module's same calls
// as in its worker.
async function drawnAndReadBack(kind, { radius = 25, dpr = 1, size } = {}) {
  const browser = await launchChromium([], browserOptions);
  try {
    const page = kind === 'page' ? await openPage(browser, `${site.url}?draw=main`) : await browser.newPage();
    await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: dpr });
    if (kind === 'lean') await page.goto(`${leanUrl}?width=${size.width}&height=${size.height}`);
    await page.waitForFunction((d) => {
      const c = document.getElementById('scene');
      return c && c.width === Math.round(c.clientWidth * d) && c.width > 0;
    }, { timeout: 120000 }, dpr);
    return await page.evaluate((r, isPage) => {
      let draw = () => window.drawFrame(false), gl = window.gl;
      if (isPage) {
        document.getElementById('pause').click();
        const input = document.getElementById('radius');
        input.focus();
        input.value = String(r);
        input.dispatchEvent(new InputEvent('input', { bubbles: true }));
        input.blur();
        draw = () => Module._drawStillFrame();
        gl = document.getElementById('scene').getContext('webgl');
      }
      const pixel = new Uint8Array(4);
      const once = () => {
        draw();
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      };
      for (let k = 0; k < 10; ++k) once();
      const start = performance.now();
      for (let k = 0; k < 100; ++k) once();
      const c = document.getElementById('scene');
      return { ms: (performance.now() - start) / 100, size: `${c.width} by ${c.height}` };
    }, radius, kind === 'page');
  } finally {
    await browser.close();
  }
}

function report(name, { frames, asked, seconds: s, gaps, work, perFrame, where }) {
  gaps.sort((a, b) => a - b);
  const over = gaps.filter((g) => g > 25).length;
  const at = (q) => (gaps.length ? gaps[Math.min(gaps.length - 1, Math.floor(gaps.length * q))].toFixed(1) : '-');
  console.log(`${name}: ${(frames / s).toFixed(1)} frames/s presented over ${s.toFixed(1)} s (${frames}; ` +
    `${asked} asked for); ${over} of ${gaps.length} gaps over 25 ms, median ${at(0.5)} ms, ` +
    `99th percentile ${at(0.99)} ms, longest ${at(1)} ms; its own work ${(work / Math.max(asked, 1)).toFixed(2)} ms a frame; ` +
    `processor time a frame presented: GPU process ${perFrame['gpu-process'].toFixed(1)} ms, renderer ` +
    `${perFrame.renderer.toFixed(1)} ms, browser ${perFrame.browser.toFixed(1)} ms; threads beyond cores ${given}: ` +
    `${where.beyond} of ${where.threads}, SwiftShader's ${where.drawingBeyond} of ${where.drawing}`);
}

try {
  console.log(`cores given: ${given}; threads ${holding ? 'held there' : 'not held'}; load average at the start: ` +
    loadavg().map((l) => l.toFixed(1)).join(' '));
  // The lean page is drawn at the page's own canvas size, in CSS pixels.
  const size = await (async () => {
    const browser = await launchChromium([], browserOptions);
    try {
      const page = await openPage(browser, site.url);
      return await page.evaluate(() => {
        const c = document.getElementById('scene');
        return { width: c.clientWidth, height: c.clientHeight };
      });
    } finally {
      await browser.close();
    }
  })();
  console.log(`canvas: ${size.width} by ${size.height} CSS pixels in a 1000 by 800 viewport`);
  for (let run = 1; run <= runs; ++run) {
    const of = runs > 1 ? ` (run ${run} of ${runs})` : '';
    for (const dpr of [1, 2]) {
      const at = dpr === 1 ? '' : `, 2 device pixels a CSS pixel`;
      report(`page, paced${at}${of}`, await measure('page', [], { dpr }));
      report(`page on its main thread, paced${at}${of}`, await measure('main', [], { dpr }));
      report(`lean page, paced${at}${of}`, await measure('lean', [], { dpr, size }));
    }
  }
  // Unpaced, frames presented say how fast the browser draws; the gaps say little.
  for (const dpr of [1, 2]) {
    const at = dpr === 1 ? '' : `, 2 device pixels a CSS pixel`;
    report(`page, unpaced${at}`, await measure('page', unpaced, { dpr }));
    report(`lean page, unpaced${at}`, await measure('lean', unpaced, { dpr, size }));
  }
  for (const radius of [1, 100]) report(`page, paced, radius ${radius}`, await measure('page', [], { radius }));
  for (const [kind, radius, dpr] of [['page', 1, 1], ['page', 25, 1], ['lean', 25, 1], ['page', 100, 1], ['page', 25, 2], ['lean', 25, 2]]) {
    const drawn = await drawnAndReadBack(kind, { radius, dpr, size });
    console.log(`${kind === 'page' ? 'page' : 'lean page'}, a frame drawn and read back at radius ${radius}, ${drawn.size}: ${drawn.ms.toFixed(2)} ms`);
  }
  console.log(`load average at the end: ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  site.server.close();
  leanSite.close();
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
