// What the browser build adds to emscripten's C++ library (platform/web/compat), checked under
// node: tests/web/charconv_check.cpp, built by web/build into build-web/checks/.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import path from 'node:path';
import {test} from 'node:test';

import {site} from './harness.mjs';

test('doubles are read and written as the standard says', () => {
  const run = spawnSync(
      process.execPath, [path.join(site, 'checks', 'charconv_check.js')],
      {encoding: 'utf8', timeout: 30000});
  assert.equal(run.status, 0, run.stdout + run.stderr);
  assert.match(run.stdout, /^0 failed$/m);
});
