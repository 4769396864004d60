// Pictures of the page as visitors see it, made in headless Chromium: the animation a few
// seconds in, with its heading and panel, in a desktop browser's window and, when a second
// file is named, on a phone held upright (390 by 844 CSS pixels, two device pixels each).
//   node tests/web/screenshot.mjs file.png [phone.png]   (after scripts/web.sh has built build/web)

import { launchChromium, openPage, servePage } from './browser.mjs';

const [file, phone] = process.argv.slice(2);
if (!file) {
  console.error('Usage: node screenshot.mjs file.png [phone.png]');
  process.exit(2);
}
const site = await servePage();
const browser = await launchChromium();
try {
  for (const [path, viewport, whole] of [[file, { width: 900, height: 780 }, false],
    [phone, { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, true]]) {
    if (!path) continue;
    const page = await openPage(browser, site.url);
    await page.setViewport(viewport);
    await page.waitForFunction(() => window.tavrelBalls.frames >= 120, { timeout: 120000 });
    if (whole) await page.screenshot({ path, captureBeyondViewport: false });
    else {
      // The page's column, down to its panel.
      const clip = await page.evaluate(() => {
        const column = document.querySelector('.page').getBoundingClientRect();
        return { x: column.x, y: 0, width: column.width, height: document.getElementById('panel').getBoundingClientRect().bottom };
      });
      await page.screenshot({ path, clip, captureBeyondViewport: false });
    }
    console.log(`Saved ${path}`);
    await page.close();
  }
} finally {
  await browser.close();
  site.server.close();
}
