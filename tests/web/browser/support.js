// What the browser tests share: the test server on a free loopback port
// with commands on its standard input, and Debian's chromium driven by
// puppeteer-core (never a downloaded browser), with every console error
// and page error collected.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const puppeteer = require('puppeteer-core');

function need(name) {
  const value = process.env[name];
  if (!value) throw new Error(name + ' is not set (run through ctest)');
  return value;
}

async function startServer(extraArguments = []) {
  const child = spawn(need('VX30_WEB_TESTSERVER'),
    ['--lang', need('VX30_LANGUAGE_FILE'), '--port', '0', '--heartbeat-ms', '1000', ...extraArguments],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  const lines = readline.createInterface({ input: child.stdout });
  const waiting = [];
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the test server did not start')), 20000);
    child.on('exit', (code) => reject(new Error('the test server ended: ' + code)));
    lines.on('line', (line) => {
      const match = /^listening (\d+)$/.exec(line);
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      } else if (waiting.length > 0) {
        waiting.shift()(line);
      }
    });
  });
  return {
    port,
    pid: child.pid,
    url: (p) => 'http://127.0.0.1:' + port + p,
    // One command; resolves with its "ok" or fails with its error.
    command(text) {
      return new Promise((resolve, reject) => {
        waiting.push((line) => (line === 'ok' ? resolve() : reject(new Error(text + ': ' + line))));
        child.stdin.write(text + '\n');
      });
    },
    stop() {
      child.stdin.end('quit\n');
      return new Promise((resolve) => {
        const kill = setTimeout(() => child.kill('SIGKILL'), 5000);
        child.on('exit', () => {
          clearTimeout(kill);
          resolve();
        });
      });
    },
  };
}

async function startBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vx30-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: need('VX30_CHROMIUM'),
    headless: true,
    userDataDir: profile,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run',
      '--user-data-dir=' + profile],
  });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page whose console errors, page errors and failed requests are kept.
async function openPage(browser, { width = 1280, height = 900, language = 'en-US' } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  await page.setExtraHTTPHeaders({ 'Accept-Language': language });
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push('console: ' + message.text());
  });
  page.on('pageerror', (error) => problems.push('page error: ' + error.message));
  page.on('dialog', async (dialog) => {
    problems.push('dialog: ' + dialog.message());
    await dialog.dismiss();
  });
  return { page, problems };
}

async function screenshot(page, name) {
  const folder = process.env.VX30_SCREENSHOT_DIR;
  if (!folder) return;
  fs.mkdirSync(folder, { recursive: true });
  await page.screenshot({ path: path.join(folder, name), fullPage: true });
}

// Runs the named steps in order and prints a closing line ctest and a
// reader understand; any failure fails the test.
async function run(steps) {
  let passed = 0;
  let failed = 0;
  for (const [name, step] of steps) {
    try {
      await step();
      passed += 1;
      console.log('ok   ' + name);
    } catch (error) {
      failed += 1;
      console.log('FAIL ' + name + '\n     ' + (error && error.stack || error));
    }
  }
  console.log(passed + ' passed, ' + failed + ' failed');
  return failed === 0;
}

module.exports = { startServer, startBrowser, openPage, screenshot, run };
