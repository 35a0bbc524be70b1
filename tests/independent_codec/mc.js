// Runs steps on one database through SQLite3 Multiple Ciphers (the npm
// package better-sqlite3-multiple-ciphers) with the cipher "aes256cbc":
//
//   node mc.js REQUEST.json
//
// REQUEST: {"module": the package's folder, "file": the database,
//   "hexkey": the key text's bytes in hex ("" for a plain file),
//   "legacy": 1 for page 1 encrypted whole (default 0),
//   "legacyPageSize": the page size such a file is read with,
//   "steps": [...]}
// A step is {"sql": one statement} (answers the first column of its rows,
// as text), {"exec": statements} (answers null), {"rekey": hex} (answers
// null) or {"copy": [[from, to], ...]} (copies files while the connection
// holds its transaction and log; answers null).
// Prints {"results": [one answer a step]}; on a failure {"error": message,
// "step": its index} and the exit code 1.
'use strict';
const fs = require('fs');

const request = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const Database = require(request.module);

function hex(text) {
  if (!/^[0-9a-fA-F]*$/.test(text)) throw new Error('not hex: ' + text);
  return text;
}

function asText(value) {
  if (value === null || value === undefined) return null;
  if (Buffer.isBuffer(value)) return value.toString('hex');
  return String(value);
}

function run(db, step) {
  if ('sql' in step) {
    const statement = db.prepare(step.sql);
    if (!statement.reader) {
      statement.run();
      return [];
    }
    return statement.raw().all().map((row) => asText(row[0]));
  }
  if ('exec' in step) {
    db.exec(step.exec);
    return null;
  }
  if ('rekey' in step) {
    db.pragma(`hexrekey='${hex(step.rekey)}'`);
    return null;
  }
  if ('copy' in step) {
    for (const [from, to] of step.copy) fs.copyFileSync(from, to);
    return null;
  }
  throw new Error('unknown step ' + JSON.stringify(step));
}

let index = -1;
try {
  const db = new Database(request.file);
  db.pragma("cipher='aes256cbc'");
  db.pragma(`legacy=${request.legacy ? 1 : 0}`);
  if (request.legacyPageSize) db.pragma(`legacy_page_size=${Number(request.legacyPageSize)}`);
  if (request.hexkey) db.pragma(`hexkey='${hex(request.hexkey)}'`);
  const results = [];
  for (index = 0; index < request.steps.length; ++index) results.push(run(db, request.steps[index]));
  db.close();
  process.stdout.write(JSON.stringify({ results }) + '\n');
} catch (error) {
  process.stdout.write(JSON.stringify({ error: String(error.message || error), step: index }) + '\n');
  process.exit(1);
}
