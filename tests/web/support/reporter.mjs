// Prints each test as it ends (a mark, its name, its time), what it reported along the way, the
// error of each failure, and a closing count line.
import { inspect } from 'node:util';

export default async function* report(source) {
  let passed = 0;
  let failed = 0;
  let skipped = 0;
  const failures = [];
  for await (const event of source) {
    const { type, data } = event;
    if (type === 'test:stdout' || type === 'test:stderr') {
      yield data.message;
    } else if (type === 'test:diagnostic') {
      yield `${'  '.repeat(data.nesting)}ℹ ${data.message}\n`;
    } else if (type === 'test:pass' || type === 'test:fail') {
      // Files are tests too, at the top; the count is of the tests in them.
      if (data.details?.type === 'suite' || (data.nesting === 0 && data.file && data.name === data.file)) continue;
      const seconds = ((data.details?.duration_ms ?? 0) / 1000).toFixed(1);
      const where = data.file ? ` [${data.file.split('/').pop()}]` : '';
      if (type === 'test:pass' && data.skip) {
        skipped++;
        yield `- ${data.name}${where} (skipped)\n`;
      } else if (type === 'test:pass') {
        passed++;
        yield `✔ ${data.name}${where} (${seconds} s)\n`;
      } else {
        failed++;
        const error = data.details?.error;
        const text = inspect(error?.cause ?? error, { depth: 4 })
          .split('\n')
          .filter((line) => !/^\s+at .*\b(node:internal|node:async_hooks|node:|processTicksAndRejections)/.test(line))
          .map((line) => '    ' + line)
          .join('\n');
        failures.push(`✖ ${data.name}${where}\n`);
        yield `✖ ${data.name}${where} (${seconds} s)\n${text}\n`;
      }
    }
  }
  if (failures.length > 0) yield `\nfailed:\n${failures.join('')}`;
  yield `\n${passed} passed, ${failed} failed${skipped ? `, ${skipped} skipped` : ''}\n`;
}
