// The page in headless Chromium: its picture against the desktop renderer's reference
// frames, typed entries reaching the balls, nothing on the console, no drawing while it
// cannot be seen, its layout, and a plain message where there is no WebGL.
//
//   node --test tests/web/web_test.mjs   (after scripts/web.sh has built build/web)

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, describe, test } from 'node:test';
import { join } from 'node:path';
import { launchChromium, openPage, root, servePage, unpaced } from './browser.mjs';
import { decodePng, readPng } from './png.mjs';

// Deadlines for a busy two-core machine, where SwiftShader draws slowly.
const generous = { timeout: 300000 };
let site;
before(async () => { site = await servePage(); });
after(() => site.server.close());

// Pixels that differ from the reference by more than 2 % of full scale in a channel.
function compare(reference, rgbaBottomUp) {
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

// The canvas as the page shows it: how many pixels are a ball's (clearly coloured, where
// the box is grey and the background white), and the picture itself.
async function shownCanvas(page) {
  const png = await (await page.$('#scene')).screenshot({ type: 'png' });
  const { rgb } = decodePng(png);
  let coloured = 0;
  for (let k = 0; k < rgb.length; k += 3)
    if (Math.max(rgb[k], rgb[k + 1], rgb[k + 2]) - Math.min(rgb[k], rgb[k + 1], rgb[k + 2]) > 40) ++coloured;
  return { coloured, picture: Buffer.from(rgb) };
}

const frames = (page) => page.evaluate(() => window.tavrelBalls.frames);
const waitFrames = async (page, count) => {
  const from = await frames(page);
  await page.waitForFunction((n) => window.tavrelBalls.frames >= n, generous, from + count);
};

describe('the picture', () => {
  test('frames 1, 200 and 1000 match the desktop renderer\'s', async () => {
    const browser = await launchChromium(unpaced);
    try {
      const page = await browser.newPage();
      const errors = [];
      page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.goto(`${site.url}?frames=1,200,1000`);
      await page.waitForFunction(() => window.tavrelBalls && window.tavrelBalls.kept[1000], { timeout: 900000 });
      for (const n of [1, 200, 1000]) {
        const pixels = Buffer.from(await page.evaluate((k) => {
          const p = window.tavrelBalls.kept[k];
          let s = '';
          for (let i = 0; i < p.length; i += 0x8000) s += String.fromCharCode(...p.subarray(i, i + 0x8000));
          return btoa(s);
        }, n), 'base64');
        const reference = readPng(join(root, `tests/pictures/frame-${n}.png`));
        assert.equal(reference.width * reference.height * 4, pixels.length, 'an 800 by 600 picture');
        const { differing, meanLevels } = compare(reference, pixels);
        console.log(`frame ${n}: ${differing} of ${reference.width * reference.height} pixels differ by more than 2 %, mean difference ${meanLevels.toFixed(4)} levels`);
        assert.ok(differing <= 20, `frame ${n}: ${differing} pixels differ by more than 2 %`);
      }
      assert.equal(await frames(page), 1000, 'stopped at the last frame asked for');
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
    }
  });
});

describe('the page', () => {
  let browser, page;
  const messages = [];
  before(async () => {
    browser = await launchChromium();
    page = await browser.newPage();
    page.on('console', (m) => messages.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => messages.push(`error: ${e}`));
    await page.goto(site.url);
    await page.waitForFunction(() => window.tavrelBalls && window.tavrelBalls.frames > 0, generous);
  });
  after(async () => {
    await browser.close();
  });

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

  test('is titled and labelled for people and screen readers', async () => {
    assert.equal(await page.title(), 'Tavrel Balls');
    for (const [id, label, max] of [['velocity', 'Velocity:', '35'], ['radius', 'Radius:', '100']]) {
      const a = await page.$eval(`#${id}`, (e) => ({
        role: e.getAttribute('role'), label: e.labels[0].textContent, max: e.getAttribute('aria-valuemax'),
        mode: e.inputMode, type: e.type,
      }));
      assert.deepEqual(a, { role: 'spinbutton', label, max, mode: id === 'radius' ? 'numeric' : 'decimal', type: 'text' });
    }
  });

  test('typed entries reach the balls, filtered, parsed and clamped as the desktop\'s boxes', async () => {
    const small = (await shownCanvas(page)).coloured;
    assert.equal(await enter('radius', '45'), '45');
    assert.equal(await page.evaluate(() => window.tavrelBalls.radius()), 45);
    await waitFrames(page, 3);
    const larger = (await shownCanvas(page)).coloured;
    assert.ok(larger > 2 * small, `balls of radius 45 cover ${larger} pixels, of 25 ${small}`);

    assert.equal(await enter('radius', '150'), '150');
    assert.equal(await shown('radius'), '100', 'clamped');
    assert.equal(await page.evaluate(() => window.tavrelBalls.radius()), 100);
    assert.equal(await page.$eval('#radius', (e) => e.getAttribute('aria-valuenow')), '100');
    await waitFrames(page, 3);
    assert.ok((await shownCanvas(page)).coloured > larger, 'radius 100 draws them larger still');

    // The desktop's integer box refuses the point: "12.7" reads 127.
    assert.equal(await enter('radius', '12.7'), '127');
    assert.equal(await shown('radius'), '100');

    assert.equal(await enter('velocity', '0'), '0');
    assert.equal(await page.evaluate(() => window.tavrelBalls.velocity()), 0);
    await waitFrames(page, 2);
    const still = (await shownCanvas(page)).picture;
    await waitFrames(page, 3);
    assert.ok(still.equals((await shownCanvas(page)).picture), 'velocity 0 holds the balls still');

    assert.equal(await enter('velocity', '3,5'), '3.5', 'a comma is the decimal point');
    assert.equal(await page.evaluate(() => window.tavrelBalls.velocity()), 3.5);
    assert.equal(await shown('velocity'), '3.5');
    await waitFrames(page, 3);
    assert.ok(!still.equals((await shownCanvas(page)).picture), 'the balls move again');

    assert.equal(await enter('velocity', 'x5-0a'), '50', 'what the box refuses is dropped');
    assert.equal(await shown('velocity'), '35.0');

    // Text that arrives other than by keystrokes (a phone's keyboard composing, autofill)
    // goes through the same filter.
    await page.$eval('#velocity', (e) => {
      e.value = '1a,5.';
      e.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertReplacementText' }));
    });
    assert.equal(await shown('velocity'), '1.5');
    await page.keyboard.press('Escape');
    assert.equal(await shown('velocity'), '35.0', 'Escape drops the entry');
    assert.equal(await page.evaluate(() => window.tavrelBalls.velocity()), 35);
    await enter('velocity', '3.5');
  });

  test('has a keyboard path through both entries, with the desktop\'s steps', async () => {
    await page.focus('#velocity');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'radius');
    await enter('radius', '50');
    await page.keyboard.press('ArrowUp');
    assert.equal(await shown('radius'), '51');
    await page.keyboard.press('PageDown');
    assert.equal(await shown('radius'), '41');
    assert.equal(await page.evaluate(() => window.tavrelBalls.radius()), 41);
    await enter('radius', '25');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'velocity');
    await enter('velocity', '35');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => window.tavrelBalls.velocity()), Math.fround(35 - 35 / 800),
      'a step of 1/800 of the range');
    await enter('velocity', '3.5');
  });

  test('draws nothing while hidden or scrolled out of sight, and then goes on', async () => {
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden' && !window.tavrelBalls.drawing, generous);
    const hidden = await frames(page);
    await new Promise((done) => setTimeout(done, 1000));
    assert.equal(await frames(page), hidden, 'no frame while another tab is in front');
    await page.bringToFront();
    await other.close();
    await waitFrames(page, 5);

    await page.evaluate(() => {
      document.body.style.paddingBottom = '4000px';
      window.scrollTo(0, 3000);
    });
    await page.waitForFunction(() => document.getElementById('scene').getBoundingClientRect().bottom < 0 &&
      !window.tavrelBalls.drawing, generous);
    const scrolled = await frames(page);
    await new Promise((done) => setTimeout(done, 1000));
    assert.equal(await frames(page), scrolled, 'no frame while the canvas is out of sight');
    await page.evaluate(() => window.scrollTo(0, 0));
    await waitFrames(page, 5);
  });

  test('is 800 by 600 where the screen is wide enough, and fits a narrow one', async () => {
    const size = () => page.$eval('#scene', (e) => [e.clientWidth, e.clientHeight]);
    assert.deepEqual(await size(), [800, 600]);
    await page.setViewport({ width: 360, height: 640, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    assert.deepEqual(await size(), [360, 270]);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360), 'no sideways scrolling');
    await page.setViewport({ width: 1000, height: 800 });
  });

  test('says nothing on the console', () => {
    assert.deepEqual(messages, []);
  });
});

test('says plainly when there is no WebGL', async () => {
  const browser = await launchChromium(['--disable-webgl']);
  try {
    const page = await browser.newPage();
    await page.goto(site.url);
    await page.waitForFunction(() => !document.getElementById('problem').hidden, generous);
    const text = await page.$eval('#problem', (e) => e.textContent);
    assert.match(text, /needs WebGL/);
    assert.ok(await page.$eval('#scene', (e) => e.hidden), 'no blank canvas');
  } finally {
    await browser.close();
  }
});

test('the value model parses entries to the same numbers as the desktop build', () => {
  const built = join(root, 'build/web-build');
  const web = execFileSync(process.execPath, [join(built, 'bin/number_parity.js')], { encoding: 'utf8' });
  const native = execFileSync(join(built, 'number-parity-native'), { encoding: 'utf8' });
  assert.ok(native.split('\n').length > 2000);
  assert.equal(web, native);
});
