// The page around the program: loads it with a progress bar, shows its screen scaled to the tab
// (4:3 kept, full screen on request), its text console once it leaves, a guide that can be
// folded away, and its working folder, to which images can be added and from which any file
// can be downloaded or deleted.
(function () {
  'use strict';

  var $ = function (id) { return document.getElementById(id); };
  var canvas = $('screen');
  var screen2d = canvas.getContext && canvas.getContext('2d');
  var image = screen2d ? screen2d.createImageData(640, 480) : null;

  // What the page has seen of the program; tests and figures read it as window.zuPage.
  var page = {
    graphics: false,
    ended: null,            // the exit status once the program has ended
    failed: null,           // what the page said when zu could not load or run
    menuShownAt: null,      // ms from navigation to the first screen with the main menu up
    readyAt: null,
    downloadBytes: 0,
    presentDelays: [],      // ms from an input event to the screen it changed
    presented: 0,
  };
  window.zuPage = page;

  function show(id, visible) { $(id).hidden = !visible; }

  function fail(text) {
    page.failed = text;
    $('problem').textContent = text;
    show('problem', true);
    show('loading', false);
  }

  // What the page cannot do without. Storage is not among them: without it the working
  // folder lasts for the page load only, and the files panel says so.
  function missing() {
    var lacks = [];
    if (typeof WebAssembly !== 'object') lacks.push('WebAssembly');
    if (!screen2d) lacks.push('a 2D canvas');
    if (typeof fetch !== 'function' || typeof ReadableStream !== 'function')
      lacks.push('streaming fetch');
    if (typeof MessageChannel !== 'function') lacks.push('MessageChannel');
    return lacks;
  }

  // At the screen's size and above, pixels stay sharp; below it, nearest pixels would drop
  // whole rows of the letters, so the picture is scaled smoothly.
  function fitScreen() {
    var area = $('stage').getBoundingClientRect();
    var width = Math.floor(Math.min(area.width, area.height * 4 / 3));
    canvas.style.width = width + 'px';
    canvas.style.height = Math.floor(width * 3 / 4) + 'px';
    canvas.classList.toggle('smooth', width < canvas.width);
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    var stage = $('stage');
    if (!stage.requestFullscreen) return;
    stage.requestFullscreen().then(function () {
      // In full screen Esc can reach the program: holding it leaves full screen instead.
      if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']);
    }, function () {});
  }

  function describePointer(locked) {
    $('hint').textContent = locked
      ? 'The program has the mouse: Esc or Ctrl+F10 gives the pointer back.'
      : 'Click the picture to give it the mouse.';
  }

  // Loads `url`, counting its bytes into the progress bar.
  function fetchCounted(url, progress) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      var total = Number(response.headers.get('Content-Length')) || 0;
      progress.total += total;
      var reader = response.body.getReader();
      var chunks = [], size = 0;
      var pump = function () {
        return reader.read().then(function (step) {
          if (step.done) return;
          chunks.push(step.value);
          size += step.value.length;
          progress.add(step.value.length);
          return pump();
        });
      };
      return pump().then(function () {
        var bytes = new Uint8Array(size), at = 0;
        chunks.forEach(function (chunk) { bytes.set(chunk, at); at += chunk.length; });
        return bytes.buffer;
      });
    });
  }

  function makeProgress() {
    var progress = { total: 0, done: 0 };
    // A server that compresses on the way gives the compressed length: the bar then counts up
    // to what has come.
    progress.add = function (count) {
      progress.done += count;
      progress.total = Math.max(progress.total, progress.done);
      page.downloadBytes = progress.done;
      $('progress').value = progress.total ? progress.done / progress.total : 0;
      $('loaded').textContent = (progress.done / 1048576).toFixed(1) + ' of ' +
        (progress.total / 1048576).toFixed(1) + ' MB';
    };
    return progress;
  }

  function loadScript(url) {
    return new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = url;
      script.onload = resolve;
      script.onerror = function () { reject(new Error(url + ' could not be loaded')); };
      document.body.appendChild(script);
    });
  }

  // The text console as a terminal shows it: the program gives its text attributes as ANSI
  // colours (0 reset, 30–37 and 90–97 foreground, 40–47 background).
  var ansiColours = ['#000', '#a00', '#0a0', '#a50', '#00a', '#a0a', '#0aa', '#aaa'];
  var brightColours = ['#555', '#f55', '#5f5', '#ff5', '#55f', '#f5f', '#5ff', '#fff'];
  var textStyle = { color: '', background: '' };

  function setTextStyle(codes) {
    codes.split(';').forEach(function (text) {
      var code = Number(text);
      if (code === 0) textStyle = { color: '', background: '' };
      else if (code >= 30 && code <= 37) textStyle.color = ansiColours[code - 30];
      else if (code >= 90 && code <= 97) textStyle.color = brightColours[code - 90];
      else if (code >= 40 && code <= 47) textStyle.background = ansiColours[code - 40];
    });
  }

  function printed(line) {
    var console_ = $('console');
    line.split(/\x1b\[([0-9;]*)m/).forEach(function (part, i) {
      if (i % 2 === 1) {
        setTextStyle(part);
        return;
      }
      if (part === '') return;
      var span = document.createElement('span');
      span.textContent = part;
      span.style.color = textStyle.color;
      span.style.background = textStyle.background;
      console_.appendChild(span);
    });
    console_.appendChild(document.createTextNode('\n'));
  }

  // What the program says on its error output goes to the browser's console, and onto the
  // page when the program could not run.
  var complaints = [];

  function programEnded(status) {
    page.ended = status;
    page.graphics = false;
    if (status !== 0 && complaints.length) fail(complaints.join('\n'));
    show('text-screen', true);
    if (window.Module.zuSaveFiles) window.Module.zuSaveFiles();
    if (document.pointerLockElement) document.exitPointerLock();
  }

  function start(wasm, data) {
    window.Module = {
      canvas: canvas,
      // A page has no IPX network (a browser cannot send UDP): the station has no network role,
      // so the program neither asks for one nor looks for a camera station.
      arguments: ['/NN'],
      wasmBinary: wasm,
      getPreloadedPackage: function () { return data; },
      print: printed,
      printErr: function (text) {
        complaints.push(text);
        console.warn(text);
      },
      onAbort: function (what) { fail('zu stopped: ' + what); },
      zuAcceptsInput: function () { return page.graphics; },
      zuShowScreen: function (pixels) {
        image.data.set(pixels);
        screen2d.putImageData(image, 0, 0);
        var now = performance.now();
        var input = window.Module.zuLastInputAt();
        if (input > page.lastPresentAt) page.presentDelays.push(now - input);
        page.lastPresentAt = now;
        page.presented++;
        if (page.readyAt !== null && page.menuShownAt === null) page.menuShownAt = now;
      },
      // Out of graphics mode the screen is the text console, as on the old machine.
      zuGraphicsMode: function (on) {
        page.graphics = on;
        canvas.style.visibility = on ? '' : 'hidden';
        show('text-screen', !on);
      },
      // The canvas shows the main menu now, unless the program has drawn nothing yet.
      zuProgramReady: function () {
        page.readyAt = performance.now();
        if (page.presented > 0) page.menuShownAt = page.readyAt;
        show('loading', false);
      },
      zuProgramEnded: programEnded,
      zuAskingForCamera: function (asking) {
        $('loaded').textContent = asking
          ? 'zu asks to use the camera as its frame grabber: allow it for the camera command, ' +
            'or block it to work without a camera.'
          : '';
      },
      // The folder was written back: files the program wrote show in an open panel.
      zuFolderSaved: function () {
        if (!$('files').hidden) listFiles();
      },
      zuToggleFullScreen: toggleFullScreen,
      zuPointerLockChanged: describePointer,
    };
    page.lastPresentAt = 0;
    return loadScript('zu.js').then(function () {
      window.Module.zuAttachDevices(canvas);
    });
  }

  var listed = null;  // the names the panel shows

  function listFiles() {
    var Module = window.Module, list = $('file-list');
    var error = Module.zuStorageError && Module.zuStorageError();
    $('storage-note').textContent = error
      ? 'This browser keeps no files for this page: they are lost when it is closed or reloaded.'
      : '';
    if (!Module.zuListFiles) return;
    var names = Module.zuListFiles();
    if (listed !== null && names.join('/') === listed.join('/')) return;
    listed = names;
    list.textContent = '';
    names.forEach(function (name) {
      var item = document.createElement('li');
      var label = document.createElement('span');
      label.className = 'name';
      label.textContent = name;
      var size = document.createElement('span');
      size.className = 'size';
      size.textContent = sizeText(Module.zuFileSize(name));
      item.appendChild(label);
      item.appendChild(size);
      item.appendChild(action('download', function () { download(name); }));
      item.appendChild(action('delete', function () { remove(name); }));
      list.appendChild(item);
    });
  }

  function sizeText(bytes) {
    if (bytes < 1024) return bytes + ' B';
    if (bytes < 1048576) return (bytes / 1024).toFixed(1) + ' KB';
    return (bytes / 1048576).toFixed(1) + ' MB';
  }

  function action(text, run) {
    var link = document.createElement('a');
    link.href = '#';
    link.className = text;
    link.textContent = text;
    link.addEventListener('click', function (event) {
      event.preventDefault();
      run();
    });
    return link;
  }

  function remove(name) {
    if (!window.confirm('Delete ' + name + ' from the working folder?')) return;
    window.Module.zuDeleteFile(name).then(listFiles);
  }

  function showFiles(visible) {
    show('files', visible);
    if (visible) listFiles();
    fitScreen();
  }

  function download(name) {
    var blob = new Blob([window.Module.zuReadFile(name)], { type: 'application/octet-stream' });
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  // TIFF files go into the working folder as they are; other images are made into files of
  // the program's kind as zu --import makes them. The panel shows what came of each.
  function addFile(file) {
    var Module = window.Module;
    if (/\.tiff?$/i.test(file.name)) {
      return file.arrayBuffer().then(function (buffer) {
        return Module.zuAddFile(file.name, new Uint8Array(buffer));
      }).then(function () { return file.name + ' added'; });
    }
    return Module.zuImportImage(file.name, file).then(function (added) {
      return file.name + ' added as ' + added;
    }, function () {
      return file.name + ' is not an image this browser decodes';
    });
  }

  function addFiles(files) {
    if (!window.Module || !window.Module.zuAddFile) return Promise.resolve();
    return Promise.all(Array.prototype.map.call(files, addFile)).then(function (outcomes) {
      $('added').textContent = outcomes.join('; ');
      showFiles(true);
    });
  }
  page.addFiles = addFiles;

  // The guide stays as the student left it, folded or open, over reloads. Left as it comes, it
  // starts open where the picture keeps its own size beside it, and folded in a narrower tab.
  var guideFoldedKey = 'zu-guide-folded';

  function guideStartsFolded(guide) {
    try {
      var stored = window.localStorage.getItem(guideFoldedKey);
      if (stored !== null) return stored === 'yes';
    } catch (error) { /* no storage: as the tab's width says */ }
    return window.innerWidth < canvas.width + guide.getBoundingClientRect().width;
  }

  function wireGuide() {
    var guide = $('guide');
    if (guideStartsFolded(guide)) guide.open = false;
    guide.addEventListener('toggle', function () {
      try {
        window.localStorage.setItem(guideFoldedKey, guide.open ? 'no' : 'yes');
      } catch (error) { /* no storage: it is remembered for this load only */ }
      fitScreen();
    });
  }

  function wirePage() {
    window.addEventListener('resize', fitScreen);
    document.addEventListener('fullscreenchange', fitScreen);
    wireGuide();
    fitScreen();
    $('full-screen').addEventListener('click', toggleFullScreen);
    $('add-files').addEventListener('change', function (event) {
      addFiles(event.target.files).then(function () { event.target.value = ''; });
    });
    $('show-files').addEventListener('click', function () { showFiles($('files').hidden); });
    $('close-files').addEventListener('click', function () { showFiles(false); });
    // Esc closes the panel before the program sees it; so does a click anywhere else.
    window.addEventListener('keydown', function (event) {
      if (event.key !== 'Escape' || $('files').hidden) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      showFiles(false);
    }, true);
    document.addEventListener('mousedown', function (event) {
      if ($('files').hidden || $('files').contains(event.target) ||
          $('show-files').contains(event.target)) return;
      showFiles(false);
    }, true);
    $('start-again').addEventListener('click', function () { location.reload(); });
    window.addEventListener('dragover', function (event) {
      event.preventDefault();
      document.body.classList.add('dropping');
    });
    window.addEventListener('dragleave', function () {
      document.body.classList.remove('dropping');
    });
    window.addEventListener('drop', function (event) {
      event.preventDefault();
      document.body.classList.remove('dropping');
      addFiles(event.dataTransfer.files);
    });
    window.addEventListener('pagehide', function () {
      if (window.Module && window.Module.zuSaveFiles) window.Module.zuSaveFiles();
    });
  }

  var lacks = missing();
  if (lacks.length) {
    fail('This browser cannot run zu: it lacks ' + lacks.join(', ') +
         '. A current Chrome, Firefox, Safari or Edge has all of it.');
    return;
  }
  wirePage();
  var progress = makeProgress();
  Promise.all([fetchCounted('zu.wasm', progress), fetchCounted('zu.data', progress)])
    .then(function (parts) { return start(parts[0], parts[1]); })
    .catch(function (error) { fail('zu could not be loaded: ' + error.message); });
})();
