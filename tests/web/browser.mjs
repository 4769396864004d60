// Debian's Chromium, headless, through puppeteer-core, and the page served on 127.0.0.1:
// what the browser check and the frame-rate benchmark share.

import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../../scripts/web/serve.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

// The folder scripts/web.sh builds, unless TAVREL_WEB_DIR names another.
export const webDir = process.env.TAVREL_WEB_DIR || join(root, 'build/web');

export async function servePage() {
  const server = await serve(webDir);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// Unpaced: frames as fast as the browser draws them, not at the display's rate.
export const unpaced = ['--disable-frame-rate-limit', '--disable-gpu-vsync'];

export function launchChromium(args = [], options = {}) {
  return puppeteer.launch({
    ...options,
    executablePath: process.env.CHROMIUM || '/usr/lib/chromium/chromium',
    headless: true,
    defaultViewport: { width: 1000, height: 800 },
    args: [
      // Chromium's sandbox refuses to run as root.
      ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
      // WebGL without a GPU: SwiftShader, which Chromium now asks to be allowed.
      '--enable-unsafe-swiftshader',
      '--use-angle=swiftshader',
      '--no-first-run',
      '--no-default-browser-check',
      ...args,
    ],
  });
}

// Loads the page and waits until it has drawn a frame; prepare(page) runs before it loads.
export async function openPage(browser, url, prepare = async () => {}) {
  const page = await browser.newPage();
  await prepare(page);
  await page.goto(url);
  await page.waitForFunction(() => window.tavrelBalls && window.tavrelBalls.frames > 0, { timeout: 120000 });
  return page;
}
