// A minimal relay for the side-by-side benchmark: the game server's hello, quick-match and
// private-room pairing and relay messages on Node's `ws` package, with no referee, no rate
// limit and no reconnects. Usage: node relay.js [PORT] (0 takes a free port); the first line
// on standard output names the bound port. SIGINT/SIGTERM stop it.
'use strict';
const { WebSocketServer } = require('ws');
const crypto = require('crypto');

const VERSION = 7;
const port = Number(process.argv[2] || 7778);
const server = new WebSocketServer({ host: '127.0.0.1', port, maxPayload: 1024 });
const queues = [[], [], []];
const waiting = new Map(); // "variant secret" -> socket waiting in a private room

function start(a, b) {
  const room = crypto.randomBytes(16).toString('hex');
  const first = Math.random() < 0.5 ? 0 : 1;
  a.opponent = b;
  b.opponent = a;
  a.send(`0 ${first} ${b.name} ${room}`);
  b.send(`0 ${1 - first} ${a.name} ${room}`);
}

function leave(socket) {
  for (const queue of queues) {
    const i = queue.indexOf(socket);
    if (i >= 0) queue.splice(i, 1);
  }
  if (socket.roomKey && waiting.get(socket.roomKey) === socket) waiting.delete(socket.roomKey);
  const other = socket.opponent;
  if (other && other.readyState === other.OPEN) {
    other.opponent = null;
    other.send('2');
  }
  socket.opponent = null;
}

server.on('connection', (socket) => {
  socket.hello = false;
  socket.on('message', (data) => {
    const text = data.toString();
    const space = text.indexOf(' ');
    const id = space < 0 ? text : text.slice(0, space);
    const rest = space < 0 ? '' : text.slice(space + 1);
    if (!socket.hello) {
      if (id !== '0') return socket.close();
      const version = parseInt(rest, 10);
      socket.hello = true;
      socket.name = rest.slice(rest.indexOf(' ') + 1) || 'Player';
      socket.send(`3 ${version === VERSION ? 1 : version < VERSION ? 0 : 2}`);
      if (version !== VERSION) socket.close();
      return;
    }
    if (id === '2') {
      if (socket.opponent) socket.opponent.send('1 ' + rest);
      else { socket.send('8'); socket.close(); }
    } else if (id === '1') {
      const queue = queues[parseInt(rest, 10)] || queues[0];
      if (queue.length > 0) start(queue.shift(), socket);
      else queue.push(socket);
    } else if (id === '3') {
      socket.roomKey = rest;
      const other = waiting.get(rest);
      if (other) { waiting.delete(rest); start(other, socket); }
      else waiting.set(rest, socket);
    } else if (id !== '7') {
      socket.send('8');
      socket.close();
    }
  });
  socket.on('close', () => leave(socket));
  socket.on('error', () => {});
});

server.on('listening', () => {
  console.log(`node-relay listening on 127.0.0.1:${server.address().port}`);
});
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => {
    for (const client of server.clients) client.close(1000);
    server.close(() => process.exit(0));
    setTimeout(() => process.exit(0), 2000).unref();
  });
}
