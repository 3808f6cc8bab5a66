// Regenerates js_date_fixture.json: what Node's Date.parse makes of API date-time texts in
// US Eastern time. Texts that do not have the API's date-time shape are not asked (engines
// fall back to their own legacy formats for those; the client refuses them).
//   TZ=America/New_York node app/utils/testdata/js_date_fixture.mjs > app/utils/testdata/js_date_fixture.json
import process from 'node:process';

if (process.env.TZ !== 'America/New_York') {
  throw new Error('run with TZ=America/New_York');
}

const apiDateTime =
  /^([+-]\d{6}|\d{4})(?:-(\d{2})(?:-(\d{2}))?)?(?:[Tt ](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d+))?)?)?([Zz]|[+-]\d{2}:?\d{2})?$/;

const inputs = [
  // dates alone are UTC midnight
  '2024-03-05', '2024-03', '2024', '1970-01-01', '1969-12-31', '0000-01-01', '+002024-03-05',
  '-000001-01-01', '-271821-04-20', '-271821-04-19', '+275760-09-13', '+275760-09-14',
  '2024-02-31', '2023-02-29', '2024-02-29', '2024-04-31', '2024-01-31',
  // local times (daylight saving starts 2024-03-10 02:00, ends 2024-11-03 02:00)
  '2024-03-05T10:00', '2024-03-05T10:00:30', '2024-03-05T10:00:30.5', '2024-03-05T10:00:30.12',
  '2024-03-05T10:00:30.123456', '2024-07-01T00:00', '2024-03-10T01:59:59.999',
  '2024-03-10T03:00', '2024-11-03T00:59', '2024-11-03T02:00', '2024-12-31T23:59:59.999',
  '2024-01-01T24:00', '2024-01-01T24:00:00', '2024-01-01T24:00:00.000', '2024-02-29T12:00',
  '2030-06-15T08:45', '2100-03-01T00:00',
  // zones
  '2024-03-05T10:00Z', '2024-03-05T10:00z', '2024-03-05T10:00+0130', '2024-03-05T10:00+01:30',
  '2024-03-05T10:00-05:00', '2024-03-05T10:00:00.000+23:59', '2024-03-05T10:00-23:59',
  '1970-01-01T00:00:00.000Z', '1969-12-31T23:59:59.999Z', '2024-03-05T00:00+00:00',
  '+275760-09-13T00:00:00.000Z', '+275760-09-13T00:00:00.001Z', '-271821-04-20T00:00:00.000Z',
  '-271821-04-19T23:59:59.999Z', '-271821-04-20T00:00+01:00', '2024-01-01T24:00Z',
  // out of range fields
  '2024-00-10', '2024-13-01', '2024-01-00', '2024-01-32', '2024-01-01T25:00',
  '2024-01-01T24:00:01', '2024-01-01T24:01', '2024-01-01T24:00:00.001', '2024-01-01T10:60',
  '2024-01-01T10:00:60', '2024-01-01T10:00+24:00', '2024-01-01T10:00+00:60', '-000000-01-01',
  // other separators
  '2024-03-05 10:00', '2024-03-05t10:00', '2024-03-05 10:00Z',
  // a wall time skipped by daylight saving, and one that happens twice
  '2024-03-10T02:30', '2024-11-03T01:30',
];

const rows = inputs
  .filter((input) => apiDateTime.test(input))
  .map((input) => {
    // The year -000000 is not a year: engines reject it as ISO and then try their legacy
    // formats; the client refuses it outright.
    if (input.startsWith('-000000')) return { input, ms: null };
    const ms = Date.parse(input);
    return { input, ms: Number.isNaN(ms) ? null : ms };
  });
process.stdout.write(JSON.stringify({ tz: 'America/New_York', node: process.version, rows }, null, 1) + '\n');
