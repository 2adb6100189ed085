// The program's working folder in the browser's storage (IndexedDB), so that its settings,
// macros and images survive a reload: read in before the program starts, written back while it
// runs, when the page is hidden and when the program ends. Part of the program's script
// (emcc --pre-js); the page reads and adds files through the calls below.

var zuFolder = '/zu';
var zuSaveEveryMs = 1000;
var zuStorage = { saving: null, again: false, error: null };

Module.preRun = [].concat(Module.preRun || [], function () {
  FS.mkdir(zuFolder);
  FS.mount(IDBFS, {}, zuFolder);
  FS.chdir(zuFolder);
  addRunDependency('zu-storage');
  FS.syncfs(true, function (error) {
    // Without storage the folder still works, for this page load only.
    if (error) zuStorage.error = error;
    removeRunDependency('zu-storage');
    setInterval(Module.zuSaveFiles, zuSaveEveryMs);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') Module.zuSaveFiles();
    });
  });
});

// Writes the folder back; resolves once what the folder holds now is stored. A save asked for
// while one runs follows it.
Module.zuSaveFiles = function () {
  if (zuStorage.saving) {
    zuStorage.again = true;
    return zuStorage.saving;
  }
  zuStorage.saving = new Promise(function (resolve) {
    FS.syncfs(false, function (error) {
      zuStorage.error = error || null;
      zuStorage.saving = null;
      if (Module.zuFolderSaved) Module.zuFolderSaved();
      if (zuStorage.again) {
        zuStorage.again = false;
        Module.zuSaveFiles().then(resolve);
      } else {
        resolve(!error);
      }
    });
  });
  return zuStorage.saving;
};

Module.zuStorageError = function () { return zuStorage.error; };

// The plain files of the folder, by name. Hidden ones are left out, as the file selector leaves
// them out: among them the new file a save writes before it takes the old one's name.
Module.zuListFiles = function () {
  return FS.readdir(zuFolder).filter(function (name) {
    return name[0] !== '.' && FS.isFile(FS.stat(zuFolder + '/' + name).mode);
  }).sort();
};

Module.zuReadFile = function (name) { return FS.readFile(zuFolder + '/' + name); };

Module.zuFileSize = function (name) { return FS.stat(zuFolder + '/' + name).size; };

Module.zuDeleteFile = function (name) {
  FS.unlink(zuFolder + '/' + name);
  return Module.zuSaveFiles();
};

Module.zuAddFile = function (name, bytes) {
  FS.writeFile(zuFolder + '/' + name, bytes);
  return Module.zuSaveFiles();
};
