// Linked in front of the game's own script (--pre-js): the settings folder is kept in the browser's
// storage (IndexedDB). It is read in before the game starts, so the game finds what an earlier visit
// kept; the game stores it again after each write of its settings file.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  FS.mkdir('/settings');
  FS.mount(IDBFS, {}, '/settings');
  addRunDependency('settings');
  FS.syncfs(true, function (error) {
    // Without storage (a private window may refuse it) the game starts with its defaults.
    if (error) console.warn('littlehands: settings not read from the browser\'s storage: ' + error);
    removeRunDependency('settings');
  });
});
