// The --mcp bridge served to the official MCP TypeScript SDK client: both the
// test peer (the real bridge and the real socket server, with a scripted
// session) and the real orvandel executable.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { chmodSync, copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';

const peer = process.env.AI_PEER;
const orvandel = process.env.ORVANDEL;
const homes = [];
const closers = [];

after(async () => {
  for (const close of closers.reverse()) {
    await close();
  }
  for (const home of homes) {
    rmSync(home, { recursive: true, force: true });
  }
});

function freshHome() {
  const home = mkdtempSync(join(tmpdir(), 'orv-sdk-'));
  homes.push(home);
  return home;
}

// The socket server of the peer, listening in `home` until its input ends.
async function startApp(home) {
  const app = spawn(peer, ['--serve'], { env: { HOME: home, PATH: process.env.PATH }, stdio: ['pipe', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    app.stdout.on('data', (chunk) => {
      if (chunk.toString().includes('listening')) resolve();
    });
    app.on('exit', (code) => reject(new Error(`the app ended with ${code}`)));
  });
  closers.push(async () => {
    app.stdin.end();
    await new Promise((resolve) => app.on('close', resolve));
  });
  return app;
}

// A connected SDK client on a bridge; every error the client meets is kept.
async function connectBridge(command, args, home, extraEnv = {}) {
  const env = { HOME: home, PATH: process.env.PATH, ...extraEnv };
  const transport = new StdioClientTransport({ command, args, env, stderr: 'pipe' });
  const client = new Client({ name: 'sdk-interop', version: '1.0.0' });
  const errors = [];
  client.onerror = (error) => errors.push(error);
  await client.connect(transport);
  closers.push(async () => {
    await client.close();
    assert.deepEqual(errors, [], 'the bridge wrote only JSON-RPC on its standard output');
  });
  return client;
}

const toolNames = [
  'app_status', 'list_tracks', 'list_clips', 'list_markers', 'list_effects', 'get_loudness', 'get_peaks',
  'select_range', 'apply_effect', 'match_loudness', 'cut_range', 'add_marker', 'export_audio',
];

test('the peer bridge lists, calls and refuses like the app', async () => {
  const home = freshHome();
  await startApp(home);
  const client = await connectBridge(peer, ['--mcp'], home);

  assert.deepEqual(client.getServerVersion(), { name: 'zorvik-sound', title: 'Orvandel', version: '1.2.1' });
  assert.deepEqual(client.getServerCapabilities(), { tools: {} });

  const { tools, nextCursor } = await client.listTools();
  assert.equal(nextCursor, undefined);
  assert.deepEqual(tools.map((tool) => tool.name), toolNames);
  assert.deepEqual(tools.map((tool) => tool.annotations.readOnlyHint), toolNames.map((_, i) => i < 7));
  assert.deepEqual(tools[0].inputSchema, { type: 'object', additionalProperties: false });

  const data = await client.callTool({ name: 'list_tracks', arguments: { b: 1, a: 'x' } });
  assert.deepEqual(data, {
    content: [{ type: 'text', text: '2 tracks.' }],
    structuredContent: { client: 'sdk-interop', tool: 'list_tracks', args: { b: 1, a: 'x' } },
    isError: false,
  });
  const noArguments = await client.callTool({ name: 'app_status' });
  assert.deepEqual(noArguments.structuredContent.args, {});

  const busy = await client.callTool({ name: 'get_loudness', arguments: {} });
  assert.deepEqual(busy, {
    content: [{ type: 'text', text: 'Orvandel is waiting for the user in another window.' }],
    isError: true,
  });

  const unknown = await client.callTool({ name: 'List_tracks', arguments: {} });
  assert.deepEqual(unknown, { content: [{ type: 'text', text: 'There is no tool of that name.' }], isError: true });

  await assert.rejects(client.listResources(), (error) => error.code === -32601 && /resources\/list/.test(error.message));
});

test('a bridge with nothing listening answers with a sentence', async () => {
  const client = await connectBridge(peer, ['--mcp', '--start-wait-ms', '200'], freshHome());
  const result = await client.callTool({ name: 'app_status', arguments: {} });
  assert.deepEqual(result, {
    content: [{ type: 'text', text: 'Orvandel is not listening. Ask the user to open Orvandel' }],
    isError: true,
  });
});

test('a call past its time limit gives up, and the next call reconnects', async () => {
  const home = freshHome();
  await startApp(home);
  const client = await connectBridge(peer, ['--mcp', '--call-limit-ms', '500'], home);
  const late = await client.callTool({ name: 'export_audio', arguments: {} });
  assert.deepEqual(late, {
    content: [{ type: 'text', text: 'The app did not answer in time. Ask the user to check the app.' }],
    isError: true,
  });
  const next = await client.callTool({ name: 'list_markers', arguments: {} });
  assert.equal(next.isError, false);
  assert.equal(next.structuredContent.tool, 'list_markers');
});

test('a copy of the program in another folder is not the app\'s own bridge', async () => {
  const home = freshHome();
  await startApp(home);
  const copy = join(freshHome(), 'ai_connect_peer');
  copyFileSync(peer, copy);
  chmodSync(copy, 0o755);
  const client = await connectBridge(copy, ['--mcp'], home);
  const refused = await client.callTool({ name: 'app_status', arguments: {} });
  assert.deepEqual(refused, {
    content: [{ type: 'text', text: 'The app could not be verified: the connection comes from another program' }],
    isError: true,
  });
});

test('the real program serves MCP in its bridge mode', async () => {
  // Its log goes to standard error at every level: stdout carries JSON-RPC only.
  const client = await connectBridge(orvandel, ['--mcp'], freshHome(), { VARNELL_LOG: 'trace' });
  assert.equal(client.getServerVersion().name, 'zorvik-sound');
  const { tools } = await client.listTools();
  assert.deepEqual(tools.map((tool) => tool.name), toolNames);
  const unknown = await client.callTool({ name: 'nothing', arguments: {} });
  assert.deepEqual(unknown, { content: [{ type: 'text', text: 'There is no tool of that name.' }], isError: true });
});
