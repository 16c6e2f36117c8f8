// A real Prometheus (Debian's) on 127.0.0.1 scrapes the real gateway's
// /metrics while it polls two vx30-sim processes; its query API must give
// vx30_link_up, the meters and the frame counters of each controller.
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const { run } = require('./support');
const { tempFolder, startSimulator, startVx30ctl, waitFor } = require('./gateway-support');

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function query(port, expression) {
  const response = await fetch('http://127.0.0.1:' + port + '/api/v1/query?query=' + encodeURIComponent(expression));
  return response.json();
}

async function main() {
  const folder = tempFolder();
  const sims = [await startSimulator(folder, 0, 'VX3024060041'), await startSimulator(folder, 1, 'VX3024060042')];
  const gateway = await startVx30ctl(['gateway', '--http', '127.0.0.1:0', '--gateway-id', 'prom-gw',
    '--record-dir', folder, '--no-discovery', '--port', 'gen-a=' + sims[0].link, '--port', 'gen-b=' + sims[1].link]);
  const port = await freePort();
  fs.writeFileSync(path.join(folder, 'prometheus.yml'), [
    'global:',
    '  scrape_interval: 1s',
    'scrape_configs:',
    '  - job_name: vx30',
    '    static_configs:',
    "      - targets: ['127.0.0.1:" + gateway.port + "']",
    '',
  ].join('\n'));
  const prometheus = spawn(process.env.VX30_PROMETHEUS || '/usr/bin/prometheus', [
    '--config.file=' + path.join(folder, 'prometheus.yml'),
    '--storage.tsdb.path=' + path.join(folder, 'data'),
    '--web.listen-address=127.0.0.1:' + port,
  ], { stdio: ['ignore', 'ignore', 'ignore'] });
  let ok = false;
  try {
    ok = await run([
      ['Prometheus scrapes the gateway and answers vx30_link_up per controller', async () => {
        const result = await waitFor(async () => {
          const answer = await query(port, 'vx30_link_up == 1');
          return answer.status === 'success' && answer.data.result.length === 2 && answer.data.result;
        }, 60000, 'vx30_link_up of both controllers from Prometheus');
        const byName = Object.fromEntries(result.map((r) => [r.metric.controller, r.metric]));
        assert.equal(byName['gen-a'].barcode, 'VX3024060041');
        assert.equal(byName['gen-b'].barcode, 'VX3024060042');
        assert.equal(byName['gen-a'].gateway, 'prom-gw');
        const speed = await query(port, 'vx30_engine_speed_hertz{controller="gen-a"}');
        assert.equal(speed.data.result.length, 1);
        assert.ok(Number(speed.data.result[0].value[1]) > 0, JSON.stringify(speed.data.result));
        const frames = await waitFor(async () => {
          const answer = await query(port, 'vx30_frames_answered_total{controller="gen-b"}');
          return answer.data.result.length === 1 && Number(answer.data.result[0].value[1]) > 0 && answer;
        }, 10000, 'the frames counter');
        assert.ok(frames);
        const codes = await query(port, 'vx30_active_trouble_codes{controller="gen-a"}');
        assert.equal(codes.data.result[0].value[1], '5');
      }],
      ['a killed simulator is link down in Prometheus', async () => {
        await sims[1].kill();
        await waitFor(async () => {
          const answer = await query(port, 'vx30_link_up{controller="gen-b"} == 0');
          return answer.data.result.length === 1;
        }, 20000, 'vx30_link_up of gen-b at 0');
      }],
    ]);
  } finally {
    prometheus.kill('SIGTERM');
    await new Promise((resolve) => {
      const kill = setTimeout(() => prometheus.kill('SIGKILL'), 5000);
      prometheus.on('exit', () => {
        clearTimeout(kill);
        resolve();
      });
    });
    await gateway.stop();
    for (const sim of sims) await sim.kill();
    fs.rmSync(folder, { recursive: true, force: true });
  }
  process.exit(ok ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
