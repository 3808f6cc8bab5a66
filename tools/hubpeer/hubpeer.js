// A hub peer for the client's tests: a WebSocket server on 127.0.0.1 whose records are parsed
// by the official JSON hub protocol implementation and written by it, so the client's framing
// and handshake are checked against code that is not ours.
//
// Prints "LISTENING <port>" once ready. Exits when stdin closes or after 60 s.
//
// Hub methods (invocations from the client):
//   Echo(x)            -> completion with result x
//   Fail(text)         -> completion with error text
//   Burst(n)           -> n "Notify" invocations [i] and the completion (n) in ONE frame
//   Split(x)           -> the completion for x sent in two frames, cut mid-record
//   CloseMe(allow)     -> a close record {"error":"closing","allowReconnect":allow}
//   Received()         -> completion with the types of every record parsed so far
'use strict';

const { JsonHubProtocol, MessageType, NullLogger } = require('@microsoft/signalr');
const { HandshakeProtocol } = require('@microsoft/signalr/dist/cjs/HandshakeProtocol');
const { TextMessageFormat } = require('@microsoft/signalr/dist/cjs/TextMessageFormat');
const { WebSocketServer } = require('ws');

const protocol = new JsonHubProtocol();
const handshake = new HandshakeProtocol();
const logger = NullLogger.instance;

const server = new WebSocketServer({ host: '127.0.0.1', port: 0 });

server.on('connection', (socket, request) => {
  let shaken = false;
  const parsed = [];
  const auth = request.headers['authorization'] || null;
  const send = (message) => socket.send(protocol.writeMessage(message));
  const complete = (invocationId, result) =>
    send({ type: MessageType.Completion, invocationId, result });

  socket.on('message', (data, isBinary) => {
    let text = isBinary ? Buffer.from(data).toString('utf8') : data.toString();
    if (!shaken) {
      // The client's handshake request, parsed by the library's own handshake reader.
      const [rest, request] = handshake.parseHandshakeResponse(text);
      if (request.protocol !== 'json' || request.version !== 1) {
        socket.send(TextMessageFormat.write(JSON.stringify({ error: 'unsupported protocol' })));
        return;
      }
      shaken = true;
      socket.send(TextMessageFormat.write(JSON.stringify({})));
      if (!rest) return;
      text = rest;
    }
    for (const message of protocol.parseMessages(text, logger)) {
      parsed.push(message.type);
      if (message.type !== MessageType.Invocation) continue;
      const [arg] = message.arguments;
      switch (message.target) {
        case 'Echo':
          complete(message.invocationId, arg);
          break;
        case 'WhoAmI':
          complete(message.invocationId, auth);
          break;
        case 'Fail':
          send({ type: MessageType.Completion, invocationId: message.invocationId, error: arg });
          break;
        case 'Burst': {
          let frame = '';
          for (let i = 0; i < arg; i += 1) {
            frame += protocol.writeMessage({ type: MessageType.Invocation, target: 'Notify', arguments: [i] });
          }
          frame += protocol.writeMessage({ type: MessageType.Completion, invocationId: message.invocationId, result: arg });
          socket.send(frame);
          break;
        }
        case 'Split': {
          const frame = protocol.writeMessage({ type: MessageType.Completion, invocationId: message.invocationId, result: arg });
          const cut = Math.floor(frame.length / 2);
          socket.send(frame.slice(0, cut));
          setTimeout(() => socket.send(frame.slice(cut)), 20);
          break;
        }
        case 'CloseMe':
          send({ type: MessageType.Close, error: 'closing', allowReconnect: arg === true });
          socket.close(1000);
          break;
        case 'Received':
          complete(message.invocationId, parsed.slice());
          break;
        default:
          send({ type: MessageType.Completion, invocationId: message.invocationId, error: `no method ${message.target}` });
      }
    }
  });
});

server.on('listening', () => {
  process.stdout.write(`LISTENING ${server.address().port}\n`);
});

process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
setTimeout(() => process.exit(0), 60000).unref();
