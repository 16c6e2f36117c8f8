// The page as the real gateway serves it, in Debian's chromium: vx30ctl
// gateway --http (no broker) polling three vx30-sim processes on
// pseudo-terminals.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const { startBrowser, openPage, screenshot, run } = require('./support');
const { tempFolder, startSimulator, startVx30ctl, getJson, waitFor } = require('./gateway-support');

// Eleven bytes, as much markup as a controller's twelve-byte bar code holds.
const hostile = '<img src=x>';
const barcodes = ['VX3024060031', 'VX3024060032', hostile];
const names = ['gen-a', 'gen-b', 'gen-c'];

async function cardNames(page) {
  return page.$$eval('.card', (cards) => cards.map((c) => c.dataset.name));
}

// The SSE messages of one stream (id, event, data) until stop() or the
// server ends it; lastEventId is sent as the Last-Event-ID header.
function openStream(url, lastEventId) {
  const messages = [];
  const headers = lastEventId ? { 'Last-Event-ID': String(lastEventId) } : {};
  const request = http.get(url, { headers }, (response) => {
    response.setEncoding('utf8');
    let buffer = '';
    response.on('data', (chunk) => {
      buffer += chunk;
      let end;
      while ((end = buffer.indexOf('\n\n')) >= 0) {
        const block = buffer.slice(0, end);
        buffer = buffer.slice(end + 2);
        const message = {};
        for (const line of block.split('\n')) {
          const colon = line.indexOf(':');
          if (colon <= 0) continue;
          message[line.slice(0, colon)] = line.slice(colon + 1).replace(/^ /, '');
        }
        if (message.event) messages.push(message);
      }
    });
  });
  request.on('error', () => {});
  return { messages, stop: () => request.destroy() };
}

async function main() {
  const folder = tempFolder();
  const sims = [];
  for (let i = 0; i < 3; ++i) sims.push(await startSimulator(folder, i, barcodes[i]));
  const args = ['gateway', '--http', '127.0.0.1:0', '--gateway-id', 'web-gw', '--record-dir', folder,
    '--no-discovery', '--language', process.env.VX30_LANGUAGE_FILE];
  names.forEach((name, i) => args.push('--port', name + '=' + sims[i].link));
  const gateway = await startVx30ctl(args);
  const { browser, close } = await startBrowser();
  let ok = false;
  try {
    const { page, problems } = await openPage(browser, { width: 1920, height: 1080 });
    ok = await run([
      ['the fleet page shows three cards with the simulators\' values', async () => {
        await page.goto(gateway.url('/'), { waitUntil: 'load' });
        await page.waitForFunction(() => {
          const cards = [...document.querySelectorAll('.card')];
          return cards.length === 3 && cards.every((c) => /\d+ RPM/.test(c.textContent));
        }, { timeout: 15000 });
        const sorted = (await cardNames(page)).slice().sort();
        assert.deepEqual(sorted, names);
        const a = await page.$eval('.card[data-name="gen-a"]', (c) => c.textContent);
        assert.match(a, /VX3024060031/);
        assert.match(a, /Gateway web-gw online/);
        assert.match(a, /Last poll cycle \d+ s ago/);
        // The simulator holds five codes, the worst lamp's colour.
        const codes = await page.$eval('.card[data-name="gen-a"] .codes', (c) => c.textContent);
        assert.match(codes, /^5/);
        await screenshot(page, 'gateway-fleet-1920.png');
      }],
      ['the bar code of a controller shows as text, never as markup', async () => {
        const text = await page.$eval('.card[data-name="gen-c"] .barcode', (b) => b.textContent);
        assert.ok(text.endsWith(hostile), text);
        assert.equal(await page.$$eval('main img', (images) => images.length), 0);
      }],
      ['a killed simulator\'s card shows the link down within 3 s', async () => {
        await sims[1].kill();
        const started = Date.now();
        await page.waitForFunction(() => {
          const card = document.querySelector('.card[data-name="gen-b"]');
          return card && card.classList.contains('link-down');
        }, { timeout: 3000 });
        console.log('     link down shown after ' + (Date.now() - started) + ' ms');
        assert.equal((await cardNames(page))[0], 'gen-b');
      }],
      ['a code added at a controller appears on its page within 2 s with its texts', async () => {
        const controller = await openPage(browser, { width: 1280, height: 900 });
        await controller.page.goto(gateway.url('/controller.html?c=gen-a'), { waitUntil: 'load' });
        await controller.page.waitForFunction(() => document.querySelectorAll('#codes tbody tr').length === 5,
          { timeout: 5000 });
        sims[0].control('add 111 1');
        const started = Date.now();
        await controller.page.waitForFunction(() => [...document.querySelectorAll('#codes tbody tr')].some(
          (r) => /^111 - /m.test(r.textContent) || /111 - /.test(r.textContent)), { timeout: 2000 });
        const row = await controller.page.$$eval('#codes tbody tr', (rows) =>
          rows.map((r) => r.textContent).find((t) => /111 - /.test(t)));
        assert.match(row, /1 - Data valid but below normal operational range/);
        await controller.page.waitForFunction(() => [...document.querySelectorAll('#events tbody tr')].some(
          (r) => /Trouble code appeared/.test(r.textContent) && /111/.test(r.textContent)), { timeout: 2000 });
        console.log('     code shown after ' + (Date.now() - started) + ' ms');
        await screenshot(controller.page, 'gateway-controller-1280.png');
        assert.deepEqual(controller.problems, []);
        await controller.page.close();
      }],
      ['a stream reconnecting with Last-Event-ID misses no event', async () => {
        const url = gateway.url('/api/stream?controller=gen-a');
        const first = openStream(url);
        await waitFor(() => first.messages.some((m) => m.event === 'controller'), 5000, 'the first stream');
        first.stop();
        const lastId = Number(first.messages[first.messages.length - 1].id);
        // While no stream is open: three codes come and go.
        for (const spn of [112, 113, 114]) sims[0].control('add ' + spn + ' 2');
        await waitFor(async () => {
          const events = await getJson(gateway.url('/api/controllers/gen-a/events'));
          return [112, 113, 114].every((spn) => events.events.some((e) => e.kind === 'code-appeared' && e.spn === spn));
        }, 5000, 'the codes in the history');
        const second = openStream(url, lastId);
        await waitFor(() => [112, 113, 114].every((spn) => second.messages.some(
          (m) => m.event === 'event' && JSON.parse(m.data).spn === spn)), 5000, 'the missed events');
        second.stop();
        assert.ok(!second.messages.some((m) => m.event === 'resync'), 'the missed messages were replayed');
        const ids = second.messages.map((m) => Number(m.id));
        assert.ok(ids.every((id, k) => id > lastId && (k === 0 || id > ids[k - 1])), ids.join(','));
      }],
      ['the page in Traditional Chinese', async () => {
        const chinese = await openPage(browser, { width: 360, height: 740, language: 'zh-TW,zh;q=0.9' });
        await chinese.page.goto(gateway.url('/'), { waitUntil: 'load' });
        await chinese.page.waitForFunction(() => document.querySelectorAll('.card').length === 3, { timeout: 5000 });
        assert.equal(await chinese.page.$eval('#title', (t) => t.textContent), 'VX-30 機組總覽');
        const a = await chinese.page.$eval('.card[data-name="gen-a"]', (c) => c.textContent);
        assert.match(a, /引擎轉速/);
        assert.match(a, /閘道 web-gw 上線/);
        const width = await chinese.page.evaluate(() => document.documentElement.scrollWidth);
        assert.ok(width <= 360, 'page is ' + width + ' px wide');
        await screenshot(chinese.page, 'gateway-fleet-360-zh-TW.png');
        assert.deepEqual(chinese.problems, []);
        await chinese.page.close();
      }],
      ['no console errors', async () => {
        assert.deepEqual(problems, []);
      }],
    ]);
  } finally {
    await close();
    await gateway.stop();
    for (const sim of sims) await sim.kill();
    fs.rmSync(folder, { recursive: true, force: true });
  }
  if (!ok) console.log(gateway.err());
  process.exit(ok ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
