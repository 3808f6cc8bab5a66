#!/usr/bin/env node
// Generates the locale tables that the app uses instead of platform locale data:
//   app/i18n/generated/format_tables.cc   number styles and date programs for the 60 formatting
//                                         locales of the language table
//   app/utils/generated/country_names.cc  localized country names for 58 locale tags
//   assets/i18n/en.json, assets/i18n/it.json   country-name keys merged into the built-in catalogs
// Run from the repository root with Node 20 (full ICU): `node tools/i18n/gen_i18n.mjs`.
// The output is committed; builds and tests never run this script. Every date program is
// replayed here against Intl on a grid of sample moments and the script fails on any mismatch.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// Formatting locales of the language table, in table order (row = index).
const LOCALES = [
  'en-US', 'it-IT', 'es', 'fr-FR', 'de-DE', 'pt-BR', 'ru-RU', 'tr-TR', 'zh-CN', 'zh-TW',
  'ja-JP', 'fil-PH', 'id-ID', 'el-GR', 'sr-Latn-RS', 'hr-HR', 'sl-SI', 'lt-LT', 'lv-LV', 'et-EE',
  'pl-PL', 'he-IL', 'bg-BG', 'ro-RO', 'uk-UA', 'cs-CZ', 'sk-SK', 'hu-HU', 'nl-NL', 'fi-FI',
  'sv-SE', 'bs-Latn-BA', 'mk-MK', 'sq-AL', 'ca-ES', 'da-DK', 'de-AT', 'en-GB', 'es-419', 'eu-ES',
  'gl-ES', 'nl-BE', 'pt-PT', 'fa-IR-u-ca-gregory-nu-latn', 'ar-SA-u-ca-gregory-nu-latn', 'ms-MY',
  'is-IS', 'sr-Latn-ME', 'en-US', 'mt-MT', 'hi-IN-u-nu-latn', 'az-Latn-AZ', 'ko-KR', 'ka-GE',
  'nb-NO', 'hy-AM', 'th-TH-u-ca-gregory', 'vi-VN', 'ar-OM-u-ca-gregory-nu-latn',
  'ar-MA-u-ca-gregory-nu-latn',
];

// Number style columns, in table order.
const NUMBER_STYLES = [
  ['decimal', {}],
  ['percent', { style: 'percent' }],
  ['usdSymbol', { style: 'currency', currency: 'USD' }],
  ['usdCode', { style: 'currency', currency: 'USD', currencyDisplay: 'code' }],
  ['eurSymbol', { style: 'currency', currency: 'EUR' }],
  ['eurCode', { style: 'currency', currency: 'EUR', currencyDisplay: 'code' }],
];

// Date presets, in the order of HfDatePreset.
const N = 'numeric', D2 = '2-digit', S = 'short', L = 'long';
const DATE_PRESETS = [
  ['date2Digit', { year: D2, month: D2, day: D2 }],
  ['dateDefault', { year: N, month: N, day: N }],
  ['dateTime2Digit', { year: D2, month: D2, day: D2, hour: D2, minute: D2 }],
  ['dateTimeDefault', { year: N, month: N, day: N, hour: N, minute: N, second: N }],
  ['dateTimeNumeric', { year: N, month: N, day: N, hour: N, minute: N }],
  ['day2DigitMonthShort', { day: D2, month: S }],
  ['day2DigitMonthShortYear', { day: D2, month: S, year: N }],
  ['day2DigitMonthShortYearTime2Digit', { day: D2, month: S, year: N, hour: D2, minute: D2 }],
  ['monthLong', { month: L }],
  ['monthLongYear', { month: L, year: N }],
  ['monthShort', { month: S }],
  ['monthShortDay', { month: S, day: N }],
  ['monthShortDayTime2Digit', { month: S, day: N, hour: D2, minute: D2 }],
  ['monthShortDayYear', { month: S, day: N, year: N }],
  ['monthShortDayYear2Digit', { month: S, day: N, year: D2 }],
  ['monthShortDayYearTime2Digit', { month: S, day: N, year: N, hour: D2, minute: D2 }],
  ['time2Digit', { hour: D2, minute: D2 }],
  ['time2DigitH23', { hour: D2, minute: D2, hourCycle: 'h23' }],
  ['time2DigitHour12False', { hour: D2, minute: D2, hour12: false }],
  ['timeDefault', { hour: N, minute: N, second: N }],
  ['timeNumeric', { hour: N, minute: N }],
  ['weekdayLong', { weekday: L }],
  ['weekdayLongMonthLongDay', { weekday: L, month: L, day: N }],
  ['weekdayLongMonthLongDayYear', { weekday: L, month: L, day: N, year: N }],
  ['weekdayLongMonthLongDayYearTimeNumeric',
    { weekday: L, month: L, day: N, year: N, hour: N, minute: N }],
  ['weekdayNarrow', { weekday: 'narrow' }],
  ['weekdayShort', { weekday: S }],
  ['weekdayShortMonthNumericDay', { weekday: S, month: N, day: N }],
  ['weekdayShortMonthShortDay', { weekday: S, month: S, day: N }],
  ['weekdayShortMonthShortDayTime2DigitH23',
    { weekday: S, month: S, day: N, hour: D2, minute: D2, hourCycle: 'h23' }],
  ['weekdayShortMonthShortDayYear', { weekday: S, month: S, day: N, year: N }],
];

// ---------------------------------------------------------------------------------------------
// Numbers

function cString(s) {
  let out = '"';
  for (const ch of Buffer.from(s, 'utf8')) {
    if (ch === 0x22 || ch === 0x5c) out += '\\' + String.fromCharCode(ch);
    else if (ch >= 0x20 && ch < 0x7f) out += String.fromCharCode(ch);
    else out += '\\' + ch.toString(8).padStart(3, '0');
  }
  return out + '"';
}

function affixes(parts) {
  const isNumber = (p) => ['integer', 'group', 'decimal', 'fraction'].includes(p.type);
  const first = parts.findIndex(isNumber);
  let last = -1;
  parts.forEach((p, i) => { if (isNumber(p)) last = i; });
  return [parts.slice(0, first).map((p) => p.value).join(''),
    parts.slice(last + 1).map((p) => p.value).join('')];
}

function numberStyle(locale, options) {
  const withFraction = new Intl.NumberFormat(locale, {
    ...options, minimumFractionDigits: 1, maximumFractionDigits: 1 });
  const parts = withFraction.formatToParts(1234567890.5);
  const group = parts.find((p) => p.type === 'group')?.value ?? '';
  const decimal = parts.find((p) => p.type === 'decimal').value;
  const integers = parts.filter((p) => p.type === 'integer').map((p) => p.value.length);
  const primary = integers[integers.length - 1];
  const secondary = integers.length > 2 ? integers[integers.length - 2] : primary;
  const plain = new Intl.NumberFormat(locale, { maximumFractionDigits: 0 });
  const minGrouping = plain.formatToParts(1234).some((p) => p.type === 'group') ? 1 : 2;
  const nf = new Intl.NumberFormat(locale, options);
  const one = options.style === 'percent' ? 0.01 : 1;
  const [posPrefix, posSuffix] = affixes(nf.formatToParts(one));
  const [negPrefix, negSuffix] = affixes(nf.formatToParts(-one));
  return [group, decimal, primary, secondary, minGrouping, posPrefix, posSuffix, negPrefix,
    negSuffix, nf.format(NaN), nf.format(Infinity), nf.format(-Infinity)];
}

// ---------------------------------------------------------------------------------------------
// Dates

const pool = [];
const poolIndex = new Map();
function poolId(text) {
  if (!poolIndex.has(text)) { poolIndex.set(text, pool.length); pool.push(text); }
  return poolIndex.get(text);
}
for (let m = 1; m <= 12; m++) poolId(String(m));
for (const t of ['/', ':', ' ', 'AM', 'PM', ', ']) poolId(t);
for (const width of ['short', 'long']) {
  const f = new Intl.DateTimeFormat('en-US', { month: width, timeZone: 'UTC' });
  for (let m = 0; m < 12; m++) poolId(f.format(Date.UTC(2025, m, 5)));
}

const lookups = [];
const lookupIndex = new Map();
function lookupId(texts) {
  const ids = texts.map(poolId);
  const key = ids.join(',');
  if (!lookupIndex.has(key)) { lookupIndex.set(key, lookups.length); lookups.push(ids); }
  return lookupIndex.get(key);
}
// The first tables: month numbers, 12-hour numbers, AM/PM.
lookupId(Array.from({ length: 12 }, (_, i) => String(i + 1)));
lookupId(Array.from({ length: 24 }, (_, h) => String(h % 12 === 0 ? 12 : h % 12)));
lookupId(Array.from({ length: 24 }, (_, h) => (h < 12 ? 'AM' : 'PM')));

const utc = (y, mo, d, h = 0, mi = 0, s = 0) => new Date(Date.UTC(y, mo - 1, d, h, mi, s));
function partOf(fmt, date, type) {
  const text = fmt.formatToParts(date).filter((p) => p.type === type).map((p) => p.value).join('');
  return fmt.format(date).includes('\u202f') ? text : text.replace(/\u202f/g, ' ');
}

function dateProgram(locale, options) {
  const fmt = new Intl.DateTimeFormat(locale, { ...options, timeZone: 'UTC' });
  const reference = utc(2025, 1, 5, 15, 4, 5);  // a Sunday
  const program = [];
  // V8's format() writes U+202F (narrow no-break space) as a plain space while formatToParts
  // keeps it; the tables follow format().
  const plainSpaces = !fmt.format(reference).includes('\u202f');
  const parts = fmt.formatToParts(reference).map((p) => (plainSpaces
    ? { ...p, value: p.value.replace(/\u202f/g, ' ') } : p));
  for (const part of parts) {
    switch (part.type) {
      case 'literal':
        program.push(0 | (poolId(part.value) << 4));
        break;
      case 'weekday': {
        // 2024-01-01 is a Monday.
        const names = Array.from({ length: 7 }, (_, i) => partOf(fmt, utc(2024, 1, 1 + i, 12), 'weekday'));
        program.push(1 | (lookupId(names) << 4));
        break;
      }
      case 'month': {
        const names = Array.from({ length: 12 }, (_, i) => partOf(fmt, utc(2025, i + 1, 5, 12), 'month'));
        program.push(2 | (lookupId(names) << 4));
        break;
      }
      case 'year':
        program.push(part.value === '2025' ? 3 : part.value === '25' ? 4 : fail('year', locale, part));
        break;
      case 'day':
        program.push(part.value === '05' ? 6 : part.value === '5' ? 5 : fail('day', locale, part));
        break;
      case 'hour': {
        const hours = Array.from({ length: 24 }, (_, h) => partOf(fmt, utc(2025, 1, 5, h, 4, 5), 'hour'));
        program.push(7 | (lookupId(hours) << 4));
        break;
      }
      case 'dayPeriod': {
        const periods = Array.from({ length: 24 }, (_, h) => partOf(fmt, utc(2025, 1, 5, h, 4, 5), 'dayPeriod'));
        program.push(12 | (lookupId(periods) << 4));
        break;
      }
      case 'minute':
        program.push(part.value === '04' ? 9 : part.value === '4' ? 8 : fail('minute', locale, part));
        break;
      case 'second':
        program.push(part.value === '05' ? 11 : part.value === '5' ? 10 : fail('second', locale, part));
        break;
      default:
        fail('part', locale, part);
    }
  }
  return { fmt, program };
}

function fail(what, locale, part) {
  throw new Error(`unsupported ${what} in ${locale}: ${JSON.stringify(part)}`);
}

function runProgram(program, date) {
  const weekday = (date.getUTCDay() + 6) % 7;
  let out = '';
  for (const op of program) {
    const code = op & 15, arg = op >> 4;
    switch (code) {
      case 0: out += pool[arg]; break;
      case 1: out += pool[lookups[arg][weekday]]; break;
      case 2: out += pool[lookups[arg][date.getUTCMonth()]]; break;
      case 3: out += String(date.getUTCFullYear()); break;
      case 4: out += String(date.getUTCFullYear() % 100).padStart(2, '0'); break;
      case 5: out += String(date.getUTCDate()); break;
      case 6: out += String(date.getUTCDate()).padStart(2, '0'); break;
      case 7: case 12: out += pool[lookups[arg][date.getUTCHours()]]; break;
      case 8: out += String(date.getUTCMinutes()); break;
      case 9: out += String(date.getUTCMinutes()).padStart(2, '0'); break;
      case 10: out += String(date.getUTCSeconds()); break;
      case 11: out += String(date.getUTCSeconds()).padStart(2, '0'); break;
      default: break;
    }
  }
  return out;
}

const samples = [];
for (let m = 1; m <= 12; m++) for (const d of [1, 9, 28]) samples.push(utc(2025, m, d, (m * 5 + d) % 24, m * 4, d));
for (let h = 0; h < 24; h++) samples.push(utc(2007, 3, 11 + (h % 7), h, h % 2 ? 59 : 0, h % 3 ? 7 : 45));
for (const y of [2000, 2009, 2031, 1999]) samples.push(utc(y, 12, 31, 23, 59, 59));

const numberRows = [];
const programs = [];
for (const locale of LOCALES) {
  numberRows.push(NUMBER_STYLES.map(([, options]) => numberStyle(locale, options)));
  const row = [];
  for (const [name, options] of DATE_PRESETS) {
    const { fmt, program } = dateProgram(locale, options);
    for (const sample of samples) {
      const expected = fmt.format(sample);
      const actual = runProgram(program, sample);
      if (expected !== actual) {
        throw new Error(`${locale} ${name} ${sample.toISOString()}: ${JSON.stringify([...expected].map(c=>c.codePointAt(0)))} != ${JSON.stringify([...actual].map(c=>c.codePointAt(0)))}`);
      }
    }
    row.push(program);
  }
  programs.push(row);
}

// ---------------------------------------------------------------------------------------------
// Country names

const NAME_CODES = `AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM
BN BO BQ BR BS BT BV BW BY BZ CA CC CD CF CG CH CI CK CL CM CN CO CR CU CV CW CX CY CZ DE DJ DK DM DO DZ
EC EE EG EH ER ES ET FI FJ FK FM FO FR GA GB-ENG GB-SCT GB-WLS GD GE GF GG GH GI GL GM GN GP GQ GR GS GT
GU GW GY HK HM HN HR HT HU ID IE IL IM IN IO IQ IR IS IT JE JM JO JP KE KG KH KI KM KN KP KR KW KY KZ LA
LB LC LI LK LR LS LT LU LV LY MA MC MD ME MF MG MH MK ML MM MN MO MP MQ MR MS MT MU MV MW MX MY MZ NA NC
NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM PN PR PS PT PW PY QA RE RO RS RU RW SA SB SC SD
SE SG SH SI SJ SK SL SM SN SO SR SS ST SV SX SY SZ TC TD TF TG TH TJ TK TL TM TN TO TR TT TV TW TZ UA UG
UM US UY UZ VA VC VE VG VI VN VU WF WS YE YT ZA ZM ZW`.split(/\s+/);
if (NAME_CODES.length !== 251) throw new Error(`expected 251 codes, got ${NAME_CODES.length}`);

const KEY_EXCEPTIONS = {
  'GB-ENG': 'auth.england', 'GB-SCT': 'auth.scotland', 'GB-WLS': 'auth.wales',
  CZ: 'auth.czechRepublic', TR: 'auth.turkey', KR: 'auth.koreaSouth', KP: 'auth.koreaNorth',
  SZ: 'auth.eswatiniSwaziland', CI: 'auth.coteDIvoire', BQ: 'auth.caribbeanNl',
  AS: 'auth.samoaAmerican', CD: 'auth.congoDemRep', CG: 'auth.congoRep',
  CF: 'auth.centralAfricanRep', AX: 'auth.alandIslands', BL: 'auth.stBarthelemy',
  JE: 'shared.jersey',
};
const HOME_NATIONS = {
  'GB-ENG': { en: 'England', it: 'Inghilterra' },
  'GB-SCT': { en: 'Scotland', it: 'Scozia' },
  'GB-WLS': { en: 'Wales', it: 'Galles' },
};

const englishNames = new Intl.DisplayNames(['en'], { type: 'region' });
const italianNames = new Intl.DisplayNames(['it'], { type: 'region' });
function keyOf(code) {
  if (KEY_EXCEPTIONS[code]) return KEY_EXCEPTIONS[code];
  const words = englishNames.of(code).normalize('NFD').replace(/[\u0300-\u036f]/g, '')
    .replace(/&/g, ' and ').split(/[^A-Za-z0-9]+/).filter(Boolean);
  return 'auth.' + words.map((w, i) => (i === 0 ? w.toLowerCase()
    : w[0].toUpperCase() + w.slice(1).toLowerCase())).join('');
}

const TWO_LETTER = NAME_CODES.filter((c) => c.length === 2);
const NAME_TAGS = LOCALES.filter((l) => l !== 'en-US');
const SHARED_TABLES = { 'nl-BE': 'nl-NL', 'ar-MA-u-ca-gregory-nu-latn': 'ar-OM-u-ca-gregory-nu-latn' };
const nameTables = [];
const nameTableOf = new Map();
for (const tag of NAME_TAGS) {
  if (SHARED_TABLES[tag]) continue;
  const names = new Intl.DisplayNames([tag], { type: 'region', fallback: 'code' });
  nameTableOf.set(tag, nameTables.length);
  nameTables.push(TWO_LETTER.map((code) => {
    const name = names.of(code);
    return name && name !== code ? name : null;
  }));
}
for (const [tag, shared] of Object.entries(SHARED_TABLES)) nameTableOf.set(tag, nameTableOf.get(shared));

// Catalog keys for country names (English and Italian built-in catalogs).
function mergeCatalog(file, entries) {
  const path = join(root, 'assets', 'i18n', file);
  let doc = { catalog: {} };
  try { doc = JSON.parse(readFileSync(path, 'utf8')); } catch { /* new file */ }
  for (const [key, value] of entries) doc.catalog[key] = value;
  const sorted = Object.fromEntries(Object.entries(doc.catalog).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)));
  writeFileSync(path, JSON.stringify({ catalog: sorted }, null, 2) + '\n');
}
const COUNTRY_TABLE_KEYS = [
  ['team.czechia', 'CZ'], ['team.turkiye', 'TR'], ['team.southKorea', 'KR'],
];
const enEntries = [], itEntries = [];
for (const code of NAME_CODES) {
  const key = keyOf(code);
  enEntries.push([key, HOME_NATIONS[code]?.en ?? englishNames.of(code)]);
  itEntries.push([key, HOME_NATIONS[code]?.it ?? italianNames.of(code)]);
}
for (const [key, code] of COUNTRY_TABLE_KEYS) {
  enEntries.push([key, englishNames.of(code)]);
  itEntries.push([key, italianNames.of(code)]);
}
mergeCatalog('en.json', enEntries);
mergeCatalog('it.json', itEntries);

// ---------------------------------------------------------------------------------------------
// Output

const header = '// Generated by tools/i18n/gen_i18n.mjs from Intl (ICU ' + process.versions.icu +
  ', CLDR ' + process.versions.cldr + '). Do not edit.\n';

let formats = header + '#include "app/i18n/format_tables_private.h"\n\nnamespace hf::detail {\n\n';
formats += 'const NumberStyleData kNumberStyles[kFormatLocaleCount][kNumberStyleCount] = {\n';
numberRows.forEach((row, i) => {
  formats += `  {  // ${LOCALES[i]}\n`;
  for (const s of row) {
    formats += `    {${cString(s[0])}, ${cString(s[1])}, ${s[2]}, ${s[3]}, ${s[4]}, ` +
      s.slice(5).map(cString).join(', ') + '},\n';
  }
  formats += '  },\n';
});
formats += '};\n\n';
formats += `const char* const kDatePool[${pool.length}] = {\n`;
for (const text of pool) formats += `    ${cString(text)},\n`;
formats += '};\nconst int kDatePoolSize = ' + pool.length + ';\n\n';
const lookupOffsets = [];
let flat = [];
for (const table of lookups) { lookupOffsets.push(flat.length); flat = flat.concat(table); }
formats += `const std::uint16_t kDateLookupData[${flat.length}] = {${flat.join(', ')}};\n`;
formats += `const std::uint32_t kDateLookupOffsets[${lookupOffsets.length}] = {${lookupOffsets.join(', ')}};\n`;
formats += `const int kDateLookupCount = ${lookups.length};\n\n`;
const programData = [], programOffsets = [];
for (const row of programs) {
  for (const program of row) {
    programOffsets.push(programData.length);
    programData.push(...program);
  }
}
programOffsets.push(programData.length);
formats += `const std::uint32_t kDateProgramData[${programData.length}] = {\n`;
for (let i = 0; i < programData.length; i += 16) formats += '    ' + programData.slice(i, i + 16).join(', ') + ',\n';
formats += '};\n';
formats += `const std::uint32_t kDateProgramOffsets[kFormatLocaleCount * kDatePresetCount + 1] = {\n`;
for (let i = 0; i < programOffsets.length; i += 16) formats += '    ' + programOffsets.slice(i, i + 16).join(', ') + ',\n';
formats += '};\n\n}  // namespace hf::detail\n';
writeFileSync(join(root, 'app', 'i18n', 'generated', 'format_tables.cc'), formats);

let countries = header + '#include "app/utils/country_names_private.h"\n\nnamespace hf::detail {\n\n';
countries += `const char* const kCountryNameCodes[kCountryNameCodeCount] = {\n`;
for (let i = 0; i < TWO_LETTER.length; i += 16) countries += '    ' + TWO_LETTER.slice(i, i + 16).map(cString).join(', ') + ',\n';
countries += '};\n\n';
countries += 'const CountryKeyRow kCountryNameKeys[kCountryNameKeyCount] = {\n';
for (const code of NAME_CODES) countries += `    {${cString(code)}, ${cString(keyOf(code))}},\n`;
countries += '};\n\n';
countries += 'const LocaleNameTableRow kLocalizedNameTables[kLocalizedNameTagCount] = {\n';
for (const tag of NAME_TAGS) countries += `    {${cString(tag)}, ${nameTableOf.get(tag)}},\n`;
countries += '};\n\n';
countries += 'const char* const kLocalizedNames[kLocalizedNameTableCount][kCountryNameCodeCount] = {\n';
nameTables.forEach((table) => {
  countries += '  {\n';
  for (const name of table) countries += `      ${name === null ? 'nullptr' : cString(name)},\n`;
  countries += '  },\n';
});
countries += '};\n\n}  // namespace hf::detail\n';
writeFileSync(join(root, 'app', 'utils', 'generated', 'country_names.cc'), countries);

console.log(`locales ${LOCALES.length}, presets ${DATE_PRESETS.length}, pool ${pool.length}, ` +
  `lookups ${lookups.length}, program ops ${programData.length}, name tables ${nameTables.length}`);
