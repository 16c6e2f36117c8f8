// What the browser tests of the real programs share: vx30-sim processes on
// pseudo-terminals (each reached through a link in a temporary folder,
// switched through its control FIFO), vx30ctl gateway or dashboard serving
// the page on a free loopback port, and the Debian mosquitto broker.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');

function need(name) {
  const value = process.env[name];
  if (!value) throw new Error(name + ' is not set (run through ctest)');
  return value;
}

function tempFolder() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'vx30-web-'));
}

function ended(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) resolve();
    else child.once('exit', () => resolve());
  });
}

// A simulator answering as a controller with this bar code; resolves once
// its terminal is there.
async function startSimulator(folder, index, barcode) {
  const link = path.join(folder, 'controller' + index);
  const control = path.join(folder, 'control' + index);
  const child = spawn(need('VX30_SIM'),
    ['--link', link, '--barcode', barcode, '--no-pacing', '--control', control],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const lines = readline.createInterface({ input: child.stdout });
  await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('vx30-sim did not start')), 10000);
    child.once('exit', (code) => reject(new Error('vx30-sim ended: ' + code)));
    lines.once('line', () => {
      clearTimeout(timer);
      resolve();
    });
  });
  return {
    link,
    // One line down its control FIFO ("add 111 1").
    control(line) {
      fs.writeFileSync(control, line + '\n');
    },
    // Gone at once, like a pulled adapter.
    async kill() {
      child.kill('SIGKILL');
      await ended(child);
    },
  };
}

// vx30ctl with these arguments; resolves once it says where its page is.
async function startVx30ctl(args) {
  const child = spawn(need('VX30CTL'), args, { stdio: ['ignore', 'ignore', 'pipe'] });
  let err = '';
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('vx30ctl did not serve:\n' + err)), 20000);
    child.once('exit', (code) => reject(new Error('vx30ctl ended: ' + code + '\n' + err)));
    child.stderr.on('data', (data) => {
      err += data.toString();
      const match = /web page at http:\/\/127\.0\.0\.1:(\d+)\//.exec(err);
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    });
  });
  return {
    port,
    url: (p) => 'http://127.0.0.1:' + port + p,
    err: () => err,
    async stop(signal = 'SIGTERM') {
      child.kill(signal);
      await ended(child);
    },
  };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Debian's mosquitto on a free port of 127.0.0.1 with its own configuration.
async function startBroker(folder) {
  const port = await freePort();
  const config = path.join(folder, 'mosquitto.conf');
  fs.writeFileSync(config, 'listener ' + port + ' 127.0.0.1\nallow_anonymous true\npersistence false\n');
  const child = spawn('/usr/sbin/mosquitto', ['-c', config], { stdio: ['ignore', 'ignore', 'pipe'] });
  let err = '';
  child.stderr.on('data', (data) => { err += data.toString(); });
  const deadline = Date.now() + 10000;
  for (;;) {
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => {
        socket.end();
        resolve(true);
      });
      socket.once('error', () => resolve(false));
    });
    if (open) break;
    if (Date.now() > deadline || child.exitCode !== null) throw new Error('mosquitto did not start:\n' + err);
    await new Promise((r) => setTimeout(r, 50));
  }
  return {
    url: 'mqtt://127.0.0.1:' + port,
    async stop() {
      child.kill('SIGTERM');
      await ended(child);
    },
  };
}

async function getJson(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(url + ': ' + response.status);
  return response.json();
}

// Polls until check() gives something true (or throws the last failure).
async function waitFor(check, timeoutMs, what) {
  const deadline = Date.now() + timeoutMs;
  let last;
  for (;;) {
    try {
      const value = await check();
      if (value) return value;
    } catch (error) {
      last = error;
    }
    if (Date.now() > deadline) throw new Error('timed out waiting for ' + what + (last ? ': ' + last : ''));
    await new Promise((r) => setTimeout(r, 100));
  }
}

module.exports = { tempFolder, startSimulator, startVx30ctl, startBroker, getJson, waitFor };
