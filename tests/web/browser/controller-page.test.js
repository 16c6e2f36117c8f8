// One controller's page in Debian's chromium: gauges, item list, trouble
// codes with their texts, events (missing none across a reconnect), the
// recorded day's curve, both languages and hostile text.
'use strict';

const assert = require('node:assert/strict');
const { startServer, startBrowser, openPage, screenshot, run } = require('./support');

const hostile = '<img src=x onerror=alert(1)>';

async function eventDetails(page) {
  return page.$$eval('#events tbody tr .details', (cells) => cells.map((c) => c.textContent));
}

async function main() {
  const server = await startServer();
  const { browser, close } = await startBrowser();
  let ok = false;
  try {
    const { page, problems } = await openPage(browser, { width: 1920, height: 1080 });
    ok = await run([
      ['sixteen SVG gauges with the meter page scales, the item list and the codes', async () => {
        await page.goto(server.url('/controller.html?c=gen-south'), { waitUntil: 'load' });
        await page.waitForFunction(() => /15\d\d/.test(
          (document.querySelector('[data-gauge="1"] .readout') || {}).textContent || ''), { timeout: 5000 });
        assert.equal(await page.$$eval('.gauge-box svg', (s) => s.length), 16);
        const kinds = await page.$$eval('.gauge-box svg', (s) => s.map((g) => g.dataset.kind));
        assert.deepEqual(kinds.slice(0, 4), ['dial225', 'temperature', 'dial120', 'dial120']);
        const rpmScale = await page.$$eval('[data-gauge="1"] .scale', (t) => t.map((x) => x.textContent));
        assert.deepEqual(rpmScale, ['0', '3000', '6000', '9000']);
        assert.equal(await page.$eval('[data-gauge="1"] .unit', (u) => u.textContent), 'RPM');
        assert.equal(await page.$$eval('#items tbody tr', (r) => r.length), 67);
        const code = await page.$eval('#codes tbody tr', (r) => r.textContent);
        assert.match(code, /110 - Engine Coolant Temperature/);
        assert.match(code, /0 - Data valid but above normal operational range/);
        assert.match(code, /Red Stop/);
      }],
      ['the recorded day is drawn', async () => {
        await page.waitForSelector('#curve canvas', { timeout: 5000 });
        const days = await page.$$eval('#curve-day option', (o) => o.map((x) => x.value));
        assert.deepEqual(days, ['20261216', '20261215']);
        assert.equal(await page.$$eval('#curve-item option', (o) => o.length), 8);
        await screenshot(page, 'controller-1920.png');
      }],
      ['a new code appears within 2 s with its texts', async () => {
        await server.command('add-code gen-south 190 3 amber');
        const started = Date.now();
        await page.waitForFunction(() => [...document.querySelectorAll('#codes tbody tr')].some(
          (r) => /190 - Engine Speed/.test(r.textContent) && /3 - Voltage above normal/.test(r.textContent)),
        { timeout: 2000 });
        await page.waitForFunction(() => [...document.querySelectorAll('#events tbody tr .kind')].some(
          (k) => k.textContent === 'Trouble code appeared'), { timeout: 2000 });
        console.log('     code shown after ' + (Date.now() - started) + ' ms');
      }],
      ['a reconnect with Last-Event-ID misses no event', async () => {
        await server.command('drop-streams');
        // While the page has no stream: the server keeps these for it.
        for (let i = 1; i <= 5; ++i) await server.command('event gen-south link-up while away ' + i);
        await page.waitForFunction(() => document.querySelectorAll('#events tbody tr').length >= 6, { timeout: 8000 });
        const details = await eventDetails(page);
        for (let i = 1; i <= 5; ++i) assert.ok(details.includes('while away ' + i), details.join(' | '));
        await page.waitForFunction(() => document.getElementById('broken').hidden, { timeout: 8000 });
      }],
      ['hostile text from a controller shows as text', async () => {
        const east = await openPage(browser, { width: 1280, height: 900 });
        await east.page.goto(server.url('/controller.html?c=gen-east'), { waitUntil: 'load' });
        await east.page.waitForFunction(() => document.querySelectorAll('#events tbody tr').length >= 2, { timeout: 5000 });
        const facts = await east.page.$eval('.facts', (f) => f.textContent);
        assert.ok(facts.includes(hostile), facts);
        const details = await eventDetails(east.page);
        assert.ok(details.includes('<script>alert(2)</script>'), details.join(' | '));
        assert.equal(await east.page.$eval('#items tbody tr td.number', (c) => c.textContent), '<b>bold</b>');
        assert.equal(await east.page.$$eval('main img, main script, main b', (n) => n.length), 0);
        assert.deepEqual(east.problems, []);
        await east.page.close();
      }],
      ['a controller nobody knows is said so', async () => {
        const nobody = await openPage(browser);
        await nobody.page.goto(server.url('/controller.html?c=' + encodeURIComponent(hostile)), { waitUntil: 'load' });
        await nobody.page.waitForFunction(() => !document.getElementById('missing').hidden, { timeout: 5000 });
        assert.equal(await nobody.page.$eval('#missing', (m) => m.textContent),
          'No controller named ' + hostile + ' is known here.');
        assert.deepEqual(nobody.problems, []);
        await nobody.page.close();
      }],
      ['Traditional Chinese and a 360 px phone', async () => {
        const phone = await openPage(browser, { width: 360, height: 740, language: 'zh-TW' });
        await phone.page.goto(server.url('/controller.html?c=gen-south'), { waitUntil: 'load' });
        await phone.page.waitForFunction(() => document.querySelectorAll('#codes tbody tr').length >= 1, { timeout: 5000 });
        assert.equal(await phone.page.$eval('#codes-title', (t) => t.textContent), '目前故障碼');
        assert.equal(await phone.page.$eval('#meter-title', (t) => t.textContent), '儀表');
        const code = await phone.page.$eval('#codes tbody', (b) => b.textContent);
        assert.match(code, /引擎冷卻液溫度/);
        assert.match(code, /數值高於正常/);
        const width = await phone.page.evaluate(() => document.documentElement.scrollWidth);
        assert.ok(width <= 360, 'page is ' + width + ' px wide');
        await screenshot(phone.page, 'controller-360-zh-TW.png');
        assert.deepEqual(phone.problems, []);
        await phone.page.close();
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
