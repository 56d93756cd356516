// The peer of the tokenizer and syntax check benchmarks: acorn over the same files
// in one node process, so that node's start is left out as the program's is.
// Usage: node acorn_pass.js tokenize|parse PASSES FILE...
// Prints the wall seconds of one pass over all the files (the best of PASSES, after
// two passes that warm the engine up) and the number of tokens or top-level nodes.
'use strict';
const acorn = require('acorn');
const fs = require('fs');
const [mode, passesText, ...files] = process.argv.slice(2);
const sources = files.map((f) => fs.readFileSync(f, 'utf8'));
const options = { ecmaVersion: 'latest', sourceType: 'script', allowHashBang: true };
function pass() {
  let count = 0;
  for (const source of sources) {
    if (mode === 'tokenize') {
      for (const token of acorn.tokenizer(source, options)) count += token ? 1 : 0;
    } else {
      count += acorn.parse(source, options).body.length;
    }
  }
  return count;
}
pass();
pass();
let best = Infinity;
let count = 0;
for (let i = 0; i < Number(passesText); ++i) {
  const start = process.hrtime.bigint();
  count = pass();
  best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e9);
}
console.log(best.toFixed(6) + ' ' + count);
