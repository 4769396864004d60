// The page in headless Chromium, as its visitors meet it: its picture against the desktop
// renderer's reference frames and as sharp as the screen, its layout on phones, laptops
// and zoomed windows, the entries and buttons against the desktop's toolkit, pause, the
// fullscreen picture, a lost WebGL context, no drawing while it cannot be seen, and what
// it says where it cannot run (no WebGL, files missing or damaged, opened as a file, a
// start-up that fails) and while it loads.
//
//   node --test tests/web/web_test.mjs   (after scripts/web.sh has built build/web)
//
// One browser for all but the page without WebGL, which needs its own, and a page of its
// own for every test, so that a test that fails leaves the next one a page as it starts.
// Every wait ends within 15 s and says what did not come. The screenshots of each case
// where the page cannot run go to build/web-test/. The live settings' labels, limits and
// starting values are the tests' one table's, tests/support/live_settings.json.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdirSync, readFileSync, readdirSync } from 'node:fs';
import { after, afterEach, before, beforeEach, describe, test } from 'node:test';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { TimeoutError } from 'puppeteer-core';
import { serve } from '../../scripts/web/serve.mjs';
import { launchChromium, root, servePage, webDir } from './browser.mjs';
import { decodePng, readPng } from './png.mjs';
import { blank, coloured, compare, hardEdges } from './pixels.mjs';

// Long enough for SwiftShader drawing on two busy cores to do what a test asks of it, and
// short enough that a fault fails its test in seconds rather than minutes.
const patience = 15000;
async function waitFor(page, what, predicate, ...args) {
  try {
    await page.waitForFunction(predicate, { timeout: patience }, ...args);
  } catch (error) {
    if (!(error instanceof TimeoutError)) throw error;
    throw new Error(`${what} did not come within ${patience / 1000} s`);
  }
}
const shots = join(root, 'build/web-test');
mkdirSync(shots, { recursive: true });
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

let site, browser;
before(async () => {
  site = await servePage();
  browser = await launchChromium([], { protocolTimeout: 2 * patience });
});
after(async () => {
  await browser.close();
  site.server.close();
});

// A page that meets the server itself, not the offline worker an earlier page left (whose
// cache would answer for a server told to fail); the offline test has a browser of its own.
const newTab = async () => {
  const page = await browser.newPage();
  await page.setBypassServiceWorker(true);
  return page;
};
const frames = (page) => page.evaluate(() => window.tavrelBalls.frames);
const steps = (page) => page.evaluate(() => window.tavrelBalls.steps);
const stills = (page) => page.evaluate(() => window.tavrelBalls.stills);
// Frames that can no longer come fail at once: a page that has asked for no animation
// frame for 2 s draws none (a broken pause or play, say), whatever the wait's time.
const waitFrames = async (page, count) => {
  const from = await frames(page);
  const what = `${count} more frames after frame ${from}`;
  await page.evaluate(() => { window.idleSince = undefined; });
  await waitFor(page, what, (n) => {
    const hooks = window.tavrelBalls;
    if (hooks.frames >= n || hooks.drawing) window.idleSince = undefined;
    else if (window.idleSince === undefined) window.idleSince = performance.now();
    return hooks.frames >= n || performance.now() - window.idleSince > 2000;
  }, from + count);
  if ((await frames(page)) < from + count) throw new Error(`${what} did not come: the page asked for none for 2 s`);
};
// Every frame the page asked of the scene drawn or taken back: a page that never settles
// fails within the patience, not at the browser's protocol limit.
const settledIn = async (page, what) => {
  const settled = await page.evaluate((ms) => Promise.race([
    window.tavrelBalls.settled().then(() => true),
    new Promise((done) => setTimeout(() => done(false), ms)),
  ]), patience);
  if (!settled) throw new Error(`${what}: the frames asked for were not all answered within ${patience / 1000} s`);
};
const running = (page) => waitFor(page, 'the first frame', () => window.tavrelBalls && window.tavrelBalls.frames > 0);
const drawnIn = (page) => page.evaluate(() => window.tavrelBalls.where);
// The picture's WebGL context lost or restored (loseContext, restoreContext) where it is:
// on the page's canvas, or on the one its worker holds.
async function contextCall(page, name) {
  const [worker] = page.workers();
  const where = (await drawnIn(page)) === 'main' ? page : worker;
  assert.ok(where, 'the scene\'s worker');
  await where.evaluate((call) => {
    const canvas = self.tavrelScene ? self.tavrelScene.canvas : document.getElementById('scene');
    self.losing = self.losing || canvas.getContext('webgl').getExtension('WEBGL_lose_context');
    self.losing[call]();
  }, name);
}
// The scene's worker given a browser's faults before it starts, by the script it loads:
// the page asks for its script, the worker for the same again (initiated by no parser).
const isWorkerScript = (request) => request.resourceType() === 'script' && request.initiator() && request.initiator().type !== 'parser';
const workerWith = (fault) => (request) => request.respond({
  status: 200, contentType: 'text/javascript', body: `${fault}\n${readFileSync(join(webDir, scriptName), 'utf8')}`,
});
const noWorkerWebGL = 'OffscreenCanvas.prototype.getContext = () => null;';
// A screenshot of what shows, without the resize a capture beyond the viewport makes.
const shot = async (page, selector, options = {}) =>
  (await page.$(selector)).screenshot({ type: 'png', captureBeyondViewport: false, ...options });
const canvasShot = async (page) => coloured(await shot(page, '#scene'));
// What the pause button says, and the icon it shows (its path), and what a reader hears.
const pauseSays = (page) => page.$eval('#pause', (e) => ({ text: e.textContent, icon: e.querySelector('path').getAttribute('d') }));

// The page as a screen reader meets it: Chromium's accessibility tree, with each node's
// ancestors (ignored ones too, which only group others).
async function readerTree(page) {
  const client = await page.createCDPSession();
  const { nodes } = await client.send('Accessibility.getFullAXTree');
  await client.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const lineage = (n) => {
    const chain = [];
    for (let up = byId.get(n.parentId); up; up = byId.get(up.parentId)) chain.push(up);
    return chain;
  };
  return { nodes: nodes.filter((n) => !n.ignored), lineage };
}
const property = (n, name) => ((n.properties || []).find((p) => p.name === name) || { value: {} }).value.value;
// A message is heard when it changes only if it sits in a live region (role="status",
// aria-live or the like).
async function heard(page, text, name) {
  const { nodes, lineage } = await readerTree(page);
  const said = nodes.find((n) => n.role.value === 'StaticText' && n.name && n.name.value === text);
  assert.ok(said, `${name}: "${text}" in the accessibility tree`);
  const region = [said, ...lineage(said)].find((n) => ['polite', 'assertive'].includes(property(n, 'live')));
  assert.ok(region, `${name}: "${text}" in a live region, which a screen reader announces as it changes`);
}

// The live settings as the tests' one table states them, and as the boxes write them: a
// float box shows the shortest decimal that reads back as its float, with one decimal at
// least; the float's step is 1/800 of its range, in single precision as the model's.
const { velocity: V, radius: R } = JSON.parse(readFileSync(join(root, 'tests/support/live_settings.json'), 'utf8'));
const boxText = (setting, value) => {
  if (setting.kind !== 'float') return String(value);
  let k = 1;
  while (Math.fround(Number(value.toPrecision(k))) !== Math.fround(value)) ++k;
  const text = String(Number(value.toPrecision(k)));
  return text.includes('.') ? text : `${text}.0`;
};
const vStep = Math.fround((V.high - V.low) / 800);
const vShown = (value) => boxText(V, value);

// The mean difference from the desktop's frames measured 0.0029 to 0.0034 levels (of 255)
// over frames 1, 200 and 1000; a few times that allows for another Chromium's rounding
// but not for a shade or a ball a pixel off all over the picture.
const meanBound = 0.01;

// The picture the page kept after step n (?frames=), as RGBA rows from the bottom up.
const keptPicture = async (page, n) => Buffer.from(await page.evaluate((k) => {
  const p = window.tavrelBalls.kept[k];
  let s = '';
  for (let i = 0; i < p.length; i += 0x8000) s += String.fromCharCode(...p.subarray(i, i + 0x8000));
  return btoa(s);
}, n), 'base64');
// The pictures the worker drew after steps 1, 200 and 1000, for the main thread's to meet.
const workerPictures = {};

// The picture the page kept after step n, against the desktop's frame n.
async function matchesDesktop(page, n) {
  const pixels = await keptPicture(page, n);
  const reference = readPng(join(root, `tests/pictures/frame-${n}.png`));
  assert.equal(reference.width * reference.height * 4, pixels.length, 'an 800 by 600 picture');
  const { differing, meanLevels } = compare(reference, pixels);
  console.log(`step ${n}: ${differing} of ${reference.width * reference.height} pixels differ by more than 2 %, mean difference ${meanLevels.toFixed(4)} levels`);
  assert.ok(differing <= 20, `step ${n}: ${differing} pixels differ by more than 2 %`);
  assert.ok(meanLevels <= meanBound, `step ${n}: a mean difference of ${meanLevels} levels`);
}

describe('the picture', () => {
  test('after steps 1, 200 and 1000 matches the desktop renderer\'s frames 1, 200 and 1000', async () => {
    const page = await newTab();
    try {
      const errors = [];
      page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.goto(`${site.url}?frames=1,200,1000`);
      await running(page);
      // A thousand steps take longer than one wait: each wait is for the next hundred, so
      // that steps that stop coming fail soon.
      for (let from = 0; !(await page.evaluate(() => Boolean(window.tavrelBalls.kept[1000]))); from = await steps(page)) {
        await waitFor(page, `steps ${from + 1} to ${Math.min(from + 100, 1000)}`,
          (n) => window.tavrelBalls.steps >= Math.min(n + 100, 1000) && (n + 100 < 1000 || window.tavrelBalls.kept[1000]), from);
      }
      assert.deepEqual(await page.$eval('#scene', (c) => [c.width, c.height]), [800, 600], 'drawn at 800 by 600');
      assert.equal(await drawnIn(page), 'worker');
      for (const n of [1, 200, 1000]) {
        await matchesDesktop(page, n);
        workerPictures[n] = await keptPicture(page, n);
      }
      assert.equal(await steps(page), 1000, 'stopped at the last step asked for');
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
});

describe('the page', () => {
  let page;
  const messages = [];
  beforeEach(async () => {
    page = await newTab();
    page.setDefaultTimeout(patience);
    page.on('console', (m) => messages.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => messages.push(`error: ${e}`));
    await page.goto(site.url);
    await running(page);
  });
  afterEach(() => page.close());

  // Types into an entry as a person does: click it, select what it holds, type, and end
  // with Enter.
  async function enter(id, text) {
    await page.click(`#${id}`, { clickCount: 3 });
    await page.keyboard.type(text);
    const typed = await page.$eval(`#${id}`, (e) => e.value);
    await page.keyboard.press('Enter');
    return typed;
  }
  const shown = (id) => page.$eval(`#${id}`, (e) => e.value);
  const aria = (id) => page.$eval(`#${id}`, (e) => ({
    now: e.getAttribute('aria-valuenow'), text: e.getAttribute('aria-valuetext'),
    min: e.getAttribute('aria-valuemin'), max: e.getAttribute('aria-valuemax'),
  }));
  const live = () => page.evaluate(() => ({ velocity: window.tavrelBalls.velocity(), radius: window.tavrelBalls.radius() }));
  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  const blur = () => page.evaluate(() => document.activeElement.blur());
  const stepButton = (id, step) => `#${id} ~ button[data-step="${step}"]`;

  test('says what it is, to people, search engines, tabs and screen readers', async () => {
    assert.equal(await page.title(), 'Tavrel Balls');
    assert.equal(await page.$eval('h1', (e) => e.textContent), 'Tavrel Balls');
    assert.match(await page.$eval('header p', (e) => e.textContent), /balls bouncing in an open box/);
    assert.match(await page.$eval('meta[name=description]', (e) => e.content), /balls bouncing in an open box/);
    assert.match(await page.$eval('meta[name=theme-color]', (e) => e.content), /^#[0-9a-f]{6}$/);
    const icon = await page.evaluate(async () => {
      const response = await fetch(document.querySelector('link[rel=icon]').href);
      return { type: response.headers.get('content-type'), body: await response.text() };
    });
    // The card where a link is shared: the page's title and description, its screenshot,
    // at the project's homepage.
    const homepage = readFileSync(join(root, 'cmake/project-details.cmake'), 'utf8').match(/^set\(homepage "(.*)"\)$/m)[1];
    const card = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('meta[property^="og:"], meta[name^="twitter:"]')]
      .map((m) => [m.getAttribute('property') || m.name, m.content])));
    const description = await page.$eval('meta[name=description]', (e) => e.content);
    assert.deepEqual([card['og:title'], card['og:description'], card['og:url'], card['og:image'], card['twitter:card']],
      ['Tavrel Balls', description, homepage, `${homepage}tavrel-balls-card.png`, 'summary_large_image']);
    const picture = await page.evaluate(async () => {
      const response = await fetch('tavrel-balls-card.png');
      return { type: response.headers.get('content-type'), bytes: [...new Uint8Array(await response.arrayBuffer())] };
    });
    assert.equal(picture.type, 'image/png');
    assert.ok(Buffer.from(picture.bytes).equals(readFileSync(join(root, 'docs/web-page.png'))), 'the page\'s screenshot');
    assert.equal(icon.type, 'image/svg+xml');
    assert.equal(icon.body, readFileSync(join(root, 'data/tavrel-balls.svg'), 'utf8'), 'the program\'s own icon');
    for (const [id, setting] of [['velocity', V], ['radius', R]]) {
      const [label, min, max, mode] = [setting.label, boxText(setting, setting.low), boxText(setting, setting.high), 'decimal'];
      const a = await page.$eval(`#${id}`, (e) => ({
        role: e.getAttribute('role'), label: e.labels[0].textContent, mode: e.inputMode, type: e.type,
      }));
      assert.deepEqual(a, { role: 'spinbutton', label, mode, type: 'text' });
      const { min: shownMin, max: shownMax } = await aria(id);
      assert.deepEqual([shownMin, shownMax], [min, max], `${id}'s limits`);
    }
    assert.deepEqual(await page.$eval('#pause', (e) => [e.tagName, e.textContent, e.getAttribute('aria-pressed')]),
      ['BUTTON', 'Pause', null], 'a button that says what it does, not a toggle');
    assert.ok((await readerTree(page)).nodes.some((n) => n.role.value === 'button' && n.name.value === 'Pause'));
  });

  test('typed entries reach the balls, filtered, parsed and clamped as the desktop\'s boxes', async () => {
    const small = (await canvasShot(page)).coloured;
    assert.equal(await enter('radius', '45'), '45');
    assert.equal((await live()).radius, 45);
    await waitFrames(page, 3);
    const larger = (await canvasShot(page)).coloured;
    assert.ok(larger > 2 * small, `balls of radius 45 cover ${larger} pixels, of 25 ${small}`);

    assert.equal(await enter('radius', String(R.high + 50)), String(R.high + 50));
    assert.equal(await shown('radius'), String(R.high), 'clamped');
    assert.equal((await live()).radius, R.high);
    assert.equal((await aria('radius')).now, String(R.high));
    await waitFrames(page, 3);
    assert.ok((await canvasShot(page)).coloured > larger, `radius ${R.high} draws them larger still`);

    // The integer box takes a decimal point, and rounds halves away from zero.
    for (const [text, value] of [['12.7', 13], ['12,5', 13], ['12.49', 12]]) {
      assert.equal(await enter('radius', text), text.replace(',', '.'));
      assert.equal(await shown('radius'), String(value), `${text} reads`);
      assert.equal((await live()).radius, value, `${text} reads`);
    }
    // A box emptied, or left with no digit, keeps its value, whether it is left by Enter or
    // by a click elsewhere.
    await enter('radius', '30');
    for (const [text, leave] of [['', () => page.keyboard.press('Enter')], ['-.', () => page.click('h1')]]) {
      await page.click('#radius', { clickCount: 3 });
      await page.keyboard.press('Backspace');
      await page.keyboard.type(text);
      assert.equal(await shown('radius'), text);
      await leave();
      assert.equal(await shown('radius'), '30', `"${text}" keeps the value`);
      assert.equal((await live()).radius, 30, `"${text}" keeps the value`);
    }

    // The clipboard is the browser's: what is pasted goes in whole, if the box could hold
    // it as typed, or not at all, as on the desktop. The text is copied from Velocity's
    // box, as it shows (set there by hand, for the refused characters), and pasted over
    // Radius's whole text.
    await enter('velocity', '12.5');
    for (const [copied, pasted, why] of [['12.5', '12.5', 'pasted in place of the selection'],
      ['a1b-2,5', '13', 'a paste the box could not hold is refused whole']]) {
      await page.$eval('#velocity', (e, text) => { e.value = text; }, copied);
      await page.click('#velocity', { clickCount: 3 });
      await page.keyboard.press('KeyC', { commands: ['Copy'] });
      await page.keyboard.press('Escape');
      await page.click('#radius', { clickCount: 3 });
      await page.keyboard.press('KeyV', { commands: ['Paste'] });
      assert.equal(await shown('radius'), pasted, why);
      await page.keyboard.press('Enter');
      assert.equal((await live()).radius, 13, `${why}: committed`);
    }

    assert.equal(await enter('velocity', '0'), '0');
    assert.equal((await live()).velocity, 0);
    await waitFrames(page, 2);
    const still = (await canvasShot(page)).picture;
    await waitFrames(page, 3);
    assert.ok(still.equals((await canvasShot(page)).picture), 'velocity 0 holds the balls still');

    assert.equal(await enter('velocity', '3,5'), '3.5', 'a comma is the decimal point');
    assert.equal((await live()).velocity, 3.5);
    assert.equal(await shown('velocity'), '3.5');
    await waitFrames(page, 3);
    assert.ok(!still.equals((await canvasShot(page)).picture), 'the balls move again');

    const over = String(V.high + 15);
    assert.equal(await enter('velocity', `x${over[0]}-${over.slice(1)}a`), over, 'what the box refuses is dropped');
    assert.equal(await shown('velocity'), vShown(V.high));

    // Text that arrives other than by keystrokes (a phone's keyboard composing, autofill)
    // goes through the same filter.
    await page.$eval('#velocity', (e) => {
      e.value = '1a,5.';
      e.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertReplacementText' }));
    });
    assert.equal(await shown('velocity'), '1.5');
    await page.keyboard.press('Escape');
    assert.equal(await shown('velocity'), vShown(V.high), 'Escape drops the entry');
    assert.equal((await live()).velocity, V.high);
    await enter('velocity', vShown(V.start));
    await enter('radius', String(R.start));
  });

  test('keeps everything a screen reader reads in a landmark, the controls in the settings\' own', async () => {
    const landmarks = ['banner', 'main', 'region', 'contentinfo', 'navigation', 'complementary', 'form', 'search'];
    const { nodes, lineage } = await readerTree(page);
    const read = nodes.filter((n) => ['StaticText', 'spinbutton', 'button', 'img'].includes(n.role.value));
    assert.ok(read.length >= 10, `the heading, the picture and the controls: ${read.map((n) => n.role.value)}`);
    for (const n of read) {
      const what = `${n.role.value} "${n.name && n.name.value}"`;
      const around = lineage(n).find((up) => landmarks.includes(up.role.value));
      assert.ok(around, `${what} in a landmark`);
      if (['spinbutton', 'button'].includes(n.role.value)) {
        assert.deepEqual([around.role.value, around.name.value], ['region', 'Animation settings'], `${what}'s landmark`);
      }
    }
  });

  test('tells a screen reader the number the box shows, and its text', async () => {
    await enter('velocity', vShown(V.start));
    await page.keyboard.press('ArrowUp');
    const up = vShown(Math.fround(V.start + vStep)), [min, max] = [vShown(V.low), vShown(V.high)];
    assert.equal(await shown('velocity'), up);
    assert.deepEqual(await aria('velocity'), { now: up, text: up, min, max },
      'the box\'s number, not the double nearest the float');
    await page.keyboard.type('4');
    assert.deepEqual(await aria('velocity'), { now: up, text: '4', min, max },
      'while typing: the value it holds, and the text typed');
    await page.keyboard.press('Escape');
    await enter('velocity', vShown(V.start));
  });

  test('has a keyboard path through both entries, with the desktop\'s steps', async () => {
    await page.focus('#velocity');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'radius');
    await enter('radius', '50');
    for (const [key, value] of [['ArrowUp', 51], ['PageUp', 61], ['ArrowDown', 60], ['PageDown', 50], ['PageDown', 40]]) {
      await page.keyboard.press(key);
      assert.equal(await shown('radius'), String(value), `after ${key}`);
      assert.equal((await live()).radius, value, `after ${key}`);
    }
    await enter('radius', String(R.start));
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal(await focused(), 'velocity');
    await enter('velocity', vShown(V.high));
    await page.keyboard.press('ArrowDown');
    assert.equal((await live()).velocity, Math.fround(V.high - vStep), 'a step of 1/800 of the range');
    await enter('velocity', vShown(V.start));
  });

  test('commits what was typed when the box is left, by a click elsewhere or Tab', async () => {
    for (const [text, leave, where] of [['40', () => page.click('h1'), 'BODY'], ['60', () => page.keyboard.press('Tab'), 'pause']]) {
      await page.click('#radius', { clickCount: 3 });
      await page.keyboard.type(text);
      assert.equal((await live()).radius, R.start, 'not yet committed');
      await leave();
      assert.equal(await focused(), where);
      assert.equal((await live()).radius, Number(text), `left for ${where}`);
      assert.equal(await shown('radius'), text);
      await enter('radius', String(R.start));
    }
    await blur();
  });

  test('− and + step down and up, hold on the toolkit\'s schedule, and leave the focus where it was', async () => {
    await enter('radius', String(R.start));
    await blur();
    for (const [id, step, value] of [['radius', 'up', R.start + 1], ['radius', 'down', R.start], ['radius', 'down', R.start - 1],
      ['velocity', 'up', Math.fround(V.start + vStep)], ['velocity', 'down', V.start]]) {
      await page.click(stepButton(id, step));
      assert.equal((await live())[id], value, `${id} after ${step}`);
      assert.equal(await focused(), 'BODY', 'no focus, so no phone keyboard');
    }
    await page.click('#velocity');
    await page.click(stepButton('radius', 'up'));
    assert.equal((await live()).radius, R.start);
    assert.equal(await focused(), 'velocity', 'the focus stays in the box it was in');
    await blur();

    // Held, + repeats until it is let go.
    const plus = await page.$(stepButton('radius', 'up'));
    const box = await plus.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await waitFor(page, 'a held + stepping the radius to 30', (v) => window.tavrelBalls.radius() >= v, R.start + 5);
    await page.mouse.up();
    const released = (await live()).radius;
    await pause(700);
    assert.equal((await live()).radius, released, 'no step after the release');
    assert.equal(await shown('radius'), String(released));
    assert.equal(await focused(), 'BODY');

    // The schedule, on a clock of the test's own: one step at the press, none until the
    // first delay, then a rate that grows as the desktop's arrows' does, from 0 to 35 (800
    // steps) in a few seconds where a flat 20 steps a second would take 40.
    await enter('velocity', vShown(V.low));
    await blur();
    const trace = await page.evaluate(() => {
      const start = 1e6, values = [];
      Module._holdPress(0, 1, start);
      values.push([0, Module._liveVelocity()]);
      for (let t = 16; t <= 8000; t += 16) {
        Module._holdServe(0, start + t);
        values.push([t, Module._liveVelocity()]);
      }
      Module._holdRelease(0);
      return values;
    });
    const step = Math.fround(V.low + vStep);
    const at = (t) => trace.find(([time]) => time >= t)[1];
    assert.equal(at(0), step, 'one step at the press');
    assert.equal(at(384), step, 'nothing before the first delay');
    assert.ok(at(800) > step, 'repeating after it');
    const full = trace.find(([, v]) => v === V.high);
    assert.ok(full && full[0] > 2000 && full[0] < 4500, `${V.high} reached after ${full && full[0]} ms`);
    const perPass = (t) => at(t + 16) - at(t);
    assert.ok(perPass(full[0] - 32) > 10 * perPass(800), 'the rate grows');
    await enter('velocity', vShown(V.start));
    await blur();
  });

  test('holds − and + under a finger as under a mouse: no menu, selection or cancel, a drift within reach', async () => {
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await running(page);
    await page.evaluate(() => {
      window.gestures = [];
      for (const name of ['contextmenu', 'selectstart', 'pointercancel']) {
        document.addEventListener(name, (e) => e.defaultPrevented || window.gestures.push(`${name} on ${e.target.textContent}`));
      }
    });
    const plus = await (await page.$(stepButton('radius', 'up'))).boundingBox();
    const [x, y] = [plus.x + plus.width / 2, plus.y + plus.height / 2];
    await page.touchscreen.touchStart(x, y);
    // A finger drifts as it holds: 10 pixels, and half its width off the button.
    for (let k = 1; k <= 10; ++k) {
      await page.touchscreen.touchMove(x + k, y + k / 2);
      await pause(20);
    }
    await page.touchscreen.touchMove(plus.x + plus.width * 1.2, y);
    const atEdge = (await live()).radius;
    await pause(1000);
    const held = (await live()).radius;
    await page.touchscreen.touchEnd();
    const released = (await live()).radius;
    assert.ok(atEdge > R.start, `a hold under the finger: ${R.start} to ${atEdge}`);
    assert.ok(held >= atEdge + 3, `and on with the finger just off the button: ${atEdge} to ${held}`);
    await pause(500);
    assert.equal((await live()).radius, released, 'no step after the finger is lifted');
    assert.deepEqual(await page.evaluate(() => [window.gestures, String(window.getSelection())]), [[], ''],
      'no menu, selection or cancelled hold');
    assert.equal(await focused(), 'BODY', 'no keyboard brought up');
  });

  test('the wheel steps the entry being edited, and scrolls the page otherwise', async () => {
    await page.evaluate(() => { document.body.style.paddingBottom = '3000px'; });
    try {
      await enter('radius', String(R.start));
      await blur();
      const input = await (await page.$('#radius')).boundingBox();
      await page.mouse.move(input.x + input.width / 2, input.y + input.height / 2);
      await page.mouse.wheel({ deltaY: 100 });
      await waitFor(page, 'the page scrolled by the wheel', () => window.scrollY > 0);
      assert.equal((await live()).radius, R.start, 'an entry not being edited is not stepped');
      await page.evaluate(() => window.scrollTo(0, 0));
      await waitFor(page, 'the page scrolled back to the top', () => window.scrollY === 0);

      await page.click('#radius');
      for (const [deltaY, value] of [[-100, R.start + 1], [-100, R.start + 2], [100, R.start + 1]]) {
        await page.mouse.wheel({ deltaY });
        await waitFor(page, `the radius stepped to ${value} by the wheel`, (v) => window.tavrelBalls.radius() === v, value);
        assert.equal(await shown('radius'), String(value));
      }
      // A trackpad's swipe: many small moves, a notch's worth in all, step once; and a
      // notch given in lines (3) or a page (1) steps once too.
      for (const [moves, value] of [[Array(10).fill(-10), R.start + 2], [[-40, -40], R.start + 2], [[-20], R.start + 3],
        [[60, 30], R.start + 3], [[10], R.start + 2]]) {
        for (const deltaY of moves) await page.mouse.wheel({ deltaY });
        await waitFor(page, `the radius at ${value} after moves of ${moves}`, (v) => window.tavrelBalls.radius() === v, value);
        await pause(100);
        assert.equal((await live()).radius, value, `moves of ${moves}`);
      }
      for (const [deltaY, deltaMode, value] of [[-3, 1, R.start + 3], [-1, 1, R.start + 3], [1, 2, R.start + 2]]) {
        await page.$eval('#radius', (e, y, mode) => e.dispatchEvent(new WheelEvent('wheel',
          { deltaY: y, deltaMode: mode, bubbles: true, cancelable: true })), deltaY, deltaMode);
        assert.equal((await live()).radius, value, `${deltaY} in mode ${deltaMode}`);
      }
      await pause(300);
      assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page does not scroll under it');
      await enter('radius', String(R.start));
      await blur();
    } finally {
      await page.evaluate(() => { document.body.style.paddingBottom = ''; window.scrollTo(0, 0); });
    }
  });

  test('pauses and plays: nothing drawn or stepped while paused, a change redraws the still frame', async () => {
    const playing = await pauseSays(page);
    await page.click('#pause');
    const paused = await pauseSays(page);
    assert.equal(paused.text, 'Play', 'paused, the button says what it does now');
    assert.notEqual(paused.icon, playing.icon, 'and shows it');
    await waitFor(page, 'the frames stopped by Pause', () => !window.tavrelBalls.drawing);
    await settledIn(page, 'paused');
    const [pausedAt, stepsAt, stillsAt] = [await frames(page), await steps(page), await stills(page)];
    const before = await canvasShot(page);
    await pause(1000);
    assert.deepEqual([await frames(page), await steps(page)], [pausedAt, stepsAt], 'no frame or step while paused');
    assert.equal(await stills(page), stillsAt, 'nothing drawn while paused');
    assert.ok(before.picture.equals((await canvasShot(page)).picture), 'the picture holds');

    assert.equal(await enter('radius', '60'), '60');
    await waitFor(page, 'the still frame drawn again after a change', (n) => window.tavrelBalls.stills > n, stillsAt);
    assert.deepEqual([await frames(page), await steps(page)], [pausedAt, stepsAt], 'the change draws no step');
    assert.ok((await canvasShot(page)).coloured > 2 * before.coloured, 'the still frame shows the larger balls');

    await page.focus('#pause');
    await page.keyboard.press('Space');
    assert.deepEqual(await pauseSays(page), playing, 'Space on the button plays, once');
    await waitFrames(page, 5);
    await enter('radius', String(R.start));
  });

  // The worker's animation frames held back, the frames the page asks for wait in it
  // undrawn: Pause takes them back, and they are not drawn when the worker's frames come.
  test('takes back on Pause the frames its worker has not drawn yet', async () => {
    assert.equal(await drawnIn(page), 'worker');
    const [worker] = page.workers();
    await worker.evaluate(() => {
      self.given = [self.requestAnimationFrame, self.cancelAnimationFrame];
      self.heldFrames = new Map();
      let next = 1;
      self.requestAnimationFrame = (callback) => { self.heldFrames.set(next, callback); return next++; };
      self.cancelAnimationFrame = (id) => self.heldFrames.delete(id);
    });
    await waitFor(page, 'a frame asked of the worker and held back', async () => {
      const before = window.tavrelBalls.steps;
      await new Promise((done) => setTimeout(done, 300));
      return window.tavrelBalls.drawing && window.tavrelBalls.steps === before;
    });
    const held = [await frames(page), await steps(page)];
    assert.ok(await worker.evaluate(() => self.heldFrames.size) > 0, 'the worker waits for its animation frame');
    // A resize just before, which clears the buffer, still has its still frame drawn.
    const stillsAt = await stills(page);
    const { width, height } = page.viewport();
    const shownAt = await page.$eval('#scene', (c) => c.clientWidth);
    await page.setViewport({ width: width - 200, height: height - 200 });
    await waitFor(page, 'the picture resized', (w) => document.getElementById('scene').clientWidth !== w, shownAt);
    await pause(200); // the resize observed and sent
    await page.click('#pause');
    await worker.evaluate(() => {
      for (const callback of self.heldFrames.values()) callback(performance.now());
      [self.requestAnimationFrame, self.cancelAnimationFrame] = self.given;
    });
    await settledIn(page, 'paused with frames held in the worker');
    await pause(300);
    assert.deepEqual([await frames(page), await steps(page)], held, 'no frame or step drawn after Pause');
    assert.equal(await stills(page), stillsAt + 1, 'the resized buffer\'s still frame drawn');
    await page.click('#pause');
    await waitFrames(page, 5);
  });

  test('Space and K pause and play but in an entry, where Space is typed', async () => {
    for (const [key, where] of [['Space', () => blur()], ['KeyK', () => blur()], ['KeyK', () => page.focus('#fullscreen')]]) {
      await where();
      await page.keyboard.press(key);
      assert.equal((await pauseSays(page)).text, 'Play', `${key} pauses`);
      await waitFor(page, `the frames stopped by ${key}`, () => !window.tavrelBalls.drawing);
      await page.keyboard.press(key);
      assert.equal((await pauseSays(page)).text, 'Pause', `${key} plays`);
      await waitFrames(page, 2);
    }
    await page.click('#radius', { clickCount: 3 });
    for (const key of ['Space', 'KeyK']) {
      await page.keyboard.press(key);
      assert.equal((await pauseSays(page)).text, 'Pause', `${key} in an entry is the entry's`);
    }
  });

  test('draws nothing while hidden or scrolled out of sight, and then goes on', async () => {
    const other = await newTab();
    await other.bringToFront();
    await waitFor(page, 'the frames stopped behind another tab',
      () => document.visibilityState === 'hidden' && !window.tavrelBalls.drawing);
    const hidden = await frames(page);
    await pause(1000);
    assert.equal(await frames(page), hidden, 'no frame while another tab is in front');
    await page.bringToFront();
    await other.close();
    await waitFrames(page, 5);

    await page.evaluate(() => {
      document.body.style.paddingBottom = '4000px';
      window.scrollTo(0, 3000);
    });
    await waitFor(page, 'the frames stopped with the picture scrolled out of sight',
      () => document.getElementById('scene').getBoundingClientRect().bottom < 0 && !window.tavrelBalls.drawing);
    await settledIn(page, 'scrolled out of sight');
    const scrolled = [await frames(page), await steps(page)];
    await pause(1000);
    assert.deepEqual([await frames(page), await steps(page)], scrolled, 'no frame or step while the canvas is out of sight');
    await page.evaluate(() => {
      document.body.style.paddingBottom = '';
      window.scrollTo(0, 0);
    });
    await waitFrames(page, 5);
  });

  // The drawing buffer follows the picture's size on the screen in device pixels. A
  // buffer that has stayed as it is for 3 s beside a picture that has stayed as it is will
  // not follow any more (a broken rule fails at once, whatever the wait's time).
  const bufferFollows = async (dpr) => {
    const what = `a drawing buffer of the picture's size at ${dpr} device pixels a pixel`;
    await page.evaluate(() => { window.sizesSeen = undefined; });
    await waitFor(page, what, (ratio) => {
      const c = document.getElementById('scene');
      const s = Math.min(1, 2400 / (c.clientWidth * ratio), 1800 / (c.clientHeight * ratio));
      if (c.width === Math.round(c.clientWidth * ratio * s) && c.height === Math.round(c.clientHeight * ratio * s)) return true;
      const sizes = [c.clientWidth, c.clientHeight, c.width, c.height, devicePixelRatio].join();
      if (!window.sizesSeen || window.sizesSeen.sizes !== sizes) window.sizesSeen = { sizes, since: performance.now() };
      return performance.now() - window.sizesSeen.since > 3000;
    }, dpr);
    const sizes = await page.$eval('#scene', (c) => [c.clientWidth, c.clientHeight, c.width, c.height]);
    const s = Math.min(1, 2400 / (sizes[0] * dpr), 1800 / (sizes[1] * dpr));
    if (sizes[2] !== Math.round(sizes[0] * dpr * s) || sizes[3] !== Math.round(sizes[1] * dpr * s))
      throw new Error(`${what} did not come: a picture of ${sizes[0]} by ${sizes[1]} kept a buffer of ${sizes[2]} by ${sizes[3]} for 3 s`);
  };

  const controls = ['#scene', '#velocity', stepButton('velocity', 'down'), stepButton('velocity', 'up'),
    '#radius', stepButton('radius', 'down'), stepButton('radius', 'up'), '#pause', '#fullscreen'];
  // Phones upright and on their side, a laptop's window, a tablet upright, and a 1280 by
  // 800 window at 200 % zoom (640 by 400 CSS pixels at two device pixels each).
  const screens = [[390, 844, 3, true], [844, 390, 3, true], [1366, 657, 1, false],
    [768, 1024, 2, true], [640, 400, 2, false], [1000, 800, 1, false]];
  async function fitsWithoutScrolling(viewports) {
    for (const [width, height, dpr, mobile] of viewports) {
      const name = `${width} by ${height} at ${dpr}`;
      await page.setViewport({ width, height, deviceScaleFactor: dpr, isMobile: mobile, hasTouch: mobile });
      await bufferFollows(dpr);
      const boxes = await page.evaluate((selectors) => ({
        scrolled: [window.scrollX, window.scrollY],
        scrollWidth: document.documentElement.scrollWidth,
        boxes: selectors.map((s) => document.querySelector(s).getBoundingClientRect().toJSON()),
      }), controls);
      assert.deepEqual(boxes.scrolled, [0, 0], name);
      assert.ok(boxes.scrollWidth <= width, `${name}: no sideways scrolling`);
      boxes.boxes.forEach((b, k) => {
        assert.ok(b.width > 0 && b.left >= 0 && b.top >= 0 && b.right <= width + 0.5 && b.bottom <= height + 0.5,
          `${name}: ${controls[k]} on screen at ${JSON.stringify(b)}`);
      });
      const picture = boxes.boxes[0];
      assert.ok(Math.abs(picture.width / picture.height - 4 / 3) < 0.01, `${name}: 4:3, not ${picture.width} by ${picture.height}`);
      assert.ok(picture.width >= Math.min(width, 800) * 0.4, `${name}: a picture of ${picture.width} CSS pixels`);
    }
  }

  test('fits the picture and every control on the screen, 4:3, without scrolling', async () => {
    await fitsWithoutScrolling(screens);
    assert.deepEqual(await page.$eval('#scene', (c) => [c.clientWidth, c.clientHeight, c.width, c.height]),
      [800, 600, 800, 600], '800 by 600 where there is room');
  });

  test('follows the browser\'s text size: at 24 pixels the panel\'s text and buttons grow alike, and still fit', async () => {
    const client = await page.createCDPSession();
    const sizes = async () => page.evaluate(() => {
      const px = (selector) => parseFloat(getComputedStyle(document.querySelector(selector)).fontSize);
      const box = (selector) => document.querySelector(selector).getBoundingClientRect().height;
      return { label: px('label'), input: px('#velocity'), button: px('#pause'), heading: px('h1'), pauseHeight: box('#pause') };
    });
    const usual = await sizes();
    await client.send('Page.setFontSizes', { fontSizes: { standard: 24 } });
    await waitFor(page, 'the text at the new size', (px) => parseFloat(getComputedStyle(document.body).fontSize) === px, 24);
    const large = await sizes();
    await client.detach();
    for (const what of ['label', 'input', 'button', 'heading', 'pauseHeight']) {
      assert.ok(Math.abs(large[what] / usual[what] - 1.5) < 0.05, `${what}: ${usual[what]} at 16, ${large[what]} at 24`);
    }
    await fitsWithoutScrolling(screens.filter(([width, height]) => height >= 600 || width >= 800));
  });

  test('reflows on a small or much zoomed screen: a picture 300 pixels wide at least, the controls under it, scrolled to', async () => {
    // 320 by 256 CSS pixels; a 1280 by 720 window at 400 % (320 by 180); 1366 by 657 at
    // 300 % (455 by 219).
    for (const [width, height, dpr] of [[320, 256, 1], [320, 180, 4], [455, 219, 3]]) {
      const name = `${width} by ${height} at ${dpr}`;
      await page.setViewport({ width, height, deviceScaleFactor: dpr });
      await bufferFollows(dpr);
      // Where the picture is on the page, not scrolled.
      const picture = await page.$eval('#scene', (e) => e.getBoundingClientRect().toJSON());
      assert.equal(await page.evaluate(() => window.scrollY), 0);
      assert.ok(picture.width >= 300 && Math.abs(picture.width / picture.height - 4 / 3) < 0.01,
        `${name}: a picture of ${picture.width} by ${picture.height}`);
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), `${name}: no sideways scrolling`);
      for (const selector of controls.slice(1)) {
        const seen = await page.$eval(selector, (e, top) => {
          e.scrollIntoView({ block: 'nearest' });
          const b = e.getBoundingClientRect();
          const hit = document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2);
          return { below: b.top + window.scrollY >= top - 0.5, reached: hit === e || e.contains(hit), inside: b.left >= 0 && b.right <= window.innerWidth + 0.5 };
        }, picture.bottom);
        assert.deepEqual(seen, { below: true, reached: true, inside: true }, `${name}: ${selector} under the picture, reached by scrolling: ${JSON.stringify(seen)}`);
      }
      await page.evaluate(() => window.scrollTo(0, 0));
    }
  });

  test('draws as sharply as the screen: a drawing buffer of device pixels, at most 2,400 by 1,800', async () => {
    // A picture shot once the scene has drawn what was asked of it, not the frame before:
    // drawn by a worker, the frames with the new radius or size come a frame or two later.
    const drawnShot = async (what) => {
      await waitFrames(page, 2);
      await settledIn(page, what);
      return hardEdges(await shot(page, '#scene'));
    };
    await enter('velocity', '0');
    await enter('radius', String(R.high));
    await blur();
    try {
      const one = await drawnShot('the picture at the largest radius');
      await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: 2 });
      await bufferFollows(2);
      assert.deepEqual(await page.$eval('#scene', (c) => [c.width, c.height]), [1600, 1200]);
      const two = await drawnShot('the picture at 2 device pixels a pixel');
      assert.deepEqual([two.width, two.height], [1600, 1200]);
      console.log(`hard edges: ${one.steps} at 1, ${two.steps} at 2 (${two.within} inside 2-by-2 blocks)`);
      // How many there are at 1 depends on where the balls stood when they stopped: 47 to 71
      // in whole runs, some 200 in a test run alone. Enough to compare, not a measure.
      assert.ok(one.steps > 25, `${one.steps} hard edges at 1`);
      assert.ok(two.steps > 1.5 * one.steps, `${two.steps} hard edges at 2, ${one.steps} at 1: not softened`);
      assert.ok(two.within > 0.3 * two.steps, `${two.within} of ${two.steps} inside 2-by-2 blocks: not stretched`);

      await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: 4 });
      await bufferFollows(4);
      assert.deepEqual(await page.$eval('#scene', (c) => [c.width, c.height]), [2400, 1800], 'at most 2,400 by 1,800');
      // The scene keeps its projection, whatever the buffer: the same picture, more pixels.
      assert.ok((await canvasShot(page)).coloured > 0);
    } finally {
      await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: 1 });
      await bufferFollows(1);
      await enter('velocity', vShown(V.start));
      await enter('radius', String(R.start));
      await blur();
    }
  });

  test('shows the picture alone in fullscreen, and Escape leaves it', async () => {
    await page.click('#fullscreen');
    await waitFor(page, 'the picture in fullscreen', () => document.fullscreenElement === document.getElementById('place'));
    await bufferFollows(1);
    const size = await page.$eval('#scene', (c) => [c.clientWidth, c.clientHeight, window.innerWidth, window.innerHeight]);
    assert.ok(Math.abs(size[0] / size[1] - 4 / 3) < 0.01, `4:3 in fullscreen, not ${size}`);
    assert.ok(size[0] === size[2] || size[1] === size[3], `as large as the screen allows: ${size}`);
    await waitFrames(page, 3);
    await page.keyboard.press('Escape');
    await waitFor(page, 'the end of fullscreen on Escape', () => !document.fullscreenElement);
    await waitFor(page, 'the focus back on the Fullscreen button', () => document.activeElement.id === 'fullscreen');
    await bufferFollows(1);
    assert.deepEqual(await page.$eval('#scene', (c) => [c.width, c.height]), [800, 600]);
  });

  for (const where of ['worker', 'main']) test(`survives a lost WebGL context in the ${where === 'main' ? 'page' : where}: says so, draws nothing, and goes on where the balls stood`, async () => {
    if (where === 'main') {
      await page.goto(`${site.url}?draw=main`);
      await running(page);
    }
    assert.equal(await drawnIn(page), where);
    await enter('velocity', '0');
    await blur();
    await waitFrames(page, 2);
    const before = (await canvasShot(page)).picture;
    await contextCall(page, 'loseContext');
    await waitFor(page, 'the message that the picture is gone', () => !document.getElementById('status').hidden);
    const gone = await page.$eval('#status', (e) => e.textContent);
    assert.match(gone, /picture is gone for now/);
    await heard(page, gone, 'a lost context');
    assert.equal(await page.$eval('#scene', (e) => getComputedStyle(e).display), 'none');
    await waitFor(page, 'the frames stopped without the context', () => !window.tavrelBalls.drawing);
    await settledIn(page, 'the context lost');
    const lostAt = [await frames(page), await steps(page), await stills(page)];
    await pause(1000);
    assert.deepEqual([await frames(page), await steps(page), await stills(page)], lostAt, 'nothing drawn without the context');

    // The still frame drawn on the context's return, or, where the worker's next frame
    // comes late, in one picture with the first step after it.
    await contextCall(page, 'restoreContext');
    await waitFor(page, 'the picture back with the context',
      ([framesAt, , stillsAt]) => (window.tavrelBalls.frames > framesAt || window.tavrelBalls.stills > stillsAt) &&
        document.getElementById('status').hidden, lostAt);
    await waitFrames(page, 3);
    assert.ok(before.equals((await canvasShot(page)).picture), 'the balls where they stood, drawn as before');
    await enter('velocity', vShown(V.start));
    await blur();
    await waitFrames(page, 3);
    assert.ok(!before.equals((await canvasShot(page)).picture), 'and moving again');
  });

  test('puts the page in dark colours for a visitor who asks, with the picture the same', async () => {
    await enter('velocity', vShown(V.low));
    await blur();
    await waitFrames(page, 2);
    const light = (await canvasShot(page)).picture;
    // The relative luminance of a CSS colour, and the contrast of two.
    const colours = () => page.evaluate(() => {
      const style = (selector) => getComputedStyle(document.querySelector(selector));
      return { text: style('body').color, page: style('body').backgroundColor, note: style('header p').color,
        label: style('label').color, box: style('#velocity').backgroundColor, boxText: style('#velocity').color };
    });
    const luminance = (css) => {
      const [r, g, b] = css.match(/\d+(\.\d+)?/g).slice(0, 3).map((v) => {
        const c = Number(v) / 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const contrast = (a, b) => {
      const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
      return (x + 0.05) / (y + 0.05);
    };
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    const dark = await colours();
    assert.ok(luminance(dark.page) < 0.05 && luminance(dark.box) < 0.2, `a dark page and boxes: ${JSON.stringify(dark)}`);
    for (const [fore, back] of [['text', 'page'], ['note', 'page'], ['label', 'page'], ['boxText', 'box']]) {
      assert.ok(contrast(dark[fore], dark[back]) >= 4.5, `${fore} on ${back}: ${dark[fore]} on ${dark[back]}`);
    }
    assert.ok(light.equals((await canvasShot(page)).picture), 'the picture as in light colours');
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
    assert.ok(luminance((await colours()).page) > 0.9, 'light again');
  });

  test('in forced colours, shows paused apart from playing by more than a border, and its focus ring', async () => {
    const client = await page.createCDPSession();
    // The area around Pause, 6 pixels beyond its box on each side (where the focus ring
    // goes), as rows of RGB; and which pixels of it lie inside the box, inset by its border,
    // and which in the ring's band outside it.
    const margin = 6;
    const around = async () => {
      const r = await page.$eval('#pause', (e) => { const b = e.getBoundingClientRect(); return [b.x, b.y, b.width, b.height]; });
      const clip = { x: Math.round(r[0]) - margin, y: Math.round(r[1]) - margin,
        width: Math.round(r[2]) + 2 * margin, height: Math.round(r[3]) + 2 * margin };
      return decodePng(await page.screenshot({ type: 'png', clip, captureBeyondViewport: false }));
    };
    const share = (a, b, where) => {
      let inside = 0, differing = 0;
      for (let y = 0; y < a.height; ++y) {
        for (let x = 0; x < a.width; ++x) {
          const fromEdge = Math.min(x, y, a.width - 1 - x, a.height - 1 - y);
          if (!where(fromEdge)) continue;
          const k = 3 * (y * a.width + x);
          ++inside;
          if (Math.max(...[0, 1, 2].map((c) => Math.abs(a.rgb[k + c] - b.rgb[k + c]))) > 40) ++differing;
        }
      }
      return differing / inside;
    };
    const inBox = (fromEdge) => fromEdge >= margin + 3; // the button's face, within its border
    const inRing = (fromEdge) => fromEdge >= 1 && fromEdge < margin; // outside the box
    try {
      await client.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
      assert.ok(await page.evaluate(() => matchMedia('(forced-colors: active)').matches), 'forced colours emulated');
      await blur();
      const playing = await around();
      await page.click('#pause');
      await blur();
      assert.equal((await pauseSays(page)).text, 'Play');
      const paused = await around();
      const face = share(playing, paused, inBox);
      assert.ok(face > 0.5, `paused and playing differ in ${(100 * face).toFixed(0)} % of the button's face, not just its word and border`);
      await page.focus('#radius');
      await page.keyboard.press('Tab');
      assert.equal(await focused(), 'pause');
      const ring = share(paused, await around(), inRing);
      assert.ok(ring > 0.5, `the focus ring shows in ${(100 * ring).toFixed(0)} % of the band around the button`);
      await page.keyboard.press('Space');
      await blur();
      assert.equal((await pauseSays(page)).text, 'Pause');
      assert.ok(share(playing, await around(), inBox) < 0.05, 'playing again looks as it did');
    } finally {
      await client.send('Emulation.setEmulatedMedia', { features: [] });
      await client.detach();
    }
  });

  test('starts with the settings the address gives, clamped, and the address follows each change', async () => {
    const address = () => page.evaluate(() => Object.fromEntries(new URL(location.href).searchParams));
    assert.deepEqual(await address(), {}, 'nothing in the address until a change');
    for (const [query, velocity, radius] of [[`velocity=10&radius=${R.high + 400}`, 10, R.high],
      ['velocity=1,5&radius=4.5', 1.5, 5], [`velocity=x&radius=-3`, V.start, R.low], ['radius=', V.start, R.start],
      [`velocity=${V.high + 1}`, V.high, R.start]]) {
      await page.goto(`${site.url}?${query}`);
      await running(page);
      assert.deepEqual(await live(), { velocity, radius }, query);
      assert.deepEqual([await shown('velocity'), await shown('radius')], [vShown(velocity), String(radius)], query);
    }
    await page.goto(`${site.url}?frames=5000&velocity=10`);
    await running(page);
    const visits = await page.evaluate(() => history.length);
    await enter('radius', '40');
    await waitFor(page, 'the address with the radius typed', () => new URL(location.href).searchParams.get('radius') === '40');
    await page.click(stepButton('velocity', 'up'));
    const stepped = vShown(Math.fround(10 + vStep));
    await waitFor(page, 'the address with the velocity stepped', (v) => new URL(location.href).searchParams.get('velocity') === v, stepped);
    assert.deepEqual(await address(), { frames: '5000', velocity: stepped, radius: '40' }, 'the rest of the address kept');
    assert.equal(await page.evaluate(() => history.length), visits, 'replaced, not added to the history');
    await page.reload();
    await running(page);
    assert.deepEqual(await live(), { velocity: Math.fround(10 + vStep), radius: 40 }, 'a link shares what one saw');
  });

  test('says nothing on the console', () => {
    assert.deepEqual(messages, []);
  });
});

test('under prefers-reduced-motion, shows the first frame paused until Play', async () => {
  const page = await newTab();
  try {
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await page.goto(site.url);
    await running(page);
    assert.equal((await pauseSays(page)).text, 'Play');
    await pause(1000);
    assert.deepEqual([await frames(page), await steps(page)], [1, 1], 'the first frame only');
    assert.ok((await canvasShot(page)).coloured > 0, 'and it shows');
    await page.click('#pause');
    await waitFrames(page, 5);
  } finally {
    await page.close();
  }
});

// The page on a display of the test's own: an animation frame comes only when the test
// shows one, with the time it gives, so that the rate is exact on any machine.
async function onOwnDisplay(url = site.url) {
  const page = await newTab();
  await page.evaluateOnNewDocument((patience) => {
    const waiting = new Map();
    let next = 1, now = 1000;
    window.requestAnimationFrame = (callback) => { waiting.set(next, callback); return next++; };
    window.cancelAnimationFrame = (id) => waiting.delete(id);
    // Shows the frames: each after the given ms, once the last is drawn (by the page's
    // worker, which answers in its own time) unless told not to wait; what each one left
    // in the hooks.
    window.display = async (count, ms, settling = true) => {
      const seen = [];
      for (let k = 0; k < count; ++k) {
        now += ms;
        const due = [...waiting.values()];
        waiting.clear();
        for (const callback of due) callback(now);
        const late = new Promise((done) => setTimeout(() => done(true), patience));
        if (settling && await Promise.race([window.tavrelBalls.settled().then(() => false), late])) {
          throw new Error(`frame ${k + 1} of ${count}: the frames asked for were not all answered within ${patience / 1000} s`);
        }
        seen.push({ steps: window.tavrelBalls.steps, frames: window.tavrelBalls.frames });
      }
      return seen;
    };
  }, patience);
  await page.goto(url);
  // Polled on a timer: the page's animation frames are the test's now.
  try {
    await page.waitForFunction(() => window.tavrelBalls, { timeout: patience, polling: 50 });
  } catch (error) {
    await page.close();
    throw error instanceof TimeoutError ? new Error('the page\'s start did not come within 15 s') : error;
  }
  return page;
}

describe('the balls\' clock', () => {

  test('steps 60 times a second at 30, 60 and 120 frames a second, a frame owing none not drawn anew', async () => {
    for (const rate of [30, 60, 120]) {
      const page = await onOwnDisplay();
      try {
        const seen = await page.evaluate((count, ms) => window.display(count, ms), 2 * rate, 1000 / rate);
        const last = seen[seen.length - 1];
        // The first frame takes one step; two seconds' frames after it 120 steps.
        assert.ok(Math.abs(last.steps - (1 + (120 * (seen.length - 1)) / seen.length)) <= 1,
          `${rate} frames a second: ${last.steps} steps in ${seen.length} frames`);
        const taken = seen.map((s, k) => s.steps - (k ? seen[k - 1].steps : 0));
        const drawn = seen.map((s, k) => s.frames - (k ? seen[k - 1].frames : 0));
        const each = { 30: [2], 60: [1], 120: [0, 1] }[rate];
        assert.ok(taken.slice(1).every((n) => each.includes(n)), `${rate} frames a second: steps a frame ${taken}`);
        assert.deepEqual(drawn, taken.map((n) => (n > 0 ? 1 : 0)), `${rate} frames a second: drawn when a step is taken`);
        if (rate === 120) {
          assert.ok(taken.slice(2).every((n, k) => n !== taken[k + 1]), `every other frame drawn: ${taken}`);
        }
      } finally {
        await page.close();
      }
    }
  });

  test('takes at most three steps after a stall, and none owed after a pause', async () => {
    const page = await onOwnDisplay();
    try {
      await page.evaluate(() => window.display(10, 1000 / 60));
      for (const [stall, most] of [[1000, 3], [60000, 3], [50, 3]]) {
        const from = await steps(page);
        const [after] = await page.evaluate((ms) => window.display(1, ms), stall);
        assert.ok(after.steps - from >= 1 && after.steps - from <= most, `${after.steps - from} steps after ${stall} ms`);
      }
      await page.click('#pause');
      const pausedAt = await steps(page);
      await page.evaluate(() => window.display(60, 1000 / 60));
      assert.equal(await steps(page), pausedAt, 'no step while paused');
      await page.click('#pause');
      const [played] = await page.evaluate(() => window.display(1, 5000));
      assert.equal(played.steps, pausedAt + 1, 'one step on the first frame after Play, not the pause\'s worth');
    } finally {
      await page.close();
    }
  });

  // The worker's animation frames held back, it falls behind: the page asks for one frame
  // beyond the one it draws, and then holds the clock; the steps asked for come in one
  // picture once the worker's frame comes.
  test('holds the clock while the worker falls behind, and then draws the steps asked for in one picture', async () => {
    const page = await onOwnDisplay();
    try {
      await page.evaluate(() => window.display(10, 1000 / 60));
      assert.equal(await drawnIn(page), 'worker');
      const [worker] = page.workers();
      await worker.evaluate(() => {
        self.given = self.requestAnimationFrame;
        self.heldFrames = [];
        self.requestAnimationFrame = (callback) => self.heldFrames.push(callback);
      });
      const [framesAt, stepsAt] = [await frames(page), await steps(page)];
      const seen = await page.evaluate(() => window.display(10, 1000 / 60, false));
      assert.deepEqual(seen.map((s) => [s.frames, s.steps]), Array(10).fill([framesAt, stepsAt]), 'nothing drawn while held');
      await worker.evaluate(() => {
        self.requestAnimationFrame = self.given;
        for (const callback of self.heldFrames) callback(performance.now());
      });
      await settledIn(page, 'the worker\'s frames given back');
      assert.deepEqual([await frames(page), await steps(page)], [framesAt + 1, stepsAt + 2],
        'two frames\' steps asked for, drawn in one picture');
      const from = await steps(page);
      const [after] = await page.evaluate(() => window.display(1, 1000 / 60));
      assert.ok(after.steps - from >= 1 && after.steps - from <= 3, `the clock goes on: ${after.steps - from} steps, at most a stall's`);
    } finally {
      await page.close();
    }
  });

  test('at 30 frames a second, two steps a frame, the picture after step 200 is the desktop\'s frame 200', async () => {
    const page = await onOwnDisplay(`${site.url}?frames=200`);
    try {
      const seen = await page.evaluate(() => window.display(110, 1000 / 30));
      assert.ok(seen.some((s) => s.steps === 199), 'step 199 drawn on the way, every other step not drawn');
      assert.equal(seen[seen.length - 1].steps, 200, 'stopped at step 200, not stepped over');
      await matchesDesktop(page, 200);
    } finally {
      await page.close();
    }
  });
});

// Both ways to draw: the scene's worker where the browser can draw WebGL from one, the
// page's main thread where it cannot, or when the address asks (?draw=main).
describe('where it draws', () => {
  // The main thread's pictures after steps 1, 200 and 1000 (on the test's display at 20
  // frames a second, three steps a frame, so that a thousand steps take seconds) against
  // those the worker drew on the real clock for the picture's test.
  test('the worker\'s pictures after steps 1, 200 and 1000 are the main thread\'s, pixel for pixel', async () => {
    assert.deepEqual(Object.keys(workerPictures), ['1', '200', '1000'], 'the worker\'s pictures, from the picture\'s test');
    const page = await onOwnDisplay(`${site.url}?frames=1,200,1000&draw=main`);
    try {
      await page.evaluate(() => window.display(340, 50));
      assert.equal(await steps(page), 1000, 'stopped at step 1000');
      assert.equal(await drawnIn(page), 'main');
      for (const n of [1, 200, 1000]) {
        const main = await keptPicture(page, n);
        assert.equal(main.length, 800 * 600 * 4, `step ${n}: 800 by 600`);
        assert.ok(workerPictures[n].equals(main), `step ${n}: the worker's picture is the main thread's`);
      }
      assert.ok(!workerPictures[1].equals(workerPictures[200]), 'and the balls moved between');
    } finally {
      await page.close();
    }
  });

  // Draws on the page, its balls moving and its settings reaching them.
  async function drawsOnThePage(page, name) {
    await running(page);
    assert.equal(await drawnIn(page), 'main', `${name}: drawn on the page`);
    const from = await steps(page);
    await waitFor(page, `${name}: frames on the page`, (n) => window.tavrelBalls.steps > n + 5, from);
    assert.ok((await canvasShot(page)).coloured > 0, `${name}: the balls show`);
  }

  test('draws on the page\'s main thread where a worker cannot: no canvas to hand over, no WebGL in a worker, or asked', async () => {
    const page = await newTab();
    try {
      await page.goto(site.url);
      await running(page);
      assert.equal(await drawnIn(page), 'worker', 'in a worker where the browser can');
      assert.equal(page.workers().length, 1, 'one worker');
      await page.goto(`${site.url}?draw=main`);
      await drawsOnThePage(page, '?draw=main');
      assert.equal(page.workers().length, 0, 'no worker when asked to draw on the page');
    } finally {
      await page.close();
    }
    const older = await newTab();
    try {
      await older.evaluateOnNewDocument(() => { delete HTMLCanvasElement.prototype.transferControlToOffscreen; });
      await older.goto(site.url);
      await drawsOnThePage(older, 'no transferControlToOffscreen');
    } finally {
      await older.close();
    }
    const visited = await newTab();
    try {
      await visited.setRequestInterception(true);
      visited.on('request', (r) => (isWorkerScript(r) ? workerWith(noWorkerWebGL)(r) : r.continue()));
      const messages = [];
      visited.on('console', (m) => messages.push(`${m.type()}: ${m.text()}`));
      await visited.goto(site.url);
      await drawsOnThePage(visited, 'a worker without WebGL');
      assert.deepEqual(messages, [], 'and says nothing');
    } finally {
      await visited.close();
    }
  });
});

// The page's own files, as the build names them.
const built = readdirSync(webDir);
const scriptName = built.find((f) => /^tavrel-balls\.[0-9a-f]{16}\.js$/.test(f));
const programName = built.find((f) => /^tavrel-balls\.[0-9a-f]{16}\.wasm$/.test(f));

describe('where it cannot run, or not yet', () => {
  // Opens the page with some of its files answered otherwise, and counts the requests.
  async function visit(answer = {}, url = site.url, prepare = async () => {}, waitUntil = 'load') {
    const page = await newTab();
    page.setDefaultNavigationTimeout(patience);
    const requests = [], workerRequests = [], messages = [];
    page.on('console', (m) => messages.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => messages.push(`error: ${e}`));
    await prepare(page);
    if (url.startsWith('http')) {
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        const name = new URL(request.url()).pathname.slice(1);
        const worker = isWorkerScript(request);
        (worker ? workerRequests : requests).push(name);
        const respond = answer[worker ? 'worker' : name.endsWith('.wasm') ? 'program' : name.endsWith('.js') ? 'script' : 'other'];
        if (respond) respond(request);
        else request.continue();
      });
    }
    await page.goto(url, { waitUntil });
    return { page, requests, workerRequests, messages };
  }

  // What the visitor sees: the message in the picture's place, no picture (for a screen
  // reader either), nothing to type into; and nothing asked for twice.
  async function saysPlainly({ page, requests }, pattern, name) {
    await waitFor(page, `${name}: a message of what went wrong`, () => document.getElementById('status').classList.contains('problem'));
    const seen = await page.evaluate(() => {
      const box = (e) => e.getBoundingClientRect().toJSON();
      const status = document.getElementById('status');
      return {
        text: status.textContent, status: box(status), place: box(document.getElementById('place')),
        statusShown: getComputedStyle(status).display !== 'none',
        canvas: getComputedStyle(document.getElementById('scene')).display,
        enabled: [...document.querySelectorAll('#panel input, #panel button')].filter((e) => !e.disabled).map((e) => e.outerHTML),
      };
    });
    assert.match(seen.text, pattern, name);
    assert.ok(seen.statusShown && seen.status.width > 300 && seen.status.height > 200, `${name}: the message shows`);
    assert.deepEqual([seen.status.left, seen.status.top, seen.status.width, seen.status.height],
      [seen.place.left, seen.place.top, seen.place.width, seen.place.height], `${name}: in the picture's place`);
    assert.equal(seen.canvas, 'none', `${name}: no blank picture`);
    assert.deepEqual(seen.enabled, [], `${name}: no entry that does nothing`);
    await heard(page, seen.text, name);
    const tree = JSON.stringify(await page.accessibility.snapshot({ interestingOnly: false }));
    assert.ok(!tree.includes('"role":"img"'), `${name}: no picture for a screen reader`);
    assert.ok(tree.includes(seen.text.slice(0, 30)), `${name}: the message for a screen reader`);
    const place = await shot(page, '#place', { path: join(shots, `${name}.png`) });
    assert.ok(!blank(place), `${name}: not an empty box`);
    // The icon is the tab's and the manifest's, which the browser asks for each on its own.
    const twice = requests.filter((r, k) => requests.indexOf(r) !== k && !r.endsWith('tavrel-balls.svg'));
    assert.deepEqual(twice, [], `${name}: nothing fetched twice: ${requests}`);
  }

  const program = readFileSync(join(webDir, programName));
  for (const [name, answer, pattern] of [
    ['program-missing', { program: (r) => r.respond({ status: 404, contentType: 'text/plain', body: 'Not found' }) },
      /could not be loaded: the server did not send its program \(it answered 404/],
    ['program-damaged', { program: (r) => r.respond({ status: 200, contentType: 'application/wasm', body: program.subarray(0, 5000) }) },
      /program the server sent is damaged/],
    ['script-missing', { script: (r) => r.respond({ status: 404, contentType: 'text/plain', body: 'Not found' }) },
      /could not be loaded: the server did not send its script/],
  ]) {
    test(`says plainly when its ${name.replace('-', ' is ')}`, async () => {
      const visited = await visit(answer);
      try {
        await saysPlainly(visited, pattern, name);
      } finally {
        await visited.page.close();
      }
    });
  }

  test('says plainly when its program\'s download breaks off, as the connection\'s', async () => {
    // A server that sends half the program and then drops the connection.
    const cutting = createServer((request, response) => {
      const name = new URL(request.url, 'http://localhost').pathname.slice(1) || 'index.html';
      const body = readFileSync(join(webDir, name));
      const type = { html: 'text/html', js: 'text/javascript', wasm: 'application/wasm', svg: 'image/svg+xml',
        webmanifest: 'application/manifest+json' }[name.split('.').pop()];
      if (!type) return response.writeHead(404).end();
      response.writeHead(200, { 'Content-Type': type, 'Content-Length': body.length });
      if (!name.endsWith('.wasm')) return response.end(body);
      response.write(body.subarray(0, body.length / 2));
      setTimeout(() => response.destroy(), 200);
    });
    await new Promise((done) => cutting.listen(0, '127.0.0.1', done));
    const visited = await visit({}, `http://127.0.0.1:${cutting.address().port}/`);
    try {
      await saysPlainly(visited, /could not be loaded: the connection to the server broke off/, 'program-cut-off');
    } finally {
      await visited.page.close();
      cutting.close();
    }
  });

  test('asks for the script and the program at once', async () => {
    let letThrough;
    const held = new Promise((done) => { letThrough = done; });
    // The page's load waits for the script: the visit goes on from the parsed page.
    const visited = await visit({ script: (r) => held.then(() => r.continue()) }, site.url, async () => {}, 'domcontentloaded');
    try {
      for (const until = Date.now() + patience; !visited.requests.includes(programName) && Date.now() < until;) await pause(50);
      assert.ok(visited.requests.includes(programName), `the program asked for while the script is still coming: ${visited.requests}`);
    } finally {
      letThrough();
    }
    try {
      await running(visited.page);
      assert.deepEqual(visited.requests.filter((r) => /\.(js|wasm)$/.test(r)).sort(), [programName, scriptName].sort(), 'each once');
      // Its worker asks for the script again (from the browser's cache, which the test's
      // interception turns off), and is handed the program the page compiled.
      assert.deepEqual(visited.workerRequests, [scriptName], 'the scene\'s worker: the script once, not the program');
      assert.deepEqual(visited.messages, []);
    } finally {
      await visited.page.close();
    }
  });

  test('says so, with what may help, when its start is late', async () => {
    let letThrough;
    const held = new Promise((done) => { letThrough = done; });
    // The page's own long timers wait for the test, not for the clock.
    const visited = await visit({ program: (r) => held.then(() => r.continue()) }, site.url, (page) => page.evaluateOnNewDocument(() => {
      const plain = window.setTimeout;
      window.lateTimers = [];
      window.setTimeout = (f, ms, ...rest) => (ms >= 20000 ? window.lateTimers.push(f) : plain(f, ms, ...rest));
    }));
    const { page } = visited;
    try {
      await waitFor(page, 'the late start\'s timer', () => window.lateTimers.length === 1);
      assert.match(await page.$eval('#status', (e) => e.textContent), /Loading the animation/, 'not late before its time');
      await page.evaluate(() => window.lateTimers[0]());
      const late = await page.$eval('#status', (e) => e.textContent);
      assert.match(late, /taking longer than it should.*Reloading the page may help/);
      await heard(page, late, 'late');
      letThrough();
      await running(page);
      assert.equal(await page.$eval('#status', (e) => getComputedStyle(e).display), 'none', 'and it runs when the program comes');
    } finally {
      letThrough();
      await page.close();
    }
  });

  test('says plainly when it is opened as a file', async () => {
    const visited = await visit({}, pathToFileURL(join(webDir, 'index.html')).href);
    try {
      await saysPlainly(visited, /must be opened through a web server/, 'opened-as-a-file');
    } finally {
      await visited.page.close();
    }
  });

  test('says plainly when its start fails', async () => {
    const fails = () => { throw new Error('a graphics driver that fails'); };
    const visited = await visit({ worker: workerWith(`OffscreenCanvas.prototype.getContext = ${fails};`) }, site.url,
      (page) => page.evaluateOnNewDocument((f) => { HTMLCanvasElement.prototype.getContext = eval(f); }, String(fails)));
    try {
      await saysPlainly(visited, /could not start: something went wrong while it was setting up/, 'start-fails');
    } finally {
      await visited.page.close();
    }
  });

  test('says plainly when its worker fails while it draws, and asks for no more frames', async () => {
    const visited = await visit();
    const { page } = visited;
    try {
      await running(page);
      assert.equal(await drawnIn(page), 'worker');
      await page.workers()[0].evaluate(() => { Module._drawNextFrame = () => { throw new Error('a fault in the drawing'); }; });
      await saysPlainly(visited, /animation stopped: its program failed/, 'worker-fails');
      await settledIn(page, 'the worker failed');
      assert.equal(await page.evaluate(() => window.tavrelBalls.drawing), false, 'no frame asked for');
    } finally {
      await page.close();
    }
  });

  test('says plainly when there is no WebGL', async () => {
    const without = await launchChromium(['--disable-webgl']);
    try {
      const page = await without.newPage();
      await page.setBypassServiceWorker(true);
      const requests = [];
      // The page's own requests; the offline worker's first fill of its cache is its own.
      // Chromium told to have no WebGL still gives it to a worker's canvas: the worker is
      // told to have none either.
      await page.setRequestInterception(true);
      page.on('request', (r) => {
        if (isWorkerScript(r)) return workerWith(noWorkerWebGL)(r);
        if (r.frame()) requests.push(r.url());
        return r.continue();
      });
      await page.goto(site.url);
      await saysPlainly({ page, requests }, /needs WebGL, which this browser does not offer/, 'no-webgl');
    } finally {
      await without.close();
    }
  });

  test('starts with one fetch of its program served with the wrong type, and says nothing', async () => {
    const visited = await visit({ program: (r) => r.respond({ status: 200, contentType: 'application/octet-stream', body: program }) });
    try {
      await running(visited.page);
      assert.deepEqual(visited.requests.filter((r) => r.endsWith('.wasm')), [programName]);
      assert.deepEqual(visited.messages, []);
    } finally {
      await visited.page.close();
    }
  });

  test('says what it is and that it is loading from the first paint, with its entries disabled', async () => {
    let letThrough;
    const held = new Promise((done) => { letThrough = done; });
    const visited = await visit({ program: (r) => held.then(() => r.continue()) });
    const { page } = visited;
    try {
      await waitFor(page, 'the page parsed', () => document.readyState === 'complete' || document.readyState === 'interactive');
      const seen = await page.evaluate(() => ({
        heading: document.querySelector('h1').getBoundingClientRect().height,
        text: document.getElementById('status').textContent,
        status: document.getElementById('status').getBoundingClientRect().toJSON(),
        canvas: getComputedStyle(document.getElementById('scene')).display,
        disabled: [...document.querySelectorAll('#panel input, #panel button')].every((e) => e.disabled),
      }));
      assert.ok(seen.heading > 0, 'the heading shows');
      assert.match(seen.text, /Loading the animation/);
      await heard(page, seen.text, 'loading');
      assert.ok(seen.status.width > 300 && seen.status.height > 200, 'in the picture\'s place');
      assert.equal(seen.canvas, 'none', 'no blank picture');
      assert.ok(seen.disabled, 'entries disabled until it runs');
      const place = await shot(page, '#place', { path: join(shots, 'loading.png') });
      assert.ok(!blank(place), 'not an empty box');
      letThrough();
      await running(page);
      assert.equal(await page.$eval('#status', (e) => getComputedStyle(e).display), 'none');
      assert.ok(await page.$$eval('#panel input, #panel button', (all) => all.every((e) => !e.disabled)), 'entries enabled');
      assert.equal(await page.$eval('#velocity', (e) => e.value), vShown(V.start));
    } finally {
      letThrough();
      await page.close();
    }
  });
});

test('once seen, starts again offline, from the files its worker keeps', async () => {
  const own = await serve(webDir);
  const url = `http://127.0.0.1:${own.address().port}/`;
  const offline = await launchChromium([], { protocolTimeout: 2 * patience });
  try {
    const page = await offline.newPage();
    page.setDefaultTimeout(patience);
    const messages = [];
    page.on('console', (m) => messages.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => messages.push(`error: ${e}`));
    await page.goto(url);
    await running(page);
    await waitFor(page, 'the offline worker in charge of the page', () => Boolean(navigator.serviceWorker.controller));
    const kept = await page.evaluate(async () => (await (await caches.open((await caches.keys())[0])).keys()).map((r) => new URL(r.url).pathname));
    const named = readdirSync(webDir).filter((f) => /\.[0-9a-f]{16}\.(js|wasm)$/.test(f)).map((f) => `/${f}`);
    assert.deepEqual(kept.filter((p) => named.includes(p)).sort(), named.sort(), 'this build\'s script and program kept');
    assert.ok(kept.includes('/'), 'and the page');
    const manifest = await page.evaluate(async () => {
      const response = await fetch(document.querySelector('link[rel=manifest]').href);
      return { type: response.headers.get('content-type'), body: await response.json() };
    });
    assert.equal(manifest.type, 'application/manifest+json');
    assert.deepEqual([manifest.body.name, manifest.body.display, manifest.body.icons[0].src], ['Tavrel Balls', 'standalone', 'tavrel-balls.svg']);

    own.close();
    own.closeAllConnections();
    await page.reload();
    await running(page);
    assert.equal(await page.evaluate(() => document.getElementById('status').hidden), true, 'the picture, not a message');
    assert.equal(await drawnIn(page), 'worker', 'drawn by its worker, whose script the cache gives too');
    assert.deepEqual(messages.filter((m) => !m.includes('Failed to load resource')), []);
  } finally {
    await offline.close();
    own.close();
  }
});

test('the value model parses entries to the same numbers as the desktop build', () => {
  const build = join(root, 'build/web-build');
  const web = execFileSync(process.execPath, [join(build, 'bin/number_parity.js')], { encoding: 'utf8' });
  const native = execFileSync(join(build, 'number-parity-native'), { encoding: 'utf8' });
  assert.ok(native.split('\n').length > 2000);
  assert.equal(web, native);
});
