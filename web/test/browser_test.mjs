// The browser build's smoke test and measurements, in Debian's headless Chromium through
// puppeteer-core (scripts/test-web installs it and runs this).
//   smoke:   the bot plays mission 1 for 60 s of game time; the console's run report has
//            an outcome and kills; a screenshot during play is not mostly one colour; the
//            armory's first visit stores a diamond, and a reload reads the same cash and
//            diamond back from the profile in IndexedDB.
//   measure: download size (wasm + data, gzipped), page load to the main menu's first
//            frame, and frames per second of mission 4 on software rendering.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { largestColourShare } from './png_colours.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const require = createRequire(path.join(root, 'build/web-test/'));
const puppeteer = require('puppeteer-core');
const mode = process.argv[2] || 'smoke';
const width = Number(process.env.NIGHTFORT_WEB_WIDTH || 1280);
const height = Number(process.env.NIGHTFORT_WEB_HEIGHT || 720);

function fail(message) {
  console.error('test-web: FAILED: ' + message);
  process.exitCode = 1;
}

// scripts/serve-web on a free port; resolves to its address.
function startServer() {
  const server = spawn(path.join(root, 'scripts/serve-web'), ['--port', '0'], {
    env: { ...process.env, NIGHTFORT_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(chunk.toString());
      if (found) resolve({ server, base: `http://127.0.0.1:${found[1]}/nightfort.html` });
    });
    server.on('exit', (code) => reject(new Error('serve-web stopped with ' + code)));
  });
}

// The page's console, kept per load: the run report is the line that parses as a JSON object.
class PageRun {
  constructor(page) {
    this.lines = [];
    page.on('console', (message) => {
      const text = message.text();
      this.lines.push(text);
      if (process.env.NIGHTFORT_WEB_VERBOSE === '1') console.log('  page: ' + text);
    });
    page.on('pageerror', (error) => this.lines.push('pageerror: ' + error.message));
  }
  report() {
    for (const line of this.lines) {
      if (line.startsWith('{')) {
        try { return JSON.parse(line); } catch { /* another line in braces */ }
      }
    }
    return null;
  }
}

async function load(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  const run = new PageRun(page);
  await page.goto(url, { waitUntil: 'load', timeout: 60000 });
  return { page, run };
}

async function waitForEnd(page, seconds) {
  await page.waitForFunction('window.Module && Module.nightfortExitCode !== undefined', { timeout: seconds * 1000, polling: 250 });
  await page.waitForFunction('Module.nightfortProfileIdle()', { timeout: 10000, polling: 100 });
}

async function smoke(browser, base) {
  // 1800 frames of 1/30 s: 60 s of game time however fast the software renderer draws.
  const first = await load(browser, `${base}?scene=4&level=1&autoplay=1&report=json&frames=1800&fixed-dt=0.0333333`);
  await first.page.waitForFunction('Module.nightfortFirstFrameMs !== undefined', { timeout: 60000 });
  await new Promise((resolve) => setTimeout(resolve, 20000));  // the intro is over, the bot plays
  const shot = await first.page.screenshot({ type: 'png' });
  fs.writeFileSync(path.join(root, 'build/web-test/mission1.png'), shot);
  const share = largestColourShare(shot);
  console.log(`test-web: screenshot build/web-test/mission1.png, its most common colour covers ${(share * 100).toFixed(1)}%`);
  if (share > 0.8) fail('the screenshot is mostly one colour');
  await waitForEnd(first.page, 600);
  const report = first.run.report();
  console.log('test-web: mission 1 report ' + JSON.stringify(report));
  if (!report) return fail('no run report on the console:\n' + first.run.lines.join('\n'));
  if (first.page && await first.page.evaluate('Module.nightfortExitCode') !== 0) fail('the run did not end with exit code 0');
  if (report.scene !== 4 || !['cleared', 'failed', 'running'].includes(report.outcome)) fail('the report has no mission outcome');
  if (!(report.kills >= 1)) fail(`the bot killed nothing in 60 s (kills ${report.kills})`);
  if (typeof report.cash !== 'number') fail('the report has no cash');
  await first.page.close();

  // The armory's first visit gives the fresh profile its one diamond; a reload must read
  // that diamond and the mission's cash back from IndexedDB (a lost profile reads 0).
  const armory = await load(browser, `${base}?scene=3&report=json&frames=10`);
  await waitForEnd(armory.page, 120);
  const stored = armory.run.report();
  console.log('test-web: the armory stored ' + JSON.stringify(stored));
  await armory.page.close();
  if (!stored || stored.diamonds !== 1) return fail(`the armory's first visit left ${stored && stored.diamonds} diamonds, 1 expected`);

  const again = await load(browser, `${base}?scene=1&report=json&frames=10`);
  await waitForEnd(again.page, 120);
  const read = again.run.report();
  console.log('test-web: after a reload ' + JSON.stringify(read));
  await again.page.close();
  if (!read || read.cash !== report.cash || read.diamonds !== stored.diamonds) {
    fail(`the reload read cash ${read && read.cash} and ${read && read.diamonds} diamonds, the runs stored ${report.cash} and ${stored.diamonds}`);
  }
}

async function measure(browser, base) {
  const web = path.join(root, 'build/web');
  let gzipped = 0;
  for (const name of ['nightfort.wasm', 'nightfort.data', 'nightfort.js', 'nightfort.html']) {
    const bytes = zlib.gzipSync(fs.readFileSync(path.join(web, name)), { level: 9 }).length;
    console.log(`measure: ${name} ${(fs.statSync(path.join(web, name)).size / 1048576).toFixed(2)} MB, gzipped ${(bytes / 1048576).toFixed(2)} MB`);
    gzipped += bytes;
  }
  console.log(`measure: download, gzipped, all four files: ${(gzipped / 1048576).toFixed(2)} MB`);

  const loads = [];
  for (let i = 0; i < 3; ++i) {
    const menu = await load(browser, `${base}?scene=1`);
    await menu.page.waitForFunction('Module.nightfortFirstFrameMs !== undefined', { timeout: 60000 });
    loads.push(await menu.page.evaluate('Module.nightfortFirstFrameMs'));
    await menu.page.close();
  }
  console.log(`measure: page load to the main menu's first frame: ${loads.map((ms) => Math.round(ms) + ' ms').join(', ')}`);

  const frames = 600;
  const mission = await load(browser, `${base}?scene=4&level=4&autoplay=1&frames=${frames + 120}`);
  await mission.page.waitForFunction('Module.nightfortFirstFrameMs !== undefined', { timeout: 60000 });
  // Past the loading frames: count what the browser draws in a steady stretch.
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const fps = await mission.page.evaluate((count) => new Promise((resolve) => {
    let seen = 0;
    const start = performance.now();
    function tick() {
      if (++seen === count) resolve(count / ((performance.now() - start) / 1000));
      else requestAnimationFrame(tick);
    }
    requestAnimationFrame(tick);
  }), 300);
  console.log(`measure: mission 4 at ${width}x${height}, headless Chromium on software rendering: ${fps.toFixed(1)} fps`);
  await mission.page.close();
}

const { server, base } = await startServer();
const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'nightfort-web-test-'));
const browser = await puppeteer.launch({
  executablePath: process.env.NIGHTFORT_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profileDir,
  // The waits below outlast puppeteer's default of three minutes a protocol call.
  protocolTimeout: 15 * 60 * 1000,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         `--window-size=${width},${height}`, '--autoplay-policy=no-user-gesture-required'],
});
try {
  if (mode === 'measure') await measure(browser, base);
  else await smoke(browser, base);
} catch (error) {
  fail(error.stack || String(error));
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(profileDir, { recursive: true, force: true });
}
if (!process.exitCode) console.log(`test-web: ${mode} passed`);
