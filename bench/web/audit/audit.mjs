// The page's audit figures, as the page served by scripts/web.sh --serve (the same server,
// scripts/web/serve.mjs, on a port of its own) meets them in Debian's Chromium: Lighthouse's
// scores for performance, accessibility, best practices and SEO on a phone (its default,
// a slowed link and processor) and on a desktop, and axe-core's findings against WCAG 2.x
// A and AA. Figures only: nothing here passes or fails, and nothing here is a check.
//
//   node bench/web/audit/audit.mjs   (after scripts/web.sh has built build/web, and npm ci here)

import { createRequire } from 'node:module';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import { launchChromium, servePage } from '../../../tests/web/browser.mjs';

const axeSource = createRequire(import.meta.url)('axe-core').source;
const chromium = process.env.CHROMIUM || '/usr/lib/chromium/chromium';
// As the browser check runs Chromium: headless, WebGL through SwiftShader.
const flags = ['--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--no-first-run',
  ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])];

const { server, url } = await servePage();
try {
  for (const [form, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
    const chrome = await chromeLauncher.launch({ chromePath: chromium, chromeFlags: flags });
    try {
      const { lhr } = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error' }, config);
      const scores = Object.values(lhr.categories).map((c) => `${c.title} ${Math.round(c.score * 100)}`).join(', ');
      console.log(`Lighthouse ${lhr.lighthouseVersion}, ${form}: ${scores}`);
      const metrics = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift', 'speed-index'];
      console.log(`  ${metrics.map((m) => `${lhr.audits[m].title} ${lhr.audits[m].displayValue}`).join(', ')}`);
      for (const category of Object.values(lhr.categories)) {
        const missed = category.auditRefs.filter((r) => r.weight > 0 && lhr.audits[r.id].score !== null && lhr.audits[r.id].score < 1);
        if (missed.length) console.log(`  ${category.title} below full: ${missed.map((r) => `${r.id} (${lhr.audits[r.id].score})`).join(', ')}`);
      }
    } finally {
      await chrome.kill();
    }
  }

  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.tavrelBalls && window.tavrelBalls.frames > 0, { timeout: 60000 });
    await page.evaluate(axeSource);
    const result = await page.evaluate(() => window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] },
    }).then((r) => ({
      version: r.testEngine.version,
      violations: r.violations.map((v) => `${v.id} (${v.impact}, ${v.nodes.length} elements)`),
      incomplete: r.incomplete.map((v) => v.id), passes: r.passes.length,
    })));
    console.log(`axe-core ${result.version}, WCAG 2.0, 2.1 and 2.2 A and AA: ${result.violations.length} violations` +
      `${result.violations.length ? `: ${result.violations.join(', ')}` : ''}; ${result.passes} rules passed; ` +
      `to be checked by a person: ${result.incomplete.join(', ') || 'none'}`);
  } finally {
    await browser.close();
  }
} finally {
  server.close();
}
