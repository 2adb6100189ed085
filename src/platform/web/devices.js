// The machine's devices in a page: keyboard events as console keys, the pointer captured with
// pointer lock as the mouse, and Web Audio as the speaker. Part of the program's script
// (emcc --pre-js); the page hands over its canvas with Module.zuAttachDevices and draws the
// screen the program presents on it (Module.zuShowScreen).

// What the program's key translation asks the page to do, and the modifier bits it takes
// (KeyAction and kCtrlHeld … in keymap.h).
var zuKeyAction = { none: 0, bytes: 1, fullScreen: 2, mouseGrab: 3 };
var zuModifier = { ctrl: 1, alt: 2, numLock: 4 };
// The speaker's loudness, and the shortest a tone sounds: the program switches tones within
// microseconds, which no sound card reproduces, so each one lasts at least half a millisecond.
var zuSpeakerGain = 0.18;
var zuShortestTone = 0.0005;

var zuDevices = {
  canvas: null,
  audio: null,  // { context, oscillator, gain, nextChangeAt } once a gesture allowed sound
  motionRest: { x: 0, y: 0 },  // fractions of a mickey not yet given
  lastInputAt: 0,
};

// Input arrived: a program waiting for it resumes now rather than at the end of its wait.
function zuInputArrived() {
  zuDevices.lastInputAt = performance.now();
  ++Module.zuInputsGiven;
  if (Module.zuWake) Module.zuWake();
}

function zuWithStrings(strings, call) {
  var top = stackSave();
  try {
    var pointers = strings.map(function (s) {
      var size = lengthBytesUTF8(s) + 1;
      var at = stackAlloc(size);
      stringToUTF8(s, at, size);
      return at;
    });
    return call.apply(null, pointers);
  } finally {
    stackRestore(top);
  }
}

function zuModifiers(event) {
  return (event.ctrlKey ? zuModifier.ctrl : 0) | (event.altKey ? zuModifier.alt : 0) |
    (event.getModifierState && event.getModifierState('NumLock') ? zuModifier.numLock : 0);
}

// Browsers let sound start only from a user's gesture; the first key or click opens it.
function zuOpenAudio() {
  if (zuDevices.audio) {
    if (zuDevices.audio.context.state === 'suspended') zuDevices.audio.context.resume();
    return;
  }
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  var context = new Context();
  var oscillator = context.createOscillator();
  var gain = context.createGain();
  oscillator.type = 'square';
  gain.gain.value = 0;
  oscillator.connect(gain);
  gain.connect(context.destination);
  oscillator.start();
  zuDevices.audio = { context: context, oscillator: oscillator, gain: gain, nextChangeAt: 0 };
}

Module.zuTone = function (hz) {
  var audio = zuDevices.audio;
  if (!audio) return;
  var at = Math.max(audio.context.currentTime, audio.nextChangeAt);
  if (hz > 0) {
    audio.oscillator.frequency.setValueAtTime(hz, at);
    audio.gain.gain.setValueAtTime(zuSpeakerGain, at);
    audio.nextChangeAt = at + zuShortestTone;
  } else {
    audio.gain.gain.setValueAtTime(0, at);
  }
};

function zuPointerLocked() {
  return document.pointerLockElement === zuDevices.canvas;
}

function zuSetButtons(bits) {
  if (!Module.zuAcceptsInput()) return;
  Module._zu_web_mouse_buttons(bits & 7);
  zuInputArrived();
}

function zuToggleMouseGrab() {
  if (zuPointerLocked()) document.exitPointerLock();
  else zuDevices.canvas.requestPointerLock();
}

function zuOnKeyDown(event) {
  if (!Module.zuAcceptsInput() || event.isComposing) return;
  zuOpenAudio();
  var action = zuWithStrings([event.code, event.key], function (code, key) {
    return Module._zu_web_key(code, key, zuModifiers(event));
  });
  if (action === zuKeyAction.none) return;
  event.preventDefault();
  if (action === zuKeyAction.bytes) zuInputArrived();
  else if (action === zuKeyAction.fullScreen && !event.repeat) Module.zuToggleFullScreen();
  else if (action === zuKeyAction.mouseGrab && !event.repeat) zuToggleMouseGrab();
}

// The driver's button bits are the ones the page reports: 1 left, 2 right, 4 middle. A click
// that takes the pointer is not the program's.
function zuOnMouseButton(event) {
  if (!Module.zuAcceptsInput()) return;
  event.preventDefault();
  zuOpenAudio();
  if (zuPointerLocked()) zuSetButtons(event.buttons);
  else if (event.type === 'mousedown') zuDevices.canvas.requestPointerLock();
}

function zuOnMouseMove(event) {
  if (!zuPointerLocked()) return;
  var rest = zuDevices.motionRest;
  rest.x += event.movementX;
  rest.y += event.movementY;
  var dx = Math.trunc(rest.x), dy = Math.trunc(rest.y);
  if (dx === 0 && dy === 0) return;
  rest.x -= dx;
  rest.y -= dy;
  Module._zu_web_mouse_motion(dx, dy);
  zuInputArrived();
}

// A pointer let go (Esc, another window) would otherwise leave its buttons pressed.
function zuOnPointerLockChange() {
  if (!zuPointerLocked()) zuSetButtons(0);
  if (Module.zuPointerLockChanged) Module.zuPointerLockChanged(zuPointerLocked());
}

// The screen is shown at most once an animation frame, when it changed; frames come only while
// the program has given the page the processor, that is at a poll point.
function zuAnimationFrame() {
  if (Module.zuAcceptsInput()) Module._zu_web_animation_frame();
  requestAnimationFrame(zuAnimationFrame);
}

Module.zuAttachDevices = function (canvas) {
  zuDevices.canvas = canvas;
  requestAnimationFrame(zuAnimationFrame);
  window.addEventListener('keydown', zuOnKeyDown);
  canvas.addEventListener('mousedown', zuOnMouseButton);
  canvas.addEventListener('mouseup', zuOnMouseButton);
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  canvas.addEventListener('auxclick', function (event) { event.preventDefault(); });
  document.addEventListener('mousemove', zuOnMouseMove);
  document.addEventListener('pointerlockchange', zuOnPointerLockChange);
  window.addEventListener('blur', function () { zuSetButtons(0); });
};

Module.zuLastInputAt = function () { return zuDevices.lastInputAt; };
// Input events given, and how many of them the program had when it last waited for input with
// every key taken (page_calls.js).
Module.zuInputsGiven = 0;
Module.zuInputsTaken = 0;
Module.zuInputTaken = function () { return Module.zuInputsTaken === Module.zuInputsGiven; };
