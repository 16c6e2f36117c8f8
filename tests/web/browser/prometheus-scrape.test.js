// A real Prometheus (Debian's) on 127.0.0.1 scrapes the test server's
// /metrics; its query API must return vx30_link_up for every controller,
// so the exposition format is the one Prometheus parses.
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { startServer, run } = require('./support');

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
  const server = await startServer();
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vx30-prometheus-'));
  const port = await freePort();
  fs.writeFileSync(path.join(folder, 'prometheus.yml'), [
    'global:',
    '  scrape_interval: 1s',
    'scrape_configs:',
    '  - job_name: vx30',
    '    static_configs:',
    "      - targets: ['127.0.0.1:" + server.port + "']",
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
      ['Prometheus scrapes /metrics and answers vx30_link_up per controller', async () => {
        const deadline = Date.now() + 60000;
        let result = null;
        while (Date.now() < deadline) {
          try {
            const answer = await query(port, 'vx30_link_up');
            if (answer.status === 'success' && answer.data.result.length === 3) {
              result = answer.data.result;
              break;
            }
          } catch (e) { /* not listening yet */ }
          await new Promise((r) => setTimeout(r, 500));
        }
        assert.ok(result, 'no vx30_link_up from Prometheus within 60 s');
        const controllers = result.map((r) => r.metric.controller).sort();
        assert.deepEqual(controllers, ['gen-east', 'gen-north', 'gen-south']);
        const east = result.find((r) => r.metric.controller === 'gen-east');
        assert.equal(east.metric.barcode, '<img src=x onerror=alert(1)>');
        assert.equal(east.metric.gateway, 'shed-2');
        assert.equal(east.value[1], '1');
        const targets = await (await fetch('http://127.0.0.1:' + port + '/api/v1/targets')).json();
        assert.equal(targets.data.activeTargets[0].health, 'up', JSON.stringify(targets.data.activeTargets[0]));
        const speed = await query(port, 'vx30_engine_speed_hertz{controller="gen-north"}');
        assert.equal(speed.data.result.length, 1);
        assert.ok(Number(speed.data.result[0].value[1]) > 20, JSON.stringify(speed.data.result));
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
    fs.rmSync(folder, { recursive: true, force: true });
    await server.stop();
  }
  process.exit(ok ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
