// Measures the web page against the test server (scripts/bench-web runs
// it): the page weight of both pages as Chromium loads them, the fleet
// page's first render, the delay from a controller's hand-over to an event
// stream message at 50 clients, and the server's CPU with and without them.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const support = require(path.join(process.env.VX30_SOURCE_DIR, 'tests/web/browser/support.js'));

function cpuSeconds(pid) {
  const fields = fs.readFileSync('/proc/' + pid + '/stat', 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100; // utime + stime in ticks of 10 ms
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p / 100 * sorted.length))];
}

async function measureCpu(pid, seconds) {
  const before = cpuSeconds(pid);
  await new Promise((r) => setTimeout(r, seconds * 1000));
  return (cpuSeconds(pid) - before) / seconds * 100;
}

function openStreams(port, count, delays) {
  const requests = [];
  for (let i = 0; i < count; ++i) {
    const request = http.get({ host: '127.0.0.1', port, path: '/api/stream' }, (response) => {
      let buffer = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => {
        buffer += chunk;
        let end;
        while ((end = buffer.indexOf('\n\n')) >= 0) {
          const message = buffer.slice(0, end);
          buffer = buffer.slice(end + 2);
          // A regular expression, not JSON.parse: the client's own work
          // must not add to the delay it measures.
          const cycle = /"last_cycle_ms":(\d+)/.exec(message);
          if (cycle && message.includes('event: card')) delays.push(Date.now() - Number(cycle[1]));
        }
      });
    });
    request.on('error', () => {});
    requests.push(request);
  }
  return () => requests.forEach((r) => r.destroy());
}

async function main() {
  const seconds = Number(process.env.VX30_BENCH_SECONDS || 20);
  const pages = process.env.VX30_BENCH_PAGES !== '0';
  const server = await support.startServer(['--controllers', '29']);
  const { browser, close } = pages ? await support.startBrowser() : { close: async () => {} };
  try {
    if (!pages) throw null; // eslint-disable-line no-throw-literal
    for (const [name, url] of [['fleet page', '/'], ['controller page', '/controller.html?c=gen-01']]) {
      const { page } = await support.openPage(browser, { width: 1920, height: 1080 });
      let bytes = 0;
      page.on('response', async (response) => {
        if (response.url().includes('/api/stream')) return;
        try {
          bytes += (await response.buffer()).length;
        } catch (e) { /* a redirect or an aborted request has no body */ }
      });
      const started = Date.now();
      await page.goto(server.url(url), { waitUntil: 'load' });
      await page.waitForFunction(() => document.querySelectorAll('.card, .gauge-box').length > 0);
      const rendered = Date.now() - started;
      await new Promise((r) => setTimeout(r, 1500));
      console.log(`${name}: ${(bytes / 1024).toFixed(1)} KiB loaded, first render ${rendered} ms`);
      await page.close();
    }
  } catch (error) {
    if (error !== null) throw error;
  } finally {
    await close();
  }
  const pid = server.pid;
  const idle = await measureCpu(pid, seconds);
  const delays = [];
  const clients = Number(process.env.VX30_BENCH_CLIENTS || 50);
  const stop = openStreams(server.port, clients, delays);
  await new Promise((r) => setTimeout(r, 2000));
  delays.length = 0;
  const busy = await measureCpu(pid, seconds);
  stop();
  console.log(`server CPU, 32 controllers: ${idle.toFixed(2)} % of a core without clients, ` +
    `${busy.toFixed(2)} % with ${clients} event streams`);
  console.log(`hand-over to stream message at a client: ${delays.length} messages, ` +
    `p50 ${percentile(delays, 50)} ms, p99 ${percentile(delays, 99)} ms, max ${Math.max(...delays)} ms`);
  await server.stop();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
