// The page in a real browser (the installed Chromium, driven by playwright-core) against the
// headless program given the same input: the canvas holds the very pixels of the headless
// shots, for keys and for the mouse; a TIFF added through the page's file input is listed by
// the file selector and loads; a saved image downloads as the file the headless program writes;
// limits written in one page load are read in the next; the exit screen is the program's; a
// photo comes in as zu --import makes it; Chromium's fake camera gives live frames through the
// camera command, and without it the missing driver is told once; a browser without
// WebAssembly is told so; in a small tab the picture loses no rows, and the guide and the files
// panel sit beside it. Prints the page's figures (time to
// the main menu, bytes loaded, time from a key to the screen it changed) for the record; they
// are not checked.
//
//   node --test tests/web/page_test.mjs
// finds the page in out/web (ZU_WEB_PAGE), the headless program in build/normal (ZU_BUILD_DIR),
// playwright-core in build/web-node (ZU_WEB_NODE) and Chromium on PATH (ZU_CHROMIUM).
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { servePage } from '../../scripts/lib/serve_page.mjs';
import { encodeRgbPng, readPalettePng } from './png.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
const zu = join(process.env.ZU_BUILD_DIR ?? join(root, 'build/normal'), 'zu');
const pageFolder = process.env.ZU_WEB_PAGE ?? join(root, 'out/web');
const nodeFolder = process.env.ZU_WEB_NODE ?? join(root, 'build/web-node');
const { chromium } = createRequire(join(nodeFolder, 'package.json'))('playwright-core');
const image = join(root, 'assets/spots.tif');

const kShotPatienceMs = 5000;  // how long the canvas may take to show what a shot shows
// Each key is given once the program has taken the one before and waits again, as the headless
// script gives them; a program that keeps a key back is given the next after this long.
const kKeyPatienceMs = 1000;

// A session is one list of steps, written out as a headless script and played into the page.
const key = (name) => ({ key: name });
const type = (text) => ({ type: text });
const motion = (dx, dy) => ({ motion: [dx, dy] });
const click = (button) => ({ click: button });
const shot = (name) => ({ shot: name });
const pageKeyNames = {
  Enter: 'Enter', Esc: 'Escape', Up: 'ArrowUp', Down: 'ArrowDown', Home: 'Home', End: 'End',
  Right: 'ArrowRight', F1: 'F1', Backspace: 'Backspace',
};

const openLimits = [key('End'), key('Enter'), key('Down'), key('Down'), key('Down'), key('Down'),
                    key('Enter')];
// A menu move, help, the file selector with the added image, loading it, the working window,
// a binarization, saving the window under a name typed in Cyrillic, and limits changed and
// written to zu.prx.
const firstLoad = [
  shot('menu'), key('Down'), key('F1'), shot('help'), key('Esc'),
  key('Up'), key('Enter'), shot('selector'), key('Enter'), shot('loaded'),
  key('Down'), key('Down'), key('Down'), key('Enter'), type('3'), key('Enter'), shot('window'),
  key('Down'), key('Enter'), shot('binarizing'), key('Enter'), shot('binarized'),
  key('Up'), key('Up'), key('Up'), key('Enter'), type('снимок'), shot('naming'), key('Enter'),
  shot('saved'),
  ...openLimits, shot('limits'), key('Backspace'), type('7'), key('Enter'), shot('limits-written'),
];
// The next page load: the limits as the first one wrote them.
const secondLoad = [...openLimits, shot('limits-read')];

function scriptLine(step) {
  if (step.key) return `key ${step.key}`;
  if (step.type) return `type ${step.type}`;
  if (step.motion) return `mouse ${step.motion[0]} ${step.motion[1]}`;
  if (step.click) return `click ${step.click}`;
  return `shot ${step.shot}.png`;
}

function scriptOf(steps) {
  return steps.map(scriptLine).join('\n') + '\n';
}

// Runs the headless program on `steps` in `folder`; the run ends when the script is used up,
// or when the program leaves (`leaves`). It runs as the page runs the program: a station
// without a network role ("/NN"). Returns what it printed.
function runHeadless(folder, steps, { environment = {}, leaves = false } = {}) {
  writeFileSync(join(folder, 'session.zus'), scriptOf(steps));
  const run = spawnSync(zu, ['--headless', '--script', 'session.zus', '/NN'], {
    cwd: folder, timeout: 60000, encoding: 'utf8', env: { ...process.env, ...environment },
  });
  assert.equal(run.status, leaves ? 0 : 3, `the headless run ended otherwise: ${run.stderr}`);
  return run.stdout;
}

function shotOf(folder, name) {
  const { width, height, rgba } = readPalettePng(join(folder, `${name}.png`));
  assert.deepEqual([width, height], [640, 480]);
  return rgba;
}

// The rows in which two pictures differ, first and last; null when they are the same.
function rowsDiffering(a, b) {
  let first = null, last = null;
  for (let i = 0; i < a.length; i += 4) {
    if (a.readUInt32BE(i) === b.readUInt32BE(i)) continue;
    const row = Math.floor(i / 4 / 640);
    first ??= row;
    last = row;
  }
  return first === null ? null : [first, last];
}

function findChromium() {
  if (process.env.ZU_CHROMIUM) return process.env.ZU_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'],
                      { encoding: 'utf8' }).trim();
}

let server, browser, url, folder;
let keepFolder = false;  // a failure keeps the pictures

function launchChromium(extraArgs = []) {
  return chromium.launch({
    executablePath: findChromium(),
    // The sandbox stays on, but for root, whom Chromium refuses it to.
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', ...extraArgs],
    timeout: 30000,
  });
}

before(async () => {
  server = await servePage(pageFolder);
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await launchChromium();
  folder = mkdtempSync(join(tmpdir(), 'zu-web-'));
});

after(async () => {
  await browser?.close();
  server?.close();
  if (folder && !keepFolder) rmSync(folder, { recursive: true, force: true });
});

async function openPage(context) {
  const page = await context.newPage();
  page.setDefaultTimeout(20000);
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(url);
  await page.waitForFunction(() => window.zuPage?.menuShownAt != null || window.zuPage?.failed)
    .catch(async (error) => {
      const seen = await page.evaluate(() => JSON.stringify(window.zuPage));
      throw new Error(`the page did not show the main menu; it saw ${seen}`, { cause: error });
    });
  assert.equal(await page.evaluate(() => window.zuPage.failed), null);
  assert.deepEqual(problems, []);
  return page;
}

// The number of canvas pixels that differ from `rgba`, outside the rows `ignored` ([first,
// last] or null), once they agree or the patience is used up.
async function canvasDifferences(page, rgba, ignored) {
  await page.evaluate((base64) => {
    window.zuExpected = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  }, rgba.toString('base64'));
  const deadline = Date.now() + kShotPatienceMs;
  for (;;) {
    const count = await page.evaluate((rows) => {
      const shown = document.getElementById('screen').getContext('2d')
        .getImageData(0, 0, 640, 480).data;
      let differing = 0;
      for (let i = 0; i < shown.length; i += 4) {
        const row = Math.floor(i / 4 / 640);
        if (rows && row >= rows[0] && row <= rows[1]) continue;
        if (shown[i] !== window.zuExpected[i] || shown[i + 1] !== window.zuExpected[i + 1] ||
            shown[i + 2] !== window.zuExpected[i + 2]) ++differing;
      }
      return differing;
    }, ignored);
    if (count === 0 || Date.now() > deadline) return count;
    await page.waitForTimeout(50);
  }
}

// Plays `steps` into the page; at each shot the canvas must show the headless run's picture.
// Where the page's pointer is (the page moves it; the program sees the motion).
const pointer = { x: 640, y: 360 };

async function inputTaken(page) {
  await page.waitForFunction(() => window.Module.zuInputTaken(), null,
                             { timeout: kKeyPatienceMs }).catch(() => {});
}

// One step of input, as a user gives it to the page.
async function give(page, step) {
  if (step.motion) {
    pointer.x += step.motion[0];
    pointer.y += step.motion[1];
    await page.mouse.move(pointer.x, pointer.y, { steps: 3 });
  } else if (step.click === 'both') {
    await page.mouse.down({ button: 'left' });
    await page.mouse.down({ button: 'right' });
    await page.mouse.up({ button: 'left' });
    await page.mouse.up({ button: 'right' });
  } else if (step.click) {
    await page.mouse.click(pointer.x, pointer.y, { button: step.click });
  } else {
    for (const name of step.key ? [pageKeyNames[step.key]] : [...step.type]) {
      await press(page, name);
      await inputTaken(page);
    }
  }
  await inputTaken(page);
}

// A key by its name, or a character typed in the keyboard's layout: for one that the US layout
// lacks (Cyrillic, say), the key event a Russian layout gives, which Playwright does not make.
async function press(page, name) {
  if (name.length > 1 || name.charCodeAt(0) < 128) {
    await page.keyboard.press(name);
    return;
  }
  const session = await page.context().newCDPSession(page);
  await session.send('Input.dispatchKeyEvent', { type: 'keyDown', key: name, text: name });
  await session.send('Input.dispatchKeyEvent', { type: 'keyUp', key: name });
  await session.detach();
}

// A click into the picture gives the program the mouse; the click itself is not the program's.
async function takePointer(page) {
  await page.mouse.click(pointer.x, pointer.y);
  await page.waitForFunction(() => document.pointerLockElement?.id === 'screen');
}

async function play(page, steps, ignoredRows = {}) {
  for (const step of steps) {
    if (!step.shot) {
      await give(page, step);
      continue;
    }
    const differing = await canvasDifferences(page, shotOf(folder, step.shot),
                                              ignoredRows[step.shot] ?? null);
    if (differing === 0) continue;
    const kept = join(folder, `${step.shot}-page.png`);
    const picture = await page.evaluate(() => document.getElementById('screen').toDataURL());
    writeFileSync(kept, Buffer.from(picture.split(',')[1], 'base64'));
    keepFolder = true;
    assert.fail(`the canvas differs from the headless shot "${step.shot}" in ${differing} ` +
                `pixels; the page showed ${kept}`);
  }
}

test('the page shows what the headless program shows for the same keys, and keeps its files',
     async () => {
  copyFileSync(image, join(folder, 'spots.tif'));
  runHeadless(folder, firstLoad);
  const savedByHeadless = readFileSync(join(folder, 'снимок.tif'));
  runHeadless(folder, secondLoad);
  assert.notEqual(rowsDiffering(shotOf(folder, 'limits'), shotOf(folder, 'limits-read')), null,
                  'the limits read back look like the built-in ones');

  // The file selector names its folder in its title: the page's is not the headless run's.
  // That line is the character cell around the rows where two headless runs in folders of
  // other names differ.
  const elsewhere = mkdtempSync(join(tmpdir(), 'zu-web-elsewhere-'));
  copyFileSync(image, join(elsewhere, 'spots.tif'));
  const selectorShown = firstLoad.findIndex((step) => step.shot === 'selector') + 1;
  const toSelector = firstLoad.slice(0, selectorShown);
  runHeadless(elsewhere, toSelector);
  const named = rowsDiffering(shotOf(folder, 'selector'), shotOf(elsewhere, 'selector'));
  rmSync(elsewhere, { recursive: true, force: true });
  assert.ok(named && named[1] - named[0] < 8, 'the folder is named on one line');
  const folderLine = [named[1] - 7, named[0] + 7];

  const context = await browser.newContext({ acceptDownloads: true });
  let figures;
  try {
    const page = await openPage(context);
    await page.setInputFiles('#add-files', image);
    await page.waitForFunction(() => window.Module.zuListFiles().includes('spots.tif'));
    // Adding the image opened the files panel, which would take the session's Esc.
    assert.ok(await page.isVisible('#files'));
    await page.click('#close-files');
    await play(page, firstLoad, { selector: folderLine });

    // The saved image appears in the panel.
    await page.click('#show-files');
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.click('#file-list li:has-text("снимок.tif") a'),
    ]);
    assert.equal(download.suggestedFilename(), 'снимок.tif');
    assert.deepEqual(readFileSync(await download.path()), savedByHeadless);

    figures = await page.evaluate(() => window.zuPage);
    await page.evaluate(() => window.Module.zuSaveFiles());
    await page.reload();
    await page.waitForFunction(() => window.zuPage?.menuShownAt != null);
    await play(page, secondLoad);
  } finally {
    await context.close();
  }

  const delays = figures.presentDelays.slice().sort((a, b) => a - b);
  console.log(`figures: main menu ${figures.menuShownAt.toFixed(0)} ms after navigation; ` +
              `${figures.downloadBytes} bytes of program and data loaded; a key to the screen ` +
              `it changed: median ${delays[delays.length >> 1].toFixed(1)} ms, ` +
              `longest ${delays[delays.length - 1].toFixed(1)} ms over ${delays.length} changes`);
});

test('the mouse: taken by a click, its motion, buttons and leaving as in the headless program',
     async () => {
  // Motion down the menu and the middle button's help; in "Окно" motion moves the frame, the
  // left button accepts it, both buttons step back out; the right button as Esc: the exit
  // question, "Да", and the exit screen. Mouse input after a key waits for a shot: the headless
  // script would give it while the menu's button still springs back, before "Окно" reads it.
  const session = [
    shot('mouse-start'), motion(0, 40), shot('mouse-moved'), click('middle'), shot('mouse-help'),
    key('Esc'), key('Home'), key('Down'), key('Down'), key('Down'), key('Enter'),
    shot('mouse-framing'), motion(24, 16), shot('mouse-frame'), click('left'), shot('mouse-zoomed'),
    key('Enter'), shot('mouse-candidate'), click('both'), shot('mouse-stepped-out'), key('Esc'),
    click('right'), shot('mouse-leaving'), key('Enter'),
  ];
  const exitScreen = runHeadless(folder, session, { leaves: true });
  const context = await browser.newContext();
  try {
    const page = await openPage(context);
    await takePointer(page);
    await play(page, session);
    await page.waitForFunction(() => window.zuPage.ended !== null);
    assert.equal(await page.evaluate(() => window.zuPage.ended), 0);
    // The program's exit screen, but for the row that names the edition.
    const edition = (row) => row.includes('Версия для');
    const shown = (await page.textContent('#console')).split('\n');
    const headless = exitScreen.split('\n');
    assert.deepEqual(shown.filter((row) => !edition(row)), headless.filter((row) => !edition(row)));
    const named = shown.find(edition) ?? '';
    assert.match(named, /Версия для браузера/);
    assert.doesNotMatch(named, /SDL2/);
    assert.ok(await page.isVisible('#start-again'));
  } finally {
    await context.close();
  }
});

test('a photo added to the page is made into the file zu --import makes of it, a TIFF dropped ' +
     'onto it goes in as it is', async () => {
  // Colours of every kind, small enough to keep its size (the browser's shrinking is its own).
  const width = 96, height = 64, rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i)
    rgb.set([(i * 7) & 255, (i * 13 + (i >> 5)) & 255, (i * 29) & 255], i * 3);
  const photo = join(folder, 'colours.png');
  writeFileSync(photo, encodeRgbPng(width, height, rgb));
  const imported = spawnSync(zu, ['--import', photo, join(folder, 'imported.tif')],
                             { timeout: 60000, encoding: 'utf8' });
  assert.equal(imported.status, 0, imported.stderr);

  const context = await browser.newContext();
  try {
    const page = await openPage(context);
    await page.setInputFiles('#add-files', photo);
    await page.waitForFunction(() => document.getElementById('added').textContent !== '');
    assert.equal(await page.textContent('#added'), 'colours.png added as colours.tif');
    const added = await page.evaluate(() => Array.from(window.Module.zuReadFile('colours.tif')));
    assert.deepEqual(Buffer.from(added), readFileSync(join(folder, 'imported.tif')));

    await page.evaluate((base64) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))],
                                  'dropped.tif'));
      window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, cancelable: true }));
    }, readFileSync(image).toString('base64'));
    await page.waitForFunction(() => window.Module.zuListFiles().includes('dropped.tif'));
    const dropped = await page.evaluate(() => Array.from(window.Module.zuReadFile('dropped.tif')));
    assert.deepEqual(Buffer.from(dropped), readFileSync(image));
  } finally {
    await context.close();
  }
});

test('a page has no network role: without a camera the camera command says there is no driver',
     async () => {
  // Once, as the headless program says it on a station without a camera or a network role;
  // one key closes it and the menu waits again.
  const session = [key('Down'), key('Down'), key('Enter'), shot('no-driver'), key('Esc'),
                   shot('no-driver-closed'), key('Enter'), shot('no-driver-again')];
  runHeadless(folder, session, { environment: { ZU_CAMERA: '' } });
  assert.equal(rowsDiffering(shotOf(folder, 'no-driver'), shotOf(folder, 'no-driver-again')),
               null, 'the command says the same each time');
  assert.notEqual(rowsDiffering(shotOf(folder, 'no-driver'), shotOf(folder, 'no-driver-closed')),
                  null, 'one key closes the message');
  const context = await browser.newContext();
  try {
    await play(await openPage(context), session);
  } finally {
    await context.close();
  }
});

test('a browser without WebAssembly is told so', async () => {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.addInitScript(() => { delete window.WebAssembly; });
    await page.goto(url);
    await page.waitForSelector('#problem:not([hidden])');
    assert.match(await page.textContent('#problem'), /cannot run zu: it lacks WebAssembly/);
  } finally {
    await context.close();
  }
});

// The grey levels of the picture area (the left 480 columns) as the canvas shows them.
function pictureArea(page) {
  return page.evaluate(() => {
    const shown = document.getElementById('screen').getContext('2d')
      .getImageData(0, 0, 480, 480).data;
    return Array.from({ length: 480 * 480 }, (_, i) => shown[i * 4]);
  });
}

test('the browser\'s camera is the frame grabber: a fake camera gives live frames', async () => {
  // A station with a camera is not asked whether it serves it to a network the page has not.
  const question = [shot('camera-start')];
  runHeadless(folder, question, { environment: { ZU_CAMERA: 'videotestsrc' } });
  const cameraBrowser = await launchChromium(['--use-fake-device-for-media-stream',
                                              '--use-fake-ui-for-media-stream']);
  try {
    const page = await openPage(await cameraBrowser.newContext());
    assert.equal(await page.evaluate(() => window.Module.zuCameraPresent()), true);
    await play(page, question);
    // "Камера": the live view until a key.
    await play(page, [key('Down'), key('Down'), key('Enter')]);
    await page.waitForTimeout(500);
    const first = await pictureArea(page);
    await page.waitForTimeout(500);
    const later = await pictureArea(page);
    assert.ok(new Set(first).size > 8, 'the picture area shows a picture');
    assert.ok(first.some((level, i) => level !== later[i]), 'the picture goes on changing');
    await play(page, [key('Esc')]);
    const ended = await pictureArea(page);
    await page.waitForTimeout(500);
    assert.deepEqual(await pictureArea(page), ended, 'a key ends the live view');
  } finally {
    await cameraBrowser.close();
  }
});

// The page's own parts, in a small tab: the picture shown without losing rows, the guide, and
// the working folder beside the picture, which deletes files for good.
test('in a small tab the letters keep their rows; the guide and the files sit beside the picture',
     async () => {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  try {
    const page = await openPage(context);
    const canvas = () => page.evaluate(() => {
      const screen = document.getElementById('screen');
      const box = screen.getBoundingClientRect();
      return { width: box.width, height: box.height, right: box.right, top: box.top,
               rendering: getComputedStyle(screen).imageRendering };
    });
    const guideOpen = () => page.evaluate(() => document.getElementById('guide').open);
    // So narrow a tab starts with the guide folded, the picture at its own size.
    assert.equal(await guideOpen(), false);
    const folded = await canvas();
    assert.ok(folded.width >= 640, `a ${folded.width} x ${folded.height} canvas`);

    assert.match(await page.textContent('#guide'), /F1 explains the highlighted item/);
    assert.match(await page.textContent('#guide'), /Бинаризация/);
    await page.click('#guide summary');
    // The page fits the picture again once the guide has opened (its toggle event).
    await page.waitForFunction((width) =>
      document.getElementById('screen').getBoundingClientRect().width < width, folded.width)
      .catch(() => assert.fail('the open guide takes no room from the picture'));
    const small = await canvas();
    assert.ok(small.width >= 640 || small.rendering === 'auto',
              `a ${small.width} x ${small.height} canvas drawn ${small.rendering}`);
    await page.reload();
    await page.waitForFunction(() => window.zuPage?.menuShownAt != null);
    assert.equal(await guideOpen(), true, 'the guide stays open over a reload');
    await page.click('#guide summary');
    await page.reload();
    await page.waitForFunction(() => window.zuPage?.menuShownAt != null);
    assert.equal(await guideOpen(), false, 'the guide stays folded over a reload');

    await page.setInputFiles('#add-files', image);
    await page.waitForSelector('#file-list li:has-text("spots.tif")');
    const panel = await page.evaluate(() => {
      const box = document.getElementById('files').getBoundingClientRect();
      return { left: box.left, bottom: box.bottom };
    });
    const beside = await canvas();
    assert.ok(panel.left >= beside.right, 'the files panel covers no part of the picture');
    assert.match(await page.textContent('#file-list li:has-text("spots.tif")'), /\d+(\.\d)? KB/);
    const picture = () => page.evaluate(() => document.getElementById('screen').toDataURL());
    const menu = await picture();
    await page.keyboard.press('Escape');
    assert.equal(await page.isVisible('#files'), false, 'Esc closes the files panel');
    await page.waitForTimeout(500);
    assert.equal(await picture(), menu, 'the program does not take that Esc (no exit question)');
    await page.click('#show-files');
    page.once('dialog', (dialog) => dialog.accept());
    await page.click('#file-list li:has-text("spots.tif") a.delete');
    await page.waitForFunction(() => !window.Module.zuListFiles().includes('spots.tif'));
    await page.reload();
    await page.waitForFunction(() => window.zuPage?.menuShownAt != null);
    assert.equal(await page.evaluate(() => window.Module.zuListFiles().includes('spots.tif')),
                 false, 'a deleted file is gone after a reload');
  } finally {
    await context.close();
  }
});
