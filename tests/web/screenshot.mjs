// A picture of the page as a visitor sees it, made in headless Chromium: the animation a
// few seconds in, with its panel.
//   node tests/web/screenshot.mjs file.png   (after scripts/web.sh has built build/web)

import { launchChromium, openPage, servePage } from './browser.mjs';

const [file] = process.argv.slice(2);
if (!file) {
  console.error('Usage: node screenshot.mjs file.png');
  process.exit(2);
}
const site = await servePage();
const browser = await launchChromium();
try {
  const page = await openPage(browser, site.url);
  await page.setViewport({ width: 800, height: 700 });
  await page.waitForFunction(() => window.tavrelBalls.frames >= 120, { timeout: 120000 });
  const main = await page.$('main');
  await main.screenshot({ path: file });
  console.log(`Saved ${file}`);
} finally {
  await browser.close();
  site.server.close();
}
