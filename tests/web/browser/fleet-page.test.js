// The fleet page in Debian's chromium against the test server's three
// controllers.
'use strict';

const assert = require('node:assert/strict');
const { startServer, startBrowser, openPage, screenshot, run } = require('./support');

const hostile = '<img src=x onerror=alert(1)>';

async function cardNames(page) {
  return page.$$eval('.card', (cards) => cards.map((c) => c.dataset.name));
}

async function main() {
  const server = await startServer();
  const { browser, close } = await startBrowser();
  let ok = false;
  try {
    const { page, problems } = await openPage(browser, { width: 1920, height: 1080 });
    ok = await run([
      ['three cards, worst first, with the values', async () => {
        await page.goto(server.url('/'), { waitUntil: 'load' });
        await page.waitForFunction(() => document.querySelectorAll('.card').length === 3, { timeout: 5000 });
        assert.deepEqual(await cardNames(page), ['gen-south', 'gen-east', 'gen-north']);
        const south = await page.$eval('.card[data-name="gen-south"]', (c) => c.textContent);
        assert.match(south, /Red Stop/);
        assert.match(south, /Engine Speed/);
        assert.match(south, /15\d\d RPM/); // engine speed, rounded to tens as its gauge does
        assert.match(south, /Gateway shed-1 online/);
        assert.match(south, /Last poll cycle \d+ s ago/);
        const codes = await page.$eval('.card[data-name="gen-south"] .codes', (c) => [c.className, c.textContent]);
        assert.equal(codes[0], 'codes red');
        assert.match(codes[1], /^1/);
        await screenshot(page, 'fleet-1920.png');
      }],
      ['the hostile bar code is shown as text, never as markup', async () => {
        const text = await page.$eval('.card[data-name="gen-east"] .barcode', (b) => b.textContent);
        assert.ok(text.endsWith(hostile), text);
        assert.equal(await page.$$eval('img', (images) => images.length), 0);
      }],
      ['a link going down shows within 3 s and moves the card first', async () => {
        await server.command('link-down gen-north no answer for 5 s');
        const started = Date.now();
        await page.waitForFunction(() => {
          const first = document.querySelector('.card');
          return first && first.dataset.name === 'gen-north' && first.classList.contains('link-down');
        }, { timeout: 3000 });
        const north = await page.$eval('.card[data-name="gen-north"]', (c) => c.textContent);
        assert.match(north, /Link down: no answer for 5 s/);
        console.log('     link down shown after ' + (Date.now() - started) + ' ms');
        await server.command('link-up gen-north');
      }],
      ['a gateway going offline marks its controllers link down', async () => {
        await server.command('gateway shed-2 offline');
        await page.waitForFunction(() => {
          const card = document.querySelector('.card[data-name="gen-east"]');
          return card && card.classList.contains('link-down') && /Gateway shed-2 offline/.test(card.textContent);
        }, { timeout: 3000 });
        await server.command('gateway shed-2 online');
      }],
      ['the filter box keeps matching cards only', async () => {
        await page.type('#filter', 'SOUTH');
        await page.waitForFunction(() => document.querySelectorAll('.card').length === 1, { timeout: 2000 });
        assert.deepEqual(await cardNames(page), ['gen-south']);
        await page.click('#filter', { clickCount: 3 });
        await page.keyboard.press('Backspace');
        await page.type('#filter', 'nothing-like-this');
        await page.waitForFunction(() => !document.getElementById('empty').hidden, { timeout: 2000 });
        assert.equal(await page.$eval('#empty', (e) => e.textContent), 'No controller matches the filter.');
        await page.click('#filter', { clickCount: 3 });
        await page.keyboard.press('Backspace');
        await page.waitForFunction(() => document.querySelectorAll('.card').length === 3, { timeout: 2000 });
      }],
      ['a broken stream is shown, and goes away when it is back', async () => {
        await server.command('drop-streams');
        // The browser reconnects after the server's retry of 2 s; the
        // banner shows meanwhile.
        await page.waitForFunction(() => !document.getElementById('broken').hidden, { timeout: 3000 });
        await page.waitForFunction(() => document.getElementById('broken').hidden, { timeout: 8000 });
      }],
      ['a 360 px phone shows one card a row', async () => {
        const phone = await openPage(browser, { width: 360, height: 740 });
        await phone.page.goto(server.url('/'), { waitUntil: 'load' });
        await phone.page.waitForFunction(() => document.querySelectorAll('.card').length === 3, { timeout: 5000 });
        const widths = await phone.page.$$eval('.card', (cards) => cards.map((c) => c.getBoundingClientRect().width));
        for (const w of widths) assert.ok(w > 300 && w <= 360, 'card width ' + w);
        const overflow = await phone.page.evaluate(() => document.documentElement.scrollWidth);
        assert.ok(overflow <= 360, 'page is ' + overflow + ' px wide');
        await screenshot(phone.page, 'fleet-360.png');
        assert.deepEqual(phone.problems, []);
        await phone.page.close();
      }],
      ['Traditional Chinese from Accept-Language', async () => {
        const chinese = await openPage(browser, { width: 1920, height: 1080, language: 'zh-TW,zh;q=0.9' });
        await chinese.page.goto(server.url('/'), { waitUntil: 'load' });
        await chinese.page.waitForFunction(() => document.querySelectorAll('.card').length === 3, { timeout: 5000 });
        assert.equal(await chinese.page.$eval('#title', (t) => t.textContent), 'VX-30 機組總覽');
        const south = await chinese.page.$eval('.card[data-name="gen-south"]', (c) => c.textContent);
        assert.match(south, /紅色停機/);
        assert.match(south, /引擎轉速/);
        assert.equal(await chinese.page.evaluate(() => document.documentElement.lang), 'zh-Hant-TW');
        await screenshot(chinese.page, 'fleet-1920-zh-TW.png');
        assert.deepEqual(chinese.problems, []);
        await chinese.page.close();
      }],
      ['the language switch changes the page to Simplified Chinese', async () => {
        // The switch reloads the page: wait for that before looking at it.
        await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.select('.language select', '2')]);
        await page.waitForFunction(() => document.getElementById('title').textContent === 'VX-30 机组总览', { timeout: 5000 });
        await page.waitForFunction(() => document.querySelectorAll('.card').length === 3, { timeout: 5000 });
      }],
      ['no console errors', async () => {
        assert.deepEqual(problems, []);
      }],
    ]);
  } finally {
    await close();
    await server.stop();
  }
  process.exit(ok ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
