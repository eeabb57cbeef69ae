// Loaded into the wasm runner's node by the benchmarks (NODE_OPTIONS
// --require): appends to the file CONT_BENCH_CORE_LOG the milliseconds
// from the moment the runner's wasm is instantiated to the process's exit.
// That leaves out node's own start and the wasm's compilation, which are
// ten times the countdown and swing by more than all of it from run to run.
'use strict';
const { appendFileSync } = require('node:fs');
const { performance } = require('node:perf_hooks');

const log = process.env.CONT_BENCH_CORE_LOG;
if (log) {
  const Instance = WebAssembly.Instance;
  let instantiated = -1;
  WebAssembly.Instance = function Timed(...args) {
    const instance = new Instance(...args);
    instantiated = performance.now();
    return instance;
  };
  WebAssembly.Instance.prototype = Instance.prototype;
  process.on('exit', () => {
    if (instantiated >= 0) appendFileSync(log, `${performance.now() - instantiated}\n`);
  });
}
